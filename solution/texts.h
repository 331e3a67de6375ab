// Every text of the worked solution, one entry per message: its English
// wording, the msgid of the catalogues (po/pl.po holds the Polish the
// students read, po/en.po the English).  A message may hold places %1 ... %9
// that solution_text fills in order (a translation may reorder them); the
// rest is as the reader reads it, in the language of the messages
// (messages/messages.h).  Nothing else in solution/ writes words.
//
// The numbers a message carries in its words (the tolerance 0,01, the
// defaults p = 0,033) are written as the language writes them: a decimal
// comma in Polish, a point in English.  The values put in are the
// computation's, with a point in both, as the reports print them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "messages/messages.h"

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
    unit_per_day,
    count
};

// clang-format off
inline constexpr const char* SOLUTION_TEXTS[] = {
    N_("Solution: the normal cross-section of the regulated channel"),
    N_("Solution: the bend's route along a cosine curve"),
    N_("The computation made again from the report %1, from the data as the report stores them."),
    N_("Design %1 (data from line %2 of the report)"),
    N_("Data"),
    N_("The slope I is stored as a plain ratio (it is typed in per mille), the diameter d1 in metres (it is typed in millimetres), the bank slope m rounded to a whole number."),
    N_("The report does not store the number of streams m1, the porosity p or the assumed width Bp: the program's defaults are taken, m1 = 1, p = 0.033, Bp = 60 m."),
    N_("Intermediate quantities"),
    N_("Newton's iteration for the width B"),
    N_("The width B is the root of the equation f(B) = 0. From the assumed width Bp = %1 m each step computes B(k+1) = B(k) − f(B(k)) / f′(B(k)); the iteration ends when the relative change of the width δ is at most 0.01, and without a result after %2 steps."),
    N_("k"),
    N_("Bk [m]"),
    N_("f(Bk)"),
    N_("f′(Bk)"),
    N_("f/f′ [m]"),
    N_("δk"),
    N_("In step %1 δ = %2 is at most 0.01: the iteration ends, B = %3 m."),
    N_("After %1 steps (the bound on the number of steps) the relative change of the width is still above 0.01: the steps jump on without end, the iteration ends without a width and the program gives no results."),
    N_("The velocity v1 = %1 m/s is not above the critical velocity before regulation v01 = %2 m/s: the sediment does not move, no width is computed and the program gives no results."),
    N_("The computation stops with runtime error %1: %2 %3 The program ends with the message “Runtime error %1” and gives no results."),
    N_("division by zero."),
    N_("a result outside the range of the program's real numbers (above about 1.7·10³⁸, or a power too large)."),
    N_("the square root of a negative number or the logarithm of a number not above zero (a fractional power of a number not above zero)."),
    N_("an arithmetic error."),
    N_("It happened in computing %1."),
    N_("It happened in step %1 of the iteration, at B = %2 m."),
    N_("It happened in computing the results from the width B."),
    N_("|f(Bk)| in successive steps, logarithmic scale"),
    N_("|f(Bk)|"),
    N_("step k"),
    N_("Results"),
    N_("in the report"),
    N_("differs from the report"),
    N_("Check: Qr = %1 kg/s, αr · Qr1 = %2 · %3 = %4 kg/s."),
    N_("The velocity v = %1 m/s is below the critical velocity v0 = %2 m/s: after regulation the sediment does not move, so the program takes Qr = 0 (the squared equation also has roots at which v < v0), and Qrd = 0."),
    N_("After these data the report has no results section: the computation is made again from the data."),
    N_("The report does not store the step counts a, b, c of the zones. Above fm = 7.5° the program chooses them itself; below it the defaults a = b = c = 3 are taken (option c may have changed them)."),
    N_("fm = %1° > 7.5°: the step counts chosen automatically, a = %2, b = %3, c = %4."),
    N_("The largest deflection angle"),
    N_("The zones and their angle steps"),
    N_("Zone %1: up to %2 · fm, step %3 = %4°, %5 parts of 100 sub-steps."),
    N_("The closing part: from the angle reached to fm = %1°."),
    N_("A part takes the step of the zone it begins in: the step of zone 2 when fi + Δfi1 ≥ 0.7 · fm; the step of zone 3 when fi + Δfi2 ≥ 0.95 · fm; the closing part goes up to fm when fi + Δfi3 ≥ 0.99995 · fm or when fi + eps > fm − 0.00005."),
    N_("The plan of the bend"),
    N_("zone 1"),
    N_("zone 2"),
    N_("zone 3"),
    N_("closing part"),
    N_("The angle fi and the radius R along the arc S (the parts' points marked)"),
    N_("fi [°]"),
    N_("R [m]"),
    N_("S [m]"),
    N_("The sums of the coordinates of one part of each zone"),
    N_("Part %1 (%2): angle from %3° to %4°, Δfi = %5°, Δθ = %6 rad"),
    N_("At the part's start: θ0 = %1 rad, the centre of curvature Xc0 = %2 m, Yc0 = %3 m, the radius R0 = %4 m."),
    N_("Σ (R(i−1) − R(i)) · cos θi = %1 m, so X = %2 · cos %3 + %4 + %1 = %5 m."),
    N_("Σ (R(i−1) − R(i)) · sin θi = %1 m, so Y = %2 · sin %3 + %4 + %1 = %5 m."),
    N_("At the part's end: R = %1 m, S = %2 m, XS = %3 cm, YS = %4 cm."),
    N_("The parts' end points"),
    N_("part"),
    N_("zone"),
    N_("The report has no parts of this bend: the step counts and the zones' steps are made again from the data."),
    N_("numbers"),
    N_("The report's values differ from the ones made again. The iteration ends at a relative change of up to 0.01, so the width depends on the assumed width Bp, which the report does not store: the program probably computed from another Bp (option b), not from %1 m."),
    N_("clos."),
    N_("m³/day"),
};
// clang-format on
static_assert(std::size(SOLUTION_TEXTS) == static_cast<std::size_t>(SolutionText::count));

// The message in the language of the messages, its places unfilled.
inline std::string_view solution_message(SolutionText t) {
    return tr(SOLUTION_TEXTS[static_cast<int>(t)]);
}

// The message with %1 ... %9 replaced by the values in order.
inline std::string solution_text(SolutionText t,
                                 std::initializer_list<std::string_view> values = {}) {
    return fill(solution_message(t), values);
}
