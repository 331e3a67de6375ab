// Stepping along the cosine bend, over the number type N (Real or double,
// see bend/bend.h): the maximum angle from rm and l, the step counts and zone
// steps, and one part of 100 sub-steps at a time.  Included by the files
// that instantiate the functions of bend/bend.h for one number type:
// bend/stepping.cpp for the program, bench/plain_bend.cpp for the plain
// twin.  Each of those functions is the formula of the same name below,
// inlined into it (their definitions close this file).
//
// pi enters as 3.14159, 2 pi as 6.28318 and 2 pi^2 as 19.7391754562; every
// formula is evaluated in the order written, through the arithmetic of N.
// Where two sub-expressions could each fail, they are formed as named values
// in the order written, so that the first failure is the one that stops.
#pragma once

#include "bend/bend.h"
#include "runtime/plain_real.h"

namespace bend_stepping {

// The operations on double; a Real finds its own (runtime/real.h).
using plain_real::atan;
using plain_real::sincos;
using plain_real::sqrt;
using plain_real::within_quarter_range;

namespace formulas {

// Counts enter the formulas as numbers of the computation.
template <class N>
N number_of(int n) {
    return N(static_cast<double>(n));
}

// The automatic step counts: every row that holds replaces all three, so the
// last row that holds decides.  At fm <= 7.5 the counts stay as they are.
template <class N>
void set_automatic_counts(BendDataOf<N>& data, N fm) {
    struct Row {
        double above;
        std::uint8_t a, b, c;
    };
    constexpr Row rows[] = {
        {7.5, 5, 3, 3}, {10, 6, 4, 4}, {15, 7, 5, 5}, {20, 8, 7, 7}, {30, 9, 8, 8}, {40, 10, 9, 9},
    };
    for (const Row& row : rows) {
        if (fm > N(row.above)) {
            data.a = row.a;
            data.b = row.b;
            data.c = row.c;
        }
    }
}

// "x is not below limit", both sides formed in the order written.
template <class N>
bool reaches(N fi, N dfi, N fraction, N fm) {
    N end = fi + dfi;
    N limit = fraction * fm;
    return !(end < limit);
}

template <class N>
[[gnu::always_inline]] inline void set_bend_defaults(BendDataOf<N>& data) {
    data.a = 3;
    data.b = 3;
    data.c = 3;
}

template <class N>
[[gnu::always_inline]] inline void reset_bend_state(const BendDataOf<N>& data,
                                                    BendStateOf<N>& state) {
    const N rm = data.rm;
    const N l = data.l;
    // fm = l / (2 pi rm) radians, in degrees.
    N num = N(180) * l;
    N den = N(19.7391754562) * rm;
    state.fm = num / den;
    state.sm = l / N(4);
    state.fi0 = N(0);
    state.fi = N(0);
    state.th = N(0);
    state.Xc = N(0);
    state.Yc = N(0);
    state.Ri = rm;
    state.last_part = false;
}

template <class N>
[[gnu::always_inline]] inline void choose_step_counts(BendDataOf<N>& data, BendStateOf<N>& state) {
    const N fm = state.fm;
    set_automatic_counts(data, fm);
    // The zones end at 0.7, 0.95 and 0.99995 of fm.
    state.dfi1 = (N(0.7) * fm) / number_of<N>(data.a);
    state.dfi2 = (N(0.25) * fm) / number_of<N>(data.b);
    state.dfi3 = (N(0.04995) * fm) / number_of<N>(data.c);
    state.eps = fm * N(5e-05) - N(1e-09);
}

// What the stepping tells whoever follows it (the worked solution of a
// report): the zone each part takes its step from (1 to 3, 4 for the
// closing part) and every sub-step.  The program follows nothing: NoTrace's
// empty calls vanish when inlined, and next_part costs what it did.
struct NoTrace {
    template <class N>
    void zone(int, N) {}
    template <class N>
    void substep(int, N, N, N, N, N) {}
};

// What every sub-step of a part shares: the angle step in radians, the
// factor of q, the scale of S and the offset of the offset point.
template <class N>
struct SubStepFactors {
    N dth, qfactor, scale, half;
};

template <class N>
[[gnu::always_inline]] inline SubStepFactors<N> sub_step_factors(const BendDataOf<N>& data, N dth) {
    const N rm = data.rm;
    const N l = data.l;
    SubStepFactors<N> k;
    k.dth = dth;
    k.qfactor = ((rm / l) * N(2)) * N(3.14159);
    k.scale = l / N(6.28318);
    k.half = N(0.5) * rm;
    return k;
}

// Sub-step i: its direction angle, its radius, the move of the centre along
// it and the centre it moves to.  S, whose last value alone the part
// yields, goes straight into the state.
template <class N>
struct SubStep {
    N thi, Rn, shift, cth, sth, Xn, Yn;
};

template <class N>
[[gnu::always_inline]] inline SubStep<N> sub_step(const BendDataOf<N>& data, BendStateOf<N>& s,
                                                  const SubStepFactors<N>& k, int i) {
    const N rm = data.rm;
    SubStep<N> t;
    t.thi = number_of<N>(i) * k.dth + s.th;
    // q: the direction angle as a fraction of the largest, l / (2 pi rm).
    const N q = k.qfactor * t.thi;
    const N qq = q * q;
    const N radicand = N(1) - qq;
    t.Rn = s.Ri;
    if (radicand > N(0)) {
        const N root = sqrt(radicand);
        t.Rn = rm / root;
        // S = l / (2 pi) * arcsin q: the distance from the apex.
        const N ratio = q / root;
        s.Si = k.scale * atan(ratio);
    }
    sincos(t.thi, t.sth, t.cth);
    t.shift = s.Ri - t.Rn;
    t.Xn = t.shift * t.cth + s.Xc;
    t.Yn = t.shift * t.sth + s.Yc;
    return t;
}

// The curve point at the end of a sub-step, and the offset point on the same
// radius, 0.5 rm nearer the centre.
template <class N>
struct CurvePoints {
    N X, Y, xo, yo;
};

template <class N>
[[gnu::always_inline]] inline CurvePoints<N> curve_points(const SubStep<N>& t,
                                                          const SubStepFactors<N>& k) {
    CurvePoints<N> p;
    p.X = t.cth * t.Rn + t.Xn;
    p.Y = t.sth * t.Rn + t.Yn;
    const N Ro = t.Rn - k.half;
    p.xo = Ro * t.cth + t.Xn;
    p.yo = Ro * t.sth + t.Yn;
    return p;
}

// The sub-step told to the trace, then its centre and radius made the state.
template <class N, class Trace>
[[gnu::always_inline]] inline void end_sub_step(BendStateOf<N>& s, const SubStep<N>& t, int i,
                                                Trace& trace) {
    trace.substep(i, t.thi, t.Rn, t.shift, t.cth, t.sth);
    s.Xc = t.Xn;
    s.Yc = t.Yn;
    s.Ri = t.Rn;
}

// next_part followed by trace: trace.zone(zone, dfi) once the step is
// chosen, trace.substep(i, thi, Rn, shift, cth, sth) after sub-step i, with
// shift = Ri - Rn, the move of the centre along the radius.
template <class N, class Trace>
[[gnu::always_inline]] inline PartResultOf<N> next_part(const BendDataOf<N>& data,
                                                        BendStateOf<N>& state, Trace& trace) {
    const N fm = state.fm;
    BendStateOf<N>& s = state;

    // The step of the zone the part starts in; a part whose end would fall
    // exactly on a zone limit already takes the next zone's step.
    N dfi = s.dfi1;
    int zone = 1;
    if (reaches(s.fi, s.dfi1, N(0.7), fm)) dfi = s.dfi2, zone = 2;
    if (reaches(s.fi, s.dfi2, N(0.95), fm)) dfi = s.dfi3, zone = 3;
    if (reaches(s.fi, s.dfi3, N(0.99995), fm)) {
        // The closing part ends the bend at the maximum angle: it steps from
        // the angle reached to fm, counted from that same angle, and no part
        // follows it.
        dfi = fm - s.fi;
        zone = 4;
        s.last_part = true;
    }
    trace.zone(zone, dfi);

    // Within the closing tolerance of fm the layout ends with this part.
    {
        N reached = s.fi + s.eps;
        N limit = fm - N(5e-05);
        if (reached > limit) s.last_part = true;
    }

    s.fi = s.fi0 + dfi;
    const N dth = ((dfi / N(100)) * N(3.14159)) / N(180);

    // The sub-steps: the curve point moves along the arc of the previous
    // radius to the new direction angle, then the centre moves along that
    // radius so that the new radius ends at the same point.  The curve point
    // and the offset point are the part's values after its last sub-step
    // alone.  Before it they are formed only where they might pass the
    // largest number, so that such a sub-step still stops at its own
    // operation; where they cannot, forming them would change nothing.
    const SubStepFactors<N> k = sub_step_factors(data, dth);
    SubStep<N> step;
    CurvePoints<N> p;
    for (int i = 1; i <= 100; ++i) {
        step = sub_step(data, s, k, i);
        if (i == 100 || !within_quarter_range(step.Rn, k.half, step.Xn, step.Yn))
            p = curve_points(step, k);
        end_sub_step(s, step, i, trace);
    }
    s.th = step.thi;
    s.fi0 = s.fi;

    const N sk = number_of<N>(data.sk);
    PartResultOf<N> r;
    r.fim = s.fi;
    r.R = s.Ri;
    r.S = s.Si;
    r.X = p.X;
    r.Y = p.Y;
    r.XS = (p.X / sk) * N(100);
    r.YS = (p.Y / sk) * N(100);
    r.XO = (p.xo / sk) * N(100);
    r.YO = (p.yo / sk) * N(100);
    // The same comparison the next part's step choice makes.
    r.past_zone1 = reaches(s.fi, s.dfi1, N(0.7), fm);
    return r;
}

template <class N>
[[gnu::always_inline]] inline PartResultOf<N> next_part(const BendDataOf<N>& data,
                                                        BendStateOf<N>& state) {
    NoTrace none;
    return formulas::next_part(data, state, none);
}

}  // namespace formulas

// The functions of bend/bend.h: each its formula above, inlined.
template <class N>
void set_bend_defaults(BendDataOf<N>& data) {
    formulas::set_bend_defaults(data);
}

template <class N>
void reset_bend_state(const BendDataOf<N>& data, BendStateOf<N>& state) {
    formulas::reset_bend_state(data, state);
}

template <class N>
void choose_step_counts(BendDataOf<N>& data, BendStateOf<N>& state) {
    formulas::choose_step_counts(data, state);
}

template <class N>
PartResultOf<N> next_part(const BendDataOf<N>& data, BendStateOf<N>& state) {
    return formulas::next_part(data, state);
}

}  // namespace bend_stepping
