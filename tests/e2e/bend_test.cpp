// bend, run as a student runs it: the menu, the bend data, the layout part by
// part on the screen and in the report.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "harness/pty_session.h"

namespace {

const std::string BEND = KT_BUILD_DIR "/bend";

std::string fixture(const std::string& name) {
    std::ifstream f(std::string(KT_SOURCE_DIR) + "/tests/e2e/fixtures/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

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

const std::regex FATAL(R"(Runtime error (\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n)");

struct BendRun : ::testing::Test {
    PtySession s;
    size_t mark = 0;  // where in the terminal's log the last typing began

    void type_line(const std::string& text) {
        mark = s.log.size();
        pty_type_line(s, text);
    }
    void enter() { type_line(""); }

    void start(const std::string& name = "luk1") {
        PtyOptions o;
        o.argv = {BEND};
        ASSERT_TRUE(pty_start(s, o)) << s.error;
        ASSERT_TRUE(pty_wait_for_row(s, 23, " Nazwa zbioru wyników:")) << pty_screen_text(s);
        EXPECT_EQ(pty_cursor(s), (ScreenPos{23, 23}));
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
    void bend_data(const std::string& rm, const std::string& l) {
        type_line("d");
        ASSERT_TRUE(pty_wait_for_row(s, 1, "promien minimalny  rm=  ")) << pty_screen_text(s);
        type_line(rm);
        type_line(l);
        ASSERT_TRUE(pty_wait_for_row(s, 5, "nacisnij ENTER")) << pty_screen_text(s);
    }
    // Option o; returns the bytes it drew, from its option letter to the menu.
    std::string layout() {
        type_line("o");
        size_t from = mark;
        wait_menu();
        return s.log.substr(from);
    }
    std::string report(const std::string& name = "c:luk1.txt") {
        return pty_read_file(s, name).value_or("<no file>");
    }
    void expect_stop(const std::string& code) {
        EXPECT_TRUE(pty_wait_exit(s));
        EXPECT_EQ(pty_status(s), "exit " + std::to_string(std::stoi(code)));
        std::smatch m;
        std::string out = pty_stdout(s);
        EXPECT_TRUE(std::regex_match(out, m, FATAL) && m[1] == code) << out;
        PtyCheck modes = pty_modes_restored(s);
        EXPECT_TRUE(modes.ok) << modes.what;
    }
    void end_run() {
        type_line("k");
        ASSERT_TRUE(pty_wait_exit(s));
        EXPECT_EQ(pty_status(s), "exit 0");
        PtyCheck modes = pty_modes_restored(s);
        EXPECT_TRUE(modes.ok) << modes.what;
        PtyCheck plain = pty_terminal_plain(s);
        EXPECT_TRUE(plain.ok) << plain.what;
    }
};

TEST_F(BendRun, MenuAndReportName) {
    start();
    for (int r = 1; r <= 14; ++r) EXPECT_EQ(pty_row(s, r), MENU[r - 1]) << "row " << r;
    EXPECT_EQ(pty_find(s, "(c) zespol KT-WOL"), (ScreenPos{62, 25}));
    EXPECT_TRUE(pty_cell(s, 62, 25).faint);
    EXPECT_EQ(pty_files(s), std::vector<std::string>{"c:luk1.txt"});
    EXPECT_EQ(report(), "");
    type_line("i");
    ASSERT_TRUE(pty_wait_for(s, "Nacisnij Enter")) << pty_screen_text(s);
    EXPECT_EQ(pty_find(s, "Nacisnij Enter"), (ScreenPos{62, 25}));
    EXPECT_EQ(pty_row(s, 4), "          Luk kosinusoidalny - wytyczanie metoda automatyczna");
    enter();
    wait_menu();
    for (const char* line : {"C", " c", "", "x"}) {
        type_line(line);
        wait_menu();
    }
    end_run();
    EXPECT_EQ(report(), "");
}

TEST_F(BendRun, LongNameIsCutTo8) {
    start("abcdefghij");
    EXPECT_EQ(pty_files(s), std::vector<std::string>{"c:abcdefgh.txt"});
    end_run();
}

TEST_F(BendRun, WholeLayoutOnTheScreenAndInTheReport) {
    start();
    bend_data("100", "600");
    EXPECT_EQ(pty_row(s, 1), "promien minimalny  rm=  100");
    EXPECT_EQ(pty_row(s, 2), "dlugosc zakola      l=  600");
    EXPECT_EQ(pty_row(s, 3), "skala  1:sk     = 1 :   2000");
    EXPECT_EQ(pty_row(s, 4), "sm=  150.000 m           fm=54.7135316 stopni");
    enter();
    wait_menu();
    std::string drawn = layout();
    // Every part's block follows the previous one at the cursor, scrolling.
    std::string blocks = fixture("bend_rm100_l600_screen.txt");
    EXPECT_NE(drawn.find(blocks), std::string::npos) << drawn.substr(0, 400);
    EXPECT_EQ(report(), fixture("bend_rm100_l600_report.txt"));
    // A second option o without new data adds no part.
    std::string again = layout();
    EXPECT_EQ(again.find("kat FIM="), std::string::npos);
    EXPECT_EQ(report(), fixture("bend_rm100_l600_report.txt"));
    end_run();
}

TEST_F(BendRun, StepCountsAndSmallBends) {
    start();
    type_line("cx");
    ASSERT_TRUE(pty_wait_until(s, [](const PtySession& x) { return pty_cursor(x) == ScreenPos{40, 3}; }))
        << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 1), "          Zwykle jest a=5,b=5,c=5");
    EXPECT_EQ(pty_row(s, 2), "");
    EXPECT_EQ(pty_row_full(s, 3).substr(0, 40), "Ilosc przedzialow a w 1-szej czesci :   ");
    // 300 is kept as 44, -1 as 255.
    type_line("300");
    type_line("-1");
    ASSERT_TRUE(pty_wait_for_row(s, 5, "  -        -      c w 3-ciej   -    :  ")) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 4), "  -        -      b w 2-giej   -    :  -1");
    type_line("$2");
    wait_menu();
    // A gentle bend (fm below 7.5) keeps the typed counts: the first zone
    // steps by 0.7 fm / 44, the second needs more than 255 parts.
    bend_data("1000", "600");  // fm = 5.47 degrees
    enter();
    wait_menu();
    layout();
    std::string rep = report();
    size_t parts = 0;
    for (size_t at = rep.find("kat fim="); at != std::string::npos; at = rep.find("kat fim=", at + 1)) ++parts;
    EXPECT_GT(parts, 44u + 255u);
    size_t first = rep.find("kat fim=");
    EXPECT_EQ(rep.substr(first, 22), "kat fim= 0.087 stopnia");
    EXPECT_NE(rep.find("kat fim= 5.471 stopnia"), std::string::npos);
    end_run();
}

TEST_F(BendRun, OppositeSignsGiveOnePartEndingAtTheMaximumAngle) {
    start();
    bend_data("100", "-600");
    EXPECT_EQ(pty_row(s, 4), "sm=  -150.000 m           fm=-54.7135316 stopni");
    enter();
    wait_menu();
    layout();
    std::string rep = report();
    size_t first = rep.find("kat fim=");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(rep.find("kat fim=", first + 1), std::string::npos);
    EXPECT_NE(rep.find("kat fim= -54.714 stopnia"), std::string::npos);
    end_run();
}

TEST_F(BendRun, ZeroCountWithAGentleBendStopsWith200) {
    start();
    type_line("c");
    for (const char* v : {"0", "5", "5"}) type_line(v);
    wait_menu();
    bend_data("1000", "600");
    enter();
    wait_menu();
    size_t before = report().size();
    type_line("o");
    expect_stop("200");
    EXPECT_EQ(report().size(), before);  // nothing of the layout
}

TEST_F(BendRun, LayoutBeforeAnyDataStopsWith200) {
    start();
    type_line("o");
    expect_stop("200");
    EXPECT_EQ(report(), "");
}

TEST_F(BendRun, ZeroRadiusStopsWith200AfterTheFirstSections) {
    start();
    type_line("d");
    ASSERT_TRUE(pty_wait_for_row(s, 1, "promien minimalny  rm=  ")) << pty_screen_text(s);
    type_line("0");
    type_line("600");
    expect_stop("200");
    EXPECT_EQ(report(),
              "\r\npromien minimalny rm=     0.000 m\r\ndlugosc zakola     l=   600.000 m\r\n"
              "skala   1:sk     = 1 :   2000\r\n");
}

TEST_F(BendRun, BreakKeyAtTheEnterWait) {
    start();
    bend_data("100", "400");
    EXPECT_EQ(pty_row(s, 4), "sm=  100.000 m           fm=36.4756877 stopni");
    pty_type(s, "\x03");
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 255");
    EXPECT_EQ(pty_row(s, 6), "^C");
    EXPECT_NE(report().find("sm=  100.000 m   fm=  36.476 stopni\r\n"), std::string::npos);
    PtyCheck modes = pty_modes_restored(s);
    EXPECT_TRUE(modes.ok) << modes.what;
}

}  // namespace
