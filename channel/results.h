// The results of option o: five rows on a cleared screen, the results section
// of the report, then the Enter prompt and the wait for Enter.
#pragma once

#include "channel/channel.h"

struct Console;
struct ReportFile;

void show_channel_results(Console& con, ReportFile& report, const ChannelResult& r);
