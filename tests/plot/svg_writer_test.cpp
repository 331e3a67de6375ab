// The SVG writer: sizes in millimetres, every element of a sheet written
// once with its geometry, text kept as text.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plot/bend_plan.h"
#include "plot/cli.h"
#include "plot/drafting.h"
#include "plot/render.h"
#include "plot/report.h"
#include "plot/report_sheets.h"
#include "plot/svg_writer.h"
#include "plot_test_util.h"

namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

bool holds(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

TEST(SvgWriter, NumbersKeepThreeDecimalsAtMostAndNoNegativeZero) {
    const struct {
        double mm;
        const char* text;
    } cases[] = {{0, "0"},
                 {-0.0, "0"},
                 {-0.0004, "0"},
                 {210, "210"},
                 {12.3456, "12.346"},
                 {0.1, "0.1"},
                 {-7.25, "-7.25"},
                 {1189.0005, "1189.001"},
                 {5080, "5080"},
                 {99.9999, "100"}};
    for (const auto& c : cases) EXPECT_EQ(svg_number(c.mm), c.text) << c.mm;
}

TEST(SvgWriter, EscapesWhatXmlReadsAsMarkup) {
    EXPECT_EQ(svg_escape("a<b & \"c\" > d"), "a&lt;b &amp; &quot;c&quot; &gt; d");
    EXPECT_EQ(svg_escape("Łuk ść"), "Łuk ść");  // UTF-8 goes through unchanged
    // Any other bytes as code page 852, and no character XML forbids.
    EXPECT_EQ(svg_escape("c:\x88uk <\x01>"), "c:łuk &lt;?&gt;");
    EXPECT_EQ(svg_escape("\x1b\xef\xbf\xbe"), "??");
}

TEST(SvgWriter, WritesEveryElementOfASheetOnce) {
    Sheet s;
    s.width = 420;
    s.height = 297;
    add_line(
        s,
        {.points = {{10, 10}, {20, 10}, {20, 30}}, .width = 0.5, .ink = Ink::blue, .dashed = true});
    SheetLine area;
    area.points = {{1, 1}, {5, 1}, {5, 5}};
    area.closed = area.filled = true;
    area.width = 0;
    area.ink = Ink::grey;
    s.lines.push_back(area);
    add_dimension(
        s,
        {.from = {30, 40}, .to = {70, 40}, .text = "b0 = 12.50 m"});  // a line with two arrow heads
    s.dots.push_back({{33.5, 44.25}, 0.55, true, Ink::black});
    s.dots.push_back({{8, 9}, 0.45, false, Ink::black});
    add_text(s, {.at = {100, 50},
                 .text = "<Q & I>",
                 .size = 3.2,
                 .align = TextAlign::end,
                 .middle = true,
                 .bold = true,
                 .angle = 90});

    std::string svg = svg_of_sheet(s);
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_TRUE(holds(svg, "width=\"420mm\" height=\"297mm\" viewBox=\"0 0 420 297\""));

    // Three lines and two arrow heads; two dots; the dimension's text and ours.
    EXPECT_EQ(count(svg, "<path "), 5u);
    EXPECT_EQ(count(svg, "<circle "), 2u);
    EXPECT_EQ(count(svg, "<text "), 2u);

    EXPECT_TRUE(holds(svg,
                      "d=\"M10 10L20 10L20 30\" fill=\"none\" stroke=\"#0d4db3\" "
                      "stroke-width=\"0.5\" stroke-dasharray=\"1.6 1\""));
    EXPECT_TRUE(holds(svg, "d=\"M1 1L5 1L5 5Z\" fill=\"#d9d9d9\"/>"));  // no stroke at width 0
    EXPECT_TRUE(holds(svg, "<circle cx=\"33.5\" cy=\"44.25\" r=\"0.55\" fill=\"#000000\"/>"));
    EXPECT_TRUE(holds(svg, "<circle cx=\"8\" cy=\"9\" r=\"0.45\" fill=\"#ffffff\" stroke="));
    // Anchored at its right end on the middle of its capitals, turned up the page.
    EXPECT_TRUE(holds(svg,
                      "<text transform=\"translate(100 50) rotate(-90)\" y=\"1.152\" "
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

// One <text> of the writer's SVG, as a browser reads it.
struct SvgText {
    double x = 0, y = 0;  // translate
    double turn = 0;      // rotate, degrees clockwise on the page
    double shift = 0;     // y: the baseline below the anchor point
    double size = 0;
    bool bold = false;
    std::string anchor = "start";
    std::string text;
};

// The value of attribute name="..." in element, or "" when it has none.
std::string attribute(const std::string& element, const std::string& name) {
    std::size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    at += name.size() + 3;
    return element.substr(at, element.find('"', at) - at);
}

std::string unescaped(std::string text) {
    for (auto [ref, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (std::size_t at = text.find(ref); at != std::string::npos; at = text.find(ref, at + 1))
            text.replace(at, std::string(ref).size(), c);
    return text;
}

std::vector<SvgText> svg_texts(const std::string& svg) {
    std::vector<SvgText> texts;
    for (std::size_t at = svg.find("<text "); at != std::string::npos;
         at = svg.find("<text ", at + 1)) {
        std::size_t open_end = svg.find('>', at);
        std::string element = svg.substr(at, open_end - at);
        SvgText t;
        std::string transform = attribute(element, "transform");
        std::sscanf(transform.c_str(), "translate(%lf %lf) rotate(%lf)", &t.x, &t.y, &t.turn);
        std::string shift = attribute(element, "y");
        if (!shift.empty()) t.shift = std::stod(shift);
        t.size = std::stod(attribute(element, "font-size"));
        t.bold = attribute(element, "font-weight") == "bold";
        if (!attribute(element, "text-anchor").empty())
            t.anchor = attribute(element, "text-anchor");
        t.text = unescaped(svg.substr(open_end + 1, svg.find("</text>", open_end) - open_end - 1));
        texts.push_back(t);
    }
    return texts;
}

// The box the ink of what draw puts on an unbounded recording surface
// covers, in mm.  The surface measures in whole units, so its unit is the
// micrometre.
struct InkBox {
    double x = 0, y = 0, width = 0, height = 0;
};

template <typename Draw>
InkBox ink_of(Draw draw) {
    const double um_per_mm = 1000;
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, um_per_mm, um_per_mm);
    draw(cr);
    cairo_destroy(cr);
    InkBox box;
    cairo_recording_surface_ink_extents(surface, &box.x, &box.y, &box.width, &box.height);
    cairo_surface_destroy(surface);
    return {box.x / um_per_mm, box.y / um_per_mm, box.width / um_per_mm, box.height / um_per_mm};
}

// An SVG text drawn by the rules of SVG: the anchor point moved to and
// turned about, the baseline shifted by y, and the text's advance laid
// before the anchor point by none, half or all of it (start, middle, end).
InkBox svg_text_ink(const SvgText& t) {
    return ink_of([&](cairo_t* cr) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, t.size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, t.text.c_str(), &ext);
        double before = t.anchor == "end"      ? ext.x_advance
                        : t.anchor == "middle" ? ext.x_advance / 2
                                               : 0;
        cairo_translate(cr, t.x, t.y);
        cairo_rotate(cr, t.turn * 3.14159265358979323846 / 180);
        cairo_move_to(cr, -before, t.shift);
        cairo_show_text(cr, t.text.c_str());
    });
}

// A text of a sheet as plot-report draws it through cairo for PDF and PNG:
// a sheet of no size (so no white paper is painted) with that text alone.
InkBox cairo_text_ink(const SheetText& text) {
    Sheet alone;
    alone.width = alone.height = 0;
    alone.texts = {text};
    return ink_of([&](cairo_t* cr) { draw_sheet(cr, alone); });
}

// Every text of every sheet stands on the same place in the SVG (the web
// page's drawing) as in the PDF and PNG: the ink of each, drawn once by the
// SVG's rules and once by plot-report's cairo drawing, covers the same box
// to a hundredth of a millimetre (the SVG writes thousandths).
TEST(SvgWriter, EveryTextStandsWhereCairoDrawsIt) {
    for (const char* name :
         {"bend_rm100_l600.txt", "bend_two_layouts.txt", "channel_two_designs.txt"}) {
        ReportReading r = read_report(fixture(name));
        ASSERT_TRUE(r.ok) << name;
        std::vector<std::string> notes;
        std::vector<Sheet> sheets = report_sheets(r.report, name, notes);
        ASSERT_FALSE(sheets.empty()) << name;
        for (std::size_t page = 0; page < sheets.size(); ++page) {
            const Sheet& sheet = sheets[page];
            std::vector<SvgText> written = svg_texts(svg_of_sheet(sheet));
            ASSERT_EQ(written.size(), sheet.texts.size()) << name;
            int apart = 0;
            for (std::size_t k = 0; k < written.size(); ++k) {
                const SheetText& t = sheet.texts[k];
                ASSERT_EQ(written[k].text, t.text) << name;
                InkBox svg = svg_text_ink(written[k]), pdf = cairo_text_ink(t);
                ASSERT_GT(pdf.width, 0) << t.text;
                bool alike = std::abs(svg.x - pdf.x) < 0.01 && std::abs(svg.y - pdf.y) < 0.01 &&
                             std::abs(svg.width - pdf.width) < 0.01 &&
                             std::abs(svg.height - pdf.height) < 0.01;
                if (!alike && ++apart <= 3)
                    ADD_FAILURE() << std::fixed << std::setprecision(3) << name << " page "
                                  << page + 1 << " \"" << t.text << "\": SVG at " << svg.x << ", "
                                  << svg.y << ", cairo at " << pdf.x << ", " << pdf.y;
            }
            EXPECT_EQ(apart, 0) << name << " page " << page + 1 << " of " << written.size()
                                << " texts";
        }
    }
}

class SvgFile : public ScratchDir {};

// plot-report's SVG comes from the writer, and an SVG that cannot be written
// says why and leaves nothing behind.
TEST_F(SvgFile, PlotReportWritesTheWritersTextOrSaysWhyNot) {
    std::string report = place_fixture(dir, "bend_rm100_l600.txt", "c:luk.txt");
    std::ostringstream out, err;
    ASSERT_EQ(plot_main({report, "--format", "svg"}, out, err), EXIT_DRAWN) << err.str();
    ReportReading r = read_report(fixture("bend_rm100_l600.txt"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(read_bytes(dir / "c:luk.svg"),
              svg_of_sheet(plan_bend(r.report.layouts.at(0), {"c:luk.txt", 1, 1}).sheet));

    std::ostringstream out2, err2;
    std::string missing = (dir / "no-such-dir" / "x.svg").string();
    EXPECT_EQ(plot_main({report, "-o", missing}, out2, err2), EXIT_NOT_WRITTEN);
    EXPECT_NE(err2.str().find(missing + ": cannot be written: No such file or directory"),
              std::string::npos)
        << err2.str();
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-dir"));
}

}  // namespace
