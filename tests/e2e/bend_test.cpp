// bend, run as a student runs it: the menu, the bend data, the layout part by
// part on the screen and in the report.
#include <gtest/gtest.h>

#include <string>

#include "harness/program_run.h"

namespace {

using namespace runs;

// Drives the bend program through a terminal emulator and judges it by what a user would see and
// what it leaves in its report. The fixture starts nothing itself: a test first calls
// start_with_report, then types option letters and answers and waits for the menu between them,
// because the next line must not arrive while a screen is still being drawn. Screen rows are read
// while their screen stands, since the menu clears it. Long output is recovered from the terminal
// log instead. Tests that end in a fatal stop or a break check which report lines were already
// written by then.
const char* const MENU[] = {
    "",
    "",
    "                    program do obliczanie parametrow",
    "                        krzywej kosinusoidalnej",
    "                          metoda  automatyczna",
    "",
    "",
    "                                opcje",
    "",
    "                     dane - rm oraz l                d",
    "                     ilosc przedzialow w czesciach   c",
    "                     obliczenia                      o",
    "                     info                            i",
    "                     koniec                          k",
};

// The reference s is bound to run.s, so run has to be declared first; members are built in that
// order. A new fixture object serves each test.
struct BendRun : ::testing::Test {
    ProgramRun run{Prog::bend};
    PtySession& s = run.s;

    // Option o; returns the lines that scrolled past on the screen, from the
    // option letter up to the menu that follows (replayed from the terminal's
    // log into an emulator of its own, stopped just before the menu's clear).
    std::vector<std::string> layout() {
        run.type_line("o");
        // Copied before wait_menu, so that the search for the clear begins at this option and
        // cannot stop at the clear of an earlier menu.
        size_t from = run.mark;
        run.wait_menu();
        size_t clear = s.log.find("\x1b[2J", from);
        PtySession view;
        pty_emulator(view);
        // The replay starts at the beginning of the log, not at the mark, because the scrolling
        // depends on where the cursor stood when the option was typed.
        pty_feed(view, std::string_view(s.log).substr(0, clear));
        // Scrollback first, then the 25 visible rows, gives the lines from oldest to newest.
        std::vector<std::string> lines = view.scrollback;
        for (int r = 1; r <= 25; ++r) lines.push_back(pty_row(view, r));
        // Searching from the end finds the latest option o even when the log holds an earlier
        // layout. The prompt row itself is left out: echo ends as the index just after it, so the
        // result begins with the "o" written back.
        size_t echo = lines.size();
        while (echo > 0 && lines[echo - 1].rfind("wybierz opcje - o", 0) != 0) --echo;
        return std::vector<std::string>(lines.begin() + static_cast<long>(echo), lines.end());
    }
};

TEST_F(BendRun, MenuAndReportName) {
    run.start_with_report("luk1");
    for (int r = 1; r <= 14; ++r) EXPECT_EQ(pty_row(s, r), MENU[r - 1]) << "row " << r;
    EXPECT_EQ(pty_find(s, "(c) zespol KT-WOL"), (ScreenPos{62, 25}));
    EXPECT_TRUE(pty_cell(s, 62, 25).faint);
    EXPECT_EQ(pty_files(s), std::vector<std::string>{"c:luk1.txt"});
    EXPECT_EQ(run.report(), "");
    run.type_line("i");
    ASSERT_TRUE(pty_wait_for(s, "Nacisnij Enter")) << pty_screen_text(s);
    EXPECT_EQ(pty_find(s, "Nacisnij Enter"), (ScreenPos{62, 25}));
    EXPECT_EQ(pty_row(s, 4), "          Luk kosinusoidalny - wytyczanie metoda automatyczna");
    run.type_line("");
    run.wait_menu();
    // An upper-case letter, a leading blank, an empty line and an unknown letter each just bring
    // the menu back, and the report stays empty.
    for (const char* line : {"C", " c", "", "x"}) {
        run.type_line(line);
        run.wait_menu();
    }
    run.end_run();
    EXPECT_EQ(run.report(), "");
}

// The cut applies to the typed name alone: ten letters become eight, and "c:" and ".txt" are added
// around them.
TEST_F(BendRun, LongNameIsCutTo8) {
    run.start_with_report("abcdefghij");
    EXPECT_EQ(pty_files(s), std::vector<std::string>{"c:abcdefgh.txt"});
    run.end_run();
}

TEST_F(BendRun, WholeLayoutOnTheScreenAndInTheReport) {
    run.start_with_report("luk1");
    run.bend_data("100", "600");
    EXPECT_EQ(pty_row(s, 1), "promien minimalny  rm=  100");
    EXPECT_EQ(pty_row(s, 2), "dlugosc zakola      l=  600");
    EXPECT_EQ(pty_row(s, 3), "skala  1:sk     = 1 :   2000");
    // The angles in these tests grow with l/rm: 600/100 gives 54.71 degrees, 400/100 gives 36.48
    // and 600/1000 gives 5.47.
    EXPECT_EQ(pty_row(s, 4), "sm=  150.000 m           fm=54.7135316 stopni");
    run.type_line("");
    run.wait_menu();
    // Every part's block follows the previous one at the cursor, scrolling:
    // after the option written back, the 32 blocks, then the empty row the
    // last line end left.
    std::vector<std::string> shown = layout();
    std::string seen;
    // Rows are joined with the line end the fixture text uses, so the leading option and the
    // trailing empty row must be added to the expected text.
    for (const std::string& line : shown) seen += line + "\r\n";
    EXPECT_EQ(seen, "o\r\n" + e2e_fixture("bend_rm100_l600_screen.txt") + "\r\n");
    EXPECT_EQ(run.report(), bend_report());
    // A second option o without new data adds no part.
    std::vector<std::string> again = layout();
    EXPECT_EQ(again, (std::vector<std::string>{"o", ""}));
    EXPECT_EQ(run.report(), bend_report());
    run.end_run();
}

TEST_F(BendRun, StepCountsAndSmallBends) {
    run.start_with_report("luk1");
    run.type_line("cx");
    ASSERT_TRUE(pty_wait_until(s, [](const PtySession& x) {
        return pty_cursor(x) == ScreenPos{40, 3};
    })) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 1), "          Zwykle jest a=5,b=5,c=5");
    EXPECT_EQ(pty_row(s, 2), "");
    EXPECT_EQ(pty_row_full(s, 3).substr(0, 40), "Ilosc przedzialow a w 1-szej czesci :   ");
    // 300 is kept as 44, -1 as 255.
    run.type_line("300");
    // Counts wrap modulo 256: 300 - 256 = 44 and -1 + 256 = 255. The screen still shows them as
    // typed.
    run.type_line("-1");
    ASSERT_TRUE(pty_wait_for_row(s, 5, "  -        -      c w 3-ciej   -    :  "))
        << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 4), "  -        -      b w 2-giej   -    :  -1");
    run.type_line("$2");
    run.wait_menu();
    // A gentle bend (fm below 7.5) keeps the typed counts: the first zone
    // steps by 0.7 fm / 44, the second needs more than 255 parts.
    run.bend_data("1000", "600");  // fm = 5.47 degrees
    run.type_line("");
    run.wait_menu();
    layout();
    std::string rep = run.report();
    size_t parts = 0;
    // Each part prints its angle once under this label, so counting the label counts the parts.
    for (size_t at = rep.find("kat fim="); at != std::string::npos;
         at = rep.find("kat fim=", at + 1))
        ++parts;
    EXPECT_GT(parts, 44u + 255u);
    // The first angle is one step of the first zone: 0.7 * 5.471 / 44 = 0.087. A count kept as 300
    // would give 0.013.
    size_t first = rep.find("kat fim=");
    EXPECT_EQ(rep.substr(first, 22), "kat fim= 0.087 stopnia");
    EXPECT_NE(rep.find("kat fim= 5.471 stopnia"), std::string::npos);
    run.end_run();
}

TEST_F(BendRun, OppositeSignsGiveOnePartEndingAtTheMaximumAngle) {
    run.start_with_report("luk1");
    run.bend_data("100", "-600");
    EXPECT_EQ(pty_row(s, 4), "sm=  -150.000 m           fm=-54.7135316 stopni");
    run.type_line("");
    run.wait_menu();
    layout();
    std::string rep = run.report();
    size_t first = rep.find("kat fim=");
    // Must stop the test here: with npos, first + 1 would wrap to 0 and the next search would
    // start over.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(rep.find("kat fim=", first + 1), std::string::npos);
    EXPECT_NE(rep.find("kat fim= -54.714 stopnia"), std::string::npos);
    run.end_run();
}

TEST_F(BendRun, ZeroCountWithAGentleBendStopsWith200) {
    run.start_with_report("luk1");
    run.type_line("c");
    for (const char* v : {"0", "5", "5"}) run.type_line(v);
    run.wait_menu();
    // The gentle bend matters, as it keeps the typed zero, which then divides the first zone.
    run.bend_data("1000", "600");
    run.type_line("");
    run.wait_menu();
    // Taken after the data entry, which has already written its own lines to the report.
    size_t before = run.report().size();
    run.type_line("o");
    run.expect_fatal(200);
    EXPECT_EQ(run.report().size(), before);  // nothing of the layout
}

TEST_F(BendRun, LayoutBeforeAnyDataStopsWith200) {
    run.start_with_report("luk1");
    run.type_line("o");
    run.expect_fatal(200);
    EXPECT_EQ(run.report(), "");
}

TEST_F(BendRun, ZeroRadiusStopsWith200AfterTheFirstSections) {
    run.start_with_report("luk1");
    run.type_line("d");
    // The answers are typed singly because the run stops right after the second one, before the
    // data screen is complete. The report ends at the scale, ahead of the sm and fm line.
    ASSERT_TRUE(pty_wait_for_row(s, 1, "promien minimalny  rm=  ")) << pty_screen_text(s);
    run.type_line("0");
    run.type_line("600");
    run.expect_fatal(200);
    EXPECT_EQ(run.report(),
              "\r\npromien minimalny rm=     0.000 m\r\ndlugosc zakola     l=   600.000 m\r\n"
              "skala   1:sk     = 1 :   2000\r\n");
}

TEST_F(BendRun, BreakKeyAtTheEnterWait) {
    run.start_with_report("luk1");
    run.bend_data("100", "400");
    EXPECT_EQ(pty_row(s, 4), "sm=  100.000 m           fm=36.4756877 stopni");
    // Byte 3 is Ctrl-C. The sm and fm line is already in the report while the program waits for
    // Enter.
    pty_type(s, "\x03");
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 255");
    EXPECT_EQ(pty_row(s, 6), "^C");
    EXPECT_NE(run.report().find("sm=  100.000 m   fm=  36.476 stopni\r\n"), std::string::npos);
    run.expect_given_back();
}

}  // namespace
