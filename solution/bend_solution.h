// The worked solution of bend's layouts (solution/bend_solution.cpp) and
// its trace of the stepping, which the tests hold against the stepping's
// own values.
#pragma once

#include <vector>

#include "bend/bend.h"
#include "plot/report.h"
#include "solution/solution.h"

// One part as the stepping took it: its zone (1 to 3, 4 the closing part),
// its angle step, the state it started from and the values it gave.
struct PartTrace {
    int zone = 0;
    Real dfi;
    Real fi0, th0, Xc0, Yc0, R0;  // before the part
    Real Xc, Yc;                  // the centre after its last sub-step
    Real th;                      // the direction angle after its last sub-step
    PartResult result;
};

// A point of the curve after one sub-step, m.
struct CurvePoint {
    double X, Y;
    int zone;
};

// The most parts one layout is followed for: far more than the 31 that
// the largest step counts give.
inline constexpr int BEND_PARTS_MAX = 1000;

struct BendRun {
    BendData data;
    BendState state;       // after option d's reset and the choice of the counts
    bool counted = false;  // the counts and zone steps were chosen
    std::vector<PartTrace> parts;
    std::vector<CurvePoint> curve;
    int stop = 0;  // the fatal stop's code, 0 for none
};

// The data of a layout as the program keeps them, the start-up step counts
// put in.
BendData bend_data_of(const BendLayout& layout);

// Option d's reset and option o's stepping on the data, followed part by part.
BendRun run_bend_traced(const BendData& data);

// The items of one layout.
void bend_items(const BendLayout& layout, int number, std::vector<SolutionItem>& items);
// The same from the data as the program keeps them (the step counts of
// option c too), beside the layout's printed values.
void bend_items_of(const BendData& data, const BendLayout& layout, int number,
                   std::vector<SolutionItem>& items);
