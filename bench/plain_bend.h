// The bend stepping once more, in plain double arithmetic without any range
// check: the baseline beside which the checked layout is measured.  Every
// formula is the one of bend/stepping.cpp, evaluated in the same order, so
// that both give the same parts to the last bit.
#pragma once

struct PlainBendData {
    double rm, l;
    int a, b, c;
    int sk;
};

struct PlainBendState {
    double fm, sm, fi, fi0, th, Xc, Yc, Ri, Si, dfi1, dfi2, dfi3, eps;
    bool last_part;
};

struct PlainPartResult {
    double fim, R, S, X, Y, XS, YS, XO, YO;
    bool past_zone1;
};

void plain_reset_bend_state(const PlainBendData& data, PlainBendState& state);
void plain_choose_step_counts(PlainBendData& data, PlainBendState& state);
PlainPartResult plain_next_part(const PlainBendData& data, PlainBendState& state);
