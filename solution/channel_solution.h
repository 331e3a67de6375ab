// The worked solution of channel's designs (solution/channel_solution.cpp)
// and its trace of the computation, which the tests hold against the
// computation's own values.
#pragma once

#include <vector>

#include "channel/channel.h"
#include "plot/report.h"
#include "solution/solution.h"

// One Newton step as the computation took it: the width it started from,
// the width it gave and the relative change it was judged by; f and f' at
// the starting width.
struct NewtonStepTrace {
    Real Bk, f, fprime, Bnext, relative;
};

// Everything the computation formed for one data section.
struct ChannelRun {
    ChannelData data;       // as the report stores it, with the defaults
    ChannelCoefficients k;  // what was formed (NaN: not reached)
    std::vector<NewtonStepTrace> steps;
    bool found = false;       // a result
    bool below_v01 = false;   // ended: v1 not above v01
    bool step_bound = false;  // ended: MAX_NEWTON_STEPS
    int stop = 0;             // the fatal stop's code, 0 for none
    ChannelResult result;     // when found
};

// The data of a data section as the program keeps them, the defaults of
// the settings the report leaves out put in.
ChannelData channel_data_of(const ChannelDataSection& section);

// The computation on the data, followed step by step.
ChannelRun run_channel_traced(const ChannelData& data);

// The items of one design (a data section and the results section after it,
// when there is one).
void channel_items(const ChannelDataSection& data, const ChannelResultsSection* results, int number,
                   std::vector<SolutionItem>& items);
// The same from the data as the program keeps them (line: where the data
// stand in the report).
void channel_items_of(const ChannelData& data, const ChannelResultsSection* results, int number,
                      int line, std::vector<SolutionItem>& items);
