// The report fixtures of these tests are the programs' own reports: channel
// and bend run in a pseudo-terminal as a student runs them, and what they
// write must be the fixtures byte for byte.  With PLOT_WRITE_FIXTURES set to
// a directory the runs write their reports there instead; that is how
// tests/plot/fixtures/make_fixtures.sh makes the fixtures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/pty_session.h"
#include "plot_test_util.h"

namespace {

// The data of a design as typed at option d: the student, then Q, I (per
// mille), v1, b01, H1, m, d1 (mm), Akl, ALFAr, ALFAd.
struct ChannelInput {
    const char* student;
    std::vector<const char*> values;
};

const ChannelInput WIDE = {"Jan Kowalski", {"350", "0.3", "1.2", "80", "3", "2", "2", "0.5", "0.8", "0.9"}};
const ChannelInput NARROW = {"Anna Nowak", {"200", "0.5", "1.1", "50", "2.5", "2", "1.5", "0.6", "0.85", "0.95"}};

struct ProgramReports : ::testing::Test {
    PtySession s;
    std::size_t mark = 0;  // where in the terminal's log the last typing began

    void type_line(const std::string& text) {
        mark = s.log.size();
        pty_type_line(s, text);
    }
    void start(const std::string& program, int prompt_row, const char* prompt, const std::string& name) {
        PtyOptions o;
        o.argv = {program};
        ASSERT_TRUE(pty_start(s, o)) << s.error;
        ASSERT_TRUE(pty_wait_for_row(s, prompt_row, prompt)) << pty_screen_text(s);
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
    void end_run() {
        type_line("k");
        ASSERT_TRUE(pty_wait_exit(s));
        ASSERT_EQ(pty_status(s), "exit 0") << pty_stdout(s);
    }

    // channel: option d with the data, option o with the results screen.
    void channel_data(const ChannelInput& in) {
        type_line("d");
        ASSERT_TRUE(pty_wait_for_row(s, 1, "Nazwisko studenta:")) << pty_screen_text(s);
        type_line(in.student);
        for (const char* v : in.values) type_line(v);
        wait_menu();
    }
    void channel_results() {
        type_line("o");
        ASSERT_TRUE(pty_wait_for_row(s, 6, "                         Nacisnij  >>> ENTER <<<"))
            << pty_screen_text(s);
        type_line("");
        wait_menu();
    }
    void assumed_width(const char* Bp) {
        type_line("b");
        ASSERT_TRUE(pty_wait_for_row(s, 1, "podac  Bp = ")) << pty_screen_text(s);
        type_line(Bp);
        wait_menu();
    }

    // bend: option d with rm and l, option o with the whole layout.
    void bend_layout(const char* rm, const char* l) {
        type_line("d");
        ASSERT_TRUE(pty_wait_for_row(s, 1, "promien minimalny  rm=  ")) << pty_screen_text(s);
        type_line(rm);
        type_line(l);
        ASSERT_TRUE(pty_wait_for_row(s, 5, "nacisnij ENTER")) << pty_screen_text(s);
        type_line("");
        wait_menu();
        type_line("o");
        wait_menu();
    }

    // The report against its fixture, or written as the fixture.
    void keep(const std::string& report_name, const std::string& fixture_name) {
        std::optional<std::string> report = pty_read_file(s, report_name);
        ASSERT_TRUE(report.has_value()) << report_name;
        ASSERT_FALSE(report->empty());
        if (const char* dir = std::getenv("PLOT_WRITE_FIXTURES")) {
            write_bytes(std::filesystem::path(dir) / fixture_name, *report);
            ASSERT_EQ(read_bytes(std::filesystem::path(dir) / fixture_name), *report) << fixture_name;
            return;
        }
        EXPECT_TRUE(*report == fixture(fixture_name))
            << fixture_name << " is not what the program writes now; "
            << "tests/plot/fixtures/make_fixtures.sh makes it anew";
    }
};

TEST_F(ProgramReports, ChannelOneDesign) {
    start(PLOT_CHANNEL, 11, "Podaj nazwe zbioru wyników:", "wyn1");
    channel_data(WIDE);
    channel_results();
    end_run();
    keep("wyn1", "channel_q350.txt");
}

// Two results on the first data (the second run starts from the width the
// first left), then new data whose width is found from an assumed one.
TEST_F(ProgramReports, ChannelTwoDesigns) {
    start(PLOT_CHANNEL, 11, "Podaj nazwe zbioru wyników:", "wyn2");
    channel_data(WIDE);
    channel_results();
    channel_results();
    channel_data(NARROW);
    assumed_width("40");
    channel_results();
    end_run();
    keep("wyn2", "channel_two_designs.txt");
}

TEST_F(ProgramReports, BendOneLayout) {
    start(PLOT_BEND, 23, " Nazwa zbioru wyników:", "luk1");
    bend_layout("100", "600");
    end_run();
    keep("c:luk1.txt", "bend_rm100_l600.txt");
}

TEST_F(ProgramReports, BendTwoLayouts) {
    start(PLOT_BEND, 23, " Nazwa zbioru wyników:", "luk2");
    bend_layout("100", "600");
    bend_layout("150", "500");
    end_run();
    keep("c:luk2.txt", "bend_two_layouts.txt");
}

}  // namespace
