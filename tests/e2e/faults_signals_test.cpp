// The ends of a run that come from outside: the break key at every prompt of
// both programs, SIGTERM and SIGHUP, the terminal hanging up, and a start
// with no terminal at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "harness/program_run.h"

namespace {

using namespace runs;
using Clock = std::chrono::steady_clock;

// --- The break key ------------------------------------------------------

// What the report holds besides the closed sections when the key is pressed.
enum class Extra { none, channel_results, bend_data };

struct BreakCase {
    std::string label;
    Prog prog;
    bool at_name;                    // still at the report-name prompt: no report yet
    std::vector<std::string> lines;  // typed after the closed sections to reach the prompt
    std::string wait_text;           // on the screen once the prompt is up
    int row;                         // the prompt's row, which begins with
    std::string prefix;              // this text, the cursor right behind it
    std::string typed;               // keys typed before Ctrl-C, no Enter
    Extra extra;
};

std::ostream& operator<<(std::ostream& os, const BreakCase& c) { return os << c.label; }

std::vector<BreakCase> break_cases() {
    const Prog C = Prog::channel, B = Prog::bend;
    std::vector<BreakCase> v = {
        {"channel_report_name",
         C,
         true,
         {},
         "",
         11,
         "Podaj nazwe zbioru wyników:",
         "re",
         Extra::none},
        {"channel_menu", C, false, {}, "", 25, "wybierz opcje - ", "d", Extra::none},
        {"channel_m1",
         C,
         false,
         {"p"},
         "",
         1,
         "          Liczba strumieni w korycie m1 = ",
         "2",
         Extra::none},
        {"channel_p",
         C,
         false,
         {"p", "2"},
         "",
         2,
         "          Wskaznik porowatosci        p = ",
         "0.0",
         Extra::none},
        {"channel_Bp", C, false, {"b"}, "", 1, "podac  Bp = ", "7", Extra::none},
        {"channel_student_name",
         C,
         false,
         {"d"},
         "",
         1,
         "Nazwisko studenta:   ",
         "Jan",
         Extra::none},
        {"channel_info_enter_wait", C, false, {"i"}, "Nacisnij Enter", 25, "", "ab", Extra::none},
        {"channel_results_enter_wait",
         C,
         false,
         {"o"},
         "Nacisnij  >>> ENTER <<<",
         7,
         "",
         "",
         Extra::channel_results},
        {"bend_report_name", B, true, {}, "", 23, " Nazwa zbioru wyników:", "lu", Extra::none},
        {"bend_menu", B, false, {}, "", 25, "wybierz opcje - ", "", Extra::none},
        {"bend_count_a",
         B,
         false,
         {"c"},
         "",
         3,
         "Ilosc przedzialow a w 1-szej czesci :  ",
         "5",
         Extra::none},
        {"bend_count_b",
         B,
         false,
         {"c", "5"},
         "",
         4,
         "  -        -      b w 2-giej   -    :  ",
         "",
         Extra::none},
        {"bend_count_c",
         B,
         false,
         {"c", "5", "5"},
         "",
         5,
         "  -        -      c w 3-ciej   -    :  ",
         "$",
         Extra::none},
        {"bend_rm", B, false, {"d"}, "", 1, "promien minimalny  rm=  ", "10", Extra::none},
        {"bend_l", B, false, {"d", "100"}, "", 2, "dlugosc zakola      l=  ", "", Extra::none},
        // The three sections of option d are closed before its Enter wait.
        {"bend_data_enter_wait",
         B,
         false,
         {"d", "100", "600"},
         "nacisnij ENTER",
         6,
         "",
         "x",
         Extra::bend_data},
        {"bend_info_enter_wait",
         B,
         false,
         {"i"},
         "Nacisnij Enter",
         25,
         std::string(61, ' ') + "Nacisnij Enter",
         "",
         Extra::none},
    };
    // The ten number prompts of option d, its data section open meanwhile.
    const char* prompts[] = {
        "Przeplyw                               [m3/s]    Q    = ",
        "Spadek zwierciadla wody                [OO/o]    I    = ",
        "Predkosc srednia przed regulacja       [m/s]     v1   = ",
        "Szerokosc dna przed regulacja          [m]       b01  = ",
        "Glebokosc przed regulacja              [m]       H1   = ",
        "Nachylenie skarp                                 1:m  = 1: ",
        "Srednica rumowiska przed regulacja     [mm]      d1   = ",
        "Parametr Akl                                     Akl  = ",
        "Wspolczynnik redukcyjny wydatku rumowiska        ALFAr= ",
        "Wspolczynnik redukcyjny srednicy rumowiska       ALFAd= ",
    };
    const char* names[] = {"Q", "I", "v1", "b01", "H1", "m", "d1", "Akl", "ALFAr", "ALFAd"};
    std::vector<std::string> lines = {"d", "Jan Kowalski"};
    for (int i = 0; i < 10; ++i) {
        v.push_back({std::string("channel_data_") + names[i], C, false, lines, "", i + 2,
                     prompts[i], i % 2 ? "" : "1.5", Extra::none});
        lines.push_back(CHANNEL_DATA[static_cast<size_t>(i)]);
    }
    return v;
}

struct BreakKey : ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakKey, EndsWith255AndCaretCAtTheCursor) {
    const BreakCase& c = GetParam();
    ProgramRun r(c.prog);
    if (c.at_name) {
        ASSERT_NO_FATAL_FAILURE(r.start());
    } else {
        ASSERT_NO_FATAL_FAILURE(r.start_with_report(c.prog == Prog::channel ? "rep" : "luk1"));
        ASSERT_NO_FATAL_FAILURE(r.closed_sections());
    }
    for (const std::string& l : c.lines) r.type_line(l);
    if (!c.wait_text.empty()) {
        ASSERT_TRUE(pty_wait_for(r.s, c.wait_text)) << pty_screen_text(r.s);
    }
    ASSERT_NO_FATAL_FAILURE(r.wait_row(c.row, c.prefix));
    if (!c.typed.empty()) {
        r.type(c.typed);
        ASSERT_NO_FATAL_FAILURE(r.wait_row(c.row, c.prefix + c.typed));
    }
    r.type("\x03");
    ASSERT_NO_FATAL_FAILURE(r.wait_exit());
    EXPECT_EQ(pty_status(r.s), "exit 255");
    // "^C" where the cursor stood, then a line end; on the last row the line
    // end scrolls the screen.
    int row = c.row == 25 ? 24 : c.row;
    EXPECT_TRUE(pty_row_full(r.s, row).starts_with(c.prefix + c.typed + "^C" + " "))
        << pty_screen_text(r.s);
    EXPECT_EQ(pty_cursor(r.s), (ScreenPos{1, row + 1}));
    EXPECT_EQ(pty_stdout(r.s), "");
    if (c.at_name) {
        EXPECT_EQ(pty_files(r.s), std::vector<std::string>{});
    } else {
        std::string closed = closed_report(r.prog);
        if (c.extra == Extra::channel_results) closed += CHANNEL_RESULTS_SECTION;
        if (c.extra == Extra::bend_data) closed += bend_data_sections();
        EXPECT_EQ(r.report(), closed);
    }
    r.expect_given_back();
}

INSTANTIATE_TEST_SUITE_P(Faults, BreakKey, ::testing::ValuesIn(break_cases()),
                         [](const ::testing::TestParamInfo<BreakCase>& i) {
                             return i.param.label;
                         });

// --- SIGTERM, SIGHUP and the terminal hanging up ------------------------

enum class Event { sigterm, sighup, hangup };

struct StopCase {
    std::string label;
    Prog prog;
    Event event;
    bool
        section_open;  // at a number prompt while channel's data section is open (bend: its rm prompt)
};

std::ostream& operator<<(std::ostream& os, const StopCase& c) { return os << c.label; }

std::vector<StopCase> stop_cases() {
    std::vector<StopCase> v;
    for (Prog p : {Prog::channel, Prog::bend})
        for (auto [e, en] : {std::pair{Event::sigterm, "sigterm"},
                             {Event::sighup, "sighup"},
                             {Event::hangup, "hangup"}})
            for (bool open : {false, true})
                v.push_back({std::string(prog_name(p)) + "_" + en +
                                 (open ? "_at_a_number_prompt" : "_at_the_menu"),
                             p, e, open});
    return v;
}

// CPU time the process has used so far, from /proc.
std::chrono::microseconds cpu_time(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    // Fields from the state (3rd) on; utime and stime are the 14th and 15th.
    std::string field;
    for (int i = 3; i < 14; ++i) rest >> field;
    long long utime = 0, stime = 0;
    rest >> utime >> stime;
    return std::chrono::microseconds((utime + stime) * 1000000 / sysconf(_SC_CLK_TCK));
}

std::chrono::microseconds cpu_time(const rusage& u) {
    return std::chrono::seconds(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           std::chrono::microseconds(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

struct StopSignal : ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignal, EndsWithinASecondWithoutSpinning) {
    const StopCase& c = GetParam();
    ProgramRun r(c.prog);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report(c.prog == Prog::channel ? "rep" : "luk1"));
    ASSERT_NO_FATAL_FAILURE(r.closed_sections());
    if (c.section_open && c.prog == Prog::channel) {
        r.type_line("d");
        r.type_line("Jan Kowalski");
        r.type_line("350");
        ASSERT_NO_FATAL_FAILURE(
            r.wait_row(3, "Spadek zwierciadla wody                [OO/o]    I    = "));
    } else if (c.section_open) {
        r.type_line("d");
        ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "promien minimalny  rm=  "));
    }
    // Waiting at the prompt costs no CPU time.
    auto cpu_before = cpu_time(r.s.pid);
    pty_settle(r.s, 500, 600);
    auto sent = Clock::now();
    switch (c.event) {
    case Event::sigterm: ASSERT_TRUE(pty_signal(r.s, SIGTERM)); break;
    case Event::sighup: ASSERT_TRUE(pty_signal(r.s, SIGHUP)); break;
    case Event::hangup: pty_hangup(r.s); break;
    }
    ASSERT_TRUE(pty_wait_exit(r.s, 1000)) << "still running a second after";
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    EXPECT_LT(took.count(), 1000);
    auto cpu =
        std::chrono::duration_cast<std::chrono::milliseconds>(cpu_time(r.s.usage) - cpu_before);
    EXPECT_LT(cpu.count(), 100) << "CPU time while waiting half a second and ending";
    switch (c.event) {
    case Event::sigterm: EXPECT_EQ(pty_status(r.s), "signal 15"); break;
    case Event::sighup: EXPECT_EQ(pty_status(r.s), "signal 1"); break;
    case Event::hangup:
        // The terminal lost, or the SIGHUP the session leader gets for it.
        EXPECT_TRUE(pty_status(r.s) == "exit 1" || pty_status(r.s) == "signal 1")
            << pty_status(r.s);
        break;
    }
    EXPECT_EQ(pty_stdout(r.s), "");
    // An open section is lost; the closed ones are whole.
    EXPECT_EQ(r.report(), closed_report(r.prog));
    if (c.event != Event::hangup) r.expect_given_back();
}

INSTANTIATE_TEST_SUITE_P(Faults, StopSignal, ::testing::ValuesIn(stop_cases()),
                         [](const ::testing::TestParamInfo<StopCase>& i) { return i.param.label; });

// --- No terminal --------------------------------------------------------

TEST(NoTerminal, OneLineOnStandardErrorStatus1NoReport) {
    for (Prog p : {Prog::channel, Prog::bend}) {
        SCOPED_TRACE(prog_name(p));
        ProgramRun r(p);
        PtyOptions o;
        o.argv = {r.program};
        o.no_terminal = true;
        ASSERT_TRUE(pty_start(r.s, o)) << r.s.error;
        ASSERT_TRUE(pty_wait_exit(r.s, 1000));
        EXPECT_EQ(pty_status(r.s), "exit 1");
        std::string err = pty_stderr(r.s);
        EXPECT_TRUE(err.starts_with(std::string(prog_name(p)) + ": ")) << err;
        EXPECT_TRUE(err.ends_with("\n")) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_GT(err.size(), std::string(prog_name(p)).size() + 10) << err;
        EXPECT_EQ(pty_stdout(r.s), "");
        EXPECT_EQ(pty_files(r.s), std::vector<std::string>{});
    }
}

}  // namespace
