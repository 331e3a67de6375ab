// Reports whose numbers no drawing can hold, through the real plot-report
// under 200 MB of address space and a 2 s clock: a layout or design that
// cannot be drawn is refused by name and with the quantity at fault, the
// others of the same report are still drawn, and a report with nothing
// drawable exits 2.  The reports are the fixtures with field values
// replaced, and one written by bend itself.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "harness/program_run.h"
#include "limited_run.h"
#include "plot/cli.h"
#include "plot_test_util.h"

namespace fs = std::filesystem;

namespace {

const std::string NINES_308(308, '9');  // 1e308 when read: the largest a double holds

// The bytes with the number after the n-th (from 0) occurrence of label
// replaced by value; the blanks before it are kept.
std::string with_field(std::string bytes, const std::string& label, int n,
                       const std::string& value) {
    std::size_t at = bytes.find(label);
    for (int k = 0; k < n && at != std::string::npos; ++k) at = bytes.find(label, at + 1);
    EXPECT_NE(at, std::string::npos) << label << " #" << n;
    if (at == std::string::npos) return bytes;
    std::size_t from = at + label.size();
    while (from < bytes.size() && bytes[from] == ' ') ++from;
    std::size_t to = from;
    while (to < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[to])) ||
                                 bytes[to] == '.' || bytes[to] == '-'))
        ++to;
    return bytes.replace(from, to - from, value);
}

std::size_t pages_of(const std::string& pdf) {
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = pdf.find(what); at != std::string::npos; at = pdf.find(what, at + 1))
            ++n;
        return n;
    };
    return count("/Type /Page") - count("/Type /Pages");
}

class HostileReport : public ScratchDir {
protected:
    // Runs plot-report on the bytes under the limits and checks the limits.
    LimitedRun draw(const std::string& bytes, const std::vector<std::string>& more = {}) {
        write_bytes(dir / "r.txt", bytes);
        std::vector<std::string> args = {(dir / "r.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        RunLimits limits;
        LimitedRun run = run_limited(PLOT_REPORT, args, dir / "err", limits);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_LE(run.cpu_seconds, allowed_seconds(limits)) << run.err;
        if (!UNDER_SANITISER) {
            EXPECT_LE(run.max_rss_kb, limits.megabytes * 1024);
        }
        return run;
    }
};

// Each report: its status, what the notes must say, and the pages drawn.
TEST_F(HostileReport, WhatCannotBeDrawnIsRefusedByNameAndTheRestDrawn) {
    const std::string two_layouts = fixture("bend_two_layouts.txt");
    const std::string one_layout = fixture("bend_rm100_l600.txt");
    const std::string channel = fixture("channel_q350.txt");
    const std::string two_data = fixture("channel_two_designs.txt");
    struct Case {
        const char* name;
        std::string bytes;
        int status;
        std::vector<std::string> says;
        std::size_t pages;  // of the PDF when drawn
    };
    const Case cases[] = {
        {"XS of the second layout",
         with_field(two_layouts, "XS=", 32, "9999999.00"),
         EXIT_DRAWN,
         {"layout 2 (line 190): XS = 9999999 cm of part 1 does not fit on the largest sheet "
          "(5080 x 5080 mm); not drawn"},
         1},
        {"rm of the first layout",
         with_field(two_layouts, "rm=", 0, "1000000000000.000"),
         EXIT_DRAWN,
         {"layout 1 (line 1): rm = 1e+12 m does not fit on the largest sheet"},
         1},
        {"YS far below",
         with_field(two_layouts, "YS=", 3, "-" + NINES_308 + ".00"),
         EXIT_DRAWN,
         {"layout 1 (line 1): YS = -1e+308 cm of part 4 does not fit on the largest sheet"},
         1},
        {"XO of the only layout",
         with_field(one_layout, "XO=", 5, NINES_308 + ".00"),
         EXIT_BAD_INPUT,
         {"layout 1 (line 1): XO = 1e+308 cm of part 14 does not fit", "nothing complete to draw"},
         0},
        {"b01 of the first data",
         with_field(two_data, "b01 =", 0, "1000000000000000000.00"),
         EXIT_DRAWN,
         {"results section at line 10: b01 = 1e+18 m does not fit on the sheet at any scale to "
          "1:1000000000000; not drawn",
          "results section at line 20: b01 = 1e+18 m does not fit"},
         1},
        {"H1",
         with_field(channel, "H1 =", 0, "100000000000000000.00"),
         EXIT_BAD_INPUT,
         {"results section at line 10: H1 = 1e+17 m does not fit", "nothing complete to draw"},
         0},
        {"b01 of 308 nines",
         with_field(channel, "b01 =", 0, NINES_308 + ".00"),
         EXIT_BAD_INPUT,
         {"b01 = 1e+308 m does not fit"},
         0},
        {"B",
         with_field(channel, "B  =", 0, "1000000000000.00"),
         EXIT_BAD_INPUT,
         {"B = 1e+12 m does not fit"},
         0},
        {"H of 308 nines",
         with_field(channel, "H =", 0, NINES_308 + ".00"),
         EXIT_BAD_INPUT,
         {"H = 1e+308 m does not fit"},
         0},
        {"Hn of zero",
         with_field(channel, "Hn =", 0, "0.00"),
         EXIT_BAD_INPUT,
         {"the cross-sections have no real shape"},
         0},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "r.pdf");
        LimitedRun run = draw(c.bytes);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        for (const std::string& s : c.says)
            EXPECT_NE(run.err.find(s), std::string::npos) << c.name << "\n" << run.err;
        EXPECT_EQ(run.err.find("cannot be written"), std::string::npos) << c.name << "\n"
                                                                        << run.err;
        if (c.pages > 0) {
            EXPECT_EQ(pages_of(read_bytes(dir / "r.pdf")), c.pages) << c.name;
        } else {
            EXPECT_FALSE(fs::exists(dir / "r.pdf")) << c.name;
        }
    }
}

// The largest page there is, as PNG at the finest resolution: its pixels
// stay within the limits too.
TEST_F(HostileReport, LargestPageAsPngKeepsToTheLimits) {
    std::string bytes = fixture("bend_rm100_l600.txt");
    bytes = with_field(bytes, "XS=", 31, "480.00");
    bytes = with_field(bytes, "YS=", 31, "480.00");
    for (const char* dpi : {"150", "2400"}) {
        LimitedRun run = draw(bytes, {"-o", (dir / "big.png").string(), "--dpi", dpi});
        ASSERT_EQ(run.status, EXIT_DRAWN) << run.err;
        cairo_surface_t* image = cairo_image_surface_create_from_png((dir / "big.png").c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        // A page of its own beyond A0, near the largest.
        EXPECT_GT(cairo_image_surface_get_width(image), 4000) << dpi;
        cairo_surface_destroy(image);
        std::cout << "largest page as PNG at " << dpi << " dpi: " << run.seconds << " s, "
                  << run.max_rss_kb / 1024 << " MB\n";
    }
}

// Every decimal field of a report, one at a time, set to the largest and
// the most negative number a report can hold and to a large one: each run
// ends in time and memory, draws or refuses (0 or 2), and never fails to
// write its output.
TEST_F(HostileReport, AnyNumberInAnyFieldEndsInTimeAndMemory) {
    const std::string values[] = {NINES_308 + ".00", "-" + NINES_308 + ".00", "1000000000000.000"};
    int runs = 0;
    double slowest = 0;
    long most = 0;
    for (const char* name : {"channel_q350.txt", "bend_two_layouts.txt"}) {
        const std::string bytes = fixture(name);
        // The decimal fields: a digit run with a point, on the lines of the
        // channel report, and in the data and first two parts of each layout
        // of the bend report.
        std::vector<std::pair<std::size_t, std::size_t>> fields;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            if (!std::isdigit(static_cast<unsigned char>(bytes[k])) ||
                (k > 0 && std::isdigit(static_cast<unsigned char>(bytes[k - 1]))))
                continue;
            std::size_t from = k > 0 && bytes[k - 1] == '-' ? k - 1 : k, to = k;
            while (to < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[to]))) ++to;
            if (to + 1 >= bytes.size() || bytes[to] != '.') continue;
            ++to;
            while (to < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[to]))) ++to;
            fields.push_back({from, to});
            k = to;
        }
        std::vector<std::pair<std::size_t, std::size_t>> chosen;
        for (const auto& f : fields) {
            std::size_t layout = bytes.rfind("promien", f.first);
            std::size_t parts = layout == std::string::npos ? 0 : bytes.find("kat fim=", layout);
            for (int j = 0; j < 2 && parts != std::string::npos; ++j)
                parts = bytes.find("kat fim=", parts + 1);
            if (layout == std::string::npos || f.first < parts) chosen.push_back(f);
        }
        ASSERT_GT(chosen.size(), 15u) << name;
        for (auto [from, to] : chosen) {
            for (const std::string& v : values) {
                std::string hostile = bytes;
                hostile.replace(from, to - from, v);
                fs::remove(dir / "r.pdf");
                LimitedRun run = draw(hostile);
                ++runs;
                slowest = std::max(slowest, run.seconds);
                most = std::max(most, run.max_rss_kb);
                std::string where = std::string(name) + " at byte " + std::to_string(from) + " = " +
                                    v.substr(0, 12);
                EXPECT_TRUE(run.status == EXIT_DRAWN || run.status == EXIT_BAD_INPUT)
                    << where << "\n"
                    << run.err;
                EXPECT_EQ(run.err.find("cannot be written"), std::string::npos) << where << "\n"
                                                                                << run.err;
                EXPECT_EQ(fs::exists(dir / "r.pdf"), run.status == EXIT_DRAWN) << where;
            }
        }
    }
    std::cout << runs << " runs, the slowest " << slowest << " s, the most memory " << most / 1024
              << " MB\n";
}

// Reports far longer than any run of the programs writes: one drawing
// holds at most 200 pages, and a report of more than 16 MB is not read.
TEST_F(HostileReport, ReportsBeyondAnyRunAreBounded) {
    std::string designs;
    for (int k = 0; k < 70; ++k) designs += fixture("channel_two_designs.txt");  // 210 results
    LimitedRun run = draw(designs);
    EXPECT_EQ(run.status, EXIT_DRAWN) << run.err;
    EXPECT_NE(
        run.err.find("results sections 201 to 210: not drawn; one drawing holds at most 200 pages"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(pages_of(read_bytes(dir / "r.pdf")), 200u);

    std::string layouts;
    while (layouts.size() <= (16u << 20)) layouts += fixture("bend_two_layouts.txt");
    run = draw(layouts);
    EXPECT_EQ(run.status, EXIT_BAD_INPUT) << run.err;
    EXPECT_NE(run.err.find("longer than 16 MB; no report of channel or bend is that long"),
              std::string::npos)
        << run.err;

    // Lines beyond any report's count are not split: bare line feeds are no
    // report, and a report followed by them is drawn as far as it goes.
    run = draw(std::string(15u << 20, '\n'));
    EXPECT_EQ(run.status, EXIT_BAD_INPUT) << run.err;
    EXPECT_NE(run.err.find("no report of channel or bend"), std::string::npos) << run.err;
    run = draw(fixture("bend_two_layouts.txt") + std::string(15u << 20, '\n'));
    EXPECT_EQ(run.status, EXIT_DRAWN) << run.err;
}

// bend itself with rm = l = 1e12: its report once took plot-report past
// 9 GB.  The layout is refused, naming the point farthest out.
TEST_F(HostileReport, BendsOwnReportOfAHugeBendIsRefused) {
    runs::ProgramRun bend{runs::Prog::bend, PLOT_BEND};
    ASSERT_NO_FATAL_FAILURE(bend.start_with_report("huge"));
    ASSERT_NO_FATAL_FAILURE(bend.bend_data("1000000000000", "1000000000000"));
    bend.type_line("");
    ASSERT_NO_FATAL_FAILURE(bend.wait_menu());
    ASSERT_NO_FATAL_FAILURE(bend.results());
    ASSERT_NO_FATAL_FAILURE(bend.end_run());
    std::optional<std::string> report = pty_read_file(bend.s, "c:huge.txt");
    ASSERT_TRUE(report.has_value());
    ASSERT_NE(report->find("kat fim="), std::string::npos);

    LimitedRun run = draw(*report);
    EXPECT_EQ(run.status, EXIT_BAD_INPUT) << run.err;
    EXPECT_NE(run.err.find("layout 1 (line 1): rm = 1e+12 m does not fit on the largest sheet "
                           "(5080 x 5080 mm); not drawn"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "r.pdf"));
    std::cout << "bend's report of rm = l = 1e12: " << run.seconds << " s, "
              << run.max_rss_kb / 1024 << " MB\n";
}

}  // namespace
