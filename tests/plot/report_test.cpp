// Reading the reports of channel and bend back into their quantities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/report.h"
#include "report_format/report_lines.h"
#include "plot_test_util.h"

namespace {

// A report built from UTF-8 lines, written as the programs write it.
std::string cp852_report(const std::vector<std::string>& lines) {
    // Each line is ended by CR LF, the last one too, so the reader meets no unfinished line at the
    // end. ASCII bytes pass as they are; a letter missing from the switch fails the test and adds
    // no byte.
    std::string bytes;
    for (const std::string& line : lines) {
        for (std::size_t k = 0; k < line.size(); ++k) {
            unsigned char c = static_cast<unsigned char>(line[k]);
            if (c < 0x80) {
                bytes += line[k];
                continue;
            }
            // The two-byte UTF-8 letters of the reports.
            char32_t cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(line[++k]) & 0x3F);
            // For "ł", C5 82 in UTF-8, 0x05 << 6 gives 0x140 and the 0x02 of the second byte makes
            // it U+0142, written as 0x88. The ++k above has already passed the second byte, so a
            // letter of three bytes would be decoded amiss.
            switch (cp) {
            case U'ą': bytes += '\xA5'; break;
            case U'ć': bytes += '\x86'; break;
            case U'ę': bytes += '\xA9'; break;
            case U'ł': bytes += '\x88'; break;
            case U'ó': bytes += '\xA2'; break;
            case U'ś': bytes += '\x98'; break;
            case U'Ś': bytes += '\x97'; break;
            default: ADD_FAILURE() << "no such letter in the reports";
            }
        }
        bytes += "\r\n";
    }
    return bytes;
}

const std::vector<std::string> BEND_DATA = {
    "", "promien minimalny rm=   100.000 m", "dlugosc zakola     l=   600.000 m",
    "skala   1:sk     = 1 :   2000", "sm=  150.000 m   fm=  54.714 stopni"};

// Adds one part of five lines, without the sixth line that would hold XO and YO. The lines are
// taken by value, so the shared BEND_DATA stays as it is.
std::vector<std::string> with_part(std::vector<std::string> lines, const std::string& r_s,
                                   const std::string& xs_ys = "XS=   4.99 cm      YS=   0.33 cm") {
    // The literals are wrapped in std::string because a braced list in a range-for needs elements
    // of one type, and r_s is a std::string.
    for (const std::string& l : {std::string(""), std::string("kat fim= 3.830 stopnia"), r_s,
                                 std::string("   X=  99.8 m  Y=  6.7 m"), xs_ys})
        lines.push_back(l);
    return lines;
}

TEST(ReadReport, ChannelFixtureGivesEveryQuantityOfBothSections) {
    ReportReading r = read_report(fixture("channel_q350.txt"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.report.kind, ReportKind::channel);
    EXPECT_TRUE(r.report.notes.empty());
    ASSERT_EQ(r.report.designs.size(), 1u);
    const ChannelDataSection& d = r.report.designs[0].data;
    EXPECT_EQ(d.student, "Jan Kowalski");
    EXPECT_EQ(d.line, 1);
    const ChannelData& v = d.values;
    // Fields and expected values are paired by position, so a field moved in one array has to move
    // in the other. A failure names only the index, counted from 0: data field 8 is ALFAd.
    const double data[] = {v.Q.v, v.I.v,  v.v1.v,  v.b01.v,   v.H1.v,
                           v.m.v, v.d1.v, v.Akl.v, v.ALFAd.v, v.ALFAr.v};
    const double data_expected[] = {350, 0.0003, 1.2, 80, 3, 2, 0.002, 0.5, 0.9, 0.8};
    for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(data[k], data_expected[k]) << "data field " << k;
    const ChannelResultsSection& s = r.report.designs[0].results;
    EXPECT_EQ(s.line, 10);
    const double res[] = {s.B, s.H, s.b0, s.Hn, s.v, s.n, s.Qr, s.Qr1, s.Qrd, s.Qrd1};
    const double res_expected[] = {68.56, 3.92,     50.52,    4.51,    1.30,
                                   0.033, 1.373394, 1.708595, 46.3059, 57.6077};
    for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(res[k], res_expected[k]) << "result field " << k;
}

// The student's name as the keyboard gave it, in code page 852: the fixture
// with its name changed by hand.
TEST(ReadReport, StudentNameComesBackInUtf8) {
    std::string report = fixture("channel_q350.txt");
    // The replacement below counts on the name filling exactly the first 12 bytes; the CR LF
    // behind it then stays and the later lines keep their numbers.
    ASSERT_TRUE(report.starts_with("Jan Kowalski\r\n"));
    // The byte 0x98 is "ś" in code page 852 and no valid UTF-8 on its own, so the name comes back
    // right only if the reader converts it.
    report.replace(0, 12, "Jan Wi\x98niewski");
    ReportReading r = read_report(report);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.report.designs.size(), 1u);
    EXPECT_EQ(r.report.designs[0].data.student, "Jan Wiśniewski");
}

TEST(ReadReport, EveryResultsSectionPairsWithTheDataBeforeIt) {
    ReportReading r = read_report(fixture("channel_two_designs.txt"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.report.notes.empty());
    ASSERT_EQ(r.report.designs.size(), 3u);
    // Option o twice on the first data: the second results section pairs
    // with the same data section and gives the same width.
    EXPECT_EQ(r.report.designs[0].data.student, "Jan Kowalski");
    EXPECT_EQ(r.report.designs[1].data.student, "Jan Kowalski");
    EXPECT_EQ(r.report.designs[1].data.line, 1);
    EXPECT_EQ(r.report.designs[1].results.line, 20);
    EXPECT_DOUBLE_EQ(r.report.designs[1].results.B, 68.56);
    EXPECT_EQ(r.report.designs[2].data.student, "Anna Nowak");
    EXPECT_EQ(r.report.designs[2].data.line, 30);
    EXPECT_DOUBLE_EQ(r.report.designs[2].data.values.Q.v, 200);
    EXPECT_DOUBLE_EQ(r.report.designs[2].data.values.b01.v, 50);
    EXPECT_DOUBLE_EQ(r.report.designs[2].results.B, 41.11);
    EXPECT_DOUBLE_EQ(r.report.designs[2].results.Qrd1, 32.8234);
    EXPECT_EQ(r.report.designs[2].results.line, 39);
}

TEST(ReadReport, DataWithoutResultsAndResultsWithoutDataAreNoted) {
    std::string report = fixture("channel_q350.txt");
    // The first "0.800" at a line end closes the data section. Adding 7 steps over its five
    // characters and the CR LF, so both halves are made of whole lines.
    std::size_t split = report.find("0.800\r\n") + 7;
    std::string data = report.substr(0, split);
    ReportReading only_data = read_report(data + data);
    ASSERT_TRUE(only_data.ok);
    EXPECT_TRUE(only_data.report.designs.empty());
    ASSERT_EQ(only_data.report.notes.size(), 2u);
    EXPECT_NE(only_data.report.notes[1].find("data section 2 (line 10)"), std::string::npos);

    std::string results = report.substr(split);
    ReportReading only_results = read_report(results);
    // A section without its partner does not make the report unreadable: ok stays true, and only
    // the note tells why there is no design.
    ASSERT_TRUE(only_results.ok);
    EXPECT_TRUE(only_results.report.designs.empty());
    ASSERT_EQ(only_results.report.notes.size(), 1u);
    EXPECT_NE(only_results.report.notes[0].find("no data section before it"), std::string::npos);
}

TEST(ReadReport, BendFixtureGivesTheLayoutWithAllItsParts) {
    ReportReading r = read_report(fixture("bend_rm100_l600.txt"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.report.kind, ReportKind::bend);
    EXPECT_TRUE(r.report.notes.empty());
    ASSERT_EQ(r.report.layouts.size(), 1u);
    const BendLayout& b = r.report.layouts[0];
    EXPECT_DOUBLE_EQ(b.rm, 100);
    EXPECT_DOUBLE_EQ(b.l, 600);
    EXPECT_EQ(b.sk, 2000);
    EXPECT_DOUBLE_EQ(b.sm, 150);
    EXPECT_DOUBLE_EQ(b.fm, 54.714);
    ASSERT_EQ(b.parts.size(), 32u);
    const BendPart& first = b.parts[0];
    EXPECT_DOUBLE_EQ(first.fim, 3.83);
    EXPECT_DOUBLE_EQ(first.R, 100.2);
    EXPECT_DOUBLE_EQ(first.S, 6.7);
    EXPECT_DOUBLE_EQ(first.X, 99.8);
    EXPECT_DOUBLE_EQ(first.Y, 6.7);
    EXPECT_DOUBLE_EQ(first.XS, 4.99);
    EXPECT_DOUBLE_EQ(first.YS, 0.33);
    // Part 1 counts from the empty line that opens it, right behind the five lines of data.
    EXPECT_EQ(first.line, 6);
    // The offset point's XO and YO stand in the report's lines from part 9 on.
    for (std::size_t k = 0; k < b.parts.size(); ++k)
        EXPECT_EQ(b.parts[k].has_offset, k >= 8) << "part " << k + 1;
    // Every part reaches beyond the one before; the closing part ends the
    // bend at fm, its radius overflowing its field.
    for (std::size_t k = 1; k < b.parts.size(); ++k)
        EXPECT_GT(b.parts[k].fim, b.parts[k - 1].fim) << "part " << k + 1;
    const BendPart& closing = b.parts[31];
    EXPECT_DOUBLE_EQ(closing.fim, 54.714);
    EXPECT_DOUBLE_EQ(closing.R, 2739707900.3);
    EXPECT_DOUBLE_EQ(closing.S, 150);
    EXPECT_DOUBLE_EQ(closing.XS, 0.91);
    EXPECT_DOUBLE_EQ(closing.YS, 5.87);
    EXPECT_DOUBLE_EQ(closing.XO, -0.53);
    EXPECT_DOUBLE_EQ(closing.YO, 3.83);
    EXPECT_EQ(closing.line, 6 + 8 * 5 + 23 * 6);  // after 8 parts of five lines and 23 of six
}

TEST(ReadReport, EveryOptionDStartsANewLayout) {
    ReportReading r = read_report(fixture("bend_two_layouts.txt"));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.report.layouts.size(), 2u);
    EXPECT_DOUBLE_EQ(r.report.layouts[0].rm, 100);
    EXPECT_EQ(r.report.layouts[0].parts.size(), 32u);
    EXPECT_DOUBLE_EQ(r.report.layouts[1].rm, 150);
    EXPECT_DOUBLE_EQ(r.report.layouts[1].l, 500);
    EXPECT_DOUBLE_EQ(r.report.layouts[1].sm, 125);
    EXPECT_DOUBLE_EQ(r.report.layouts[1].fm, 30.396);
    // Parts go to the layout whose data came last, so the second layout has its own 26 and ends at
    // its own fm.
    EXPECT_EQ(r.report.layouts[1].parts.size(), 26u);
    EXPECT_EQ(r.report.layouts[1].line, 190);
    EXPECT_DOUBLE_EQ(r.report.layouts[1].parts.back().fim, 30.396);
}

// Fields take any width, but the fixed texts around them are exact.
TEST(ReadReport, FieldsMayWidenButTextsMustMatch) {
    struct Case {
        const char* r_s;
        bool read;
        double R, S;
    };
    // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the third case shows that a minus sign is
    // accepted, not that the sign of zero is kept.
    const Case cases[] = {
        {"R= 100.2 m   S=  6.7 m", true, 100.2, 6.7},
        {"R= 123456789012.5 m   S= 150.0 m", true, 123456789012.5, 150},
        {"R= -0.0 m   S= -12.5 m", true, -0.0, -12.5},
        {"R= 100.2 m  S=  6.7 m", false, 0, 0},    // a blank short before S
        {"R= 100,2 m   S=  6.7 m", false, 0, 0},   // a decimal comma
        {"R= 100.2 m   S=  6.7 m ", false, 0, 0},  // a blank behind the line
        {"R= m   S=  6.7 m", false, 0, 0},         // no number
    };
    for (const Case& c : cases) {
        ReportReading r = read_report(cp852_report(with_part(BEND_DATA, c.r_s)));
        ASSERT_TRUE(r.ok) << c.r_s;
        ASSERT_EQ(r.report.layouts.size(), 1u);
        const auto& parts = r.report.layouts[0].parts;
        // A line of the wrong form costs the part but not the report: the data was read, so the
        // layout is still there, with no parts and one note.
        if (!c.read) {
            EXPECT_TRUE(parts.empty()) << c.r_s;
            ASSERT_EQ(r.report.notes.size(), 1u) << c.r_s;
            EXPECT_NE(r.report.notes[0].find("does not have the expected form at line 8"),
                      std::string::npos)
                << r.report.notes[0];
            continue;
        }
        ASSERT_EQ(parts.size(), 1u) << c.r_s;
        EXPECT_DOUBLE_EQ(parts[0].R, c.R) << c.r_s;
        EXPECT_DOUBLE_EQ(parts[0].S, c.S) << c.r_s;
    }
}

TEST(ReadReport, ChannelTextsAreCodePage852) {
    std::vector<std::string> lines = {"",
                                      "",
                                      "  Dane  wyjściowe - przed regulacją",
                                      "",
                                      "Przepływ  Q  = 350.00 m3/s Spadek    I   = 0.000300",
                                      "Prędkość  v1 = 1.050 m/s  Szerokość b01 = 142.00 m",
                                      "Głębokość H1 =  2.30 m    Nach. skarp 1 : m = 1:12",
                                      "Śred.rum. d1 = 0.002000 m   Wsp. Akl      = 1.100",
                                      "Wsp.   ALFAd = 0.900     Wsp. ALFAr    = 0.800"};
    // The first line, where the student's name stands, is empty here, and the section must be read
    // all the same.
    ReportReading r = read_report(cp852_report(lines));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.report.notes.size(), 1u);  // data without results
    // The same report in UTF-8 is none, with a hint.
    std::string utf8;
    // These lines skip cp852_report, so each Polish letter stays two bytes and the fixed texts no
    // longer match.
    for (const std::string& l : lines) utf8 += l + "\r\n";
    ReportReading wrong = read_report(utf8);
    EXPECT_FALSE(wrong.ok);
    EXPECT_NE(wrong.error.find("iconv -f UTF-8 -t CP852"), std::string::npos);
}

TEST(ReadReport, BytesOfNeitherProgramAreNoReport) {
    // The PNG bytes are given with their length, 8 and two NULs, because a std::string made from a
    // bare literal would end at the first NUL.
    const std::string inputs[] = {
        "",
        "hello\r\n",
        "\r\npromien minimalny rm=\r\n",  // bend's start, with no value
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
        "Jan\r\n\r\n  WYNIKI - koryto po regulacji\r\n",
    };
    for (const std::string& in : inputs) {
        ReportReading r = read_report(in);
        if (in.starts_with("\r\npromien")) {
            // Recognised as bend, but its data is unreadable: nothing to draw.
            ASSERT_TRUE(r.ok);
            EXPECT_TRUE(r.report.layouts.empty());
            EXPECT_EQ(r.report.notes.size(), 1u);
            continue;
        }
        EXPECT_FALSE(r.ok) << in;
        EXPECT_FALSE(r.error.empty());
    }
}

// A report cut off at any byte keeps the sections complete before the cut,
// with the same values, and says what it skipped.  The last part may lack
// the XO, YO the report breaks off before, since nothing tells they follow.
TEST(ReadReport, CutAnywhereKeepsTheCompleteSections) {
    for (const char* name : {"channel_two_designs.txt", "bend_two_layouts.txt"}) {
        std::string full = fixture(name);
        ReportReading whole = read_report(full);
        ASSERT_TRUE(whole.ok);
        // The number of complete sections at the latest cut that fell on a line end. A longer cut
        // may not have fewer; the count starts anew for each fixture.
        std::size_t at_last_line_end = 0;
        for (std::size_t cut = 1; cut < full.size(); ++cut) {
            ReportReading r = read_report(std::string_view(full).substr(0, cut));
            if (!r.ok) continue;  // too little left to tell the program
            // Counts designs for channel, and the parts of all layouts together for bend.
            std::size_t count = 0;
            if (r.report.kind == ReportKind::channel) {
                count = r.report.designs.size();
                for (std::size_t k = 0; k < count; ++k)
                    ASSERT_DOUBLE_EQ(r.report.designs[k].results.Qrd1,
                                     whole.report.designs[k].results.Qrd1);
            } else {
                for (std::size_t k = 0; k < r.report.layouts.size(); ++k) {
                    const auto& parts = r.report.layouts[k].parts;
                    for (std::size_t j = 0; j < parts.size(); ++j) {
                        // Parts are matched by position, which needs the cut report to hold no
                        // part that the whole one lacks.
                        const BendPart& w = whole.report.layouts[k].parts[j];
                        bool last = k + 1 == r.report.layouts.size() && j + 1 == parts.size();
                        ASSERT_DOUBLE_EQ(parts[j].YS, w.YS) << name << " cut " << cut;
                        // Cut after the fifth line of part 9, the part is complete but has no
                        // offset, while the whole report gives it one; only the very last part may
                        // differ so. Once its XO and YO are read, they are compared too.
                        if (!last || parts[j].has_offset) {
                            ASSERT_EQ(parts[j].has_offset, w.has_offset) << name << " cut " << cut;
                            ASSERT_DOUBLE_EQ(parts[j].YO, w.YO);
                        }
                    }
                    count += parts.size();
                }
            }
            // The cut is a length, so the last two bytes kept start at cut - 2. This needs a cut
            // of at least 2, since compare throws for a position past the end; a cut of 1 has to
            // leave by the continue above. A cut between CR and LF counts as inside a line.
            bool at_line_end = full.compare(cut - 2, 2, "\r\n") == 0;
            if (at_line_end) {
                ASSERT_GE(count, at_last_line_end) << name << " cut " << cut;
                at_last_line_end = count;
            } else {
                // Inside a line some bytes are always left over, so a note is due. At a line end
                // the last section may be just complete, so none is demanded there.
                ASSERT_FALSE(r.report.notes.empty()) << name << " cut " << cut;
            }
        }
    }
}

TEST(ReadReport, CutInsideAPartNamesIt) {
    std::string full = fixture("bend_rm100_l600.txt");
    ReportReading whole = read_report(full);
    int line22 = whole.report.layouts[0].parts[21].line;
    std::size_t at = 0;
    for (int l = 1; l < line22 + 3; ++l) at = full.find("\r\n", at) + 2;  // into its R line
    ReportReading r = read_report(std::string_view(full).substr(0, at + 5));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.report.layouts[0].parts.size(), 21u);
    ASSERT_EQ(r.report.notes.size(), 1u);
    // The note gives the line the part starts on, not the line of the cut.
    EXPECT_EQ(r.report.notes[0],
              "part 22 of layout 1 (line " + std::to_string(line22) + ") is cut off; skipped");
}

// A CR ends a line only together with its LF.  A report cut off between the
// two leaves a CR that belongs to no line: cut in the empty line that opens
// part 2, part 1 is complete and drawn.  A CR inside a line is a byte of the
// line, which then matches no layout.
TEST(ReadReport, ACrEndsALineOnlyWithItsLf) {
    std::string full = fixture("bend_rm100_l600.txt");
    std::size_t part2 = full.find("\r\n\r\nkat fim= 7.660") + 2;
    // When find fails it returns npos, and adding 2 wraps round to 1, so the check has to compare
    // with the same wrapped value.
    ASSERT_NE(part2, std::string::npos + 2);
    ReportReading cut = read_report(std::string_view(full).substr(0, part2 + 1));
    ASSERT_TRUE(cut.ok) << cut.error;
    ASSERT_EQ(cut.report.layouts.size(), 1u);
    ASSERT_EQ(cut.report.layouts[0].parts.size(), 1u);
    EXPECT_DOUBLE_EQ(cut.report.layouts[0].parts[0].YS, 0.33);
    ASSERT_EQ(cut.report.notes.size(), 1u);
    EXPECT_EQ(cut.report.notes[0], "the report ends in an incomplete line 11; skipped");

    std::string inner = full;
    // Both texts are 15 bytes long: the CR takes the place of one blank, and nothing else in the
    // report moves.
    inner.replace(inner.find("R= 100.2 m   S="), 15, "R= 100.2 m\r  S=");
    ReportReading bad = read_report(inner);
    ASSERT_TRUE(bad.ok) << bad.error;
    ASSERT_EQ(bad.report.layouts.size(), 1u);
    // The bad line is in part 1, yet the 31 unchanged parts behind it are not read either, and a
    // single note covers them all.
    EXPECT_TRUE(bad.report.layouts[0].parts.empty());
    ASSERT_EQ(bad.report.notes.size(), 1u);
    EXPECT_NE(bad.report.notes[0].find("does not have the expected form at line 8"),
              std::string::npos)
        << bad.report.notes[0];
}

TEST(ParseFixed, ReadsTheFieldsOfWriteFixed) {
    struct Case {
        const char* text;
        std::size_t used;
        double value;
    };
    // The used column counts leading blanks, so "  12.50 m" gives 2 + 5 = 7, and 0 means no
    // number. A point without a digit behind it is left unread, as in "1. m". The last value has
    // 21 digits before the point, more than a 64-bit integer holds.
    const Case cases[] = {
        {"  12.50 m", 7, 12.5},
        {"-0.05", 5, -0.05},
        {"7", 1, 7},
        {"2000", 4, 2000},
        {"1. m", 1, 1},
        {"", 0, 0},
        {"-", 0, 0},
        {" -x", 0, 0},
        {"+7", 0, 0},
        {".5", 0, 0},
        {"1e5", 1, 1},
        {"100000000000000000000.00", 24, 1e20},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(parse_fixed(c.text, 0, v), c.used) << c.text;
        // Where nothing was read the value is not compared, so the test sets no rule for what v
        // holds then.
        if (c.used) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
