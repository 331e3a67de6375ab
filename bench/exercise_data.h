// The channel of the exercise, as option d stores it (slope and diameter
// typed in per mille and millimetres), with the default m1, p and Bp: the data
// the computation benchmarks and the no-heap test run on; and the bend of
// the exercise, rm 100 m and l 600 m at the scale 1:2000.
#pragma once

#include "bend/bend.h"
#include "channel/channel.h"

inline ChannelData exercise_channel() {
    ChannelData d;
    d.Q = 350.0;
    d.I = Real(0.3) / 1000.0;
    d.v1 = 1.2;
    d.b01 = 80.0;
    d.H1 = 3.0;
    d.m = 2.0;
    d.d1 = Real(2.0) / 1000.0;
    d.Akl = 0.5;
    d.ALFAr = 0.8;
    d.ALFAd = 0.9;
    set_channel_defaults(d);
    return d;
}

inline BendData exercise_bend() {
    BendData d;
    set_bend_defaults(d);
    d.rm = 100.0;
    d.l = 600.0;
    d.sk = 2000;
    return d;
}
