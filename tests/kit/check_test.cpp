// check in a teacher's real week: bend reports that fit several students,
// names typed as people type them, reports re-saved by editors, the
// diagnoses a teacher can act on, the sender of a platform's folders, the
// roster, and the verdict table safe on the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/exercise.h"
#include "kit/kit.h"
#include "kit_test_util.h"
#include "runtime/cp852.h"

namespace {

using kit_test::holds;
using kit_test::replaced;

// Jan, Michał and Ewa share their bend assignment (the teacher gave the
// class one bend); Anna's differs.  Michał's Polish letters are what a
// keyboard without them leaves out.
const std::string CLASS =
    "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\r\n"
    "Jan Kowalski,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\r\n"
    "Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w,362,0.31,1.25,78,3,2,2,0.52,0.8,0.9,100,600\r\n"
    "Ewa Zaj\xC4\x85"
    "c,340,0.29,1.15,82,3,2,2,0.48,0.82,0.88,100,600\r\n"
    "Anna Nowak,355,0.32,1.2,81,3,2,2,0.5,0.8,0.9,120,650\r\n";
const std::string MICHAL = "Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w";
const std::string EWA =
    "Ewa Zaj\xC4\x85"
    "c";

class Check : public ::testing::Test {
protected:
    ClassList list;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(read_class(CLASS, list, error)) << error;
    }
    std::string channel_of(int row) {
        std::string report;
        int stop = 0;
        EXPECT_TRUE(channel_key_report(list.students[row], report, stop)) << stop;
        return report;
    }
    std::string bend_of(int row) {
        std::string report;
        int stop = 0;
        EXPECT_TRUE(bend_key_report(list.students[row], report, stop)) << stop;
        return report;
    }
    Verdict one(const std::string& bytes, const std::string& sender = "") {
        std::vector<Verdict> v = check_reports(list, {HandedIn{"r.txt", bytes, sender, {}}});
        EXPECT_EQ(v.size(), 1u);
        return v[0];
    }
};

// bend writes no name: a report that fits three students is credited to
// none of them unless the sender is one; from a sender whose assignment it
// is not, it is other-data naming both.
TEST_F(Check, ABendReportOfSeveralStudentsIsCreditedOnlyByItsSender) {
    std::string bend = bend_of(1);
    Verdict nobody = one(bend);
    EXPECT_EQ(nobody.verdict, "ambiguous");
    EXPECT_EQ(nobody.student, "");
    EXPECT_EQ(nobody.credited, "");
    for (const std::string& name :
         {std::string("Jan Kowalski (row 1)"), MICHAL + " (row 2)", EWA + " (row 3)"})
        EXPECT_TRUE(holds(nobody.details, name)) << nobody.details;
    EXPECT_FALSE(holds(nobody.details, "Anna")) << nobody.details;

    Verdict ewa = one(bend, EWA);
    EXPECT_EQ(ewa.verdict, "ok") << ewa.details;
    EXPECT_EQ(ewa.student, EWA);
    EXPECT_EQ(ewa.credited, EWA);

    Verdict anna = one(bend, "Anna Nowak");
    EXPECT_EQ(anna.verdict, "other-data");
    EXPECT_EQ(anna.credited, "Anna Nowak");
    EXPECT_TRUE(holds(anna.details, "sent by Anna Nowak (row 4)")) << anna.details;

    // Anna's own bend is hers alone, sender or not.
    EXPECT_EQ(one(bend_of(3)).verdict, "ok");
    EXPECT_EQ(one(bend_of(3)).student, "Anna Nowak");
}

// A channel report whose data and results are one student's, the name line
// typed otherwise: name-differs, naming the student and the name as typed.
TEST_F(Check, ANameTypedOtherwiseOnAStudentsOwnReportIsNameDiffers) {
    const std::string kept = "Micha\x88 \xBD\xA2\x88w";  // code page 852
    std::string michal = channel_of(1);
    ASSERT_TRUE(michal.starts_with(kept + "\r\n"));
    struct Case {
        std::string typed;  // code page 852
        const char* shown;  // in the details, UTF-8
    } cases[] = {
        {"Michal Zolw", "\"Michal Zolw\""},
        {"zolw  michal", "\"zolw  michal\""},
        {"MICHA\x9D \xBD\xE0\x9DW", "\"MICHA\xC5\x81 \xC5\xBB\xC3\x93\xC5\x81W\""},
        {"\xBD\xA2\x88w Micha\x88", "\"\xC5\xBB\xC3\xB3\xC5\x82w Micha\xC5\x82\""},
    };
    for (const Case& c : cases) {
        Verdict v = one(replaced(michal, kept, c.typed));
        EXPECT_EQ(v.verdict, "name-differs") << c.typed << ": " << v.details;
        EXPECT_EQ(v.student, MICHAL) << c.typed;
        EXPECT_TRUE(holds(v.details, c.shown)) << v.details;
        EXPECT_TRUE(holds(v.details, MICHAL + " (row 2)")) << v.details;
    }
    // A name longer than channel keeps, typed in another order.
    ClassList longer;
    std::string error;
    ASSERT_TRUE(
        read_class("student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd\r\n"
                   "Anna Nowak-Wielka-D\xC5\x82uga,340,0.29,1.15,82,3,2,2,0.48,0.82,0.88\r\n",
                   longer, error))
        << error;
    std::string anna;
    int stop = 0;
    ASSERT_TRUE(channel_key_report(longer.students[0], anna, stop));
    std::vector<Verdict> swapped = check_reports(
        longer, {HandedIn{"a.txt", replaced(anna, "Anna Nowak-Wiel", "Nowak-Wielka-Dl"), "", {}}});
    EXPECT_EQ(swapped[0].verdict, "name-differs") << swapped[0].details;
    // A name of nobody in the class stays unknown, but its data are named.
    Verdict other = one(replaced(michal, kept, "Piotr Nowy"));
    EXPECT_EQ(other.verdict, "unknown-student");
    EXPECT_TRUE(holds(other.details, "its data are the assignment of " + MICHAL)) << other.details;
    // A folded name with a changed result is results-differ, the name said too.
    Verdict edited = one(replaced(replaced(michal, kept, "Michal Zolw"), "B  = ", "B  = 1"));
    EXPECT_EQ(edited.verdict, "results-differ") << edited.details;
    EXPECT_TRUE(holds(edited.details, "\"Michal Zolw\"")) << edited.details;
}

// What editors and platforms do to a report: each is checked as the report
// it holds, with a note on what was changed.
TEST_F(Check, ReportsAsEditorsLeaveThemAreCheckedAsTheReportTheyHold) {
    std::string jan = channel_of(0);
    std::string anna_bend = bend_of(3);
    auto utf8 = [](const std::string& cp852) {
        std::string out;
        for (unsigned char b : cp852) {
            char u[4];
            out.append(u, static_cast<std::size_t>(b < 0x80 ? (u[0] = static_cast<char>(b), 1)
                                                            : cp852_to_utf8(b, u)));
        }
        return out;
    };
    auto lf = [](std::string s) {
        std::string out;
        for (char c : s)
            if (c != '\r') out += c;
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* note;
    } cases[] = {
        {"LF", lf(jan), "LF line ends read as CR LF"},
        {"bend LF", lf(anna_bend), "LF line ends read as CR LF"},
        {"no last line end", anna_bend.substr(0, anna_bend.size() - 2),
         "its last line has no line end"},
        {"UTF-8", utf8(jan), "re-saved as UTF-8, read back in code page 852"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8(jan), "re-saved as UTF-8 with a byte-order mark"},
        {"UTF-8 with BOM and LF", "\xEF\xBB\xBF" + lf(utf8(jan)), "LF line ends read as CR LF"},
        {"BOM on code page 852", "\xEF\xBB\xBF" + jan, "byte-order mark at its start left out"},
        {"Ctrl-Z", jan + "\x1A", "padding at its end (1 Ctrl-Z) left out"},
        {"NULs", anna_bend + std::string(512, '\0'), "padding at its end (512 NUL) left out"},
    };
    for (const Case& c : cases) {
        Verdict v = one(c.bytes);
        EXPECT_EQ(v.verdict, "ok") << c.name << ": " << v.details;
        EXPECT_TRUE(holds(v.details, c.note)) << c.name << ": " << v.details;
    }
    // A report cut off inside its last line is still incomplete.
    std::string cut = anna_bend.substr(0, anna_bend.size() - 5);
    EXPECT_EQ(one(cut).verdict, "incomplete");
    EXPECT_FALSE(holds(one(cut).details, "line end")) << one(cut).details;
    // UTF-8 with a character code page 852 has not: no advice that fails.
    Verdict euro = one(utf8(jan) + "\xE2\x82\xAC\r\n");
    EXPECT_EQ(euro.verdict, "not-a-report");
    EXPECT_FALSE(holds(euro.details, "iconv")) << euro.details;
}

// The diagnoses a teacher can act on: the runtime error that stopped the
// program and why, values in the units of the handout, a rounded data
// section said as such, and two reports in one file said so.
TEST_F(Check, DiagnosesSayWhatHappenedInTheHandoutsTerms) {
    std::string jan = channel_of(0);
    std::string data_only = jan.substr(0, jan.find("\r\n  WYNIKI") + 2);
    // I typed as a ratio (0.0003): printed as 0.000000, the program stopped.
    Verdict ratio = one(replaced(data_only, "I   = 0.000300", "I   = 0.000000"));
    EXPECT_TRUE(holds(ratio.details, "I: assignment 0.300 \xE2\x80\xB0, report 0.000 \xE2\x80\xB0"))
        << ratio.details;
    EXPECT_TRUE(holds(ratio.details, "not as a ratio")) << ratio.details;
    EXPECT_TRUE(holds(ratio.details, "the program stops on these data with Runtime error 20"))
        << ratio.details;
    EXPECT_FALSE(holds(ratio.details, "option o not used")) << ratio.details;
    // d1 in mm as the handout gives it.
    ClassList moved = list;
    moved.students[0].channel_word[CH_D1] = "2.5";
    std::string report;
    int stop = 0;
    ASSERT_TRUE(channel_key_report(moved.students[0], report, stop)) << stop;
    Verdict d1 = one(report);
    EXPECT_EQ(d1.verdict, "data-differ");
    EXPECT_TRUE(holds(d1.details, "d1: assignment 2.000 mm, report 2.500 mm")) << d1.details;
    // Q typed with more decimals than the report prints: the results are
    // near those of the printed data, not an edit.
    moved = list;
    moved.students[0].channel_word[CH_Q] = "351.237";
    ASSERT_TRUE(channel_key_report(moved.students[0], report, stop));
    Verdict rounded = one(report);
    EXPECT_EQ(rounded.verdict, "data-differ");
    EXPECT_TRUE(holds(rounded.details, "prints each value rounded")) << rounded.details;
    EXPECT_FALSE(holds(rounded.details, "not those of its data section either")) << rounded.details;
    // Two students' reports in one file.
    Verdict two = one(jan + channel_of(1));
    EXPECT_EQ(two.verdict, "other-data");
    EXPECT_TRUE(holds(two.details,
                      "the file holds the reports of 2 students: Jan Kowalski's at "
                      "line 1, " +
                          MICHAL + "'s at line 20"))
        << two.details;
    // A student's two exercises pasted into one file, either way round.
    for (const std::string& both : {channel_of(3) + bend_of(3), bend_of(3) + channel_of(3)}) {
        Verdict v = one(both);
        EXPECT_EQ(v.verdict, "results-differ") << v.details;
        EXPECT_EQ(v.student, "Anna Nowak");
        EXPECT_TRUE(holds(v.details, "report too, from line ")) << v.details;
        EXPECT_TRUE(holds(v.details, "each report belongs in a file of its own")) << v.details;
        EXPECT_FALSE(holds(v.details, "does not write here")) << v.details;
    }
    Verdict two_bends = one(bend_of(3) + bend_of(0), "Anna Nowak");
    EXPECT_TRUE(holds(two_bends.details, "the file holds the reports of 2 students"))
        << two_bends.details;
}

TEST(Sender, AFolderOrFileNameThatBeginsWithAStudentsName) {
    ClassList list;
    std::string error;
    ASSERT_TRUE(read_class(CLASS + "Jan Kowalski-Nowy,,,,,,,,,,,200,600\r\n", list, error))
        << error;
    struct Case {
        const char* path;
        std::string sender;
    } cases[] = {
        {"subs/Anna Nowak_1001_assignsubmission_file_/raport.txt", "Anna Nowak"},
        {"subs.zip/nowak anna_1001_assignsubmission_file_/luk.txt", "Anna Nowak"},
        {"Michal Zolw_1002_assignsubmission_file_/r.txt", MICHAL},
        {"in/zajac-ewa.txt", EWA},
        {"Kowalski Jan Nowy_7/r.txt", "Jan Kowalski-Nowy"},  // the longer name wins
        {"in/raport.txt", ""},
        {"in/Anna.txt", ""},             // a part of a name is nobody's
        {"in/01-jan-kowalski.txt", ""},  // the key's names begin with the row
    };
    for (const Case& c : cases) EXPECT_EQ(sender_of(list, c.path), c.sender) << c.path;
    EXPECT_EQ(folded_name("  \xC5\xBB\xC3\x93\xC5\x81W  Micha\xC5\x82 "), "michal zolw");
    // A name channel cut at 15 characters, typed in another order.
    const std::string whole = "Anna Nowak-Wielka-D\xC5\x82uga";
    EXPECT_TRUE(cut_name_fits("Nowak-Wielka-Dl", whole));
    EXPECT_TRUE(cut_name_fits("nowak-wielka-d\xC5\x82", whole));
    EXPECT_TRUE(cut_name_fits("Anna Nowak-Wiel", whole));
    EXPECT_FALSE(cut_name_fits("Nowak-Wielka-Dm", whole));
    EXPECT_FALSE(cut_name_fits("Wielka Anna", whole));
}

TEST_F(Check, TheRosterHasARowPerStudentAndNotesWhatATeacherMustLookAt) {
    list.extra_columns = {"group"};
    for (std::size_t k = 0; k < list.students.size(); ++k)
        list.students[k].extra = {k < 2 ? "A" : "B"};
    list.students[3].bend = false;  // the class sets Anna no bend
    std::string jan = channel_of(0);
    std::vector<HandedIn> in = {
        {"jan/a.txt", jan, "Jan Kowalski", {}},
        {"jan/b.txt", replaced(jan, "B  = ", "B  = 1"), "Jan Kowalski", {}},
        {"ewa/luk.txt", bend_of(1), EWA, {}},
        {"michal/luk.txt", bend_of(1), MICHAL, {}},
        {"stray.txt", "hello\r\n", "", {}},
        {"gone.txt", "", "", as_is("cannot be read: Permission denied")},
    };
    std::vector<Verdict> v = check_reports(list, in);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[5].verdict, "unreadable");
    EXPECT_EQ(v[5].details, "cannot be read: Permission denied");
    std::string roster = roster_csv(list, v);
    std::vector<std::string> rows;
    for (std::size_t at = 0, end; (end = roster.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        rows.push_back(roster.substr(at, end - at));
    ASSERT_EQ(rows.size(), 6u) << roster;
    EXPECT_EQ(rows[0], "student,group,channel,bend,notes");
    EXPECT_EQ(rows[1],
              "Jan Kowalski,A,ok,missing,\"channel handed in 2 times: jan/a.txt (ok), jan/b.txt "
              "(results-differ)\"");
    EXPECT_EQ(rows[2],
              MICHAL + ",A,missing,ok,michal/luk.txt is byte for byte ewa/luk.txt of " + EWA);
    EXPECT_EQ(rows[3],
              EWA + ",B,missing,ok,ewa/luk.txt is byte for byte michal/luk.txt of " + MICHAL);
    EXPECT_EQ(rows[4], "Anna Nowak,B,missing,,");
    EXPECT_EQ(rows[5],
              ",,,,files of nobody in the class: stray.txt (not-a-report); gone.txt (unreadable)");
    // The roster of a class with no extra columns starts with the exercises.
    list.extra_columns.clear();
    EXPECT_TRUE(roster_csv(list, v).starts_with("student,channel,bend,notes\r\nJan Kowalski,ok,"));
}

// File names and cells reach the terminal as plain text, one row a line.
TEST(VerdictTable, CellsAreShownEscapedAndNoLineEndBreaksARow) {
    Verdict v;
    v.report = "\x1b]0;owned\a\x1b[2J.txt";
    v.student = "Jan\nKowalski";
    v.program = "channel";
    v.verdict = "ok";
    v.details = v.shown_details = "line 1: found \"\x1b[31m\"\r\nrest";
    v.sender = "Jan Kowalski";
    std::string table = verdict_table({v, v});
    EXPECT_EQ(table.find('\x1b'), std::string::npos) << table;
    EXPECT_EQ(table.find('\a'), std::string::npos) << table;
    EXPECT_EQ(table.find('\r'), std::string::npos) << table;
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3) << table;
    EXPECT_TRUE(holds(table,
                      "\\033]0;owned\\a\\033[2J.txt  Jan\\nKowalski  channel  ok       Jan "
                      "Kowalski  line 1: found \"\\033[31m\"\\r\\nrest\n"))
        << table;
    std::string csv = verdict_csv({v});
    EXPECT_TRUE(csv.starts_with("report,student,program,verdict,details,sender\r\n")) << csv;
    EXPECT_TRUE(csv.ends_with(",Jan Kowalski\r\n")) << csv;
}

}  // namespace
