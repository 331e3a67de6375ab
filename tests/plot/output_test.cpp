// plot-report end to end: the files it writes, and what it does with bad
// input.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "plot/bend_plan.h"
#include "plot/cli.h"
#include "plot/number_text.h"
#include "plot/report.h"
#include "plot_test_util.h"

namespace fs = std::filesystem;

namespace {

// What a run inside the test process gives back: the exit status and the text of each stream. The
// streams are kept apart so that a test can demand that one of them is empty.
struct Outcome {
    int status;
    std::string out, err;
};

// Calls the program's entry point directly with string streams in place of the terminal. The
// arguments start after the program's name, so an empty list stands for a run without arguments.
// Files named in them are really read and written, which is why most callers work in a scratch
// folder.
Outcome plot(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = plot_main(args, out, err);
    return {status, out.str(), err.str()};
}

// The real program, for its exit status.
int run_program(const std::string& args, const fs::path& err_file) {
    // The command goes through the shell, which splits args into words, so the caller must put
    // quotes around each path in it. The program's path and the error file are quoted here.
    // Standard output is dropped; standard error replaces what err_file held.
    std::string command =
        std::string("'") + PLOT_REPORT + "' " + args + " >/dev/null 2>'" + err_file.string() + "'";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit status itself. A run that ended by a signal
    // gives -1, which no exit status (0 to 255) can equal, so a crash cannot pass for an expected
    // refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The search resumes one byte after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa". The text sought must not be empty, since an empty one matches at every
// position.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Leaf names only, subfolders included but not entered. They are sorted because a directory
// iterator gives its entries in no fixed order, and the tests compare whole lists.
std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

class PlotReport : public ScratchDir {};

TEST_F(PlotReport, PdfHoldsEveryLayoutOnAPageOfItsPlansSize) {
    std::string report = place_fixture(dir, "bend_two_layouts.txt", "c:luk2.txt");
    Outcome run = plot({report});
    ASSERT_EQ(run.status, EXIT_DRAWN) << run.err;
    fs::path pdf = dir / "c:luk2.pdf";
    EXPECT_EQ(run.out, pdf.string() + "\n");
    std::string bytes = read_bytes(pdf);
    ASSERT_TRUE(bytes.starts_with("%PDF-"));
    // "/Type /Page" is also the start of "/Type /Pages", the node that holds the page tree, so
    // those matches are taken off: two pages and one such node give 3 - 1 = 2.
    EXPECT_EQ(count(bytes, "/Type /Page") - count(bytes, "/Type /Pages"), 2u);
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);

    // Each page measures its plan in points: the plan prints at 100 % true to size.
    ReportReading r = read_report(fixture("bend_two_layouts.txt"));
    std::vector<std::string> boxes;
    for (std::size_t k = 0; k < 2; ++k) {
        BendPlan plan = plan_bend(r.report.layouts[k], {report, static_cast<int>(k) + 1, 2});
        // The sheet is in millimetres and a PDF point is 1/72 inch, so 297 mm comes to 297 * 72 /
        // 25.4 = 841.889764 points. The box is sought as text, so its digits and spacing must
        // agree exactly, not just within a tolerance.
        boxes.push_back("/MediaBox [ 0 0 " + fixed_text(plan.sheet.width * 72 / 25.4, 6) + " " +
                        fixed_text(plan.sheet.height * 72 / 25.4, 6) + " ]");
        EXPECT_NE(bytes.find(boxes.back()), std::string::npos) << boxes.back();
    }
    EXPECT_EQ(run.err, "");  // a whole report: nothing skipped, nothing left out
}

// The real program closes the bend at fm; a part stepping back behind it is
// made here by adding one to the report: it is named and left off the plan.
TEST_F(PlotReport, PartSteppingBackIsNamedAndTheRestDrawn) {
    write_bytes(dir / "c:luk1.txt", fixture("bend_rm100_l600.txt") +
                                        "\r\nkat fim= 54.528 stopnia\r\n"
                                        "R= 1223.7 m   S= 142.2 m\r\n"
                                        "   X= 71445.9 m  Y= -50432.8 m\r\n"
                                        "XS= 3572.30 cm      YS= -2521.64 cm\r\n"
                                        "XO= 3570.84 cm      YO= -2523.67 cm\r\n");
    // The block added above counts as part 33 of the only layout. Dropping it is a warning and no
    // failure: the status is still EXIT_DRAWN and the PDF is written.
    Outcome run = plot({(dir / "c:luk1.txt").string()});
    ASSERT_EQ(run.status, EXIT_DRAWN) << run.err;
    EXPECT_NE(run.err.find("layout 1 (line 1): part 33 steps back behind the angle reached "
                           "before it; left off the plan"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(read_bytes(dir / "c:luk1.pdf").starts_with("%PDF-"));
}

TEST_F(PlotReport, PngHoldsOneSheetPerFileAtItsResolution) {
    std::string report = place_fixture(dir, "channel_two_designs.txt", "wyn");
    Outcome run = plot({report, "--format", "png"});
    ASSERT_EQ(run.status, EXIT_DRAWN) << run.err;
    // The first sheet takes the plain name and the later ones get "-2" and "-3". The report "wyn"
    // has no extension and stays beside them. "wyn-2.png" sorts before "wyn.png" because '-' comes
    // before '.' in ASCII.
    EXPECT_EQ(files_in(dir), (std::vector<fs::path>{"wyn", "wyn-2.png", "wyn-3.png", "wyn.png"}));
    for (const char* name : {"wyn.png", "wyn-2.png", "wyn-3.png"}) {
        std::string bytes = read_bytes(dir / name);
        ASSERT_TRUE(bytes.starts_with("\x89PNG\r\n\x1a\n")) << name;
        cairo_surface_t* image = cairo_image_surface_create_from_png((dir / name).c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << name;
        // A4 landscape at 150 pixels per inch.
        EXPECT_EQ(cairo_image_surface_get_width(image), 1754) << name;
        // Sizes in pixels are rounded up: 297 mm at 150 per inch is 1753.9, so 1754, and 210 mm is
        // 1240.2, so 1241.
        EXPECT_EQ(cairo_image_surface_get_height(image), 1241) << name;
        // Something is drawn: the frame alone blackens some 6000 pixels.
        cairo_surface_flush(image);
        // The flush above has to come before the pixels are read directly. The pointer belongs to
        // the surface and is good only until it is destroyed.
        const unsigned char* data = cairo_image_surface_get_data(image);
        // A row may take more bytes than its pixels need, so rows are stepped by the stride and
        // not by 4 * width.
        int stride = cairo_image_surface_get_stride(image);
        long dark = 0;
        // Each pixel takes four bytes, and the one at offset 1 is the green channel on a
        // little-endian machine. A value below 100 of 255 counts as dark, which leaves out the
        // paper and pale lines.
        for (int y = 0; y < 1241; ++y)
            for (int x = 0; x < 1754; ++x) dark += data[y * stride + 4 * x + 1] < 100;
        // The limit lies well above the 6000 or so pixels of the frame, so a sheet with an empty
        // frame fails.
        EXPECT_GT(dark, 20000) << name;
        cairo_surface_destroy(image);
    }

    Outcome sharp = plot({report, "-o", (dir / "sharp.png").string(), "--dpi", "300"});
    ASSERT_EQ(sharp.status, EXIT_DRAWN) << sharp.err;
    cairo_surface_t* image = cairo_image_surface_create_from_png((dir / "sharp.png").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(image), 3508);
    // Rounding comes after scaling: 210 mm at 300 per inch is 2480.3, so 2481, and not twice the
    // 1241 of the 150 run.
    EXPECT_EQ(cairo_image_surface_get_height(image), 2481);
    cairo_surface_destroy(image);
}

TEST_F(PlotReport, SvgIsChosenByFormatOrByTheOutputsExtension) {
    std::string report = place_fixture(dir, "channel_q350.txt", "wyn1");
    ASSERT_EQ(plot({report, "--format=svg"}).status, EXIT_DRAWN);
    std::string svg = read_bytes(dir / "wyn1.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"297mm\" height=\"210mm\""), std::string::npos);

    // No --format here or in the next run: the extension of the -o name alone picks the format.
    ASSERT_EQ(plot({report, "-o", (dir / "x.svg").string()}).status, EXIT_DRAWN);
    EXPECT_NE(read_bytes(dir / "x.svg").find("<svg"), std::string::npos);
    ASSERT_EQ(plot({report, "-o", (dir / "x.png").string()}).status, EXIT_DRAWN);
    EXPECT_TRUE(read_bytes(dir / "x.png").starts_with("\x89PNG"));
}

TEST_F(PlotReport, NoReportExitsWith2AndWritesNothing) {
    std::string channel = fixture("channel_q350.txt");
    std::string utf8;  // the channel report as an editor might save it
    for (char c : channel) {
        // The cast matters where char is signed: byte 0x88 would be negative there and match no
        // case, leaving the text in CP852.
        switch (static_cast<unsigned char>(c)) {
        case 0x88: utf8 += "ł"; break;
        case 0x98: utf8 += "ś"; break;
        case 0xA5: utf8 += "ą"; break;
        case 0xA9: utf8 += "ę"; break;
        case 0x86: utf8 += "ć"; break;
        case 0x97: utf8 += "Ś"; break;
        default: utf8 += c;
        }
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The PNG entry gives its length, 8 bytes of signature, 4 of chunk length and 4 of "IHDR", 16
    // in all, because the string holds zero bytes and would otherwise end at the first of them.
    const Case cases[] = {
        {"notes.txt", "Zakole nr 3\r\nrm = 100\r\n", "no report of channel or bend"},
        {"empty.txt", "", "is empty"},
        {"utf8.txt", utf8, "iconv -f UTF-8 -t CP852"},
        {"start.txt", channel.substr(0, 120), "nothing complete to draw"},
        {"picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "no report"},
    };
    for (const Case& c : cases) {
        write_bytes(dir / c.name, c.bytes);
        fs::path err = dir / "err";
        EXPECT_EQ(run_program("'" + (dir / c.name).string() + "'", err), EXIT_BAD_INPUT) << c.name;
        std::string message = read_bytes(err);
        EXPECT_NE(message.find((dir / c.name).string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // The error file lies in the same folder as the inputs, so it must go before the files are
        // counted at the end.
        fs::remove(err);
    }
    fs::path err = dir / "err";
    EXPECT_EQ(run_program("'" + (dir / "missing.txt").string() + "'", err), EXIT_BAD_INPUT);
    EXPECT_EQ(run_program("'" + dir.string() + "'", err), EXIT_BAD_INPUT);
    fs::remove(err);
    // Nothing beside the inputs.
    EXPECT_EQ(files_in(dir).size(), std::size(cases));
}

TEST_F(PlotReport, CutOffReportDrawsWhatIsCompleteAndTellsWhatWasSkipped) {
    std::string full = fixture("bend_two_layouts.txt");
    // Skips the first line end of the match, so the text before this point ends with a whole line
    // and the second layout begins with its blank line.
    std::size_t second = full.find("\r\n\r\npromien") + 2;
    // Cut in the fifth part of the second layout.
    std::size_t cut = second;
    // Each search starts one byte past the last match, so five rounds from the second layout's
    // start reach its fifth "kat fim=". Keeping 12 bytes from there takes those 8 characters and 4
    // more, which ends the file in the middle of that line.
    for (int k = 0; k < 5; ++k) cut = full.find("kat fim=", cut + 1);
    write_bytes(dir / "c:luk.txt", full.substr(0, cut + 12));
    Outcome run = plot({(dir / "c:luk.txt").string(), "--format", "png"});
    ASSERT_EQ(run.status, EXIT_DRAWN) << run.err;
    EXPECT_NE(run.err.find("part 5 of layout 2 (line "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("is cut off; skipped"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(dir / "c:luk.png"));
    EXPECT_TRUE(fs::exists(dir / "c:luk-2.png"));  // the second layout's four parts

    // Cut inside the data of the second layout: only the first is drawn.
    write_bytes(dir / "c:luk.txt", full.substr(0, second + 30));
    // The pages of the first run must go, or the checks below would see those files instead of
    // what this run wrote.
    fs::remove(dir / "c:luk.png");
    fs::remove(dir / "c:luk-2.png");
    run = plot({(dir / "c:luk.txt").string(), "--format", "png"});
    ASSERT_EQ(run.status, EXIT_DRAWN);
    EXPECT_NE(run.err.find("the data of layout 2 (line 190) is cut off"), std::string::npos)
        << run.err;
    EXPECT_TRUE(fs::exists(dir / "c:luk.png"));
    EXPECT_FALSE(fs::exists(dir / "c:luk-2.png"));
}

TEST_F(PlotReport, OutputThatCannotBeWrittenExitsWith1) {
    std::string report = place_fixture(dir, "channel_q350.txt", "wyn1");
    Outcome run = plot({report, "-o", (dir / "no-such-dir" / "x.pdf").string()});
    EXPECT_EQ(run.status, EXIT_NOT_WRITTEN);
    EXPECT_NE(run.err.find("cannot be written"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "no-such-dir"));

    // Naming the report as its own output counts as bad input, not as a failed write, and must
    // leave the report's bytes as they were.
    Outcome onto_itself = plot({report, "-o", report});
    EXPECT_EQ(onto_itself.status, EXIT_BAD_INPUT);
    EXPECT_EQ(read_bytes(report), fixture("channel_q350.txt"));
}

TEST(PlotReportCommandLine, HelpAndBadArguments) {
    Outcome help = plot({"-h"});
    EXPECT_EQ(help.status, EXIT_DRAWN);
    EXPECT_TRUE(help.out.starts_with("usage: plot-report REPORT"));
    // No report named "r" exists or is needed: these arguments are refused before one is opened,
    // and each message points to the help.
    const std::vector<std::string> bad[] = {
        {}, {"a", "b"}, {"r", "--format", "jpg"}, {"r", "--dpi", "many"}, {"r", "-o"}, {"-x", "r"}};
    for (const auto& args : bad) {
        Outcome run = plot(args);
        EXPECT_EQ(run.status, EXIT_BAD_INPUT);
        EXPECT_NE(run.err.find("see plot-report -h"), std::string::npos) << run.err;
    }
}

// The rule of channel and bend: the options in order, the first -h, --help or
// --version answering whatever follows, a wrong option refused where it
// stands, the report looked at after every option, "--" ending the options.
// A refused argument, and the report's name, are shown with their control
// characters escaped and a long option cut, so that a message neither
// clears the screen nor retitles the window.
TEST(PlotReportCommandLine, OptionsInOrderAndArgumentsShownEscaped) {
    // Standard error is compared whole, so one extra warning fails a case. Control bytes appear as
    // named or octal escapes: 0x9b is 155, or \233. The option of 100000 x's is cut to 64
    // characters, its two dashes and 62 x's, followed by "...".
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // the start of standard output
        std::string err;  // standard error
    } cases[] = {
        {{"--help", "--"}, EXIT_DRAWN, "usage: plot-report REPORT", ""},
        {{"a", "b", "--help"}, EXIT_DRAWN, "usage: plot-report REPORT", ""},
        {{"--version", "-h"}, EXIT_DRAWN, "plot-report (KT-WOL) " KT_VERSION "\n", ""},
        {{"--dpi", "many", "--help"},
         EXIT_BAD_INPUT,
         "",
         "plot-report: --dpi takes a whole number from 10 to 2400; see plot-report -h\n"},
        {{"--"}, EXIT_BAD_INPUT, "", "plot-report: no report given; see plot-report -h\n"},
        {{"--", "--help"},
         EXIT_BAD_INPUT,
         "",
         "plot-report: --help: cannot be read; expected a report of channel or bend\n"},
        {{"r", "--\x1b[2J"},
         EXIT_BAD_INPUT,
         "",
         "plot-report: unknown option --\\033[2J; see plot-report -h\n"},
        {{"r", "--format", "\x1b]0;x\a"},
         EXIT_BAD_INPUT,
         "",
         "plot-report: unknown format \"\\033]0;x\\a\" (pdf, svg or png); see plot-report -h\n"},
        {{"a\r", "b\x9b"},
         EXIT_BAD_INPUT,
         "",
         "plot-report: one report at a time (a\\r, b\\233); see plot-report -h\n"},
        {{"no-such-dir/\x1b[2J.txt"},
         EXIT_BAD_INPUT,
         "",
         "plot-report: no-such-dir/\\033[2J.txt: cannot be read; expected a report of channel or "
         "bend\n"},
        {{"r", "--" + std::string(100000, 'x')},
         EXIT_BAD_INPUT,
         "",
         "plot-report: unknown option --" + std::string(62, 'x') + "...; see plot-report -h\n"},
    };
    for (const Case& c : cases) {
        Outcome run = plot(c.args);
        // Needs at least one argument in every case, so the run with none is tested above instead.
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        // An empty expected start matches any output, so refused runs need this check that nothing
        // was printed.
        if (c.status != EXIT_DRAWN) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(PlotReportCommandLine, DefaultOutputSitsBesideTheReport) {
    struct Case {
        const char* report;
        Format format;
        const char* output;
    };
    // Only a .txt ending, in either case, gives way to the new extension. Others are kept, so
    // "a.pdf" becomes "a.pdf.pdf" and the drawing does not land on the report.
    const Case cases[] = {{"c:luk1.txt", Format::pdf, "c:luk1.pdf"},
                          {"wyniki", Format::pdf, "wyniki.pdf"},
                          {"dir/c:A.TXT", Format::png, "dir/c:A.png"},
                          {"wyn.1", Format::svg, "wyn.1.svg"},
                          {"a.pdf", Format::pdf, "a.pdf.pdf"}};
    for (const Case& c : cases) EXPECT_EQ(default_output(c.report, c.format), c.output);
}

}  // namespace
