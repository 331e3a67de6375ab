// bend's worked solution: the maximum deflection angle, the zones and their
// steps, the plan and the angle and radius along the curve, and the sums
// that give the end point of one part of every zone, each beside its
// formula (bend/formulas.h) and the report's printed value.
#include "solution/bend_solution.h"

#include "bend/formulas.h"
#include "bend/stepping.h"
#include "report_format/bend_format.h"
#include "runtime/fatal_stop.h"
#include "solution/items.h"
#include "solution/shown.h"
#include "solution/texts.h"

namespace {

using Q = BendQuantity;
using T = SolutionText;

// The stepping's trace into records owned outside the trapped call, their
// room made before it.
struct Trace {
    // Not owned; its parts must hold at least one record before zone or substep is called, since
    // both write to the last one.
    BendRun* run;
    // The running centre of curvature, set from the state before each part and then moved by every
    // sub-step.
    Real Xc, Yc;
    // Must come before a part's sub-steps, because each curve point copies its zone from this
    // record.
    void zone(int z, Real dfi) {
        PartTrace& p = run->parts.back();
        p.zone = z;
        p.dfi = dfi;
    }
    // The centre and the curve point as the stepping moves them, in its order.
    void substep(int, Real thi, Real Rn, Real shift, Real cth, Real sth) {
        // The centre moves first and the point is then taken from the moved centre. With Xc 1,
        // shift 2, cth 0.5 and Rn 10, Xc becomes 2 and X is 7; the other order would give 6.
        Xc = shift * cth + Xc;
        Yc = shift * sth + Yc;
        Real X = cth * Rn + Xc;
        Real Y = sth * Rn + Yc;
        run->curve.push_back({X.v, Y.v, run->parts.back().zone});
        // Overwritten by each sub-step, so that the angle of the part's last sub-step remains.
        run->parts.back().th = thi;
    }
};

// Carries the run through the untyped context pointer of fatal_trap_call.
struct Call {
    BendRun* run;
};

// Runs the whole stepping under the trap. Everything it finds goes straight into the run, so that
// what was recorded before a fatal stop can still be shown.
void bend_call(void* context) {
    BendRun& run = *static_cast<Call*>(context)->run;
    reset_bend_state(run.data, run.state);
    choose_step_counts(run.data, run.state);
    // Set only once the step counts stand: a stop before this line leaves it false, and
    // bend_items_of then shows no computed fm.
    run.counted = true;
    Trace trace{&run, Real(0), Real(0)};
    // The size test ends a run that never reports its last part, and keeps push_back within the
    // room reserved by run_bend_traced, so no allocation happens here.
    while (!run.state.last_part && run.parts.size() < BEND_PARTS_MAX) {
        const BendState& s = run.state;
        PartTrace p;
        // The start values are copied now, because s refers to the live state, which next_part is
        // given to advance.
        p.fi0 = s.fi0, p.th0 = s.th, p.Xc0 = s.Xc, p.Yc0 = s.Yc, p.R0 = s.Ri;
        // The record goes in before the stepping, since the trace writes into the last one. A stop
        // inside next_part therefore leaves this record behind without its result.
        run.parts.push_back(p);
        trace.Xc = s.Xc;
        trace.Yc = s.Yc;
        PartResult r = bend_stepping::formulas::next_part(run.data, run.state, trace);
        PartTrace& done = run.parts.back();
        done.result = r;
        // The end centre is taken from the state, not from the trace's own copy; less the start
        // centre it gives the sums shown for a part.
        done.Xc = run.state.Xc;
        done.Yc = run.state.Yc;
    }
}

// Takes symbol, unit and formula from the table of bend_formula. Callers that show a formula alone
// pass empty texts for numbers and value.
SolutionItem quantity(Q q, std::string numbers, std::string value) {
    const BendFormula& f = bend_formula(q);
    SolutionItem item;
    item.kind = ItemKind::quantity;
    item.symbol = f.symbol;
    item.unit = f.unit;
    item.tex = f.tex;
    item.numbers = std::move(numbers);
    item.value = std::move(value);
    return item;
}

std::string named(Q q, const std::string& value) {
    return std::string(bend_formula(q).symbol) + " = " + value;
}

// Turns a stop code into a sentence with its reason; codes other than 200, 205 and 207 share one
// general reason.
std::string stop_text(int code) {
    std::string c = whole_text(code);
    T why = code == 200   ? T::fatal_200
            : code == 205 ? T::fatal_205
            : code == 207 ? T::fatal_207
                          : T::fatal_other;
    return solution_text(T::fatal_stop, {c, solution_text(why), ""});
}

// Zone 4 is the closing part; any number other than 1 to 3 gets its legend too.
T legend_of(int zone) {
    return zone == 1   ? T::legend_zone1
           : zone == 2 ? T::legend_zone2
           : zone == 3 ? T::legend_zone3
                       : T::legend_closing;
}

Ink ink_of(int zone) {
    return zone == 1 ? Ink::blue : zone == 2 ? Ink::red : zone == 3 ? Ink::grey : Ink::black;
}

// A report's value beside the computed one: the computed text, the report's
// after it when they differ.
std::string compared(double value, double printed, bool have, const LayoutField& field) {
    // The texts are compared, not the doubles, so that a difference lost in the field's rounding
    // does not count. At two decimals, 1.234 against a printed 1.23 shows just 1.23.
    std::string v = printed_text(value, field);
    if (!have) return v;
    std::string p = printed_text(printed, field);
    return p == v ? v : v + " (" + solution_text(T::printed_label) + ": " + p + ")";
}

}  // namespace

BendData bend_data_of(const BendLayout& layout) {
    BendData d{};
    // The defaults go in first, so that the three values from the layout replace them and the
    // other members keep theirs.
    set_bend_defaults(d);
    d.rm = layout.rm;
    d.l = layout.l;
    d.sk = static_cast<std::int16_t>(layout.sk);
    return d;
}

// Works on its own copy of the data and returns normally even after a fatal stop, with the code in
// stop; 0 means that the run went through.
BendRun run_bend_traced(const BendData& data) {
    BendRun run;
    run.data = data;
    run.parts.reserve(BEND_PARTS_MAX);
    // Room for 100 curve points a part, the number of sub-steps by which bend_items_of divides
    // dfi.
    run.curve.reserve(static_cast<std::size_t>(BEND_PARTS_MAX) * 100);
    Call call{&run};
    run.stop = fatal_trap_call(bend_call, &call).code;
    return run;
}

void bend_items(const BendLayout& layout, int number, std::vector<SolutionItem>& items) {
    bend_items_of(bend_data_of(layout), layout, number, items);
}

// Appends the solution in reading order. It ends early twice: after the fm entry if the run
// stopped before the step counts stood, and after the formulas if it stopped in the parts. The
// layout supplies only the line number and the printed values; the computation uses data alone.
void bend_items_of(const BendData& data, const BendLayout& layout, int number,
                   std::vector<SolutionItem>& items) {
    BendRun run = run_bend_traced(data);
    // The run's copy is read from here on, not the parameter, since choose_step_counts was handed
    // that copy and the counts a, b and c shown below must be those of the run.
    const BendData& d = run.data;
    const BendState& s = run.state;

    items.push_back(
        heading(solution_text(T::design_heading, {whole_text(number), whole_text(layout.line)})));
    items.back().design = true;
    items.push_back(heading(solution_text(T::data_heading)));
    {
        SolutionItem rm = quantity(Q::rm, "", printed_text(d.rm.v, BEND_RM.field[0]));
        // An input has nothing computed to differ from, so one text serves as both value and
        // printed value.
        rm.printed = rm.value;
        items.push_back(rm);
        SolutionItem l = quantity(Q::l, "", printed_text(d.l.v, BEND_L.field[0]));
        l.printed = l.value;
        items.push_back(l);
        items.push_back(quantity(Q::sk, "", whole_text(d.sk)));
    }
    items.push_back(paragraph(solution_text(T::bend_data_note)));

    items.push_back(heading(solution_text(T::fm_heading)));
    // Without step counts the state's fm cannot be relied on, so a dash takes its place and the
    // reason for the stop follows.
    if (!run.counted && run.stop != 0) {
        SolutionItem fm = quantity(
            Q::fm, named(Q::l, shown_text(d.l.v)) + ", " + named(Q::rm, shown_text(d.rm.v)), "—");
        items.push_back(fm);
        items.push_back(paragraph(stop_text(run.stop)));
        return;
    }
    {
        SolutionItem fm = quantity(
            Q::fm, named(Q::l, shown_text(d.l.v)) + ", " + named(Q::rm, shown_text(d.rm.v)),
            printed_text(s.fm.v, BEND_SM_FM.field[1]));
        fm.printed = printed_text(layout.fm, BEND_SM_FM.field[1]);
        // Decided on the formatted texts, as in compared, so that only a difference visible in the
        // report's own format is flagged.
        fm.printed_differs = fm.printed != fm.value;
        items.push_back(fm);
        SolutionItem sm = quantity(Q::sm, named(Q::l, shown_text(d.l.v)),
                                   printed_text(s.sm.v, BEND_SM_FM.field[0]));
        sm.printed = printed_text(layout.sm, BEND_SM_FM.field[0]);
        sm.printed_differs = sm.printed != sm.value;
        items.push_back(sm);
    }

    // The zones.
    items.push_back(heading(solution_text(T::zones_heading)));
    if (s.fm > Real(7.5))
        items.push_back(
            paragraph(solution_text(T::automatic_counts, {shown_text(s.fm.v), whole_text(d.a),
                                                          whole_text(d.b), whole_text(d.c)})));
    const std::string fm_text = named(Q::fm, shown_text(s.fm.v));
    items.push_back(
        quantity(Q::dfi1, fm_text + ", " + named(Q::a, whole_text(d.a)), shown_text(s.dfi1.v)));
    items.push_back(
        quantity(Q::dfi2, fm_text + ", " + named(Q::b, whole_text(d.b)), shown_text(s.dfi2.v)));
    items.push_back(
        quantity(Q::dfi3, fm_text + ", " + named(Q::c, whole_text(d.c)), shown_text(s.dfi3.v)));
    items.push_back(quantity(Q::eps, fm_text, shown_text(s.eps.v)));
    // Parts counted by zone, 1 to 4; slot 0 takes any other zone number, which keeps the index
    // within the array.
    int in_zone[5] = {};
    for (const PartTrace& p : run.parts) ++in_zone[p.zone < 1 || p.zone > 4 ? 0 : p.zone];
    const char* const limits[] = {"0.7", "0.95", "0.99995"};
    const Real steps[] = {s.dfi1, s.dfi2, s.dfi3};
    const Q step_q[] = {Q::dfi1, Q::dfi2, Q::dfi3};
    // The three arrays run in parallel from index 0: zone 2 takes "0.95", s.dfi2 and Q::dfi2 at
    // index 1, but its count from in_zone[2].
    for (int z = 1; z <= 3; ++z)
        items.push_back(paragraph(solution_text(
            T::zone_row,
            {whole_text(z), limits[z - 1], std::string(bend_formula(step_q[z - 1]).symbol),
             shown_text(steps[z - 1].v), whole_text(in_zone[z])})));
    if (in_zone[4]) items.push_back(paragraph(solution_text(T::closing_row, {shown_text(s.fm.v)})));
    items.push_back(quantity(Q::zone_rule, "", ""));
    items.push_back(paragraph(solution_text(T::zone_rule)));
    for (Q q : {Q::dth, Q::thi, Q::q, Q::Ri, Q::Si, Q::Xsum, Q::Ysum, Q::XS, Q::YS})
        items.push_back(quantity(q, "", ""));

    // The plots and tables below read every part's result, which the part under way at a stop does
    // not have, so the solution ends here.
    if (run.stop != 0) {
        items.push_back(paragraph(stop_text(run.stop)));
        return;
    }
    if (layout.parts.empty()) items.push_back(paragraph(solution_text(T::parts_missing)));

    // The plan, a line of each zone's sub-step points, the part points marked.
    {
        SolutionItem plan;
        plan.kind = ItemKind::plot;
        plan.text = solution_text(T::plan_heading);
        plan.plot.x_axis = "X [m]";
        plan.plot.y_axis = "Y [m]";
        plan.plot.equal_scale = true;
        // One pass over the whole curve for each zone; this relies on a zone's points lying in one
        // unbroken stretch, as only its first point is joined to the one before.
        for (int z = 1; z <= 4; ++z) {
            PlotSeries line;
            line.label = solution_text(legend_of(z));
            line.ink = ink_of(z);
            // Each zone's line starts where the one before ended.
            for (std::size_t k = 0; k < run.curve.size(); ++k) {
                if (run.curve[k].zone != z) continue;
                if (line.x.empty()) {
                    double x0 = 0, y0 = 0;
                    // If zone 2 begins at k = 300, its line starts from point 299, the last of the
                    // zone before, which closes the gap between the two colours. The very first
                    // line starts from the apex at (rm, 0).
                    if (k > 0)
                        x0 = run.curve[k - 1].X, y0 = run.curve[k - 1].Y;
                    else
                        x0 = d.rm.v, y0 = 0;
                    line.x.push_back(x0);
                    line.y.push_back(y0);
                }
                line.x.push_back(run.curve[k].X);
                line.y.push_back(run.curve[k].Y);
            }
            // A zone the run never entered gets no series, and so no legend.
            if (!line.x.empty()) plan.plot.series.push_back(line);
        }
        PlotSeries ends;
        ends.line = false;
        ends.marks = true;
        // The marks come from the parts' results, not from the traced curve points.
        for (const PartTrace& p : run.parts) {
            ends.x.push_back(p.result.X.v);
            ends.y.push_back(p.result.Y.v);
        }
        plan.plot.series.push_back(ends);
        items.push_back(plan);
    }
    // fi and R along S, from the apex.
    for (int which = 0; which < 2; ++which) {
        SolutionItem graph;
        graph.kind = ItemKind::plot;
        // Only the first graph carries the heading, which covers both.
        graph.text = which == 0 ? solution_text(T::fi_R_heading) : std::string();
        graph.plot.x_axis = solution_text(T::S_axis);
        graph.plot.y_axis = solution_text(which == 0 ? T::fi_axis : T::R_axis);
        // R grows without bound towards the end of the bend: in decades.
        graph.plot.log_y = which == 1;
        PlotSeries line;
        line.ink = which == 0 ? Ink::blue : Ink::red;
        line.marks = true;
        line.x.push_back(0);
        // The apex, S = 0, has angle 0 and radius rm; the parts supply only their end points.
        line.y.push_back(which == 0 ? 0 : d.rm.v);
        for (const PartTrace& p : run.parts) {
            line.x.push_back(p.result.S.v);
            line.y.push_back(which == 0 ? p.result.fim.v : p.result.R.v);
        }
        graph.plot.series.push_back(line);
        items.push_back(graph);
    }

    // The sums of the first part of every zone.
    items.push_back(heading(solution_text(T::parts_heading)));
    bool shown_zone[5] = {};
    for (std::size_t k = 0; k < run.parts.size(); ++k) {
        const PartTrace& p = run.parts[k];
        // The range tests stand before the array read, which they keep within bounds.
        if (p.zone < 1 || p.zone > 4 || shown_zone[p.zone]) continue;
        shown_zone[p.zone] = true;
        const PartResult& r = p.result;
        // The last number is one sub-step in radians: a dfi of 0.9 degrees gives 0.009 degrees,
        // times 3.14159 / 180, about 0.000157.
        items.push_back(paragraph(
            solution_text(T::part_heading,
                          {whole_text(static_cast<long>(k + 1)), solution_text(legend_of(p.zone)),
                           shown_text(p.fi0.v), shown_text(r.fim.v), shown_text(p.dfi.v),
                           shown_text(((p.dfi / Real(100)) * Real(3.14159) / Real(180)).v)})));
        items.push_back(
            paragraph(solution_text(T::part_start, {shown_text(p.th0.v), shown_text(p.Xc0.v),
                                                    shown_text(p.Yc0.v), shown_text(p.R0.v)})));
        // The sum of shift * cth over the part is recovered as end centre less start centre: Xc0 =
        // 2 and Xc = 2.5 show 0.5. The subtraction is on bare doubles and cannot itself cause a
        // fatal stop.
        items.push_back(paragraph(solution_text(
            T::part_sum_x, {shown_text(p.Xc.v - p.Xc0.v), shown_text(r.R.v), shown_text(p.th.v),
                            shown_text(p.Xc0.v), shown_text(r.X.v)})));
        items.push_back(paragraph(solution_text(
            T::part_sum_y, {shown_text(p.Yc.v - p.Yc0.v), shown_text(r.R.v), shown_text(p.th.v),
                            shown_text(p.Yc0.v), shown_text(r.Y.v)})));
        items.push_back(
            paragraph(solution_text(T::part_end, {shown_text(r.R.v), shown_text(r.S.v),
                                                  shown_text(r.XS.v), shown_text(r.YS.v)})));
    }

    // Every part's end point beside the report's.
    items.push_back(heading(solution_text(T::part_table_heading)));
    SolutionItem table;
    table.kind = ItemKind::table;
    // The order must match the cells of each row below, nine in both.
    table.columns = {solution_text(T::column_part),
                     solution_text(T::column_zone),
                     "fim [°]",
                     "R [m]",
                     "S [m]",
                     "X [m]",
                     "Y [m]",
                     "XS [cm]",
                     "YS [cm]"};
    for (std::size_t k = 0; k < run.parts.size(); ++k) {
        const PartResult& r = run.parts[k].result;
        // Parts are paired with the report's by position alone. Computed parts beyond the report's
        // last show no printed value, and surplus parts of the report do not appear.
        bool have = k < layout.parts.size();
        BendPart printed = have ? layout.parts[k] : BendPart{};
        table.rows.push_back({
            whole_text(static_cast<long>(k + 1)),
            run.parts[k].zone == 4 ? solution_text(T::closing_short)
                                   : whole_text(run.parts[k].zone),
            compared(r.fim.v, printed.fim, have, BEND_PART_FIM.field[0]),
            compared(r.R.v, printed.R, have, BEND_PART_R_S.field[0]),
            compared(r.S.v, printed.S, have, BEND_PART_R_S.field[1]),
            compared(r.X.v, printed.X, have, BEND_PART_X_Y.field[0]),
            compared(r.Y.v, printed.Y, have, BEND_PART_X_Y.field[1]),
            compared(r.XS.v, printed.XS, have, BEND_PART_XS_YS.field[0]),
            compared(r.YS.v, printed.YS, have, BEND_PART_XS_YS.field[1]),
        });
    }
    items.push_back(table);
}
