// channel's worked solution: the data, the intermediates of
// compute_coefficients, every Newton step and the results, each beside its
// formula (channel/formulas.h) and the report's printed value.
#include "solution/channel_solution.h"

#include <cmath>
#include <limits>

#include "channel/compute.h"
#include "channel/formulas.h"
#include "report_format/channel_format.h"
#include "runtime/fatal_stop.h"
#include "solution/items.h"
#include "solution/shown.h"
#include "solution/texts.h"

namespace {

using Q = ChannelQuantity;
using T = SolutionText;

// The computation's trace into records owned outside the trapped call: the
// vector has room for every step before the call, so that a fatal stop
// never jumps out of an allocation.
struct Trace {
    // Borrowed: the run must outlive the trapped call, since every hook writes straight into it.
    ChannelRun* run;
    // Nothing is taken here because run_channel_traced has already filled run->k through
    // coefficients_call, before this computation starts.
    template <class K>
    void coefficients(const K&) {}
    void no_result_below_v01() { run->below_v01 = true; }
    // The step's number is dropped, since its place in steps gives it. f and f' are left at their
    // default here and filled in later by width_call, so the two empty values must keep the places
    // of f and fprime in NewtonStepTrace.
    void newton(int, Real Bk, Real Bnext, Real relative) {
        run->steps.push_back({Bk, Real(), Real(), Bnext, relative});
    }
    void step_bound() { run->step_bound = true; }
};

// What the two calls on the whole data get through the trap's untyped context. The data are a
// copy, so a computation that wrote into them would leave run.data as it was.
struct Call {
    ChannelRun* run;
    ChannelData data;
};

// Forms the coefficients directly in the run, so that those reached before a fatal stop are still
// there after it and the rest keep their NaN mark.
void coefficients_call(void* context) {
    auto* c = static_cast<Call*>(context);
    compute_coefficients(c->data, c->run->k);
}

// The whole computation from the data to the result, with the hooks of Trace noting its course.
// When a fatal stop leaves it, the assignment to found is never carried out, while the steps
// pushed up to then stay in the run.
void channel_call(void* context) {
    auto* c = static_cast<Call*>(context);
    Trace trace{c->run};
    c->run->found = channel_computation::formulas::compute_channel(c->data, c->run->result, trace);
}

// One step to be evaluated again: c is read, and f and fprime of step are written. Both are
// borrowed from the run, which must stay in place during the call.
struct StepCall {
    const WidthCoefficients* c;
    NewtonStepTrace* step;
};

void width_call(void* context) {
    auto* s = static_cast<StepCall*>(context);
    width_equation(*s->c, s->step->Bk, s->step->f, s->step->fprime);
}

// The coefficients in the order compute_coefficients forms them.
struct Formed {
    // Exactly one of the two member pointers is set in a row, and the other is null: field for a
    // value of ChannelCoefficients itself, coefficient for one in its nested k.c. The readers test
    // field first and take coefficient without a further check.
    Q q;
    Real ChannelCoefficients::*field;
    Real WidthCoefficients::*coefficient;
};
// The order carries meaning: channel_items_of walks the rows and reports the first NaN as the
// quantity the computation stopped at. A row moved out of the order of forming would put the stop
// at the wrong quantity.
constexpr Formed FORMED[] = {
    {Q::d, &ChannelCoefficients::d, nullptr},     {Q::Km1, &ChannelCoefficients::Km1, nullptr},
    {Q::v01, &ChannelCoefficients::v01, nullptr}, {Q::kn, &ChannelCoefficients::kn, nullptr},
    {Q::u0, &ChannelCoefficients::u0, nullptr},   {Q::Gr, &ChannelCoefficients::Gr, nullptr},
    {Q::Sa, &ChannelCoefficients::Sa, nullptr},   {Q::B2H, &ChannelCoefficients::B2H, nullptr},
    {Q::m2, &ChannelCoefficients::m2, nullptr},   {Q::c1, nullptr, &WidthCoefficients::c1},
    {Q::c2, nullptr, &WidthCoefficients::c2},     {Q::c3, nullptr, &WidthCoefficients::c3},
    {Q::c4, nullptr, &WidthCoefficients::c4},     {Q::c5, nullptr, &WidthCoefficients::c5},
    {Q::c6, nullptr, &WidthCoefficients::c6},     {Q::c7, nullptr, &WidthCoefficients::c7},
};

double formed_value(const ChannelCoefficients& k, const Formed& f) {
    return f.field ? (k.*f.field).v : (k.c.*f.coefficient).v;
}

// The value of every quantity the solution shows, by its place in the table.
struct Values {
    // Made with empty braces, the table starts with zeros here and with known false, so a quantity
    // not yet set reads as 0 and not as garbage.
    double v[CHANNEL_QUANTITIES];
    bool known[CHANNEL_QUANTITIES] = {};
    void set(Q q, double x) {
        v[static_cast<int>(q)] = x;
        known[static_cast<int>(q)] = true;
    }
    // Does not look at known. Whoever shows a quantity that was not set has to replace the text
    // made from this value, as the solution does for the one at the stop and for the formulas of
    // the iteration.
    double at(Q q) const { return v[static_cast<int>(q)]; }
};

// Lists the formula's inputs as symbol and value, joined by commas. An input not set so far
// appears with a question mark, and a formula without inputs gives an empty text. The result
// therefore depends on when it is called: set the inputs first.
std::string numbers_of(const ChannelFormula& f, const Values& values) {
    std::string out;
    for (int k = 0; k < f.inputs; ++k) {
        Q q = f.from[static_cast<std::size_t>(k)];
        if (!out.empty()) out += ", ";
        out += std::string(channel_formula(q).symbol) + " = " +
               (values.known[static_cast<int>(q)] ? shown_text(values.at(q)) : "?");
    }
    return out;
}

// Takes the value and the numbers from the table as it stands at the call, so the quantity itself
// must be set before, unless the caller overwrites item.value afterwards.
SolutionItem quantity(Q q, const Values& values) {
    const ChannelFormula& f = channel_formula(q);
    SolutionItem item;
    item.kind = ItemKind::quantity;
    item.symbol = f.symbol;
    // The one unit with a word in it, as the reports write it in Polish.
    item.unit = f.unit == "m³/dobę" ? solution_text(T::unit_per_day) : std::string(f.unit);
    item.tex = f.tex;
    item.numbers = numbers_of(f, values);
    item.value = shown_text(values.at(q));
    return item;
}

// A quantity the report prints, with the report's value beside it.
SolutionItem printed_quantity(Q q, const Values& values, double printed, const LayoutField& field) {
    // Both values go through printed_text with the same field and are compared as texts, so a
    // difference too small for the field does not count. In a field of two decimals, 1.231 and
    // 1.234 would both read 1.23 and agree.
    SolutionItem item = quantity(q, values);
    item.value = printed_text(values.at(q), field);
    item.printed = printed_text(printed, field);
    item.printed_differs = item.value != item.printed;
    return item;
}

// A code without a text of its own gets the general one, so a new stop code still gives a readable
// paragraph.
std::string stop_reason(int code) {
    switch (code) {
    case 200: return solution_text(T::fatal_200);
    case 205: return solution_text(T::fatal_205);
    case 207: return solution_text(T::fatal_207);
    default: return solution_text(T::fatal_other);
    }
}

// The code appears twice in the sentence, as a number and as its reason; where is a finished
// phrase telling the place in the computation.
std::string stop_text(int code, const std::string& where) {
    std::string c = whole_text(code);
    return solution_text(T::fatal_stop, {c, stop_reason(code), where});
}

}  // namespace

ChannelData channel_data_of(const ChannelDataSection& s) {
    ChannelData d{};
    // The defaults have to come first: set after the copying below, they could overwrite what the
    // report stores.
    set_channel_defaults(d);
    // The stored values over the program's defaults (m1, p, Bp are not
    // stored).
    const ChannelData& v = s.values;
    // Copied field by field, so that m1, p and Bp keep their defaults. A setting newly stored by
    // the report has to be added here, or its default would be used without notice.
    d.Q = v.Q, d.I = v.I, d.v1 = v.v1, d.b01 = v.b01, d.H1 = v.H1, d.m = v.m, d.d1 = v.d1;
    d.Akl = v.Akl, d.ALFAd = v.ALFAd, d.ALFAr = v.ALFAr;
    return d;
}

// Runs the computation in three passes: the coefficients alone, then the whole of it with the
// hooks, then the width equation once more at each recorded step. The first pass makes it possible
// to tell which coefficient a fatal stop fell on.
ChannelRun run_channel_traced(const ChannelData& data) {
    ChannelRun run;
    run.data = data;
    // Not a number in every field: what stays so was not reached.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Formed& f : FORMED) {
        if (f.field)
            run.k.*f.field = Real(nan);
        else
            run.k.c.*f.coefficient = Real(nan);
    }
    // The context points into the local run, which is enough because both calls using it end
    // before the run is returned.
    Call call{&run, data};
    FatalTrapped t = fatal_trap_call(coefficients_call, &call);
    // Without the coefficients there is nothing to iterate on: the steps stay empty and found
    // stays false.
    if (t.code != 0) {
        run.stop = t.code;
        return run;
    }
    // Must stand before the trapped call. Trace::newton pushes from inside it, and within this
    // capacity push_back does not allocate; one place more than the bound is kept.
    run.steps.reserve(MAX_NEWTON_STEPS + 1);
    // The second pass starts from the caller's data again, whatever the first did with its copy.
    call.data = data;
    t = fatal_trap_call(channel_call, &call);
    run.stop = t.code;
    if (t.code != 0) run.found = false;
    // f and f' at every width a step started from: the step's own values,
    // the last one failing too when the step stopped there.
    for (NewtonStepTrace& s : run.steps) {
        // The trap's answer is not looked at: a stop repeated here is the one run.stop already
        // holds, and trapping it lets the loop go on to the return.
        StepCall sc{&run.k.c, &s};
        fatal_trap_call(width_call, &sc);
    }
    return run;
}

void channel_items(const ChannelDataSection& section, const ChannelResultsSection* results,
                   int number, std::vector<SolutionItem>& items) {
    channel_items_of(channel_data_of(section), results, number, section.line, items);
}

// Appends the items in reading order: data, defaults, intermediates, iteration, results. The
// computation can end early in five ways (a coefficient not formed, v1 not above v01, the step
// bound, a stop inside a step, a stop after the steps), and each returns right after the text that
// explains it.
void channel_items_of(const ChannelData& data, const ChannelResultsSection* results, int number,
                      int line, std::vector<SolutionItem>& items) {
    ChannelRun run = run_channel_traced(data);
    const ChannelData& d = run.data;
    Values values{};

    items.push_back(
        heading(solution_text(T::design_heading, {whole_text(number), whole_text(line)})));
    // Marks the heading pushed just above, so no other item may be put between the two statements.
    items.back().design = true;
    items.push_back(heading(solution_text(T::data_heading)));
    items.push_back(paragraph(solution_text(T::data_note)));
    // The data, each as the report prints it.
    struct DataField {
        Q q;
        double value;
        const LayoutField& field;
    };
    const DataField data_fields[] = {
        {Q::Q, d.Q.v, CHANNEL_DATA_Q_I.field[0]},
        {Q::I, d.I.v, CHANNEL_DATA_Q_I.field[1]},
        {Q::v1, d.v1.v, CHANNEL_DATA_V1_B01.field[0]},
        {Q::b01, d.b01.v, CHANNEL_DATA_V1_B01.field[1]},
        {Q::H1, d.H1.v, CHANNEL_DATA_H1_M.field[0]},
        {Q::m, d.m.v, CHANNEL_DATA_H1_M.field[1]},
        {Q::d1, d.d1.v, CHANNEL_DATA_D1_AKL.field[0]},
        {Q::Akl, d.Akl.v, CHANNEL_DATA_D1_AKL.field[1]},
        {Q::ALFAd, d.ALFAd.v, CHANNEL_DATA_ALFA.field[0]},
        {Q::ALFAr, d.ALFAr.v, CHANNEL_DATA_ALFA.field[1]},
    };
    for (const DataField& f : data_fields) {
        // Set first, since printed_quantity reads the value from the table. The same number is
        // passed as the printed one, so these items do not come out as differing.
        values.set(f.q, f.value);
        items.push_back(printed_quantity(f.q, values, f.value, f.field));
    }
    items.push_back(paragraph(solution_text(T::defaults_note)));
    values.set(Q::m1, d.m1);
    values.set(Q::p, d.p.v);
    values.set(Q::Bp, d.Bp.v);
    for (Q q : {Q::m1, Q::p, Q::Bp}) items.push_back(quantity(q, values));
    // The table holds doubles, while m1 is a whole number and is to be shown as one. It is the
    // first of the three items just pushed, hence size() - 3; another order in the loop above
    // would change the wrong item.
    items[items.size() - 3].value = whole_text(d.m1);

    // The intermediates, up to the one that stopped the computation.
    items.push_back(heading(solution_text(T::intermediates_heading)));
    for (const Formed& f : FORMED) {
        double x = formed_value(run.k, f);
        // NaN is the mark run_channel_traced put in before the computation. The item still shows
        // the formula and its inputs, with a dash in place of the value.
        if (std::isnan(x)) {
            std::string name(channel_formula(f.q).symbol);
            SolutionItem item = quantity(f.q, values);
            item.value = "—";
            items.push_back(item);
            items.push_back(
                paragraph(stop_text(run.stop, solution_text(T::fatal_at_start, {name}))));
            return;
        }
        // Set as the walk goes on, so that the formulas further down show this value among their
        // numbers.
        values.set(f.q, x);
        items.push_back(quantity(f.q, values));
    }

    if (run.below_v01) {
        items.push_back(
            paragraph(solution_text(T::below_v01, {shown_text(d.v1.v), shown_text(run.k.v01.v)})));
        if (results) items.push_back(paragraph(solution_text(T::no_results_section)));
        return;
    }

    // The width iteration.
    items.push_back(heading(solution_text(T::newton_heading)));
    items.push_back(paragraph(
        solution_text(T::newton_intro, {shown_text(d.Bp.v), whole_text(MAX_NEWTON_STEPS)})));
    // These four change from step to step, so only their formulas are shown here and the value is
    // emptied; the table below gives the values.
    for (Q q : {Q::f, Q::fprime, Q::Bnext, Q::relative}) {
        SolutionItem item = quantity(q, values);
        item.value.clear();
        items.push_back(item);
    }
    SolutionItem table;
    table.kind = ItemKind::table;
    table.columns = {solution_text(T::column_k),          solution_text(T::column_Bk),
                     solution_text(T::column_f),          solution_text(T::column_fprime),
                     solution_text(T::column_correction), solution_text(T::column_relative)};
    SolutionItem plot;
    plot.kind = ItemKind::plot;
    plot.text = solution_text(T::residual_plot);
    plot.plot.x_axis = solution_text(T::step_axis);
    plot.plot.y_axis = solution_text(T::residual_axis);
    plot.plot.log_y = true;
    PlotSeries residual;
    residual.ink = Ink::blue;
    residual.marks = true;
    // Steps are counted from 1 in the table and on the plot's axis, so steps[0] is step 1.
    for (std::size_t k = 0; k < run.steps.size(); ++k) {
        const NewtonStepTrace& s = run.steps[k];
        // The correction is taken from the two widths and not from f / f': a step from 10 to 9.5
        // shows 0.5, positive when the width shrinks.
        table.rows.push_back({whole_text(static_cast<long>(k + 1)), shown_text(s.Bk.v),
                              shown_text(s.f.v), shown_text(s.fprime.v),
                              shown_text(s.Bk.v - s.Bnext.v), shown_text(s.relative.v)});
        // The axis is logarithmic, so a residual of exactly 0 has no place on it and the absolute
        // value is used for the others. The table keeps the row in either case.
        if (s.f.v != 0) {
            residual.x.push_back(static_cast<double>(k + 1));
            residual.y.push_back(std::fabs(s.f.v));
        }
    }
    plot.plot.series.push_back(residual);
    items.push_back(table);
    // A single point shows no course, so the plot needs two at least. The series was copied into
    // the plot, so residual can still be asked here.
    if (residual.x.size() > 1) items.push_back(plot);

    if (run.step_bound) {
        items.push_back(paragraph(solution_text(T::newton_bound, {whole_text(MAX_NEWTON_STEPS)})));
        if (results) items.push_back(paragraph(solution_text(T::no_results_section)));
        return;
    }
    // Tells a stop inside the iteration from one after it: the last recorded step has met the
    // tolerance or it has not. An empty list counts as not converged, which also keeps back() from
    // being called on it.
    const bool converged = !run.steps.empty() &&
                           !(run.steps.back().relative > channel_computation::formulas::TOLERANCE);
    if (run.stop != 0 && !converged) {
        // A step is recorded with the width it gave, so the one that failed is not in the list.
        // With three steps recorded it is the fourth, and it started from the third's Bnext; with
        // none it is the first, and it started from Bp.
        Real from = run.steps.empty() ? d.Bp : run.steps.back().Bnext;
        std::string k = whole_text(static_cast<long>(run.steps.size() + 1));
        items.push_back(paragraph(
            stop_text(run.stop, solution_text(T::fatal_in_step, {k, shown_text(from.v)}))));
        return;
    }
    // Needs at least one step; a stop before the first one has returned above.
    const NewtonStepTrace& last = run.steps.back();
    items.push_back(paragraph(solution_text(
        T::newton_converged, {whole_text(static_cast<long>(run.steps.size())),
                              shown_text(last.relative.v), shown_text(last.Bnext.v)})));
    // The width was found but the results were not completed, so nothing of run.result is shown.
    if (run.stop != 0) {
        items.push_back(paragraph(stop_text(run.stop, solution_text(T::fatal_in_results))));
        return;
    }

    // The regulated channel.
    const ChannelResult& r = run.result;
    items.push_back(heading(solution_text(T::results_heading)));
    if (!results) items.push_back(paragraph(solution_text(T::no_results_section)));
    // printed and field are both null for a quantity the report does not print, which is v0 here;
    // the loop below tests them before using them.
    struct ResultField {
        Q q;
        Real ChannelResult::*value;
        double ChannelResultsSection::*printed;
        const LayoutField* field;
    };
    const ResultField result_fields[] = {
        {Q::B, &ChannelResult::B, &ChannelResultsSection::B, &CHANNEL_RESULTS_B_H_B0.field[0]},
        {Q::H, &ChannelResult::H, &ChannelResultsSection::H, &CHANNEL_RESULTS_B_H_B0.field[1]},
        {Q::b0, &ChannelResult::b0, &ChannelResultsSection::b0, &CHANNEL_RESULTS_B_H_B0.field[2]},
        {Q::Hn, &ChannelResult::Hn, &ChannelResultsSection::Hn, &CHANNEL_RESULTS_HN_V_N.field[0]},
        {Q::v, &ChannelResult::v, &ChannelResultsSection::v, &CHANNEL_RESULTS_HN_V_N.field[1]},
        {Q::v0, &ChannelResult::v0, nullptr, nullptr},
        {Q::n, &ChannelResult::n, &ChannelResultsSection::n, &CHANNEL_RESULTS_HN_V_N.field[2]},
        {Q::Qr, &ChannelResult::Qr, &ChannelResultsSection::Qr, &CHANNEL_RESULTS_QR.field[0]},
        {Q::Qr1, &ChannelResult::Qr1, &ChannelResultsSection::Qr1, &CHANNEL_RESULTS_QR.field[1]},
        {Q::Qrd, &ChannelResult::Qrd, &ChannelResultsSection::Qrd, &CHANNEL_RESULTS_QRD.field[0]},
        {Q::Qrd1, &ChannelResult::Qrd1, &ChannelResultsSection::Qrd1,
         &CHANNEL_RESULTS_QRD.field[1]},
    };
    for (const ResultField& f : result_fields) {
        // Set row by row, so that a result can appear among the numbers of the ones after it.
        values.set(f.q, (r.*f.value).v);
        // With v0 above v, Qr is shown by its computed value alone, and the paragraph gives the
        // two values that decide the case.
        if (f.q == Q::Qr && r.v0 > r.v) {
            items.push_back(quantity(f.q, values));
            items.push_back(
                paragraph(solution_text(T::qr_zero, {shown_text(r.v.v), shown_text(r.v0.v)})));
            continue;
        }
        if (results && f.printed)
            items.push_back(printed_quantity(f.q, values, results->*f.printed, *f.field));
        else if (f.field) {
            // There is no results section to compare with, but the value is still written in the
            // report's field, so it reads as the report would print it.
            SolutionItem item = quantity(f.q, values);
            item.value = printed_text(values.at(f.q), *f.field);
            items.push_back(item);
        } else {
            items.push_back(quantity(f.q, values));
        }
    }
    bool differs = false;
    for (std::size_t k = items.size() - std::size(result_fields); k < items.size(); ++k)
        differs |= items[k].printed_differs;
    if (differs) items.push_back(paragraph(solution_text(T::start_differs, {shown_text(d.Bp.v)})));
    // The balance of the sediment discharges the width was chosen by.
    if (!(r.v0 > r.v)) {
        // What Qr is to be held against: with ALFAr 0.9 and Qr1 200 the target is 180. It is left
        // out in the case v0 above v, where Qr has its own paragraph.
        double target = d.ALFAr.v * r.Qr1.v;
        items.push_back(
            paragraph(solution_text(T::check_qr, {shown_text(r.Qr.v), shown_text(d.ALFAr.v),
                                                  shown_text(r.Qr1.v), shown_text(target)})));
    }
}
