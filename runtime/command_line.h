// The command line of channel and bend.  The programs take their data from
// the keyboard alone; the command line only answers the two questions every
// Unix command answers, --help and --version, and rejects anything else
// before the terminal is opened.
#pragma once

#include <string>
#include <string_view>

// What read_command_line tells main: start the dialogue, or end at once with
// the status it gives.
inline constexpr int START_DIALOGUE = -1;

// The text of --version: the program's name, the project and its version,
// the copyright, each line ended with a line feed.
std::string version_text(std::string_view program);

// The arguments after the program's name decide, in order of the first one:
//   none         START_DIALOGUE
//   --help       help on standard output, status 0
//   --version    version_text on standard output, status 0
//   anything     named on standard error with a hint to --help, status 2
// The arguments after a --help or --version are not looked at.  When the text
// cannot be written to standard output, the failure is told on standard error
// and the status is 1.  Nothing else is touched: no terminal, no file.
int read_command_line(int argc, const char* const* argv, const char* program, const char* help);
