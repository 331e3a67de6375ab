// The formulas of the regime computation (channel/compute.h) as they are
// shown to a student: for every quantity its symbol, its unit, the formula
// in TeX and the quantities it is formed from, in the order the computation
// forms them.  The worked solution of a report (solution/) walks this table
// beside the values the computation gives; a change of a formula in
// channel/compute.h changes its row here.
#pragma once

#include <array>
#include <string_view>

enum class ChannelQuantity : int {
    // The data as the report stores it, then the defaults the report leaves out.
    Q,
    I,
    v1,
    b01,
    H1,
    m,
    d1,
    Akl,
    ALFAd,
    ALFAr,
    m1,
    p,
    Bp,
    // The intermediates, in the order compute_coefficients forms them.
    d,
    Km1,
    v01,
    kn,
    u0,
    Gr,
    Sa,
    B2H,
    m2,
    c1,
    c2,
    c3,
    c4,
    c5,
    c6,
    c7,
    // One Newton step on the width.
    f,
    fprime,
    correction,
    Bnext,
    relative,
    // The regulated channel.
    B,
    H,
    b0,
    Hn,
    v,
    v0,
    n,
    Qr,
    Qr1,
    Qrd,
    Qrd1,
    count
};

inline constexpr int CHANNEL_QUANTITIES = static_cast<int>(ChannelQuantity::count);
inline constexpr int FORMULA_INPUTS_MAX = 8;

struct ChannelFormula {
    ChannelQuantity q;
    std::string_view symbol;  // as text, UTF-8
    std::string_view unit;    // "" for a plain number
    std::string_view tex;     // the formula, "" for a value of the data
    int inputs;               // how many of `from` it is formed from
    std::array<ChannelQuantity, FORMULA_INPUTS_MAX> from;
};

// clang-format off
namespace channel_formula_rows {
using enum ChannelQuantity;
inline constexpr ChannelFormula CHANNEL_FORMULAS[CHANNEL_QUANTITIES] = {
    {Q, "Q", "m³/s", "", 0, {}},
    {I, "I", "", "", 0, {}},
    {v1, "v1", "m/s", "", 0, {}},
    {b01, "b01", "m", "", 0, {}},
    {H1, "H1", "m", "", 0, {}},
    {m, "m", "", "", 0, {}},
    {d1, "d1", "m", "", 0, {}},
    {Akl, "Akl", "", "", 0, {}},
    {ALFAd, "ALFAd", "", "", 0, {}},
    {ALFAr, "ALFAr", "", "", 0, {}},
    {m1, "m1", "", "", 0, {}},
    {p, "p", "", "", 0, {}},
    {Bp, "Bp", "m", "", 0, {}},
    {d, "d", "m", R"(d = \alpha_d\, d_1)", 2, {ALFAd, d1}},
    {Km1, "Km1", "", R"(K_{m1} = \frac{35.66916}{m_1^2\, \pi^2},\ \pi = 3.14159)", 1, {m1}},
    {v01, "v01", "m/s", R"(v_{01} = 4.4\, H_1^{1/6}\, d_1^{1/3})", 2, {H1, d1}},
    {kn, "kn", "", R"(k_n = \frac{\sqrt{I}}{Q})", 2, {I, Q}},
    {u0, "u0", "", R"(u_0 = 4.4\, (\alpha_d\, d_1)^{1/3})", 2, {ALFAd, d1}},
    {Gr, "Gr", "", R"(G_r = \frac{\alpha_r}{\sqrt{\alpha_d}}\, b_{01} \left(\frac{v_1}{v_{01}}\right)^3 \frac{v_1 - v_{01}}{(H_1\, \alpha_d)^{1/4}}\, u_0^3)", 7, {ALFAr, ALFAd, b01, v1, v01, H1, u0}},
    {Sa, "Sa", "", R"(S_a = \frac{1}{I} \sqrt{\frac{\alpha_d\, d_1\, A_{kl}}{K_{m1}}})", 5, {ALFAd, d1, Akl, Km1, I}},
    {B2H, "B²H", "m³", R"(B^2 H = Q\, S_a)", 2, {Q, Sa}},
    {m2, "m²", "", R"(m^2 = m \cdot m)", 1, {m}},
    {c1, "c1", "", R"(c_1 = \frac{0.25}{m^2\, S_a^2})", 2, {m2, Sa}},
    {c2, "c2", "", R"(c_2 = \frac{(B^2 H)^{1/6}\, u_0}{2\, m^2\, S_a})", 4, {B2H, u0, m2, Sa}},
    {c3, "c3", "", R"(c_3 = \frac{u_0^2\, (B^2 H)^{1/3}}{4\, m^2})", 3, {u0, B2H, m2}},
    {c4, "c4", "", R"(c_4 = \frac{B^2 H}{m\, S_a^2})", 3, {B2H, m, Sa}},
    {c5, "c5", "", R"(c_5 = \frac{2\, u_0\, (B^2 H)^{7/6}}{m\, S_a})", 4, {u0, B2H, m, Sa}},
    {c6, "c6", "", R"(c_6 = \frac{u_0^2\, (B^2 H)^{4/3}}{m})", 3, {u0, B2H, m}},
    {c7, "c7", "", R"(c_7 = \left(\frac{(B^2 H)^{3/4}\, G_r\, S_a^3}{2\, m}\right)^2)", 4, {B2H, Gr, Sa, m}},
    {f, "f(Bk)", "", R"(f(B) = c_1 B^{13} - c_2 B^{35/3} + c_3 B^{31/3} - c_4 B^{10} + c_5 B^{26/3} - c_6 B^{22/3} - c_7)", 0, {}},
    {fprime, "f′(Bk)", "", R"(f'(B) = 13 c_1 B^{12} - \tfrac{35}{3} c_2 B^{32/3} + \tfrac{31}{3} c_3 B^{28/3} - 10 c_4 B^9 + \tfrac{26}{3} c_5 B^{23/3} - \tfrac{22}{3} c_6 B^{19/3})", 0, {}},
    {correction, "f/f′", "m", R"(\Delta B_k = \frac{f(B_k)}{f'(B_k)})", 0, {}},
    {Bnext, "Bk+1", "m", R"(B_{k+1} = B_k - \frac{f(B_k)}{f'(B_k)})", 0, {}},
    {relative, "δk", "", R"(\delta_k = \frac{|B_{k+1} - B_k|}{|B_{k+1}|} \le 0.01)", 0, {}},
    {B, "B", "m", R"(B = B_{k+1})", 0, {}},
    {H, "H", "m", R"(H = \frac{B^2 H}{B^2})", 2, {B2H, B}},
    {b0, "b0", "m", R"(b_0 = 2m \sqrt{\left(\frac{B}{2m}\right)^2 - \frac{H B}{m}})", 3, {B, H, m}},
    {Hn, "Hn", "m", R"(H_n = \frac{B - b_0}{2m})", 3, {B, b0, m}},
    {v, "v", "m/s", R"(v = \frac{Q}{B\, H})", 3, {Q, B, H}},
    {v0, "v0", "m/s", R"(v_0 = 4.4\, H^{1/6}\, d^{1/3})", 2, {H, d}},
    {n, "n", "", R"(n = k_n\, B\, H^{5/3})", 3, {kn, B, H}},
    {Qr, "Qr", "kg/s", R"(Q_r = 0.95\, b_0 \sqrt{d} \left(\frac{v}{v_0}\right)^3 (v - v_0) \left(\frac{d}{H}\right)^{1/4})", 5, {b0, d, v, v0, H}},
    {Qr1, "Qr1", "kg/s", R"(Q_{r1} = 0.95\, b_{01} \sqrt{d_1} \left(\frac{v_1}{v_{01}}\right)^3 (v_1 - v_{01}) \left(\frac{d_1}{H_1}\right)^{1/4})", 5, {b01, d1, v1, v01, H1}},
    {Qrd, "Qrd", "m³/dobę", R"(Q_{rd} = \frac{32.6037735849\, Q_r}{1 - p})", 2, {Qr, p}},
    {Qrd1, "Qrd1", "m³/dobę", R"(Q_{rd1} = \frac{32.6037735849\, Q_{r1}}{1 - p})", 2, {Qr1, p}},
};
}  // namespace channel_formula_rows
// clang-format on
using channel_formula_rows::CHANNEL_FORMULAS;

inline constexpr const ChannelFormula& channel_formula(ChannelQuantity q) {
    return CHANNEL_FORMULAS[static_cast<int>(q)];
}

// Every row stands at the place of its quantity.
consteval bool channel_formulas_in_order() {
    for (int k = 0; k < CHANNEL_QUANTITIES; ++k)
        if (static_cast<int>(CHANNEL_FORMULAS[k].q) != k) return false;
    return true;
}
static_assert(channel_formulas_in_order());
