// channel, run as a student runs it: in an 80 x 25 terminal, its screen read
// through a terminal emulator, its report compared byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "harness/pty_session.h"

namespace {

const std::string CHANNEL = KT_BUILD_DIR "/channel";

// The realistic data of the exercise, as typed at option d.
const char* const DATA[] = {"350", "0.3", "1.2", "80", "3", "2", "2", "0.5", "0.8", "0.9"};

const std::string DATA_SECTION =
    "Jan Kowalski\r\n"
    "\r\n"
    "  Dane  wyj\x98" "ciowe - przed regulacj\xA5\r\n"
    "\r\n"
    "Przep\x88yw  Q  = 350.00 m3/s Spadek    I   = 0.000300\r\n"
    "Pr\xA9" "dko\x98\x86  v1 = 1.200 m/s  Szeroko\x98\x86 b01 = 80.00 m\r\n"
    "G\x88\xA9" "boko\x98\x86 H1 =  3.00 m    Nach. skarp 1 : m = 1:2\r\n"
    "\x97red.rum. d1 = 0.002000 m   Wsp. Akl      = 0.500\r\n"
    "Wsp.   ALFAd = 0.900     Wsp. ALFAr    = 0.800\r\n";

const std::string RESULTS_SECTION =
    "\r\n"
    "  WYNIKI - koryto po regulacji\r\n"
    "\r\n"
    "Szeroko\x98\x86 B  = 68.56 m G\x88\xA9" "boko\x98\x86 H =  3.92 m Szer. w dnie b0 = 50.52 m\r\n"
    "Nape\x88nienie Hn =  4.51 m Pr\xA9" "d. \x98red.  v =  1.30 m/s Wsp. szorstk. n = 0.0330\r\n"
    "Wydatki rumowiska Qr =  1.373394  kg/s  Qr1 =  1.708595 kg/s\r\n"
    "Qrd = 46.3059    m3/dobe Qrd1 = 57.6077  m3/dobe\r\n"
    "\r\n"
    "\r\n"
    "\r\n";

const char* const MENU[] = {
    "",
    "",
    "                              Program KT-WOL",
    "                  Projektowanie  przekroju  poprzecznego",
    "              normalnego przy zalozeniu, ze parametr Akl=const",
    "",
    "",
    "",
    "                           opcje",
    "                   dane m1,p           p",
    "                   dane glowne         d",
    "                   zalozenie Bp        b",
    "                   obliczenia          o",
    "                   info                i",
    "                   koniec              k",
};

struct ChannelRun : ::testing::Test {
    PtySession s;
    size_t mark = 0;  // where in the terminal's log the last typing began

    void type_line(const std::string& text) {
        mark = s.log.size();
        pty_type_line(s, text);
    }

    void start(PtyOptions o = {}) {
        o.argv = {CHANNEL};
        ASSERT_TRUE(pty_start(s, o)) << s.error;
        ASSERT_TRUE(pty_wait_for_row(s, 11, "Podaj nazwe zbioru wyników:")) << pty_screen_text(s);
    }
    void start_with_report(const std::string& name, PtyOptions o = {}) {
        start(o);
        type_line(name);
        wait_menu();
    }
    // Waits for the menu drawn after the last typing.
    void wait_menu() {
        ASSERT_TRUE(pty_wait_until(s, [this](const PtySession& x) {
            return x.log.find("wybierz opcje - ", mark) != std::string::npos &&
                   pty_cursor(x) == ScreenPos{17, 25};
        })) << pty_screen_text(s);
    }
    void option(const std::string& line) { type_line(line); }
    void enter_data() {
        option("d");
        ASSERT_TRUE(pty_wait_for_row(s, 1, "Nazwisko studenta:")) << pty_screen_text(s);
        type_line("Jan Kowalski");
        for (const char* v : DATA) type_line(v);
        wait_menu();
    }
    // Ends the run with option k and checks that the terminal is given back.
    void end_run() {
        option("k");
        ASSERT_TRUE(pty_wait_exit(s));
        EXPECT_EQ(pty_status(s), "exit 0");
        expect_terminal_given_back();
    }
    void expect_terminal_given_back() {
        PtyCheck modes = pty_modes_restored(s);
        EXPECT_TRUE(modes.ok) << modes.what;
        PtyCheck plain = pty_terminal_plain(s);
        EXPECT_TRUE(plain.ok) << plain.what;
    }
    std::string report(const std::string& name) { return pty_read_file(s, name).value_or("<no file>"); }
};

TEST_F(ChannelRun, StartUpScreenMenuAndEnd) {
    start();
    EXPECT_EQ(pty_row(s, 1), "Autorzy programu: zespol projektu KT-WOL");
    EXPECT_EQ(pty_row(s, 2), "Modyfikacja programu: zespol projektu KT-WOL");
    for (int r : {3, 4, 8, 9, 10}) EXPECT_EQ(pty_row(s, r), "") << r;
    EXPECT_EQ(pty_row(s, 5), MENU[2]);
    EXPECT_EQ(pty_row(s, 6), MENU[3]);
    EXPECT_EQ(pty_row(s, 7), MENU[4]);
    EXPECT_EQ(pty_cursor(s), (ScreenPos{28, 11}));  // right after the colon
    type_line("rep1");
    wait_menu();
    for (int r = 1; r <= 15; ++r) EXPECT_EQ(pty_row(s, r), MENU[r - 1]) << "row " << r;
    for (int r = 16; r <= 24; ++r) EXPECT_EQ(pty_row(s, r), "") << "row " << r;
    EXPECT_EQ(pty_row_full(s, 25).substr(0, 78),
              "wybierz opcje - " + std::string(45, ' ') + "(c) zespol KT-WOL");
    EXPECT_TRUE(pty_cell(s, 62, 25).faint);
    EXPECT_TRUE(pty_cell(s, 78, 25).faint);
    EXPECT_FALSE(pty_cell(s, 1, 25).faint);
    // Created and empty before any option.
    EXPECT_EQ(report("rep1"), "");
    end_run();
    // The screen keeps the menu; Enter and the option written back scrolled it twice.
    EXPECT_EQ(pty_row(s, 23).substr(0, 17), "wybierz opcje - k");
    EXPECT_EQ(pty_row(s, 24), "k");
    EXPECT_EQ(pty_row(s, 1), MENU[2]);
    EXPECT_EQ(pty_cursor(s), (ScreenPos{1, 25}));
    EXPECT_EQ(report("rep1"), "");
    EXPECT_EQ(pty_stdout(s), "");
}

TEST_F(ChannelRun, ExistingReportIsEmptiedAndNameCutTo8) {
    PtyOptions o;
    start(o);
    type_line("abcdefghij");
    wait_menu();
    EXPECT_EQ(pty_files(s), std::vector<std::string>{"abcdefgh"});
    end_run();
}

TEST_F(ChannelRun, DataSectionAndResults) {
    start_with_report("rep1");
    enter_data();
    EXPECT_EQ(report("rep1"), DATA_SECTION);
    option("o");
    ASSERT_TRUE(pty_wait_for_row(s, 6, "                         Nacisnij  >>> ENTER <<<")) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 1), "");
    EXPECT_EQ(pty_row(s, 2), "   B  = 68.56     m        H=  3.92   m         b0 = 50.52     m");
    EXPECT_EQ(pty_row(s, 3), "   Hn =  4.51     m        v=  1.30   m/s       v0 =  0.67     m/s");
    EXPECT_EQ(pty_row(s, 4), "   Qr =  1.373394 kg/s     n=  0.0330          Qr1 =  1.708595 kg/s");
    EXPECT_EQ(pty_row(s, 5), "   Qrd=  46.3059   m3/dobe                      Qrd1=  57.6077   m3/dobe");
    EXPECT_TRUE(pty_wait_until(s, [](const PtySession& x) { return pty_cursor(x) == ScreenPos{1, 7}; }));
    // The section is in the file before the prompt waits.
    EXPECT_EQ(report("rep1"), DATA_SECTION + RESULTS_SECTION);
    pty_enter(s);
    wait_menu();
    // A second run on the same data takes one step from the width left in Bp
    // and appends the same results again.
    option("o");
    ASSERT_TRUE(pty_wait_for_row(s, 6, "                         Nacisnij  >>> ENTER <<<")) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 2), "   B  = 68.56     m        H=  3.92   m         b0 = 50.52     m");
    type_line("ignored text");
    wait_menu();
    EXPECT_EQ(report("rep1"), DATA_SECTION + RESULTS_SECTION + RESULTS_SECTION);
    end_run();
}

TEST_F(ChannelRun, DataEntryScreen) {
    start_with_report("rep1");
    option("dx");  // the first character is the option
    ASSERT_TRUE(pty_wait_for_row(s, 1, "Nazwisko studenta:")) << pty_screen_text(s);
    // A name longer than 15 is cut; the rest of its line does not answer Q.
    type_line("Konstantynopolitanczyk");
    type_line("350");
    ASSERT_TRUE(pty_wait_for_row(s, 3, "Spadek zwierciadla wody                [OO/o]    I    = ")) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 1), "Nazwisko studenta:   Konstantynopolitanczyk");
    EXPECT_EQ(pty_row(s, 2), "Przeplyw                               [m3/s]    Q    = 350");
    for (int i = 1; i < 10; ++i) type_line(DATA[i]);
    ASSERT_TRUE(pty_wait_for(s, "wybierz opcje - ")) << pty_screen_text(s);
    std::string rep = report("rep1");
    EXPECT_EQ(rep.substr(0, 17), "Konstantynopoli\r\n");
    EXPECT_EQ(rep.substr(17), DATA_SECTION.substr(14));
    end_run();
}

TEST_F(ChannelRun, DataPromptsOnTheScreen) {
    start_with_report("rep1");
    enter_data();
    // Back in the menu at once; look at the prompts in the terminal's log.
    const char* prompts[] = {
        "Przeplyw                               [m3/s]    Q    = 350",
        "Spadek zwierciadla wody                [OO/o]    I    = 0.3",
        "Predkosc srednia przed regulacja       [m/s]     v1   = 1.2",
        "Szerokosc dna przed regulacja          [m]       b01  = 80",
        "Glebokosc przed regulacja              [m]       H1   = 3",
        "Nachylenie skarp                                 1:m  = 1: 2",
        "Srednica rumowiska przed regulacja     [mm]      d1   = 2",
        "Parametr Akl                                     Akl  = 0.5",
        "Wspolczynnik redukcyjny wydatku rumowiska        ALFAr= 0.8",
        "Wspolczynnik redukcyjny srednicy rumowiska       ALFAd= 0.9",
    };
    size_t at = 0;
    for (const char* p : prompts) {
        at = s.log.find(p, at);
        EXPECT_NE(at, std::string::npos) << p;
    }
    end_run();
}

TEST_F(ChannelRun, StreamDataAssumedWidthAndInfoWriteNoReport) {
    start_with_report("rep1");
    option("p");
    ASSERT_TRUE(pty_wait_for_row(s, 1, "          Liczba strumieni w korycie m1 = ")) << pty_screen_text(s);
    type_line("2");
    ASSERT_TRUE(pty_wait_for_row(s, 2, "          Wskaznik porowatosci        p = ")) << pty_screen_text(s);
    type_line("0.04");
    wait_menu();
    option("b");
    ASSERT_TRUE(pty_wait_for_row(s, 1, "podac  Bp = ")) << pty_screen_text(s);
    auto typed = std::chrono::steady_clock::now();
    type_line("70");
    wait_menu();
    auto back = std::chrono::steady_clock::now();
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(back - typed).count(), 120);
    option("i");
    // "Nacisnij Enter" and its line end on row 25 scroll the screen by one.
    ASSERT_TRUE(pty_wait_until(s, [](const PtySession& x) {
        return pty_find(x, "Nacisnij Enter") == ScreenPos{62, 24} && pty_cursor(x) == ScreenPos{1, 25};
    })) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 3), "          Program KT-WOL - przekroj normalny koryta regulowanego");
    EXPECT_EQ(pty_row(s, 4), "Metode opracowal zespol projektu KT-WOL");
    EXPECT_EQ(pty_row(s, 5), "Program napisal zespol projektu KT-WOL");
    EXPECT_EQ(pty_row(s, 6), "Polska, 2026");
    pty_enter(s);
    wait_menu();
    EXPECT_EQ(report("rep1"), "");
    end_run();
}

TEST_F(ChannelRun, OnlyLowerCaseFirstCharactersAreOptions) {
    start_with_report("rep1");
    for (const char* line : {"D", " d", "", "x", "K"}) {
        option(line);
        wait_menu();
        EXPECT_EQ(pty_row(s, 11), MENU[10]) << line;
    }
    end_run();
    EXPECT_EQ(report("rep1"), "");
}

TEST_F(ChannelRun, EmptyNameSendsTheReportToStandardOutput) {
    start_with_report("");
    enter_data();
    end_run();
    EXPECT_EQ(pty_stdout(s), DATA_SECTION);
    EXPECT_TRUE(pty_files(s).empty());
}

TEST_F(ChannelRun, EmptyNameOnTheTerminalShowsTheSectionOnTheScreen) {
    PtyOptions o;
    o.stdout_to_file = false;
    start_with_report("", o);
    option("d");
    ASSERT_TRUE(pty_wait_for_row(s, 1, "Nazwisko studenta:")) << pty_screen_text(s);
    type_line("Jan Kowalski");
    // The section's first lines show among the dialogue, at the cursor.
    ASSERT_TRUE(pty_wait_for_row(s, 4, "  Dane  wyjściowe - przed regulacją")) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 2), "Jan Kowalski");
    for (const char* v : DATA) type_line(v);
    wait_menu();
    end_run();
    EXPECT_NE(s.log.find("Przepływ  Q  = 350.00 m3/s"), std::string::npos);
}

TEST_F(ChannelRun, LargerTerminal) {
    PtyOptions o;
    o.rows = 40;
    o.cols = 100;
    start_with_report("rep1", o);
    for (int r = 1; r <= 15; ++r) EXPECT_EQ(pty_row(s, r), MENU[r - 1]) << "row " << r;
    EXPECT_EQ(pty_find(s, "(c) zespol KT-WOL"), (ScreenPos{62, 25}));
    enter_data();
    for (int r = 26; r <= 40; ++r) EXPECT_EQ(pty_row(s, r), "") << "row " << r;
    end_run();
}

// --- Failures ---------------------------------------------------------------

const std::regex FATAL(R"(Runtime error (\d{3}) at ([0-9A-F]{4}:[0-9A-F]{4})!\r\n)");

std::string fatal_location(const std::string& out, const std::string& code) {
    std::smatch m;
    if (!std::regex_match(out, m, FATAL) || m[1] != code) return "<" + out + ">";
    return m[2];
}

TEST_F(ChannelRun, NameInAMissingDirectory) {
    start();
    type_line("nodir/r");
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 3");
    EXPECT_EQ(fatal_location(pty_stdout(s), "003").size(), 9u) << pty_stdout(s);
    EXPECT_TRUE(pty_files(s).empty());
    expect_terminal_given_back();
}

TEST_F(ChannelRun, DecimalCommaEndsTheRunWith106) {
    start_with_report("rep1");
    enter_data();
    option("d");
    ASSERT_TRUE(pty_wait_for_row(s, 1, "Nazwisko studenta:")) << pty_screen_text(s);
    type_line("Drugi");
    type_line("1,5");
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 106");
    EXPECT_EQ(fatal_location(pty_stdout(s), "106").size(), 9u) << pty_stdout(s);
    // The first section is whole; of the open one nothing reached the file.
    EXPECT_EQ(report("rep1"), DATA_SECTION);
    expect_terminal_given_back();
    // The screen keeps what it showed, the typed word included.
    EXPECT_EQ(pty_row(s, 2), "Przeplyw                               [m3/s]    Q    = 1,5");
}

TEST_F(ChannelRun, BreakKeyEndsTheRunWith255) {
    start_with_report("rep1");
    enter_data();
    pty_type(s, "o");
    ASSERT_TRUE(pty_wait_until(s, [](const PtySession& x) { return pty_cursor(x) == ScreenPos{18, 25}; }));
    pty_type(s, "\x03");
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 255");
    EXPECT_EQ(pty_row(s, 24).substr(0, 19), "wybierz opcje - o^C");
    EXPECT_EQ(pty_cursor(s), (ScreenPos{1, 25}));
    EXPECT_EQ(pty_stdout(s), "");
    EXPECT_EQ(report("rep1"), DATA_SECTION);
    expect_terminal_given_back();
}

TEST_F(ChannelRun, EachFailingPlaceHasItsOwnLocation) {
    // m1 = 0 fails in the stream-count factor, m = 0 in the first coefficient:
    // both division by zero, at two places.
    std::string where[2];
    for (int run = 0; run < 2; ++run) {
        PtySession& x = s;
        if (run == 1) {
            pty_close(x);
            x.~PtySession();
            new (&x) PtySession();
        }
        start_with_report("rep1");
        if (run == 0) {
            option("p");
            type_line("0");
            type_line("0.033");
            wait_menu();
        } else {
            option("d");
            ASSERT_TRUE(pty_wait_for_row(s, 1, "Nazwisko studenta:"));
            type_line("x");
            for (int i = 0; i < 10; ++i) type_line(i == 5 ? "0" : DATA[i]);
            wait_menu();
        }
        option("o");
        ASSERT_TRUE(pty_wait_exit(s));
        EXPECT_EQ(pty_status(s), "exit 200");
        where[run] = fatal_location(pty_stdout(s), "200");
        EXPECT_EQ(where[run].size(), 9u) << where[run];
        expect_terminal_given_back();
    }
    EXPECT_NE(where[0], where[1]);
}

}  // namespace

namespace {

TEST(ChannelTerminal, TooSmallATerminalIsRefusedBeforeAnythingElse) {
    PtySession s;
    PtyOptions o;
    o.argv = {CHANNEL};
    o.rows = 24;
    ASSERT_TRUE(pty_start(s, o)) << s.error;
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 1");
    EXPECT_EQ(pty_stderr(s), "channel: the terminal must have at least 80 columns and 25 rows (it has 80 x 24)\n");
    EXPECT_TRUE(pty_files(s).empty());
    PtyCheck modes = pty_modes_restored(s);
    EXPECT_TRUE(modes.ok) << modes.what;
    EXPECT_EQ(s.log, "");
}

}  // namespace
