// A PNG run is bounded in time: the pixels of all its pages together are
// counted before anything is drawn, and a run of more than
// PNG_MOST_RUN_PIXELS is refused with status 2, saying what fits; the
// largest run allowed is drawn within 10 seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "limited_run.h"
#include "plot/cli.h"
#include "plot/render.h"
#include "plot/report.h"
#include "plot/report_sheets.h"
#include "plot_test_util.h"

namespace fs = std::filesystem;

namespace {

// A report of the fixture's sections the given number of times over: as
// many layouts of bend, or designs of channel, each one page.
std::string repeated(const std::string& name, int times) {
    std::string one = fixture(name), all;
    for (int k = 0; k < times; ++k) all += one;
    return all;
}

std::vector<Sheet> sheets_of(const std::string& report) {
    std::vector<std::string> notes;
    return report_sheets(read_report(report).report, "r", notes);
}

std::vector<Sheet> first(const std::vector<Sheet>& sheets, std::size_t n) {
    return {sheets.begin(), sheets.begin() + static_cast<std::ptrdiff_t>(n)};
}

// What a refusal offers fits, and is the most that fits: one page more, or
// one dpi more, does not.
TEST(PngRun, WhatARefusalOffersIsTheMostThatFits) {
    struct Case {
        const char* fixture;
        double dpi;
    };
    const Case cases[] = {
        {"bend_rm100_l600.txt", 2400},
        {"bend_rm100_l600.txt", 150},
        {"channel_q350.txt", 150},
        {"channel_q350.txt", 600},
    };
    for (const Case& c : cases) {
        std::vector<Sheet> sheets = sheets_of(repeated(c.fixture, 200));
        ASSERT_EQ(sheets.size(), 200u);
        PngRun run = png_run(sheets, c.dpi);
        SCOPED_TRACE(std::string(c.fixture) + " at " + std::to_string(c.dpi) + " dpi");
        ASSERT_FALSE(run.fits);
        EXPECT_GT(run.pixels, PNG_MOST_RUN_PIXELS);
        ASSERT_GT(run.first_pages, 0u);
        ASSERT_LT(run.first_pages, sheets.size());
        EXPECT_TRUE(png_run(first(sheets, run.first_pages), c.dpi).fits);
        EXPECT_FALSE(png_run(first(sheets, run.first_pages + 1), c.dpi).fits);
        ASSERT_GE(run.all_pages_dpi, 10);
        ASSERT_LT(run.all_pages_dpi, c.dpi);
        EXPECT_TRUE(png_run(sheets, run.all_pages_dpi).fits);
        EXPECT_FALSE(png_run(sheets, run.all_pages_dpi + 1).fits);
    }
    // 200 pages near the largest fit at no dpi: fewer pages alone are offered.
    Sheet largest;
    largest.width = largest.height = 5000;
    std::vector<Sheet> sheets(200, largest);
    PngRun run = png_run(sheets, 10);
    EXPECT_FALSE(run.fits);
    EXPECT_EQ(run.all_pages_dpi, 0);
    EXPECT_TRUE(png_run(first(sheets, run.first_pages), 10).fits);
    EXPECT_FALSE(png_run(first(sheets, run.first_pages + 1), 10).fits);
    std::string refusal = png_run_refusal(sheets, 10, true);
    EXPECT_NE(refusal.find("the first " + std::to_string(run.first_pages) +
                           " layouts fit at 10 dpi, all 200 at no --dpi from 10 up"),
              std::string::npos)
        << refusal;
}

class PngBudget : public ScratchDir {
protected:
    LimitedRun plot(const std::vector<std::string>& args, double seconds = 2) {
        RunLimits limits;
        limits.seconds = seconds;
        limits.cwd = dir;
        return run_limited(PLOT_REPORT, args, dir / "plot.err", limits);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(dir)) all.push_back(e.path().filename());
        std::sort(all.begin(), all.end());
        return all;
    }
};

// 200 layouts at --dpi 2400 would take minutes: refused at once, before
// any file is made or replaced, with what would fit.
TEST_F(PngBudget, TooManyPixelsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* fixture;
        const char* dpi;
        const char* what;
    };
    const Case cases[] = {
        {"bend_rm100_l600.txt", "2400", "layouts"},
        {"channel_q350.txt", "150", "results sections"},
    };
    for (const Case& c : cases) {
        std::string report = repeated(c.fixture, 200);
        place("r.txt", report);
        place("out.png", "an older drawing");
        LimitedRun run = plot({"r.txt", "-o", "out.png", "--dpi", c.dpi});
        EXPECT_EQ(run.status, EXIT_BAD_INPUT) << run.err;
        EXPECT_LT(run.cpu_seconds, allowed_seconds({})) << c.fixture;
        PngRun fit = png_run(sheets_of(report), std::stod(c.dpi));
        std::string at = std::string(c.dpi) + " dpi";
        for (const std::string& part : std::vector<std::string>{
                 "plot-report: out.png: 200 pages of PNG at " + at,
                 std::string("more than the 100 million that can be written within 10 seconds"),
                 "the first " + std::to_string(fit.first_pages) + " " + c.what + " fit at " + at,
                 "all 200 at --dpi " + std::to_string(fit.all_pages_dpi) + " or less",
                 std::string("a PDF (--format pdf) has no such limit\n")})
            EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
        EXPECT_EQ(read_bytes(dir / "out.png"), "an older drawing");
        EXPECT_EQ(names(), (std::vector<std::string>{"out.png", "plot.err", "r.txt"}));
    }
}

// The largest run there is at the dpi the refusal offers, just under the
// bound, is drawn, every page, within 10 seconds.
TEST_F(PngBudget, TheLargestRunAllowedIsDrawnWithinTenSeconds) {
    std::string report = repeated("bend_rm100_l600.txt", 200);
    place("r.txt", report);
    std::vector<Sheet> sheets = sheets_of(report);
    int dpi = png_run(sheets, 2400).all_pages_dpi;
    PngRun run = png_run(sheets, dpi);
    ASSERT_TRUE(run.fits);
    // Just under the bound: one dpi more would pass it, and one dpi at 71
    // is some 3 % of the pixels.
    EXPECT_GT(run.pixels, 0.97 * PNG_MOST_RUN_PIXELS);
    EXPECT_FALSE(png_run(sheets, dpi + 1).fits);
    LimitedRun drawn = plot({"r.txt", "--format", "png", "--dpi", std::to_string(dpi)}, 10);
    ASSERT_EQ(drawn.status, EXIT_DRAWN) << drawn.err;
    EXPECT_LT(drawn.cpu_seconds, allowed_seconds({.seconds = 10}));
    EXPECT_TRUE(fs::exists(dir / "r.png"));
    EXPECT_TRUE(fs::exists(dir / "r-200.png"));
    EXPECT_FALSE(fs::exists(dir / "r-201.png"));
    std::cout << "200 pages of PNG at " << dpi << " dpi, " << run.pixels / 1e6
              << " million pixels: " << drawn.cpu_seconds << " s of processor time, "
              << drawn.seconds << " s in all\n";
}

}  // namespace
