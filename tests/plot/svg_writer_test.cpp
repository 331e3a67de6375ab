// The SVG writer: sizes in millimetres, every element of a sheet written
// once with its geometry, text kept as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "plot/bend_plan.h"
#include "plot/cli.h"
#include "plot/drafting.h"
#include "plot/report.h"
#include "plot/svg_writer.h"
#include "plot_test_util.h"

namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

bool holds(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

TEST(SvgWriter, NumbersKeepThreeDecimalsAtMostAndNoNegativeZero) {
    const struct {
        double mm;
        const char* text;
    } cases[] = {{0, "0"},          {-0.0, "0"},         {-0.0004, "0"},   {210, "210"},
                 {12.3456, "12.346"}, {0.1, "0.1"},       {-7.25, "-7.25"}, {1189.0005, "1189.001"},
                 {5080, "5080"},    {99.9999, "100"}};
    for (const auto& c : cases) EXPECT_EQ(svg_number(c.mm), c.text) << c.mm;
}

TEST(SvgWriter, EscapesWhatXmlReadsAsMarkup) {
    EXPECT_EQ(svg_escape("a<b & \"c\" > d"), "a&lt;b &amp; &quot;c&quot; &gt; d");
    EXPECT_EQ(svg_escape("Łuk ść"), "Łuk ść");  // UTF-8 goes through unchanged
}

TEST(SvgWriter, WritesEveryElementOfASheetOnce) {
    Sheet s;
    s.width = 420;
    s.height = 297;
    add_line(s, {.points = {{10, 10}, {20, 10}, {20, 30}}, .width = 0.5, .ink = Ink::blue, .dashed = true});
    SheetLine area;
    area.points = {{1, 1}, {5, 1}, {5, 5}};
    area.closed = area.filled = true;
    area.width = 0;
    area.ink = Ink::grey;
    s.lines.push_back(area);
    add_dimension(s, {.from = {30, 40}, .to = {70, 40}, .text = "b0 = 12.50 m"});  // a line with two arrow heads
    s.dots.push_back({{33.5, 44.25}, 0.55, true, Ink::black});
    s.dots.push_back({{8, 9}, 0.45, false, Ink::black});
    add_text(s, {.at = {100, 50}, .text = "<Q & I>", .size = 3.2, .align = 1, .middle = true, .bold = true, .angle = 90});

    std::string svg = svg_of_sheet(s);
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_TRUE(holds(svg, "width=\"420mm\" height=\"297mm\" viewBox=\"0 0 420 297\""));

    // Three lines and two arrow heads; two dots; the dimension's text and ours.
    EXPECT_EQ(count(svg, "<path "), 5u);
    EXPECT_EQ(count(svg, "<circle "), 2u);
    EXPECT_EQ(count(svg, "<text "), 2u);

    EXPECT_TRUE(holds(svg, "d=\"M10 10L20 10L20 30\" fill=\"none\" stroke=\"#0d4db3\" "
                           "stroke-width=\"0.5\" stroke-dasharray=\"1.6 1\""));
    EXPECT_TRUE(holds(svg, "d=\"M1 1L5 1L5 5Z\" fill=\"#d9d9d9\"/>"));  // no stroke at width 0
    EXPECT_TRUE(holds(svg, "<circle cx=\"33.5\" cy=\"44.25\" r=\"0.55\" fill=\"#000000\"/>"));
    EXPECT_TRUE(holds(svg, "<circle cx=\"8\" cy=\"9\" r=\"0.45\" fill=\"#ffffff\" stroke="));
    // Anchored at its right end on the middle of its capitals, turned up the page.
    EXPECT_TRUE(holds(svg, "<text transform=\"translate(100 50) rotate(-90)\" y=\"1.152\" "
                           "font-size=\"3.2\" font-weight=\"bold\" text-anchor=\"end\">"
                           "&lt;Q &amp; I&gt;</text>"));
    EXPECT_FALSE(holds(svg, "<Q"));
}

TEST(SvgWriter, BendPlanHasOneFilledPointPerPartBesideTheApex) {
    ReportReading r = read_report(fixture("bend_rm100_l600.txt"));
    ASSERT_TRUE(r.ok);
    const BendLayout& layout = r.report.layouts.at(0);
    BendPlan plan = plan_bend(layout, {"luk.txt", 1, 1});
    std::string svg = svg_of_sheet(plan.sheet);

    EXPECT_TRUE(holds(svg, "width=\"" + svg_number(plan.sheet.width) + "mm\" height=\"" +
                               svg_number(plan.sheet.height) + "mm\""));
    ASSERT_EQ(plan.curve.size(), layout.parts.size() + 1);
    EXPECT_EQ(count(svg, "r=\"0.55\" fill=\"#000000\""), plan.curve.size());
    for (const PagePoint& p : plan.curve)
        EXPECT_TRUE(holds(svg, "<circle cx=\"" + svg_number(p.x) + "\" cy=\"" + svg_number(p.y) +
                                   "\" r=\"0.55\""))
            << p.x << " " << p.y;
    EXPECT_EQ(count(svg, "r=\"0.45\" fill=\"#ffffff\""), 24u);  // the offset points, parts 9 to 32
}

class SvgFile : public ScratchDir {};

// plot-report's SVG comes from the writer, and an SVG that cannot be written
// says why and leaves nothing behind.
TEST_F(SvgFile, PlotReportWritesTheWritersTextOrSaysWhyNot) {
    std::string report = place("bend_rm100_l600.txt", "c:luk.txt");
    std::ostringstream out, err;
    ASSERT_EQ(plot_main({report, "--format", "svg"}, out, err), EXIT_DRAWN) << err.str();
    ReportReading r = read_report(fixture("bend_rm100_l600.txt"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(read_bytes(dir / "c:luk.svg"), svg_of_sheet(plan_bend(r.report.layouts.at(0), {"c:luk.txt", 1, 1}).sheet));

    std::ostringstream out2, err2;
    std::string missing = (dir / "no-such-dir" / "x.svg").string();
    EXPECT_EQ(plot_main({report, "-o", missing}, out2, err2), EXIT_NOT_WRITTEN);
    EXPECT_NE(err2.str().find(missing + ": cannot be written: No such file or directory"), std::string::npos)
        << err2.str();
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-dir"));
}

}  // namespace
