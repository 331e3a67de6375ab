// The values of one part of the bend: a five-line block at the cursor and one
// report section (its offset-point line only past the first zone).
#pragma once

#include "bend/bend.h"

struct Console;
struct ReportFile;

void show_part_results(Console& con, ReportFile& report, const PartResult& r);
