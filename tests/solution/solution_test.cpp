// The worked solutions: every value they show is the computation's own to
// the bit, every printed value the report's, every rule that ends a
// computation has its explanation, and the PDF says what the page says.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <cairo.h>

#include "bend/formulas.h"
#include "channel/channel.h"
#include "channel/formulas.h"
#include "bend/bend.h"
#include "plot/render.h"
#include "plot/report.h"
#include "solution/formula_svg.h"
#include "solution/bend_solution.h"
#include "solution/channel_solution.h"
#include "solution/solution.h"
#include "solution/texts.h"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint64_t bits(Real x) { return std::bit_cast<std::uint64_t>(x.v); }

const char* const CHANNEL_FIXTURES[] = {PLOT_FIXTURES "/channel_q350.txt",
                                        PLOT_FIXTURES "/channel_two_designs.txt"};
const char* const BEND_FIXTURES[] = {PLOT_FIXTURES "/bend_rm100_l600.txt",
                                     PLOT_FIXTURES "/bend_two_layouts.txt",
                                     E2E_FIXTURES "/bend_rm100_l600_report.txt"};

// The data of the river of the reports' fixtures, as the program keeps them.
ChannelData river() {
    ChannelData d{};
    set_channel_defaults(d);
    d.Q = 350.0, d.I = 0.0003, d.v1 = 1.2, d.b01 = 80.0, d.H1 = 3.0, d.m = 2.0, d.d1 = 0.002;
    d.Akl = 0.5, d.ALFAr = 0.8, d.ALFAd = 0.9;
    return d;
}

// The traced run against the program's functions: the coefficients, every
// Newton step (from the assumed width, each from the last), f and f' at each
// start, and the result.
void expect_channel_run_is_the_computations(const ChannelData& data) {
    ChannelRun run = run_channel_traced(data);
    ASSERT_EQ(run.stop, 0);
    ChannelCoefficients k;
    compute_coefficients(data, k);
    for (auto [a, b] : {std::pair{run.k.d, k.d},
                        {run.k.Km1, k.Km1},
                        {run.k.v01, k.v01},
                        {run.k.kn, k.kn},
                        {run.k.u0, k.u0},
                        {run.k.Gr, k.Gr},
                        {run.k.Sa, k.Sa},
                        {run.k.B2H, k.B2H},
                        {run.k.m2, k.m2},
                        {run.k.c.c1, k.c.c1},
                        {run.k.c.c2, k.c.c2},
                        {run.k.c.c3, k.c.c3},
                        {run.k.c.c4, k.c.c4},
                        {run.k.c.c5, k.c.c5},
                        {run.k.c.c6, k.c.c6},
                        {run.k.c.c7, k.c.c7}})
        EXPECT_EQ(bits(a), bits(b));
    ASSERT_FALSE(run.steps.empty());
    Real x = data.Bp;
    for (const NewtonStepTrace& s : run.steps) {
        EXPECT_EQ(bits(s.Bk), bits(x));
        Real f, fprime;
        width_equation(k.c, x, f, fprime);
        EXPECT_EQ(bits(s.f), bits(f));
        EXPECT_EQ(bits(s.fprime), bits(fprime));
        x = newton_step(k.c, x);
        EXPECT_EQ(bits(s.Bnext), bits(x));
    }
    ChannelData program = data;
    ChannelResult r;
    ASSERT_TRUE(compute_channel(program, r));
    ASSERT_TRUE(run.found);
    EXPECT_EQ(bits(run.result.B), bits(r.B));
    EXPECT_EQ(bits(run.steps.back().Bnext), bits(r.B));
    // The width the last step started from is what the program leaves in Bp.
    EXPECT_EQ(bits(run.steps.back().Bk), bits(program.Bp));
    for (auto [a, b] : {std::pair{run.result.H, r.H},
                        {run.result.b0, r.b0},
                        {run.result.Hn, r.Hn},
                        {run.result.v, r.v},
                        {run.result.v0, r.v0},
                        {run.result.n, r.n},
                        {run.result.Qr, r.Qr},
                        {run.result.Qr1, r.Qr1},
                        {run.result.Qrd, r.Qrd},
                        {run.result.Qrd1, r.Qrd1}})
        EXPECT_EQ(bits(a), bits(b));
}

TEST(ChannelSolution, IteratesAndIntermediatesAreTheComputationsOwn) {
    for (const char* path : CHANNEL_FIXTURES) {
        ReportReading reading = read_report(read_file(path));
        ASSERT_TRUE(reading.ok) << path;
        ASSERT_FALSE(reading.report.designs.empty());
        for (const ChannelDesign& design : reading.report.designs) {
            SCOPED_TRACE(std::string(path) + " line " + std::to_string(design.data.line));
            expect_channel_run_is_the_computations(channel_data_of(design.data));
        }
    }
    // Another start, a wide channel, the other branch of Qr.
    ChannelData near = river();
    near.Bp = 68.6;
    expect_channel_run_is_the_computations(near);
    ChannelData slow = river();
    slow.m = 0.5, slow.v1 = 0.67, slow.ALFAr = 0.5, slow.Bp = 30.0;
    expect_channel_run_is_the_computations(slow);
}

TEST(BendSolution, PartsAndSubStepsAreTheSteppingsOwn) {
    for (const char* path : BEND_FIXTURES) {
        ReportReading reading = read_report(read_file(path));
        ASSERT_TRUE(reading.ok) << path;
        for (const BendLayout& layout : reading.report.layouts) {
            SCOPED_TRACE(std::string(path) + " line " + std::to_string(layout.line));
            BendData data = bend_data_of(layout);
            BendRun run = run_bend_traced(data);
            ASSERT_EQ(run.stop, 0);
            BendState state{};
            reset_bend_state(data, state);
            choose_step_counts(data, state);
            EXPECT_EQ(bits(run.state.fm), bits(state.fm));
            std::size_t k = 0;
            while (!state.last_part) {
                const BendState before = state;
                PartResult r = next_part(data, state);
                ASSERT_LT(k, run.parts.size());
                const PartTrace& p = run.parts[k++];
                EXPECT_EQ(bits(p.fi0), bits(before.fi0));
                EXPECT_EQ(bits(p.Xc0), bits(before.Xc));
                EXPECT_EQ(bits(p.R0), bits(before.Ri));
                // The centre the sums carry is the stepping's, and so the end point.
                EXPECT_EQ(bits(p.Xc), bits(state.Xc));
                EXPECT_EQ(bits(p.Yc), bits(state.Yc));
                EXPECT_EQ(bits(p.th), bits(state.th));
                for (auto [a, b] : {std::pair{p.result.fim, r.fim},
                                    {p.result.R, r.R},
                                    {p.result.S, r.S},
                                    {p.result.X, r.X},
                                    {p.result.Y, r.Y},
                                    {p.result.XS, r.XS},
                                    {p.result.YS, r.YS}})
                    EXPECT_EQ(bits(a), bits(b));
                // The curve point after the last sub-step is the part's end.
                EXPECT_EQ(run.curve[k * 100 - 1].X, r.X.v);
                EXPECT_EQ(run.curve[k * 100 - 1].Y, r.Y.v);
                EXPECT_GE(p.zone, 1);
            }
            EXPECT_EQ(k, run.parts.size());
            EXPECT_EQ(run.parts.size(), layout.parts.size());
            // The zones follow one another, the closing part last.
            for (std::size_t j = 1; j < run.parts.size(); ++j)
                EXPECT_LE(run.parts[j - 1].zone, run.parts[j].zone);
            EXPECT_EQ(run.parts.back().zone, 4);
        }
    }
}

bool says(const std::vector<SolutionItem>& items, const std::string& start) {
    for (const SolutionItem& item : items)
        if (item.kind == ItemKind::text && item.text.starts_with(start)) return true;
    return false;
}

std::string message_start(SolutionText t) {
    std::string_view m = solution_message(t);
    return std::string(m.substr(0, m.find('%')));
}

// Each value the solution shows with the report's decimals is the report's
// (the fixtures' runs started from the default Bp).
TEST(Solution, PrintedValuesAreTheReports) {
    for (const char* path :
         {CHANNEL_FIXTURES[0], BEND_FIXTURES[0], BEND_FIXTURES[1], BEND_FIXTURES[2]}) {
        SCOPED_TRACE(path);
        Solution s = solution_of_report(read_file(path), "r.txt");
        ASSERT_TRUE(s.ok);
        int printed = 0;
        for (const SolutionItem& item : s.items) {
            if (!item.printed.empty()) {
                ++printed;
                EXPECT_FALSE(item.printed_differs) << item.symbol << " " << item.value;
                EXPECT_EQ(item.value, item.printed) << item.symbol;
            }
            for (const auto& row : item.rows)
                for (const std::string& cell : row)
                    EXPECT_EQ(cell.find(solution_text(SolutionText::printed_label)),
                              std::string::npos)
                        << cell;
        }
        EXPECT_GE(printed, 4);
    }
}

// The third design of the fixture was run from Bp = 40 m, which the report
// does not keep: from the default 60 m the iteration stops at another width
// within its tolerance.  The solution marks the differences and says why;
// from 40 m every value is the report's.
TEST(Solution, AnotherStartIsMarkedAndExplained) {
    ReportReading reading = read_report(read_file(CHANNEL_FIXTURES[1]));
    ASSERT_EQ(reading.report.designs.size(), 3u);
    const ChannelDesign& third = reading.report.designs[2];
    std::vector<SolutionItem> items;
    channel_items(third.data, &third.results, 3, items);
    int marked = 0;
    for (const SolutionItem& item : items) marked += item.printed_differs;
    EXPECT_GT(marked, 0);
    EXPECT_TRUE(says(items, message_start(SolutionText::start_differs)));

    for (const ChannelDesign& design : reading.report.designs) {
        ChannelData data = channel_data_of(design.data);
        if (&design == &third) data.Bp = 40.0;
        std::vector<SolutionItem> exact;
        channel_items_of(data, &design.results, 1, design.data.line, exact);
        int printed = 0;
        for (const SolutionItem& item : exact) {
            printed += !item.printed.empty();
            EXPECT_FALSE(item.printed_differs) << item.symbol;
        }
        EXPECT_EQ(printed, 10 + 10);
        EXPECT_FALSE(says(exact, message_start(SolutionText::start_differs)));
    }
}

// A value of the report that is not what its data give is shown as such.
TEST(Solution, AValueNotOfItsDataIsMarked) {
    std::string bytes = read_file(CHANNEL_FIXTURES[0]);
    std::size_t at = bytes.find("68.56");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 5, "68.57");
    Solution s = solution_of_report(bytes, "r.txt");
    int marked = 0;
    for (const SolutionItem& item : s.items)
        if (item.printed_differs) {
            ++marked;
            EXPECT_EQ(item.symbol, "B");
        }
    EXPECT_EQ(marked, 1);
}

// Every rule that ends a computation without a width, or stops it, gives
// its explanation.
TEST(Solution, EveryEndingRuleIsExplained) {
    struct Case {
        const char* name;
        void (*change)(ChannelData&);
        SolutionText says;
        std::string also;
    };
    const Case cases[] = {
        {"converged", [](ChannelData&) {}, SolutionText::newton_converged, ""},
        {"v1 at v01", [](ChannelData& d) { d.v1 = 0.5; }, SolutionText::below_v01, ""},
        {"alternating steps",
         [](ChannelData& d) { d.m = 0.6, d.v1 = 0.683, d.ALFAr = 0.8, d.Bp = 36.0; },
         SolutionText::newton_bound, ""},
        {"Qr below v0", [](ChannelData& d) { d.m = 0.5, d.v1 = 0.67, d.ALFAr = 0.5, d.Bp = 30.0; },
         SolutionText::qr_zero, ""},
        {"zero flow", [](ChannelData& d) { d.Q = 0.0; }, SolutionText::fatal_stop,
         "Runtime error 200"},
        {"negative slope", [](ChannelData& d) { d.I = -0.0003; }, SolutionText::fatal_stop,
         "Runtime error 207"},
        {"overflow in the first step",
         [](ChannelData& d) { d.Q = 2000.0, d.I = 0.0002, d.v1 = 1.5, d.b01 = 200.0, d.H1 = 4.0; },
         SolutionText::fatal_stop, "Runtime error 205"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelData d = river();
        c.change(d);
        std::vector<SolutionItem> items;
        channel_items_of(d, nullptr, 1, 1, items);
        EXPECT_TRUE(says(items, message_start(c.says)));
        if (!c.also.empty()) {
            bool found = false;
            for (const SolutionItem& item : items)
                found |= item.text.find(c.also) != std::string::npos;
            EXPECT_TRUE(found) << c.also;
        }
    }
    // Where a stop happens is said: while forming a quantity, in a step.
    std::vector<SolutionItem> items;
    ChannelData zero_flow = river();
    zero_flow.Q = 0.0;
    channel_items_of(zero_flow, nullptr, 1, 1, items);
    EXPECT_TRUE(says(items, solution_text(SolutionText::fatal_stop, {"200"}).substr(0, 40)));
    bool at_kn = false;
    for (const SolutionItem& item : items)
        at_kn |= item.text.find(solution_text(SolutionText::fatal_at_start, {"kn"})) !=
                 std::string::npos;
    EXPECT_TRUE(at_kn);

    // bend: rm = 0 divides by zero before any angle.
    BendData bend{};
    set_bend_defaults(bend);
    bend.l = 600.0, bend.sk = 2000;
    std::vector<SolutionItem> bend_items;
    bend_items_of(bend, BendLayout{}, 1, bend_items);
    bool stopped = false;
    for (const SolutionItem& item : bend_items)
        stopped |= item.text.find("Runtime error 200") != std::string::npos;
    EXPECT_TRUE(stopped);
}

// The PDF holds the panel's lines, in their order.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

TEST(Solution, ThePdfSaysWhatThePanelSays) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto dir =
        std::filesystem::temp_directory_path() / ("solution_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const char* path : {CHANNEL_FIXTURES[1], BEND_FIXTURES[0]}) {
        SCOPED_TRACE(path);
        std::filesystem::path report = dir / std::filesystem::path(path).filename();
        std::filesystem::copy_file(path, report, std::filesystem::copy_options::overwrite_existing);
        std::string command = std::string(PLOT_REPORT) + " --solution " + report.string() +
                              " >/dev/null && pdftotext -raw " + solution_output(report.string()) +
                              " " + (dir / "out.txt").string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::string pdf = squeezed(read_file((dir / "out.txt").string()));
        Solution s = solution_of_report(read_file(path), report.filename().string());
        std::size_t at = 0;
        int lines = 0;
        for (const std::string& line : solution_lines(s)) {
            std::size_t found = pdf.find(squeezed(line), at);
            EXPECT_NE(found, std::string::npos) << line;
            if (found != std::string::npos) at = found, ++lines;
        }
        EXPECT_GT(lines, 30);
        // The page's panel holds every line too: its text, the tags taken out
        // (the SVG plots with them) and the escapes undone.
        std::string html = solution_html(s), text;
        bool in_tag = false, in_svg = false;
        for (std::size_t k = 0; k < html.size(); ++k) {
            if (html.compare(k, 4, "<svg") == 0) in_svg = true;
            if (html.compare(k, 6, "</svg>") == 0) in_svg = false;
            if (html[k] == '<')
                in_tag = true, text += ' ';
            else if (html[k] == '>')
                in_tag = false;
            else if (!in_tag && !in_svg)
                text += html[k];
        }
        for (auto [from, to] :
             {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
            for (std::size_t p; (p = text.find(from)) != std::string::npos;)
                text.replace(p, std::string(from).size(), to);
        text = squeezed(text);
        at = 0;
        for (const std::string& line : solution_lines(s)) {
            std::size_t found = text.find(squeezed(line), at);
            EXPECT_NE(found, std::string::npos) << line;
            if (found != std::string::npos) at = found;
        }
    }
    std::filesystem::remove_all(dir);
}

// The page's panel: the report's latest design alone, its items the same
// as the whole solution's last design, under the same title.
TEST(Solution, LatestDesignAloneIsTheWholeSolutionsLast) {
    for (const char* path : {CHANNEL_FIXTURES[1], BEND_FIXTURES[1]}) {
        SCOPED_TRACE(path);
        std::vector<std::string> all = solution_lines(solution_of_report(read_file(path), "r.txt"));
        std::vector<std::string> last =
            solution_lines(solution_of_report(read_file(path), "r.txt", LATEST_DESIGN));
        ASSERT_GE(last.size(), 10u);
        ASSERT_LT(last.size(), all.size());
        EXPECT_EQ(last[0], all[0]);
        EXPECT_EQ(last[1], all[1]);
        EXPECT_TRUE(std::equal(last.begin() + 2, last.end(), all.end() - (last.size() - 2)));
        int designs = 0;
        for (const std::string& line : last)
            designs += line.starts_with(message_start(SolutionText::design_heading));
        EXPECT_EQ(designs, 1);
        EXPECT_GT(
            std::count_if(all.begin(), all.end(),
                          [](const std::string& l) {
                              return l.starts_with(message_start(SolutionText::design_heading));
                          }),
            1);
    }
}

// Each design alone (as the page's panel opens it) is that design's part of
// the whole solution, under the same title; solution_designs names them
// as the whole solution's headings do, the latest the one that stands last.
// The panel's HTML holds each design in a section of its own.
TEST(Solution, EachDesignAloneIsItsPartOfTheWhole) {
    for (const char* path : {CHANNEL_FIXTURES[1], BEND_FIXTURES[1], CHANNEL_FIXTURES[0]}) {
        SCOPED_TRACE(path);
        std::string bytes = read_file(path);
        Solution whole = solution_of_report(bytes, "r.txt");
        std::vector<std::vector<std::string>> parts;
        std::vector<std::string> headings;
        for (const SolutionItem& item : whole.items) {
            if (item.design) headings.push_back(item.text), parts.emplace_back();
            Solution one;
            one.items = {item};
            if (!parts.empty())
                for (const std::string& line : solution_lines(one)) parts.back().push_back(line);
        }
        SolutionDesigns designs = solution_designs(bytes);
        EXPECT_EQ(designs.headings, headings);
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(designs.latest, static_cast<int>(parts.size()));
        std::vector<std::string> all = solution_lines(whole);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            std::vector<std::string> one =
                solution_lines(solution_of_report(bytes, "r.txt", static_cast<int>(k + 1)));
            ASSERT_EQ(one.size(), parts[k].size() + 2);
            EXPECT_EQ(one[0], all[0]);
            EXPECT_EQ(one[1], all[1]);
            EXPECT_TRUE(std::equal(parts[k].begin(), parts[k].end(), one.begin() + 2));
        }
        std::string html = solution_html(whole);
        std::size_t sections = 0;
        for (std::size_t at = 0;
             (at = html.find("<section class=\"design\"", at)) != std::string::npos; ++at)
            ++sections;
        EXPECT_EQ(sections, parts.size());
        EXPECT_EQ(html.find("</section>", html.rfind("<section")), html.rfind("</section>"));
    }
    EXPECT_TRUE(solution_designs("no report").headings.empty());
    EXPECT_EQ(solution_designs("no report").latest, 0);
}

// Every formula of the two tables is typeset, and every glyph its drawing
// uses is defined in its picture: a formula changed without
// scripts/gen-formulas run, or a glyph table cut short, shows here.
TEST(Formulas, EveryFormulaOfTheTablesIsTypesetWithAllItsGlyphs) {
    std::vector<std::string_view> texts;
    for (const ChannelFormula& f : CHANNEL_FORMULAS)
        if (!f.tex.empty()) texts.push_back(f.tex);
    for (const BendFormula& f : BEND_FORMULAS)
        if (!f.tex.empty()) texts.push_back(f.tex);
    ASSERT_GT(texts.size(), 40u);
    for (std::string_view tex : texts) {
        SCOPED_TRACE(tex);
        const TypesetFormula* f = typeset_formula(tex);
        ASSERT_NE(f, nullptr) << "not typeset: run scripts/gen-formulas";
        EXPECT_GT(f->width, 0);
        EXPECT_GT(f->height, 0);
        EXPECT_LT(f->min_y, 0);  // something stands above the baseline
        std::string svg = formula_svg_content(*f, "p-");
        std::size_t uses = 0;
        for (std::size_t at = 0; (at = svg.find("xlink:href=\"#", at)) != std::string::npos;) {
            at += 13;
            std::string id = svg.substr(at, svg.find('"', at) - at);
            EXPECT_EQ(id.rfind("p-", 0), 0u) << id;
            EXPECT_NE(svg.find("<path id=\"" + id + "\""), std::string::npos) << id;
            ++uses;
        }
        EXPECT_GT(uses, 0u);
    }
    EXPECT_EQ(typeset_formula("x = \\notatable"), nullptr);
}

// A PDF's formulas drawn from their glyphs and rules (formula_shapes: each
// glyph's outline once a PDF) are the pictures librsvg draws of their whole
// SVG: the pages of a channel and a bend solution drawn both ways, and made
// pixels by poppler (pdftoppm), are the same but for the edges' shading;
// and the PDF is the smaller.
TEST(Formulas, TheirGlyphsPlacedInAPdfAreTheWholePictures) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    auto dir =
        std::filesystem::temp_directory_path() / ("solution_shapes_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const char* path : {CHANNEL_FIXTURES[0], BEND_FIXTURES[0]}) {
        SCOPED_TRACE(path);
        std::vector<Sheet> placed = solution_sheets(solution_of_report(read_file(path), "r.txt"));
        std::vector<Sheet> whole = placed;
        int pictures = 0;
        for (Sheet& sheet : whole)
            for (SheetPicture& p : sheet.pictures) {
                ASSERT_FALSE(p.shapes.empty());
                p.shapes.clear(), p.rects.clear(), ++pictures;
            }
        EXPECT_GT(pictures, 8);
        std::vector<std::string> grey;
        std::vector<std::uintmax_t> sizes;
        for (const auto& [sheets, name] : {std::pair{&placed, "placed"}, {&whole, "whole"}}) {
            std::string pdf = (dir / (std::string(name) + ".pdf")).string();
            ASSERT_TRUE(render_sheets(*sheets, Format::pdf, pdf).ok);
            sizes.push_back(std::filesystem::file_size(pdf));
            std::string out = (dir / name).string();
            ASSERT_EQ(std::system(("pdftoppm -r 150 -gray -f 1 -l 1 " + pdf + " " + out).c_str()),
                      0);
            for (const auto& e : std::filesystem::directory_iterator(dir))
                if (e.path().filename().string().starts_with(std::string(name) + "-"))
                    grey.push_back(read_file(e.path().string())), std::filesystem::remove(e.path());
        }
        ASSERT_EQ(grey.size(), 2u);
        ASSERT_EQ(grey[0].size(), grey[1].size());
        int inked = 0, apart = 0;
        for (std::size_t i = 0; i < grey[0].size(); ++i) {
            auto a = static_cast<unsigned char>(grey[0][i]),
                 b = static_cast<unsigned char>(grey[1][i]);
            inked += b < 128;
            apart += std::abs(a - b) > 96;
        }
        EXPECT_GT(inked, 10000);
        EXPECT_LT(apart, inked / 200) << apart << " of " << inked << " inked pixels apart";
        EXPECT_LT(sizes[0], sizes[1] / 2) << sizes[0] << " B against " << sizes[1] << " B";
    }
    std::filesystem::remove_all(dir);
}

// The PDF's formulas are drawn (librsvg): the pixels of each picture's box
// on a PNG of the first page are not all paper.  The page's HTML has them
// inline, one picture per formula, each read aloud by its plain text.
TEST(Formulas, DrawnOnThePagesAndInlineInThePanel) {
    Solution s = solution_of_report(read_file(CHANNEL_FIXTURES[0]), "channel_q350.txt");
    std::vector<Sheet> sheets = solution_sheets(s);
    ASSERT_FALSE(sheets.empty());
    ASSERT_GT(sheets[0].pictures.size(), 3u);
    auto dir =
        std::filesystem::temp_directory_path() / ("solution_png_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string png = (dir / "page.png").string();
    const double dpi = 100;
    RenderOutcome outcome = render_sheets({sheets[0]}, Format::png, png, dpi);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    cairo_surface_t* image = cairo_image_surface_create_from_png(outcome.files.at(0).c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    for (const SheetPicture& p : sheets[0].pictures) {
        int inked = 0;
        int x0 = static_cast<int>(p.at.x * dpi / 25.4),
            x1 = static_cast<int>((p.at.x + p.width) * dpi / 25.4);
        int y0 = static_cast<int>(p.at.y * dpi / 25.4),
            y1 = static_cast<int>((p.at.y + picture_height(p)) * dpi / 25.4);
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
                const unsigned char* px = data + y * stride + 4 * x;
                inked += px[0] < 128 && px[1] < 128 && px[2] < 128;
            }
        EXPECT_GT(inked, 20) << "a formula at y = " << p.at.y << " mm is not drawn";
    }
    cairo_surface_destroy(image);
    std::filesystem::remove_all(dir);

    std::string html = solution_html(s);
    std::size_t quantities = 0;
    for (const SolutionItem& item : s.items) quantities += !item.tex.empty();
    auto count = [&](std::string_view what) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = html.find(what, at)) != std::string::npos; ++at) ++n;
        return n;
    };
    // Each formula's block names its TeX (the page puts its picture in from
    // formulas.js); the native build has the picture in it.
    EXPECT_EQ(count("<div class=\"formula\" data-tex="), quantities);
    EXPECT_EQ(
        count(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "role=\"img\" aria-label="),
        quantities);
    EXPECT_NE(html.find("role=\"img\" aria-label=\"d = αd"), std::string::npos);
}

}  // namespace
