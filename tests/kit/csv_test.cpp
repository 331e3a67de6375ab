// The kit's CSV lines in each convention, and the convention a class file
// is read in kept for every CSV written for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/csv.h"
#include "kit/kit.h"

namespace {

const CsvStyle COMMA{};
const CsvStyle SEMICOLON{';', true, true};
const CsvStyle TAB{'\t', true, true};
const CsvStyle TAB_POINT{'\t', false, true};

TEST(CsvRow, CellsAsEachConventionWritesThem) {
    struct Case {
        CsvStyle style;
        std::vector<std::string> cells;
        std::vector<bool> numeric;
        std::string line;
    } cases[] = {
        {COMMA, {"1", "Jan", "0.5", "-0.3"}, {true, false, true, true}, "1,Jan,0.5,-0.3\r\n"},
        {SEMICOLON,
         {"1", "Jan", "4.10", "-0.3", "1E-3", "+2"},
         {true, false, true, true, true, true},
         "1;Jan;4,10;-0,3;1E-3;+2\r\n"},
        {TAB, {"4.10", "4.10"}, {true, false}, "4,10\t4.10\r\n"},  // text keeps its point
        {TAB_POINT, {"4.10"}, {true}, "4.10\r\n"},
        // Quoting by the style's separator: a comma needs none among semicolons.
        {COMMA, {"a,b", "a;b", "a\tb"}, {}, "\"a,b\",a;b,a\tb\r\n"},
        {SEMICOLON, {"a,b", "a;b"}, {}, "a,b;\"a;b\"\r\n"},
        {TAB,
         {"a\tb", "say \"hi\"", " x", "y ", "two\r\nlines"},
         {},
         "\"a\tb\"\t\"say \"\"hi\"\"\"\t\" x\"\t\"y \"\t\"two\r\nlines\"\r\n"},
        // What a spreadsheet would run as a formula gets an apostrophe.
        {COMMA,
         {"=1+1", "+48 600", "-Ewa", "@SUM(A1)", "a=b", "-7", "+1.5"},
         {},
         "'=1+1,'+48 600,'-Ewa,'@SUM(A1),a=b,-7,+1.5\r\n"},
        {TAB, {"\tx", "\rx"}, {}, "\"'\tx\"\t\"'\rx\"\r\n"},
        // A number cell is a number only when it is one; else it is text,
        // and a number of the programs' syntax alone stays as it is typed.
        {SEMICOLON,
         {"-12.5", "=1", "-", "", "1.2.3", "$FF", "+.", ".e5"},
         std::vector<bool>(8, true),
         "-12,5;'=1;'-;;1.2.3;$FF;+.;.e5\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(csv_row(c.style, c.cells, c.numeric), c.line) << c.line;
    // A header the kit reads again quotes every separator, so that its line
    // tells the same one.
    EXPECT_EQ(csv_header_row(COMMA, {"student", "a;b", "c\td"}), "student,\"a;b\",\"c\td\"\r\n");
    EXPECT_EQ(csv_header_row(SEMICOLON, {"student", "a,b"}), "student;\"a,b\"\r\n");
    EXPECT_EQ(csv_head(SEMICOLON), "\xEF\xBB\xBF");
    EXPECT_EQ(csv_head(COMMA), "");
}

// A verdict with the fields the CSV shows.
Verdict verdict(const char* report, const char* student, const char* program, const char* said,
                const char* details) {
    Verdict v;
    v.report = report;
    v.student = student;
    v.program = program;
    v.verdict = said;
    v.details = details;
    return v;
}

TEST(CsvRow, VerdictsInTheClassFilesConvention) {
    std::vector<Verdict> verdicts = {
        verdict("in/jan.txt", "Jan Kowalski", "channel", "ok", ""),
        verdict("in/anna.txt", "Nowak Anna", "channel", "data-differ",
                "line 5, Q: assignment 406.00, report 460.00; the results are those of the data")};
    EXPECT_EQ(verdict_csv(verdicts, SEMICOLON),
              "\xEF\xBB\xBFreport;student;program;verdict;details;sender\r\n"
              "in/jan.txt;Jan Kowalski;channel;ok;;\r\n"
              "in/anna.txt;Nowak Anna;channel;data-differ;\"line 5, Q: assignment 406.00, report "
              "460.00; the results are those of the data\";\r\n");
    EXPECT_EQ(verdict_csv(verdicts).substr(0, 47),
              "report,student,program,verdict,details,sender\r\n");
}

TEST(ClassFileStyle, TheConventionReadIsTheOneWritten) {
    const std::string BOM = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string csv;
        CsvStyle style;
    } cases[] = {
        {"commas", "student,rm,l\r\nJan,100.5,600\r\n", {',', false, false}},
        {"commas behind a BOM", BOM + "student,rm,l\r\nJan,100.5,600\r\n", {',', false, true}},
        {"Windows-1250 commas", "student,rm,l\r\n\xA3ukasz,100.5,600\r\n", {',', false, true}},
        {"semicolons, decimal commas", "student;rm;l\r\nJan;100,5;600\r\n", {';', true, true}},
        {"semicolons, whole numbers", "student;rm;l\r\nJan;100;600\r\n", {';', true, true}},
        {"semicolons, decimal points", "student;rm;l\r\nJan;100.5;600\r\n", {';', false, true}},
        {"tabs, decimal commas", "student\trm\tl\r\nJan\t100,5\t600\r\n", {'\t', true, true}},
        {"tabs, decimal points", "student\trm\tl\r\nJan\t100.5\t600\r\n", {'\t', false, true}},
        {"tabs, whole numbers", "student\trm\tl\r\nJan\t100\t600\r\n", {'\t', false, true}},
        {"a quoted header cell holding the other separator",
         "\"a;b\",student,rm,l\r\nx,Jan,100.5,600\r\n",
         {',', false, false}},
    };
    for (const Case& c : cases) {
        ClassList list;
        std::string error;
        ASSERT_TRUE(read_class(c.csv, list, error)) << c.what << ": " << error;
        EXPECT_EQ(list.style.separator, c.style.separator) << c.what;
        EXPECT_EQ(list.style.decimal_comma, c.style.decimal_comma) << c.what;
        EXPECT_EQ(list.style.bom, c.style.bom) << c.what;
        EXPECT_EQ(list.students[0].bend_word[BE_RM].substr(0, 3), "100") << c.what;
        // Written and read again: the same convention and the same words.
        ClassList again;
        ASSERT_TRUE(read_class(class_csv(list), again, error)) << c.what << ": " << error;
        EXPECT_EQ(again.style.separator, c.style.separator) << c.what;
        EXPECT_EQ(again.style.decimal_comma, c.style.decimal_comma) << c.what;
        EXPECT_EQ(again.students[0].bend_word[BE_RM], list.students[0].bend_word[BE_RM]) << c.what;
    }
    // A decimal comma in a file of commas is two cells, as before.
    ClassList list;
    std::string error;
    EXPECT_FALSE(read_class("student,rm,l\r\nJan,\"100,5\",600\r\n", list, error));
    EXPECT_NE(error.find("(a decimal point, not a comma: 1.5)"), std::string::npos) << error;
    // Among semicolons, a comma that makes no number is named as written.
    EXPECT_FALSE(read_class("student;rm;l;a\r\nJan;100;600;1,5\r\n", list, error));
    EXPECT_NE(error.find("line 2, column a: \"1,5\" is no whole number"), std::string::npos)
        << error;
    EXPECT_EQ(error.find("not a comma"), std::string::npos) << error;
    // A lone comma is no decimal comma (a lone point is the programs' 0).
    EXPECT_FALSE(read_class("student\trm\tl\r\nJan\t,\t600\r\n", list, error));
    EXPECT_NE(error.find("line 2, column rm: \",\" is no number"), std::string::npos) << error;
}

TEST(ClassFileStyle, ExtraColumnsAreKeptInFileOrderAndVaryKeepsTheConvention) {
    ClassList list;
    std::string error;
    ASSERT_TRUE(read_class("Nr;student;RM;grupa;L;\r\nA1;Jan;100;g1;600;x\r\nA2;Ewa;90;;500\r\n",
                           list, error))
        << error;
    EXPECT_EQ(list.extra_columns, (std::vector<std::string>{"Nr", "grupa", ""}));
    EXPECT_EQ(list.students[0].extra, (std::vector<std::string>{"A1", "g1", "x"}));
    EXPECT_EQ(list.students[1].extra, (std::vector<std::string>{"A2", "", ""}));
    EXPECT_EQ(list.students[1].bend_word[BE_L], "500");

    ClassList base, out;
    ASSERT_TRUE(read_class("student;rm;l\r\n;100,0;600\r\n", base, error, false)) << error;
    ASSERT_TRUE(vary_class(base, "Jan\nEwa\n", {}, out, error)) << error;
    std::string csv = class_csv(out);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "\xEF\xBB\xBFstudent;rm;l;a;b;c");
    EXPECT_NE(csv.find("\r\nJan;"), std::string::npos) << csv;
    EXPECT_EQ(csv.find('.'), std::string::npos) << csv;  // rm with a decimal comma
}

}  // namespace
