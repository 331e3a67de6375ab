// The names of the reports in the drawings: channel and bend name their
// reports in code page 852 (bend's report for "łuk" is c:, the byte 0x88,
// uk.txt), and plot-report draws them in every format with the name read
// as the programs wrote it.  Whatever bytes a name or a report holds, the
// SVG is well-formed XML, which xmllint (libxml2-utils, installed by
// scripts/setup test) parses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/program_run.h"
#include "limited_run.h"
#include "plot/cli.h"
#include "plot/drawn_text.h"
#include "plot/report.h"
#include "plot/report_sheets.h"
#include "plot_test_util.h"

namespace fs = std::filesystem;

namespace {

const char XMLLINT[] = "/usr/bin/xmllint";

TEST(DrawnText, Utf8AsItIsAnythingElseAsCodePage852) {
    struct Case {
        const char* bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"c:luk1.txt", "c:luk1.txt"},
        {"c:\x88uk.txt", "c:łuk.txt"},               // bend's name for "łuk"
        {"Micha\x88 \xbd\xa2\x88w", "Michał Żółw"},  // channel's name or student
        {"Łuk ść €", "Łuk ść €"},                    // UTF-8
        {"\xc5\x82\x88", "┼éł"},                     // "ł" in UTF-8 and a stray byte
        {"ab\xc5", "ab┼"},                           // a character cut off
        {"\xc0\xaf", "└»"},                          // an overlong "/"
        {"\xed\xa0\x80", "ÝáÇ"},                     // a surrogate
        {"\xf4\x90\x80\x80", "˘ÉÇÇ"},                // beyond U+10FFFF
        {"a\x01 b\tc\x7f"
         "d\x1b[0m",
         "a? b?c?d?[0m"},                             // control codes, DEL
        {"\xc2\x85\xef\xbf\xbe\xef\xbf\xbf", "???"},  // U+0085, U+FFFE, U+FFFF
        {"\x88\x01", "ł?"},
    };
    for (const Case& c : cases) {
        std::string shown = drawn_text(c.bytes);
        EXPECT_EQ(shown, c.shown) << c.bytes;
        EXPECT_EQ(drawn_text(shown), shown) << c.bytes;  // shown text stays as it is
    }
}

class ReportNames : public ScratchDir {
protected:
    LimitedRun plot(const std::vector<std::string>& args) {
        return run_limited(PLOT_REPORT, args, dir / "plot.err", {.cwd = dir});
    }
    // xmllint's verdict on the file: status 0 when it is well-formed.
    LimitedRun xmllint(const fs::path& file) {
        return run_limited(XMLLINT, {"--noout", file.string()}, dir / "xmllint.err");
    }
    void expect_well_formed(const fs::path& file, const std::string& what) {
        LimitedRun check = xmllint(file);
        EXPECT_EQ(check.status, 0)
            << what << ": " << check.err
            << (check.status == 125 ? "(no xmllint: scripts/setup test)" : "");
    }
};

// The texts of the sheets plot-report draws of the report under the name.
std::vector<std::string> sheet_texts(const std::string& report, const std::string& name) {
    ReportReading reading = read_report(report);
    EXPECT_TRUE(reading.ok) << reading.error;
    std::vector<std::string> notes, texts;
    for (const Sheet& s : report_sheets(reading.report, name, notes))
        for (const SheetText& t : s.texts) texts.push_back(t.text);
    return texts;
}

bool holds(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

// channel and bend run as a student runs them, the report named "łuk"
// typed in UTF-8: each report is drawn in every format under the name the
// program gave it, and its title block names it "łuk".
TEST_F(ReportNames, ProgramsOwnCodePage852NamesDrawnInEveryFormat) {
    struct Case {
        runs::Prog prog;
        const char* program;
        const char* file;   // the report as the program names it
        const char* base;   // the drawing's name before the extension
        const char* title;  // the title block's row with the name
        const char* student;
    };
    const Case cases[] = {
        {runs::Prog::bend, PLOT_BEND, "c:\x88uk.txt", "c:\x88uk", "report: c:łuk.txt", nullptr},
        {runs::Prog::channel, PLOT_CHANNEL, "\x88uk", "\x88uk", "report: łuk",
         "student: Michał Żółw"},
    };
    for (const Case& c : cases) {
        runs::ProgramRun run{c.prog, c.program};
        ASSERT_NO_FATAL_FAILURE(run.start_with_report("łuk"));
        if (c.prog == runs::Prog::channel)
            ASSERT_NO_FATAL_FAILURE(run.channel_data("Michał Żółw", runs::CHANNEL_DATA));
        else
            ASSERT_NO_FATAL_FAILURE(run.data());
        ASSERT_NO_FATAL_FAILURE(run.results());
        ASSERT_NO_FATAL_FAILURE(run.end_run());
        std::optional<std::string> report = pty_read_file(run.s, c.file);
        ASSERT_TRUE(report.has_value()) << c.program << " named its report otherwise";
        place(c.file, *report);

        // PDF and PNG draw these sheets through cairo, SVG writes them.
        std::vector<std::string> texts = sheet_texts(*report, c.file);
        EXPECT_TRUE(holds(texts, c.title)) << c.file;
        if (c.student) {
            EXPECT_TRUE(holds(texts, c.student)) << c.file;
        }

        struct Drawing {
            const char* format;
            std::string magic;  // how its file begins
        };
        const Drawing drawings[] = {{"pdf", "%PDF-"}, {"svg", "<?xml"}, {"png", "\x89PNG\r\n"}};
        for (const Drawing& d : drawings) {
            std::string out = std::string(c.base) + "." + d.format;
            LimitedRun run_plot = plot({c.file, "--format", d.format});
            EXPECT_EQ(run_plot.status, EXIT_DRAWN)
                << c.file << " " << d.format << ": " << run_plot.err;
            std::string bytes = read_bytes(dir / out);
            EXPECT_TRUE(bytes.starts_with(d.magic)) << out;
            if (d.magic != "<?xml") continue;
            expect_well_formed(dir / out, out);
            EXPECT_NE(bytes.find(std::string(">") + c.title + "<"), std::string::npos) << out;
            if (c.student) {
                EXPECT_NE(bytes.find(std::string(">") + c.student + "<"), std::string::npos) << out;
            }
        }
    }
}

// Names no program makes but a shell can, and a report whose student's
// name holds control codes: the SVG is well-formed and shows each
// character without a picture as '?'.
TEST_F(ReportNames, SvgIsWellFormedWhateverTheNames) {
    struct Case {
        std::string name;     // the report's file name
        std::string title;    // the title block's row with it
        std::string student;  // channel: the bytes of the name line; "" for bend
        std::string shown;    // channel: the title block's row with the student
    };
    const Case cases[] = {
        {"c:a\x01"
         "b.txt",
         "report: c:a?b.txt", "", ""},
        {"c:\x1b[31m\t.txt", "report: c:?[31m?.txt", "", ""},
        {"c:&<x>\"'.txt", "report: c:&amp;&lt;x&gt;&quot;'.txt", "", ""},
        {"c:\xef\xbf\xbe\xc2\x85.txt", "report: c:??.txt", "", ""},
        {"c:\xed\xa0\x80.txt", "report: c:ÝáÇ.txt", "", ""},
        {"wyn\x7f", "report: wyn?", "Jan Kowalski", "student: Jan Kowalski"},
        {"wyn", "report: wyn", "\x01Micha\x88\x1b[0m <&>\x7f",
         "student: ?Michał?[0m &lt;&amp;&gt;?"},
    };
    for (const Case& c : cases) {
        std::string report =
            fixture(c.student.empty() ? "bend_rm100_l600.txt" : "channel_q350.txt");
        if (!c.student.empty()) report.replace(0, report.find('\r'), c.student);
        place(c.name, report);
        LimitedRun run_plot = plot({c.name, "-o", "out.svg"});
        ASSERT_EQ(run_plot.status, EXIT_DRAWN) << c.title << ": " << run_plot.err;
        expect_well_formed(dir / "out.svg", c.title);
        std::string svg = read_bytes(dir / "out.svg");
        EXPECT_NE(svg.find(">" + c.title + "<"), std::string::npos) << c.title;
        if (!c.student.empty()) {
            EXPECT_NE(svg.find(">" + c.shown + "<"), std::string::npos) << c.shown;
        }
        fs::remove(dir / c.name);
    }
}

}  // namespace
