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

#include "harness/program_run.h"
#include "plot_test_util.h"

namespace {

using runs::Prog;

// The data of a design as typed at option d: the student, then Q, I (per
// mille), v1, b01, H1, m, d1 (mm), Akl, ALFAr, ALFAd.
struct ChannelInput {
    std::string student;
    std::vector<std::string> values;
};

const ChannelInput WIDE = {"Jan Kowalski", runs::CHANNEL_DATA};
const ChannelInput NARROW = {"Anna Nowak",
                             {"200", "0.5", "1.1", "50", "2.5", "2", "1.5", "0.6", "0.85", "0.95"}};

struct ProgramReports : ::testing::Test {
    runs::ProgramRun run{Prog::channel, PLOT_CHANNEL};
    PtySession& s = run.s;

    // Starts the program, types the report name and waits for the menu.
    void start(Prog p, const std::string& name) {
        run.prog = p;
        run.program = p == Prog::channel ? PLOT_CHANNEL : PLOT_BEND;
        run.start_with_report(name);
    }

    // channel: option b with the assumed width.
    void assumed_width(const std::string& Bp) {
        run.type_line("b");
        ASSERT_TRUE(pty_wait_for_row(s, 1, "podac  Bp = ")) << pty_screen_text(s);
        run.type_line(Bp);
        run.wait_menu();
    }

    // bend: option d with rm and l, option o with the whole layout.
    void bend_layout(const std::string& rm, const std::string& l) {
        run.bend_data(rm, l);
        run.type_line("");
        run.wait_menu();
        run.results();
    }

    // The report against its fixture, or written as the fixture.
    void keep(const std::string& report_name, const std::string& fixture_name) {
        std::optional<std::string> report = pty_read_file(s, report_name);
        ASSERT_TRUE(report.has_value()) << report_name;
        ASSERT_FALSE(report->empty());
        if (const char* dir = std::getenv("PLOT_WRITE_FIXTURES")) {
            write_bytes(std::filesystem::path(dir) / fixture_name, *report);
            ASSERT_EQ(read_bytes(std::filesystem::path(dir) / fixture_name), *report)
                << fixture_name;
            return;
        }
        EXPECT_TRUE(*report == fixture(fixture_name))
            << fixture_name << " is not what the program writes now; "
            << "tests/plot/fixtures/make_fixtures.sh makes it anew";
    }
};

TEST_F(ProgramReports, ChannelOneDesign) {
    start(Prog::channel, "wyn1");
    run.channel_data(WIDE.student, WIDE.values);
    run.results();
    run.end_run();
    keep("wyn1", "channel_q350.txt");
}

// Two results on the first data (the second run starts from the width the
// first left), then new data whose width is found from an assumed one.
TEST_F(ProgramReports, ChannelTwoDesigns) {
    start(Prog::channel, "wyn2");
    run.channel_data(WIDE.student, WIDE.values);
    run.results();
    run.results();
    run.channel_data(NARROW.student, NARROW.values);
    assumed_width("40");
    run.results();
    run.end_run();
    keep("wyn2", "channel_two_designs.txt");
}

TEST_F(ProgramReports, BendOneLayout) {
    start(Prog::bend, "luk1");
    bend_layout("100", "600");
    run.end_run();
    keep("c:luk1.txt", "bend_rm100_l600.txt");
}

TEST_F(ProgramReports, BendTwoLayouts) {
    start(Prog::bend, "luk2");
    bend_layout("100", "600");
    bend_layout("150", "500");
    run.end_run();
    keep("c:luk2.txt", "bend_two_layouts.txt");
}

}  // namespace
