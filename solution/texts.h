// Every text of the worked solution, one entry per message, in Polish.  A
// message may hold places %1 ... %9 that solution_text fills in order; the
// rest is as the student reads it.  Nothing else in solution/ writes words.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

enum class SolutionText : int {
    channel_title,
    bend_title,
    from_report,
    design_heading,
    data_heading,
    data_note,
    defaults_note,
    intermediates_heading,
    newton_heading,
    newton_intro,
    column_k,
    column_Bk,
    column_f,
    column_fprime,
    column_correction,
    column_relative,
    newton_converged,
    newton_bound,
    below_v01,
    fatal_stop,
    fatal_200,
    fatal_205,
    fatal_207,
    fatal_other,
    fatal_at_start,
    fatal_in_step,
    fatal_in_results,
    residual_plot,
    residual_axis,
    step_axis,
    results_heading,
    printed_label,
    differs,
    check_qr,
    qr_zero,
    no_results_section,
    bend_data_note,
    automatic_counts,
    fm_heading,
    zones_heading,
    zone_row,
    closing_row,
    zone_rule,
    plan_heading,
    legend_zone1,
    legend_zone2,
    legend_zone3,
    legend_closing,
    fi_R_heading,
    fi_axis,
    R_axis,
    S_axis,
    parts_heading,
    part_heading,
    part_start,
    part_sum_x,
    part_sum_y,
    part_end,
    part_table_heading,
    column_part,
    column_zone,
    parts_missing,
    numbers_label,
    start_differs,
    closing_short,
    count
};

// clang-format off
inline constexpr std::string_view SOLUTION_TEXTS[] = {
    "Rozwiązanie: przekrój normalny koryta regulowanego",
    "Rozwiązanie: trasa zakola po kosinusoidzie",
    "Obliczenie odtworzone z raportu %1 z danych tak, jak raport je zapisał.",
    "Projekt %1 (dane z wiersza %2 raportu)",
    "Dane",
    "Spadek I jest zapisany jako liczba niemianowana (w danych wpisuje się go w promilach), średnica d1 w metrach (wpisuje się ją w milimetrach), nachylenie skarp m zaokrąglone do liczby całkowitej.",
    "Raport nie zapisuje liczby strumieni m1, wskaźnika porowatości p i szerokości założonej Bp: przyjęto wartości domyślne programu m1 = 1, p = 0,033, Bp = 60 m.",
    "Wielkości pośrednie",
    "Iteracja Newtona na szerokość B",
    "Szerokość B jest pierwiastkiem równania f(B) = 0. Od szerokości założonej Bp = %1 m każdy krok liczy B(k+1) = B(k) − f(B(k)) / f′(B(k)); iteracja kończy się, gdy względna zmiana szerokości δ nie przekracza 0,01, a bez wyniku po %2 krokach.",
    "k",
    "Bk [m]",
    "f(Bk)",
    "f′(Bk)",
    "f/f′ [m]",
    "δk",
    "W kroku %1 δ = %2 nie przekracza 0,01: iteracja kończy się, B = %3 m.",
    "Po %1 krokach (granica liczby kroków) względna zmiana szerokości nadal przekracza 0,01: kroki skaczą bez końca, iteracja kończy się bez szerokości i program nie podaje wyników.",
    "Prędkość v1 = %1 m/s nie przekracza prędkości krytycznej przed regulacją v01 = %2 m/s: rumowisko się nie porusza, szerokości się nie liczy i program nie podaje wyników.",
    "Obliczenie zatrzymuje się błędem wykonania %1: %2 %3 Program kończy się komunikatem „Runtime error %1” i nie podaje wyników.",
    "dzielenie przez zero.",
    "wynik poza zakresem liczb rzeczywistych programu (powyżej około 1,7·10³⁸ lub potęga zbyt wielka).",
    "pierwiastek z liczby ujemnej albo logarytm liczby niedodatniej (potęga ułamkowa liczby niedodatniej).",
    "błąd arytmetyki.",
    "Stało się to przy wyznaczaniu %1.",
    "Stało się to w kroku %1 iteracji, przy B = %2 m.",
    "Stało się to przy wyznaczaniu wyników z szerokości B.",
    "|f(Bk)| w kolejnych krokach, skala logarytmiczna",
    "|f(Bk)|",
    "krok k",
    "Wyniki",
    "w raporcie",
    "różni się od raportu",
    "Sprawdzenie: Qr = %1 kg/s, αr · Qr1 = %2 · %3 = %4 kg/s.",
    "Prędkość v = %1 m/s jest mniejsza od prędkości krytycznej v0 = %2 m/s: po regulacji rumowisko się nie porusza, więc program przyjmuje Qr = 0 (równanie podniesione do kwadratu ma też pierwiastki, przy których v < v0), a Qrd = 0.",
    "Po tych danych raport nie ma sekcji wyników: obliczenie odtworzone z danych.",
    "Raport nie zapisuje liczb kroków a, b, c stref. Powyżej fm = 7,5° program dobiera je sam; poniżej przyjęto domyślne a = b = c = 3 (opcja c mogła je zmienić).",
    "fm = %1° > 7,5°: liczby kroków dobrane automatycznie, a = %2, b = %3, c = %4.",
    "Największy kąt odchylenia",
    "Strefy i ich kroki kąta",
    "Strefa %1: do %2 · fm, krok %3 = %4°, %5 części po 100 podkroków.",
    "Część zamykająca: od kąta osiągniętego do fm = %1°.",
    "Część bierze krok strefy, w której się zaczyna: krok strefy 2, gdy fi + Δfi1 ≥ 0,7 · fm; krok strefy 3, gdy fi + Δfi2 ≥ 0,95 · fm; część zamykająca dochodzi do fm, gdy fi + Δfi3 ≥ 0,99995 · fm albo gdy fi + eps > fm − 0,00005.",
    "Plan zakola",
    "strefa 1",
    "strefa 2",
    "strefa 3",
    "część zamykająca",
    "Kąt fi i promień R wzdłuż łuku S (punkty części zaznaczone)",
    "fi [°]",
    "R [m]",
    "S [m]",
    "Sumy współrzędnych jednej części każdej strefy",
    "Część %1 (%2): kąt od %3° do %4°, Δfi = %5°, Δθ = %6 rad",
    "Na początku części: θ0 = %1 rad, środek krzywizny Xc0 = %2 m, Yc0 = %3 m, promień R0 = %4 m.",
    "Σ (R(i−1) − R(i)) · cos θi = %1 m, więc X = %2 · cos %3 + %4 + %1 = %5 m.",
    "Σ (R(i−1) − R(i)) · sin θi = %1 m, więc Y = %2 · sin %3 + %4 + %1 = %5 m.",
    "Na końcu części: R = %1 m, S = %2 m, XS = %3 cm, YS = %4 cm.",
    "Punkty końcowe części",
    "część",
    "strefa",
    "Raport nie ma części tego zakola: liczby kroków i kroki stref odtworzone z danych.",
    "liczby",
    "Wartości raportu różnią się od odtworzonych. Iteracja kończy się przy względnej zmianie do 0,01, więc szerokość zależy od szerokości założonej Bp, której raport nie zapisuje: program liczył zapewne od innej Bp (opcja b), a nie od %1 m.",
    "zamyk.",
};
// clang-format on
static_assert(std::size(SOLUTION_TEXTS) == static_cast<std::size_t>(SolutionText::count));

inline std::string_view solution_message(SolutionText t) {
    return SOLUTION_TEXTS[static_cast<int>(t)];
}

// The message with %1 ... %9 replaced by the values in order.
inline std::string solution_text(SolutionText t,
                                 std::initializer_list<std::string_view> values = {}) {
    std::string_view m = solution_message(t);
    std::string out;
    for (std::size_t k = 0; k < m.size(); ++k) {
        if (m[k] == '%' && k + 1 < m.size() && m[k + 1] >= '1' && m[k + 1] <= '9') {
            std::size_t at = static_cast<std::size_t>(m[k + 1] - '1');
            if (at < values.size()) out.append(values.begin()[at]);
            ++k;
        } else {
            out.push_back(m[k]);
        }
    }
    return out;
}
