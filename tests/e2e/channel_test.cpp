// channel, run as a student runs it: in an 80 x 25 terminal, its screen read
// through a terminal emulator, its report compared byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "harness/program_run.h"

namespace {

using namespace runs;

// Runs the channel program in an emulated terminal and checks its dialogue, its report and the way
// it ends. Tests type an option, wait for a known row or cursor position, and only then read the
// screen, because output arrives while the test is running. The report is compared with fixed
// sections, appended in the order in which the options were used. Failing runs end with a numbered
// stop, and the place printed with the number is compared between runs rather than against a fixed
// value. Those comparisons start a program of their own for each case, since a stop ends the run.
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

// As s refers into run, the order of the two members must stay as it is.
struct ChannelRun : ::testing::Test {
    ProgramRun run{Prog::channel};
    PtySession& s = run.s;
};

TEST_F(ChannelRun, StartUpScreenMenuAndEnd) {
    run.start();
    EXPECT_EQ(pty_row(s, 1), "Autorzy programu: zespol projektu KT-WOL");
    EXPECT_EQ(pty_row(s, 2), "Modyfikacja programu: zespol projektu KT-WOL");
    for (int r : {3, 4, 8, 9, 10}) EXPECT_EQ(pty_row(s, r), "") << r;
    // The start-up title uses the same three lines as the menu, two rows lower.
    EXPECT_EQ(pty_row(s, 5), MENU[2]);
    EXPECT_EQ(pty_row(s, 6), MENU[3]);
    EXPECT_EQ(pty_row(s, 7), MENU[4]);
    EXPECT_EQ(pty_cursor(s), (ScreenPos{28, 11}));  // right after the colon
    // This test types the name itself, so it also stores it in run.name before the report is read.
    run.name = "rep1";
    run.type_line(run.name);
    run.wait_menu();
    for (int r = 1; r <= 15; ++r) EXPECT_EQ(pty_row(s, r), MENU[r - 1]) << "row " << r;
    for (int r = 16; r <= 24; ++r) EXPECT_EQ(pty_row(s, r), "") << "row " << r;
    // The prompt takes 16 columns and 45 blanks follow, so the 17 characters of the signature fill
    // columns 62 to 78.
    EXPECT_EQ(pty_row_full(s, 25).substr(0, 78),
              "wybierz opcje - " + std::string(45, ' ') + "(c) zespol KT-WOL");
    // The first and last cells of the signature are faint, while the prompt on the same row is
    // not.
    EXPECT_TRUE(pty_cell(s, 62, 25).faint);
    EXPECT_TRUE(pty_cell(s, 78, 25).faint);
    EXPECT_FALSE(pty_cell(s, 1, 25).faint);
    // Created and empty before any option.
    EXPECT_EQ(run.report(), "");
    run.end_run();
    // The screen keeps the menu; Enter and the option written back scrolled it twice.
    EXPECT_EQ(pty_row(s, 23).substr(0, 17), "wybierz opcje - k");
    EXPECT_EQ(pty_row(s, 24), "k");
    // Two scrolls move the title from row 3 to row 1 and the prompt from row 25 to row 23.
    EXPECT_EQ(pty_row(s, 1), MENU[2]);
    EXPECT_EQ(pty_cursor(s), (ScreenPos{1, 25}));
    EXPECT_EQ(run.report(), "");
    EXPECT_EQ(pty_stdout(s), "");
}

TEST_F(ChannelRun, ExistingReportIsEmptiedAndNameCutTo8) {
    run.start();
    run.type_line("abcdefghij");
    run.wait_menu();
    // Ten typed letters leave eight, and no extension is added.
    EXPECT_EQ(pty_files(s), std::vector<std::string>{"abcdefgh"});
    run.end_run();
}

TEST_F(ChannelRun, DataSectionAndResults) {
    run.start_with_report("rep1");
    run.data();
    EXPECT_EQ(run.report(), CHANNEL_DATA_SECTION);
    run.type_line("o");
    // Row 6 is the last one printed, so once it is there the result rows above it can be read
    // without waiting.
    ASSERT_TRUE(pty_wait_for_row(s, 6, "                         Nacisnij  >>> ENTER <<<"))
        << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 1), "");
    EXPECT_EQ(pty_row(s, 2), "   B  = 68.56     m        H=  3.92   m         b0 = 50.52     m");
    EXPECT_EQ(pty_row(s, 3), "   Hn =  4.51     m        v=  1.30   m/s       v0 =  0.67     m/s");
    EXPECT_EQ(pty_row(s, 4), "   Qr =  1.373394 kg/s     n=  0.0330          Qr1 =  1.708595 kg/s");
    // Both daily volumes are about 33.716 times their kg/s rates: 46.3059 / 1.373394 and 57.6077 /
    // 1.708595.
    EXPECT_EQ(pty_row(s, 5),
              "   Qrd=  46.3059   m3/dobe                      Qrd1=  57.6077   m3/dobe");
    // The prompt text can show before its line end has moved the cursor, hence a separate wait for
    // the cursor.
    EXPECT_TRUE(pty_wait_until(s, [](const PtySession& x) {
        return pty_cursor(x) == ScreenPos{1, 7};
    }));
    // The section is in the file before the prompt waits.
    EXPECT_EQ(run.report(), CHANNEL_DATA_SECTION + CHANNEL_RESULTS_SECTION);
    pty_enter(s);
    run.wait_menu();
    // A second run on the same data takes one step from the width left in Bp
    // and appends the same results again.
    run.type_line("o");
    ASSERT_TRUE(pty_wait_for_row(s, 6, "                         Nacisnij  >>> ENTER <<<"))
        << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 2), "   B  = 68.56     m        H=  3.92   m         b0 = 50.52     m");
    // Text typed at the Enter wait is dropped with its line. Were it left for the option prompt,
    // its first letter would choose i.
    run.type_line("ignored text");
    run.wait_menu();
    EXPECT_EQ(run.report(),
              CHANNEL_DATA_SECTION + CHANNEL_RESULTS_SECTION + CHANNEL_RESULTS_SECTION);
    run.end_run();
}

TEST_F(ChannelRun, DataEntryScreen) {
    run.start_with_report("rep1");
    run.type_line("dx");  // the first character is the option
    ASSERT_TRUE(pty_wait_for_row(s, 1, "Nazwisko studenta:")) << pty_screen_text(s);
    // A name longer than 15 is cut; the rest of its line does not answer Q.
    run.type_line("Konstantynopolitanczyk");
    run.type_line("350");
    ASSERT_TRUE(pty_wait_for_row(s, 3, "Spadek zwierciadla wody                [OO/o]    I    = "))
        << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 1), "Nazwisko studenta:   Konstantynopolitanczyk");
    EXPECT_EQ(pty_row(s, 2), "Przeplyw                               [m3/s]    Q    = 350");
    // Starts at 1 because the first value, 350, was typed above.
    for (size_t i = 1; i < CHANNEL_DATA.size(); ++i) run.type_line(CHANNEL_DATA[i]);
    ASSERT_TRUE(pty_wait_for(s, "wybierz opcje - ")) << pty_screen_text(s);
    std::string rep = run.report();
    // The screen keeps the whole typed name but the report keeps 15 letters, so its first line is
    // 15 + 2 = 17 characters long.
    EXPECT_EQ(rep.substr(0, 17), "Konstantynopoli\r\n");
    // The expected section begins with "Jan Kowalski" and a line end, 12 + 2 = 14 characters,
    // which are skipped to compare the rest.
    EXPECT_EQ(rep.substr(17), CHANNEL_DATA_SECTION.substr(14));
    run.end_run();
}

TEST_F(ChannelRun, DataPromptsOnTheScreen) {
    run.start_with_report("rep1");
    run.type_line("d");
    // An ASSERT inside a helper leaves only the helper; this wrapper makes the test stop as well.
    ASSERT_NO_FATAL_FAILURE(run.wait_row(1, "Nazwisko studenta:   "));
    run.type_line("Jan Kowalski");
    // The last answer is held back, since giving it would bring the menu and clear the data
    // screen.
    for (size_t i = 0; i + 1 < CHANNEL_DATA.size(); ++i) run.type_line(CHANNEL_DATA[i]);
    // Before the last answer the whole data screen is there, each answer on
    // the row of its prompt.
    ASSERT_NO_FATAL_FAILURE(
        run.wait_row(11, "Wspolczynnik redukcyjny srednicy rumowiska       ALFAd= "));
    const char* rows[] = {
        "Nazwisko studenta:   Jan Kowalski",
        "Przeplyw                               [m3/s]    Q    = 350",
        "Spadek zwierciadla wody                [OO/o]    I    = 0.3",
        "Predkosc srednia przed regulacja       [m/s]     v1   = 1.2",
        "Szerokosc dna przed regulacja          [m]       b01  = 80",
        "Glebokosc przed regulacja              [m]       H1   = 3",
        "Nachylenie skarp                                 1:m  = 1: 2",
        "Srednica rumowiska przed regulacja     [mm]      d1   = 2",
        "Parametr Akl                                     Akl  = 0.5",
        "Wspolczynnik redukcyjny wydatku rumowiska        ALFAr= 0.8",
        "Wspolczynnik redukcyjny srednicy rumowiska       ALFAd=",
    };
    for (int r = 1; r <= 11; ++r) EXPECT_EQ(pty_row(s, r), rows[r - 1]) << "row " << r;
    run.type_line(CHANNEL_DATA.back());
    run.wait_menu();
    EXPECT_EQ(run.report(), CHANNEL_DATA_SECTION);
    run.end_run();
}

TEST_F(ChannelRun, StreamDataAssumedWidthAndInfoWriteNoReport) {
    run.start_with_report("rep1");
    run.type_line("p");
    ASSERT_TRUE(pty_wait_for_row(s, 1, "          Liczba strumieni w korycie m1 = "))
        << pty_screen_text(s);
    run.type_line("2");
    ASSERT_TRUE(pty_wait_for_row(s, 2, "          Wskaznik porowatosci        p = "))
        << pty_screen_text(s);
    run.type_line("0.04");
    run.wait_menu();
    run.type_line("b");
    ASSERT_TRUE(pty_wait_for_row(s, 1, "podac  Bp = ")) << pty_screen_text(s);
    // The clock starts before the line is typed, so the measured time covers the whole pause
    // before the menu returns. Only a lower bound is checked, which a slow machine cannot break.
    auto typed = std::chrono::steady_clock::now();
    run.type_line("70");
    run.wait_menu();
    auto back = std::chrono::steady_clock::now();
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(back - typed).count(), 120);
    run.type_line("i");
    // "Nacisnij Enter" and its line end on row 25 scroll the screen by one.
    ASSERT_TRUE(pty_wait_until(s, [](const PtySession& x) {
        return pty_find(x, "Nacisnij Enter") == ScreenPos{62, 24} &&
               pty_cursor(x) == ScreenPos{1, 25};
    })) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 3), "          Program KT-WOL - przekroj normalny koryta regulowanego");
    EXPECT_EQ(pty_row(s, 4), "Metode opracowal zespol projektu KT-WOL");
    EXPECT_EQ(pty_row(s, 5), "Program napisal zespol projektu KT-WOL");
    EXPECT_EQ(pty_row(s, 6), "Polska, 2026");
    pty_enter(s);
    run.wait_menu();
    // Options p, b and i have all run by now, and none of them has written to the report.
    EXPECT_EQ(run.report(), "");
    run.end_run();
}

TEST_F(ChannelRun, OnlyLowerCaseFirstCharactersAreOptions) {
    run.start_with_report("rep1");
    // A capital K must not end the run, and " d" must not open the data screen: the first
    // character counts exactly as typed.
    for (const char* line : {"D", " d", "", "x", "K"}) {
        run.type_line(line);
        run.wait_menu();
        // Row 11 holds the line of option d, which shows that the menu is back and no data screen
        // has opened.
        EXPECT_EQ(pty_row(s, 11), MENU[10]) << line;
    }
    run.end_run();
    EXPECT_EQ(run.report(), "");
}

TEST_F(ChannelRun, EmptyNameSendsTheReportToStandardOutput) {
    run.start_with_report("");
    run.data();
    run.end_run();
    // Standard output is captured apart from the terminal here, so the section can be compared
    // whole, without the dialogue.
    EXPECT_EQ(pty_stdout(s), CHANNEL_DATA_SECTION);
    EXPECT_TRUE(pty_files(s).empty());
}

TEST_F(ChannelRun, EmptyNameOnTheTerminalShowsTheSectionOnTheScreen) {
    PtyOptions o;
    // Leaves standard output on the terminal, so report and dialogue share one screen.
    o.stdout_to_file = false;
    run.start_with_report("", o);
    run.type_line("d");
    ASSERT_TRUE(pty_wait_for_row(s, 1, "Nazwisko studenta:")) << pty_screen_text(s);
    run.type_line("Jan Kowalski");
    // The section's first lines show among the dialogue, at the cursor.
    ASSERT_TRUE(pty_wait_for_row(s, 4, "  Dane  wyjściowe - przed regulacją"))
        << pty_screen_text(s);
    // The name appears again on row 2 as the first line of the report, while the answers are still
    // to come.
    EXPECT_EQ(pty_row(s, 2), "Jan Kowalski");
    for (const std::string& v : CHANNEL_DATA) run.type_line(v);
    run.wait_menu();
    run.end_run();
    // Looked up in the log because the menu has cleared the screen by now.
    EXPECT_NE(s.log.find("Przepływ  Q  = 350.00 m3/s"), std::string::npos);
}

TEST_F(ChannelRun, LargerTerminal) {
    PtyOptions o;
    o.rows = 40;
    o.cols = 100;
    run.start_with_report("rep1", o);
    for (int r = 1; r <= 15; ++r) EXPECT_EQ(pty_row(s, r), MENU[r - 1]) << "row " << r;
    // The signature keeps its place on row 25 and does not move to the bottom of the larger
    // terminal.
    EXPECT_EQ(pty_find(s, "(c) zespol KT-WOL"), (ScreenPos{62, 25}));
    run.data();
    for (int r = 26; r <= 40; ++r) EXPECT_EQ(pty_row(s, r), "") << "row " << r;
    run.end_run();
}

// --- Failures ---------------------------------------------------------------

TEST_F(ChannelRun, NameInAMissingDirectory) {
    run.start();
    // Seven characters fit within the limit of eight, so the cut does not change the path.
    run.type_line("nodir/r");
    ASSERT_NO_FATAL_FAILURE(run.expect_fatal(3));
    EXPECT_TRUE(pty_files(s).empty());
}

TEST_F(ChannelRun, DecimalCommaEndsTheRunWith106) {
    run.start_with_report("rep1");
    // A complete section comes first, so the check after the stop can tell finished output from
    // that of the entry broken off at Q.
    run.data();
    run.type_line("d");
    ASSERT_TRUE(pty_wait_for_row(s, 1, "Nazwisko studenta:")) << pty_screen_text(s);
    run.type_line("Drugi");
    run.type_line("1,5");
    ASSERT_NO_FATAL_FAILURE(run.expect_fatal(106));
    // The first section is whole; of the open one nothing reached the file.
    EXPECT_EQ(run.report(), CHANNEL_DATA_SECTION);
    // The screen keeps what it showed, the typed word included.
    EXPECT_EQ(pty_row(s, 2), "Przeplyw                               [m3/s]    Q    = 1,5");
}

TEST_F(ChannelRun, BreakKeyEndsTheRunWith255) {
    run.start_with_report("rep1");
    run.data();
    // Typed without Enter, so the option is not carried out. Column 18 is the cell after the 16
    // columns of the prompt and the letter.
    pty_type(s, "o");
    ASSERT_TRUE(pty_wait_until(s, [](const PtySession& x) {
        return pty_cursor(x) == ScreenPos{18, 25};
    }));
    pty_type(s, "\x03");
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 255");
    // The line end after ^C scrolls the prompt from row 25 to row 24; 16 + 3 characters are
    // compared.
    EXPECT_EQ(pty_row(s, 24).substr(0, 19), "wybierz opcje - o^C");
    EXPECT_EQ(pty_cursor(s), (ScreenPos{1, 25}));
    EXPECT_EQ(pty_stdout(s), "");
    EXPECT_EQ(run.report(), CHANNEL_DATA_SECTION);
    run.expect_given_back();
}

TEST_F(ChannelRun, EachFailingPlaceHasItsOwnLocation) {
    // m1 = 0 fails in the stream-count factor, m = 0 in the first coefficient:
    // both division by zero, at two places.
    std::string where[2];
    for (int i = 0; i < 2; ++i) {
        // A new program for each round, because the fatal stop ends it; the fixture's own run is
        // not used.
        ProgramRun x{Prog::channel};
        x.start_with_report("rep1");
        if (i == 0) {
            x.type_line("p");
            x.type_line("0");
            x.type_line("0.033");
            x.wait_menu();
        } else {
            std::vector<std::string> values = CHANNEL_DATA;
            values[5] = "0";  // m
            x.channel_data("x", values);
        }
        x.type_line("o");
        ASSERT_NO_FATAL_FAILURE(x.expect_fatal(200));
        where[i] = fatal_location(pty_stdout(x.s), "200", '!');
    }
    // Only the difference counts, so the test does not depend on the actual locations.
    EXPECT_NE(where[0], where[1]);
}

TEST_F(ChannelRun, EachPromptReadsAtItsOwnLocation) {
    // A comma for the point stops the reading of a number with 106: at each
    // prompt of option d and of option p at a place of its own, the integer
    // m1 among them.
    struct Prompt {
        std::string option;
        std::vector<std::string> before;
    };
    std::vector<Prompt> prompts = {{"p", {}}, {"p", {"1"}}, {"b", {}}};
    // Entry k answers the first k prompts correctly, so that "1,5" meets prompt k. For k = 2 the
    // values 350 and 0.3 go in first and the comma is read as v1.
    for (std::size_t k = 0; k < CHANNEL_DATA.size(); ++k)
        prompts.push_back(
            {"d", std::vector<std::string>(CHANNEL_DATA.begin(), CHANNEL_DATA.begin() + k)});
    std::set<std::string> where;
    for (const Prompt& p : prompts) {
        ProgramRun x{Prog::channel};
        x.start_with_report("rep1");
        x.type_line(p.option);
        // Option d asks for the name before any number, and a name cannot fail as a number does.
        if (p.option == "d") x.type_line("Jan");
        for (const std::string& v : p.before) x.type_line(v);
        x.type_line("1,5");
        ASSERT_NO_FATAL_FAILURE(x.expect_fatal(106));
        where.insert(fatal_location(pty_stdout(x.s), "106", '!'));
    }
    // A set drops duplicates, so equal sizes mean that no two prompts share a location. With ten
    // data values that makes 3 + 10 = 13.
    EXPECT_EQ(where.size(), prompts.size());
}

}  // namespace

namespace {

TEST(ChannelTerminal, TooSmallATerminalIsRefusedBeforeAnythingElse) {
    PtySession s;
    PtyOptions o;
    o.argv = {program_path(Prog::channel)};
    // One row short of the 25 required, while the width of 80 is enough, so the height alone
    // causes the refusal.
    o.rows = 24;
    ASSERT_TRUE(pty_start(s, o)) << s.error;
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 1");
    EXPECT_EQ(pty_stderr(s),
              "channel: the terminal must have at least 80 columns and 25 rows (it has 80 x 24)\n");
    EXPECT_TRUE(pty_files(s).empty());
    // Even a refused start must leave the terminal modes as they were.
    PtyCheck modes = pty_modes_restored(s);
    EXPECT_TRUE(modes.ok) << modes.what;
    // The message goes to standard error; the terminal itself receives nothing, not even a clear.
    EXPECT_EQ(s.log, "");
}

}  // namespace
