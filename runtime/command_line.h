// The command lines of the four programs: channel and bend here, and the
// pieces plot-report and class-kit read theirs with.  channel and bend take
// their data from the keyboard alone; their command line only answers the
// two questions every Unix command answers, --help and --version, and rejects
// anything else before the terminal is opened.
//
// Every program reads its arguments by the same rule, the one of GNU
// programs: the options are read from left to right, each where it stands;
// the first --help or --version answers at once and ends the program with
// status 0, whatever follows it; an option that is wrong (unknown, or with a
// wrong or missing value) ends it with status 2 when it is met, so it wins
// over a --help after it.  The words (operands: any argument that does not
// start with '-', a lone '-' and everything after "--") are looked at only
// once every option has been read, so that "plot-report luk1 --help" shows
// the help.  "--" ends the options and is no argument itself: after it even
// "--help" is a word ("channel -- --help" is refused, as channel takes no
// words).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What read_command_line tells main: start the dialogue, or end at once with
// the status it gives.
inline constexpr int START_DIALOGUE = -1;

// The text of --version: the program's name, the project and its version,
// the copyright, each line ended with a line feed.
std::string version_text(std::string_view program);
// What follows the program's name in it.
const char* version_tail();

// True when the argument is an option: it starts with '-' and is more than
// that dash ("--", the end of the options, too).
bool is_option(std::string_view argument);

// The most bytes of an argument a message shows; a longer one is cut.
inline constexpr std::size_t ARGUMENT_SHOWN_MAX = 64;

// A file name given on the command line is shown whole up to the longest
// path a file can have (PATH_MAX); a longer one names no file and is cut.
inline constexpr std::size_t FILE_NAME_SHOWN_MAX = 4096;

// An argument as a message on standard error shows it.  An argument of at
// most `most` bytes of printable characters (ASCII, or UTF-8 such as the
// Polish letters) is shown as it is.  Any other is shown so that the terminal
// takes it as plain text: a control character as a backslash escape (\n, \t,
// \r, \a, \b, \v, \f, or \ooo in octal, \033 for Esc), a byte that is no
// UTF-8 character or a C1 control character as \ooo per byte, a backslash as
// \\; and only its first `most` bytes (whole characters) are shown, followed
// by "...".
std::string shown_argument(std::string_view argument, std::size_t most = ARGUMENT_SHOWN_MAX);

// The most bytes shown_argument gives for `most`: every byte escaped in four,
// and "...".
constexpr std::size_t shown_size_max(std::size_t most) { return 4 * most + 3; }
// shown_argument into shown, which holds shown_size_max(most) bytes; returns
// the bytes written.
std::size_t show_argument(std::string_view argument, std::size_t most, char* shown);

// channel's and bend's command line, by the rule above: no argument, or only
// "--", starts the dialogue; --help writes help and --version version_text to
// standard output, status 0; an unknown option, or any word, is named on
// standard error (shown_argument) with a hint to --help, status 2.  There are
// no short forms and no abbreviations.  When the text cannot be written to
// standard output, the failure is told on standard error and the status is
// 1.  Nothing else is touched: no terminal, no file.
int read_command_line(int argc, const char* const* argv, const char* program, const char* help);
