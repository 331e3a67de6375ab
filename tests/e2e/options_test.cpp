// The command line.  channel and bend know --help and --version and nothing
// else: any other argument is named on standard error with a hint to --help,
// status 2, before the terminal is opened, so the terminal sees not a byte,
// keeps its modes, and no report file is made.  Without arguments, or with
// only the end of the options "--", the dialogue starts as always.
// plot-report answers --help and --version by the same rule: the options in
// order, the first --help or --version winning over whatever follows, the
// words looked at after every option, "--" ending the options.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "harness/program_run.h"

namespace {

using namespace runs;

enum class Answer {
    help,                 // the help text on standard output
    version,              // name, project and version on standard output
    unrecognized_option,  // standard error names the option
    unexpected_argument,  // standard error names the word
    write_error,          // standard output is a full disk
};

struct OptionCase {
    const char* label;
    const char* program;
    std::vector<std::string> args;
    Answer answer;
    int status;
    // The argument as standard error names it, when it is not the first one
    // as it is.
    std::string named = "";
};

const std::string LONG_ARGUMENT(100000, 'a');

std::ostream& operator<<(std::ostream& os, const OptionCase& c) { return os << c.label; }

const OptionCase OPTION_CASES[] = {
    {"channel_help", "channel", {"--help"}, Answer::help, 0},
    {"bend_help", "bend", {"--help"}, Answer::help, 0},
    {"channel_version", "channel", {"--version"}, Answer::version, 0},
    {"bend_version", "bend", {"--version"}, Answer::version, 0},
    // What follows a --help or --version is not looked at, as with GNU
    // programs; a word is looked at only after every option, so a --help
    // after it wins too.
    {"channel_version_then_junk", "channel", {"--version", "--bogus"}, Answer::version, 0},
    {"bend_help_then_a_word", "bend", {"--help", "luk1"}, Answer::help, 0},
    {"channel_help_then_end_of_options", "channel", {"--help", "--"}, Answer::help, 0},
    {"bend_version_then_end_of_options", "bend", {"--version", "--", "x"}, Answer::version, 0},
    {"bend_word_then_help", "bend", {"luk1", "--help"}, Answer::help, 0},
    {"channel_two_words_then_version", "channel", {"a", "b", "--version"}, Answer::version, 0},
    {"channel_unknown_long_option", "channel", {"--bogus"}, Answer::unrecognized_option, 2},
    {"bend_unknown_long_option", "bend", {"--verbose"}, Answer::unrecognized_option, 2},
    // No short forms and no abbreviations: only the two options as written.
    {"channel_short_h", "channel", {"-h"}, Answer::unrecognized_option, 2},
    {"bend_abbreviated_help", "bend", {"--hel"}, Answer::unrecognized_option, 2},
    {"channel_help_with_a_value", "channel", {"--help=all"}, Answer::unrecognized_option, 2},
    // After "--" every argument is a word, --help too.
    {"channel_help_after_end_of_options",
     "channel",
     {"--", "--help"},
     Answer::unexpected_argument,
     2,
     "--help"},
    {"channel_version_after_end_of_options",
     "channel",
     {"--", "x", "--version"},
     Answer::unexpected_argument,
     2,
     "x"},
    {"bend_end_of_options_twice", "bend", {"--", "--"}, Answer::unexpected_argument, 2, "--"},
    {"channel_unknown_before_help",
     "channel",
     {"--bogus", "--help"},
     Answer::unrecognized_option,
     2},
    // A plain word is no report name: the name is asked in the dialogue.
    {"channel_plain_word", "channel", {"rep1"}, Answer::unexpected_argument, 2},
    {"bend_plain_word", "bend", {"luk1"}, Answer::unexpected_argument, 2},
    {"channel_empty_argument", "channel", {""}, Answer::unexpected_argument, 2},
    {"bend_lone_dash", "bend", {"-"}, Answer::unexpected_argument, 2},
    {"bend_unknown_option_after_a_word",
     "bend",
     {"luk1", "--bogus"},
     Answer::unrecognized_option,
     2,
     "--bogus"},
    // A refused argument reaches the terminal as plain text: its control
    // characters escaped, so that it neither clears the screen nor retitles
    // the window, and a long one cut.
    {"channel_clear_screen", "channel", {"\x1b[2J"}, Answer::unexpected_argument, 2, "\\033[2J"},
    {"bend_window_title",
     "bend",
     {"\x1b]0;pwned\a"},
     Answer::unexpected_argument,
     2,
     "\\033]0;pwned\\a"},
    {"channel_option_with_controls",
     "channel",
     {"--\x1b[31m\n"},
     Answer::unrecognized_option,
     2,
     "--\\033[31m\\n"},
    {"bend_polish_word_as_it_is", "bend", {"łuk-żółty"}, Answer::unexpected_argument, 2},
    {"channel_100_kb_argument",
     "channel",
     {LONG_ARGUMENT},
     Answer::unexpected_argument,
     2,
     LONG_ARGUMENT.substr(0, 64) + "..."},
    // The text that cannot be written is a failure, told on standard error.
    {"channel_help_to_a_full_disk", "channel", {"--help"}, Answer::write_error, 1},
    {"bend_version_to_a_full_disk", "bend", {"--version"}, Answer::write_error, 1},
    {"plot_report_help", "plot-report", {"--help"}, Answer::help, 0},
    {"plot_report_version", "plot-report", {"--version"}, Answer::version, 0},
    {"plot_report_help_then_end_of_options", "plot-report", {"--help", "--"}, Answer::help, 0},
    {"plot_report_help_after_the_report", "plot-report", {"r", "--help"}, Answer::help, 0},
    {"plot_report_help_after_two_reports", "plot-report", {"a", "b", "-h"}, Answer::help, 0},
    {"plot_report_version_then_help", "plot-report", {"--version", "--help"}, Answer::version, 0},
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct CommandLine : ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLine, AnswersWithoutTouchingTheTerminal) {
    const OptionCase& c = GetParam();
    const std::string program = c.program;
    const std::string path = std::string(KT_BUILD_DIR) + "/" + program;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not built";

    PtyOptions o;
    o.argv = {path};
    o.argv.insert(o.argv.end(), c.args.begin(), c.args.end());
    if (c.answer == Answer::write_error) {
        o.before_exec = [] {
            int fd = open("/dev/full", O_WRONLY);
            if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) return errno;
            return 0;
        };
    }
    PtySession s;
    ASSERT_TRUE(pty_start(s, std::move(o))) << s.error;
    ASSERT_TRUE(pty_wait_exit(s)) << pty_status(s) << "\n" << pty_screen_text(s);

    EXPECT_EQ(pty_status(s), "exit " + std::to_string(c.status));
    const std::string out = pty_stdout(s);
    const std::string err = pty_stderr(s);
    const std::string arg = !c.named.empty() ? c.named : c.args.empty() ? "" : c.args[0];
    const std::string hint = "Try '" + program + " --help' for more information.\n";
    switch (c.answer) {
    case Answer::help: {
        const std::string usage = program == "plot-report"
                                      ? "usage: plot-report REPORT"
                                      : "Usage: " + program + " [--help | --version]\n";
        EXPECT_TRUE(out.starts_with(usage)) << out;
        EXPECT_NE(out.find("--version"), std::string::npos) << out;
        EXPECT_TRUE(out.ends_with("\n"));
        for (const std::string& line : lines_of(out)) EXPECT_LE(columns(line), 79) << line;
        EXPECT_EQ(err, "");
        break;
    }
    case Answer::version: {
        std::vector<std::string> lines = lines_of(out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], program + " (KT-WOL) " + KT_VERSION);
        EXPECT_TRUE(out.ends_with("\n"));
        EXPECT_EQ(err, "");
        break;
    }
    case Answer::unrecognized_option:
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, program + ": unrecognized option '" + arg + "'\n" + hint);
        break;
    case Answer::unexpected_argument:
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, program + ": unexpected argument '" + arg + "'\n" + hint);
        break;
    case Answer::write_error:
        EXPECT_EQ(err, program + ": write error: No space left on device\n");
        break;
    }
    // Not a byte to the terminal, its modes as they were, no file made.
    EXPECT_EQ(s.log, "");
    PtyCheck modes = pty_modes_restored(s);
    EXPECT_TRUE(modes.ok) << modes.what;
    EXPECT_EQ(pty_files(s), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLine, ::testing::ValuesIn(OPTION_CASES),
                         [](const ::testing::TestParamInfo<OptionCase>& i) {
                             return std::string(i.param.label);
                         });

// No argument, or only the end of the options "--": the dialogue starts as
// always, at the report-name prompt, and the run makes its report.
struct NoArgument : ::testing::TestWithParam<Prog> {};

TEST_P(NoArgument, StartsTheDialogue) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
        SCOPED_TRACE(args.empty() ? "no argument" : "--");
        ProgramRun r(GetParam());
        PtyOptions o;
        o.argv = args;
        ASSERT_NO_FATAL_FAILURE(r.start_with_report("rep1", std::move(o)));
        ASSERT_NO_FATAL_FAILURE(r.end_run());
        EXPECT_EQ(pty_files(r.s), std::vector<std::string>{r.report_file()});
        EXPECT_EQ(pty_stdout(r.s), "");
        EXPECT_EQ(pty_stderr(r.s), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Options, NoArgument, ::testing::Values(Prog::channel, Prog::bend),
                         [](const ::testing::TestParamInfo<Prog>& i) {
                             return std::string(prog_name(i.param));
                         });

}  // namespace
