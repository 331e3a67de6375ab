// The command line of plot-report: which report to draw, into which file and
// format, and what it tells when the report is not what it should be.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "plot/format.h"

// Exit statuses.
inline constexpr int EXIT_DRAWN = 0;
inline constexpr int EXIT_NOT_WRITTEN = 1;  // the output could not be written
inline constexpr int EXIT_BAD_INPUT = 2;    // no report, nothing to draw, or a bad command line

// The output beside the report: its name with the format's extension in
// place of ".txt" (the extension bend gives its reports), or added to any
// other name.
std::string default_output(const std::string& report, Format format);

// Runs plot-report on the arguments after the program name.  Usage and the
// names of the files written go to out; errors and notes to err.
int plot_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
