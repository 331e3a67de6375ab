// Reading a section back by its description (report_format/section.h), one
// row per rule of read_section: the empty lines inside a section and those
// that close it, the line of free text, the layout lines and their 16-bit
// integers, a line written only under a flag; and a section written by the
// same description reads back as the record it was written from.
#include "report_format/section.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Record {
    Real a;
    std::int16_t n = 0;
    Real c;
    bool has_c = false;
};

constexpr LayoutLine A_N = layout_line("a=", fixed_field(6, 2), " n=", integer_field(6));
constexpr LayoutLine C = layout_line("c=", fixed_field(5, 1));

// The name, an empty line, a and n, c when has_c is set, two closing empty
// lines.
const auto SECTION = section<Record>(text_line<Record>(), empty_line<Record>(),
                                     values_line<Record>(A_N, &Record::a, &Record::n),
                                     values_line_if<Record>(&Record::has_c, C, &Record::c),
                                     empty_line<Record>(), empty_line<Record>());

ReportLine line(const char* text) { return {text, true}; }
ReportLine cut(const char* text) { return {text, false}; }

struct Case {
    const char* rule;
    std::vector<ReportLine> lines;
    bool has_c_before;  // the caller expects c
    bool ok;
    std::size_t at;  // k behind the section when ok, bad when not
    double a = 0;
    int n = 0;
    bool has_c = false;
};

TEST(ReadSection, EachRuleOfTheDescription) {
    const Case cases[] = {
        {"the whole section",
         {line("Kowal"), line(""), line("a=  1.50 n=     7"), line("c=  2.0"), line(""), line("")},
         false,
         true,
         6,
         1.5,
         7,
         true},
        // Closing empty lines: there or not.
        {"both closing empty lines missing",
         {line("Kowal"), line(""), line("a=  1.50 n=     7"), line("c=  2.0")},
         false,
         true,
         4,
         1.5,
         7,
         true},
        {"one closing empty line of two",
         {line("Kowal"), line(""), line("a=  1.50 n=     7"), line("c=  2.0"), line("")},
         false,
         true,
         5,
         1.5,
         7,
         true},
        {"a line of the next section where a closing line stands is left to it",
         {line("Kowal"), line(""), line("a=  1.50 n=     7"), line("c=  2.0"), line("X")},
         false,
         true,
         4,
         1.5,
         7,
         true},
        {"a closing empty line cut before its line end is left unread",
         {line("Kowal"), line(""), line("a=  1.50 n=     7"), line("c=  2.0"), cut("")},
         false,
         true,
         4,
         1.5,
         7,
         true},
        // An empty line inside the section must be there, whole.
        {"the inner empty line missing",
         {line("Kowal"), line("a=  1.50 n=     7")},
         false,
         false,
         1},
        {"the inner empty line cut", {line("Kowal"), cut("")}, false, false, 1},
        {"the inner empty line missing at the end of the file", {line("Kowal")}, false, false, 1},
        // The line of free text.
        {"no lines at all", {}, false, false, 0},
        {"the name cut before its line end", {cut("Kowal")}, false, false, 0},
        // Layout lines: the texts byte for byte, complete, at any width.
        {"a layout line with another text",
         {line("Kowal"), line(""), line("b=  1.50 n=     7")},
         false,
         false,
         2},
        {"a layout line cut before its line end",
         {line("Kowal"), line(""), cut("a=  1.50 n=     7")},
         false,
         false,
         2},
        {"a value wider than its field",
         {line("Kowal"), line(""), line("a=123456.75 n=1234567")},
         false,
         false,
         2},
        {"a value wider than its field, within 16 bits",
         {line("Kowal"), line(""), line("a=123456.75 n=-12345")},
         false,
         true,
         3,
         123456.75,
         -12345,
         false},
        // The integers of a line: what a 16-bit field holds, no more.
        {"the largest 16-bit integer",
         {line("Kowal"), line(""), line("a=  1.50 n= 32767")},
         false,
         true,
         3,
         1.5,
         32767,
         false},
        {"the smallest 16-bit integer",
         {line("Kowal"), line(""), line("a=  1.50 n=-32768")},
         false,
         true,
         3,
         1.5,
         -32768,
         false},
        {"one above the largest 16-bit integer",
         {line("Kowal"), line(""), line("a=  1.50 n= 32768")},
         false,
         false,
         2},
        {"one below the smallest 16-bit integer",
         {line("Kowal"), line(""), line("a=  1.50 n=-32769")},
         false,
         false,
         2},
        // A line written only under a flag.
        {"c not written, the closing empty lines follow",
         {line("Kowal"), line(""), line("a=  1.50 n=     7"), line(""), line("")},
         false,
         true,
         5,
         1.5,
         7,
         false},
        {"c not written, the file ends",
         {line("Kowal"), line(""), line("a=  1.50 n=     7")},
         false,
         true,
         3,
         1.5,
         7,
         false},
        {"c expected by the caller but missing",
         {line("Kowal"), line(""), line("a=  1.50 n=     7"), line("")},
         true,
         false,
         3},
        {"c expected by the caller and there",
         {line("Kowal"), line(""), line("a=  1.50 n=     7"), line("c=  2.0")},
         true,
         true,
         4,
         1.5,
         7,
         true},
        {"a line that is not c where c may stand",
         {line("Kowal"), line(""), line("a=  1.50 n=     7"), line("d=  2.0")},
         false,
         false,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Record record;
        record.has_c = c.has_c_before;
        std::string name;
        std::size_t k = 0, bad = 99;
        bool ok = read_section(c.lines, k, SECTION, record, &name, bad);
        EXPECT_EQ(ok, c.ok);
        if (ok != c.ok) continue;
        if (!ok) {
            EXPECT_EQ(bad, c.at);
            EXPECT_EQ(k, 0u) << "a section that does not fit leaves k where it was";
            continue;
        }
        EXPECT_EQ(k, c.at);
        EXPECT_EQ(name, "Kowal");
        EXPECT_EQ(record.a.v, c.a);
        EXPECT_EQ(record.n, c.n);
        EXPECT_EQ(record.has_c, c.has_c);
        if (c.has_c) {
            EXPECT_EQ(record.c.v, 2.0);
        }
    }
}

TEST(ReadSection, StartsAtKAndStopsBehindTheSection) {
    const std::vector<ReportLine> lines = {
        line("before"), line("Kowal"), line(""),     line("a= -0.25 n=    -3"),
        line(""),       line(""),      line("after")};
    Record record;
    std::string name;
    std::size_t k = 1, bad = 0;
    ASSERT_TRUE(read_section(lines, k, SECTION, record, &name, bad));
    EXPECT_EQ(k, 6u);
    EXPECT_EQ(name, "Kowal");
    EXPECT_EQ(record.a.v, -0.25);
    EXPECT_EQ(record.n, -3);
    // Without a place for the free text the section reads all the same.
    k = 1;
    ASSERT_TRUE(read_section(lines, k, SECTION, record, nullptr, bad));
    EXPECT_EQ(k, 6u);
}

struct Bytes {
    std::string text;
};
void write_text(Bytes& dest, std::string_view text) { dest.text += text; }

TEST(ReadSection, WhatTheDescriptionWritesReadsBack) {
    Record written;
    written.a = -1234.5;
    written.n = INT16_MIN;
    written.c = 0.5;
    for (bool has_c : {false, true}) {
        SCOPED_TRACE(has_c ? "with c" : "without c");
        written.has_c = has_c;
        Bytes bytes;
        write_section(bytes, SECTION, written, "Michał");
        std::vector<ReportLine> lines = split_lines(bytes.text);
        ASSERT_EQ(lines.size(), has_c ? 6u : 5u);
        Record read;
        std::string name;
        std::size_t k = 0, bad = 0;
        ASSERT_TRUE(read_section(lines, k, SECTION, read, &name, bad)) << "bad line " << bad;
        EXPECT_EQ(k, lines.size());
        EXPECT_EQ(name, "Michał");
        EXPECT_EQ(read.a.v, written.a.v);
        EXPECT_EQ(read.n, written.n);
        EXPECT_EQ(read.has_c, has_c);
        if (has_c) {
            EXPECT_EQ(read.c.v, written.c.v);
        }
    }
}

}  // namespace
