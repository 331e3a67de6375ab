// The regime computation of channel once more, in plain double arithmetic
// without any range check: the baseline beside which the checked computation
// is measured.  Every formula is the one of channel/compute.cpp, evaluated in
// the same order, so that on data that meet no failure both give the same
// results to the last bit.
#pragma once

struct PlainChannelData {
    double Q, I, v1, b01, H1, m, d1, Akl, ALFAr, ALFAd;
    int m1;
    double p, Bp;
};

struct PlainChannelResult {
    double B, H, b0, Hn, v, v0, n, Qr, Qr1, Qrd, Qrd1;
};

struct PlainWidthCoefficients {
    double c1, c2, c3, c4, c5, c6, c7;
};

struct PlainChannelCoefficients {
    double d, Km1, v01, kn, u0, Gr, Sa, B2H, m2;
    PlainWidthCoefficients c;
};

void plain_compute_coefficients(const PlainChannelData& data, PlainChannelCoefficients& k);
double plain_newton_step(const PlainWidthCoefficients& c, double x);
bool plain_compute_channel(PlainChannelData& data, PlainChannelResult& result);
