// Class files as a teacher's Polish spreadsheet saves them: Excel's and
// LibreOffice's CSV of semicolons and decimal commas, in UTF-8 with a BOM,
// in Windows-1250 or as UTF-16 "Unicode text" of tabs; headers in another
// case, columns of the teacher's own, names typed with stray spaces, names
// a spreadsheet would run as formulas; hostile files.  And the key's CSVs
// written back so that the same spreadsheet opens numbers as numbers.
#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit_test_util.h"
#include "limited_run.h"

namespace {

// UTF-8 as UTF-16 code units, little or big endian, behind the mark.
std::string utf16(const std::string& utf8, bool big) {
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](char32_t u) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += big ? hi : lo;
        out += big ? lo : hi;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t cp = more == 0 ? b : b & (0x3F >> more);
        for (int k = 1; k <= more; ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
        i += 1 + more;
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// One class in every form: Michał Żółw with channel and bend, Ewa with bend.
const std::string MICHAL = "Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w";

std::string polish_class(const std::string& sep, const std::string& name, bool comma) {
    std::string p = comma ? "," : ".";
    return "student" + sep + "Q" + sep + "I" + sep + "v1" + sep + "b01" + sep + "H1" + sep + "m" +
           sep + "d1" + sep + "Akl" + sep + "ALFAr" + sep + "ALFAd" + sep + "rm" + sep + "l\r\n" +
           name + sep + "350" + sep + "0" + p + "3" + sep + "1" + p + "2" + sep + "80" + sep + "3" +
           sep + "2" + sep + "2" + sep + "0" + p + "5" + sep + "0" + p + "8" + sep + "0" + p + "9" +
           sep + "100" + sep + "600\r\n" + "Ewa" + sep + sep + sep + sep + sep + sep + sep + sep +
           sep + sep + sep + "90" + p + "5" + sep + "500\r\n";
}

const KitFile* file_of(const Key& key, const std::string& path) {
    for (const KitFile& f : key.files)
        if (f.path == path) return &f;
    return nullptr;
}

TEST(PolishSpreadsheet, ClassFilesAsExcelAndLibreOfficeSaveThemAreRead) {
    const std::string BOM = "\xEF\xBB\xBF";
    struct Case {
        const char* form;
        std::string bytes;
    } cases[] = {
        {"comma, UTF-8", polish_class(",", MICHAL, false)},
        {"Excel CSV UTF-8: semicolons, decimal commas, BOM", BOM + polish_class(";", MICHAL, true)},
        {"LibreOffice: semicolons, decimal commas, no BOM", polish_class(";", MICHAL, true)},
        {"semicolons with decimal points", polish_class(";", MICHAL, false)},
        {"Excel CSV (Windows-1250)", polish_class(";", "Micha\xB3 \xAF\xF3\xB3w", true)},
        {"Excel Unicode text: UTF-16 LE, tabs", utf16(polish_class("\t", MICHAL, true), false)},
        {"UTF-16 BE, tabs", utf16(polish_class("\t", MICHAL, false), true)},
        {"tabs, UTF-8 with BOM", BOM + polish_class("\t", MICHAL, true)},
    };
    for (const Case& c : cases) {
        ClassList list;
        std::string error;
        ASSERT_TRUE(read_class(c.bytes, list, error)) << c.form << ": " << error;
        ASSERT_EQ(list.students.size(), 2u) << c.form;
        const Student& m = list.students[0];
        EXPECT_EQ(m.name, MICHAL) << c.form;
        EXPECT_EQ(m.kept, "Micha\x88 \xBD\xA2\x88w") << c.form;  // code page 852
        EXPECT_EQ(m.channel_word[CH_I], "0.3") << c.form;
        EXPECT_EQ(m.channel_word[CH_ALFAD], "0.9") << c.form;
        EXPECT_EQ(m.bend_word[BE_L], "600") << c.form;
        EXPECT_EQ(list.students[1].bend_word[BE_RM], "90.5") << c.form;
        EXPECT_EQ(list.students[1].line, 3) << c.form;
        EXPECT_TRUE(m.channel && m.bend && !list.students[1].channel) << c.form;
        // The key is the same whichever form the class came in.
        std::string report, reference;
        int stop = 0;
        ASSERT_TRUE(channel_key_report(m, report, stop)) << c.form;
        ClassList plain;
        ASSERT_TRUE(read_class(cases[0].bytes, plain, error));
        ASSERT_TRUE(channel_key_report(plain.students[0], reference, stop));
        EXPECT_EQ(report, reference) << c.form;
    }
}

TEST(PolishSpreadsheet, KeyTablesForASemicolonClassAreWrittenAsItsSpreadsheetReads) {
    ClassList list;
    std::string error;
    ASSERT_TRUE(read_class("\xEF\xBB\xBF" + polish_class(";", MICHAL, true), list, error)) << error;
    Key key = make_key(list, "");
    const KitFile* channel = file_of(key, "key-channel.csv");
    const KitFile* bend = file_of(key, "key-bend.csv");
    ASSERT_TRUE(channel && bend);
    EXPECT_EQ(channel->bytes,
              "\xEF\xBB\xBFrow;student;B;H;b0;Hn;v;n;Qr;Qr1;Qrd;Qrd1\r\n"
              "1;" +
                  MICHAL +
                  ";68,56;3,92;50,52;4,51;1,30;0,0330;1,373394;1,708595;46,3059;57,6077\r\n");
    // A negative number stays a number: no apostrophe, a decimal comma.
    EXPECT_EQ(bend->bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bend->bytes.find("\r\n2;Ewa;"), std::string::npos) << bend->bytes;
    EXPECT_EQ(bend->bytes.find('.'), std::string::npos) << bend->bytes;
    EXPECT_EQ(bend->bytes.find("'"), std::string::npos) << bend->bytes;
    // The class written back in the same convention reads as the same class.
    std::string again = class_csv(list);
    EXPECT_EQ(again.substr(0, 13), "\xEF\xBB\xBFstudent;Q;") << again;
    EXPECT_NE(again.find(";0,3;1,2;"), std::string::npos) << again;
    ClassList reread;
    ASSERT_TRUE(read_class(again, reread, error)) << error;
    EXPECT_EQ(class_csv(reread), again);
}

TEST(PolishSpreadsheet, HeadersInAnyCaseAndColumnsOfTheTeachersOwn) {
    // Lp. and the index number before the name, the group and the e-mail
    // among the data; the headers as a teacher capitalises them.
    std::string csv =
        "Lp.;STUDENT;Nr indeksu;rm;Grupa;L;E-mail\r\n"
        "1;Jan Kowalski;123456;100;2a;600;jan@example.pl\r\n"
        "2;Ewa Nowak;123457;90;2b;500;=ewa\r\n";
    ClassList list;
    std::string error;
    ASSERT_TRUE(read_class(csv, list, error)) << error;
    ASSERT_EQ(list.students.size(), 2u);
    EXPECT_EQ(list.students[1].name, "Ewa Nowak");
    EXPECT_EQ(list.students[1].bend_word[BE_L], "500");
    // Every row the kit writes for a student carries them, after the name.
    Key key = make_key(list, "");
    const KitFile* bend = file_of(key, "key-bend.csv");
    ASSERT_TRUE(bend);
    EXPECT_EQ(bend->bytes.substr(0, bend->bytes.find("\r\n")),
              "\xEF\xBB\xBFrow;student;Lp.;Nr indeksu;Grupa;E-mail;sm;fm;parts;S;X;Y");
    EXPECT_NE(bend->bytes.find("\r\n1;Jan Kowalski;1;123456;2a;jan@example.pl;1"),
              std::string::npos)
        << bend->bytes;
    EXPECT_NE(bend->bytes.find("\r\n2;Ewa Nowak;2;123457;2b;'=ewa;"), std::string::npos)
        << bend->bytes;
    std::string again = class_csv(list);
    EXPECT_EQ(again.substr(0, again.find("\r\n")),
              "\xEF\xBB\xBFstudent;Lp.;Nr indeksu;Grupa;E-mail;rm;l;a;b;c");
    EXPECT_NE(again.find("\r\nJan Kowalski;1;123456;2a;jan@example.pl;100;600;;;\r\n"),
              std::string::npos)
        << again;
    // A header that means a column but spells it otherwise is refused, not
    // taken for a column of the teacher's own.
    ASSERT_FALSE(read_class("Student,r_m,l\r\nJan,100,600\r\n", list, error));
    EXPECT_NE(error.find("line 1, column 2: \"r_m\" is not the column rm"), std::string::npos)
        << error;
    ASSERT_FALSE(read_class("Student,RM,l,rm\r\nJan,100,600,1\r\n", list, error));
    EXPECT_NE(error.find("line 1, column 4: column rm twice"), std::string::npos) << error;
}

TEST(PolishSpreadsheet, NamesAreReadAsTheHandoutShowsThem) {
    // Spaces before, after and between, a spreadsheet's no-break space.
    std::string csv =
        "student,rm,l\r\n"
        "  Jan   Kowalski ,100,600\r\n"
        "\"Ewa\xC2\xA0Nowak \",90,500\r\n";
    ClassList list;
    std::string error;
    ASSERT_TRUE(read_class(csv, list, error)) << error;
    EXPECT_EQ(list.students[0].name, "Jan Kowalski");
    EXPECT_EQ(list.students[0].kept, "Jan Kowalski");
    EXPECT_EQ(list.students[1].name, "Ewa Nowak");
    Key key = make_key(list, "");
    const KitFile* bend = file_of(key, "key-bend.csv");
    ASSERT_TRUE(bend);
    EXPECT_NE(bend->bytes.find("\r\n1,Jan Kowalski,"), std::string::npos) << bend->bytes;
    EXPECT_NE(bend->bytes.find("\r\n2,Ewa Nowak,"), std::string::npos) << bend->bytes;
    // Two names that differ only in their spaces are one name to the student.
    ASSERT_FALSE(read_class("student,rm,l\r\nJan Kowalski,100,600\r\nJan  Kowalski,90,600\r\n",
                            list, error));
    EXPECT_NE(error.find("line 3, column student: \"Jan Kowalski\" and \"Jan Kowalski\" (line 2)"),
              std::string::npos)
        << error;
}

TEST(PolishSpreadsheet, NoCellOfTheKitsCsvsRunsAsAFormula) {
    std::string csv =
        "student,rm,l\r\n"
        "=HYPERLINK(\"http://x\"),100,600\r\n"
        "+48 Jan,90,600\r\n"
        "-Ewa,95,600\r\n"
        "@Ola,97,600\r\n";
    ClassList list;
    std::string error;
    ASSERT_TRUE(read_class(csv, list, error)) << error;
    Key key = make_key(list, "");
    const KitFile* bend = file_of(key, "key-bend.csv");
    ASSERT_TRUE(bend);
    for (const char* cell :
         {",\"'=HYPERLINK(\"\"http://x\"\")\",", ",'+48 Jan,", ",'-Ewa,", ",'@Ola,"})
        EXPECT_NE(bend->bytes.find(cell), std::string::npos) << cell << "\n" << bend->bytes;
    std::string again = class_csv(list);
    EXPECT_NE(again.find("\r\n'-Ewa,95,600,"), std::string::npos) << again;
    // Read back, the apostrophe is not part of the name.
    ClassList reread;
    ASSERT_TRUE(read_class(again, reread, error)) << error;
    EXPECT_EQ(reread.students[2].name, "-Ewa");
    // The verdicts: the report's file name and the details are text too.
    Verdict verdict;
    verdict.report = "=cmd|' /C calc'!A0.txt";
    verdict.student = "-Ewa";
    verdict.program = "bend";
    verdict.verdict = "data-differ";
    verdict.details = "-3 in rm";
    std::vector<Verdict> verdicts = {verdict};
    EXPECT_EQ(verdict_csv(verdicts),
              "report,student,program,verdict,details,sender\r\n"
              "'=cmd|' /C calc'!A0.txt,'-Ewa,bend,data-differ,'-3 in rm,\r\n");
}

TEST(PolishSpreadsheet, AFileOfNoneOfTheseEncodingsSaysHowToSaveIt) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a byte Windows-1250 leaves unassigned", "student,rm,l\r\nJan\x81,100,600\r\n",
         "line 2: "},
        {"a control byte of Windows-1250", "student,rm,l\r\nJan\x9A\x8D\x80,100,600\r\n",
         "line 2: "},
        {"UTF-16 without its mark", std::string("s\0t\0u\0", 6), "zero bytes"},
        {"UTF-16 cut in a character", "\xFF\xFEs\0t", "not whole UTF-16"},
        {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x00\xD8s\0", 6), "not whole UTF-16"},
        {"UTF-16 with a zero character", std::string("\xFF\xFEs\0\0\0t\0", 8), "not whole UTF-16"},
        {"a BOM before bytes that are not UTF-8", "\xEF\xBB\xBFstudent\xB3,rm,l\r\n", "line 1: "},
    };
    for (const Case& c : cases) {
        ClassList list;
        std::string error;
        EXPECT_FALSE(read_class(c.bytes, list, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("\"Plik > Zapisz jako > CSV UTF-8 (rozdzielany przecinkami)\""),
                  std::string::npos)
            << c.what << ": " << error;
        EXPECT_NE(error.find("\"Zapisz jako > Tekst CSV, zestaw znak\xC3\xB3w Unicode (UTF-8)\""),
                  std::string::npos)
            << c.what << ": " << error;
    }
}

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Files no spreadsheet saved: each read ends at once with a message that
// shows at most a short excerpt of the cell at fault.
TEST(PolishSpreadsheet, HostileClassFilesEndQuicklyWithAShortMessage) {
    const std::size_t BIG = 15u << 20;
    // A name of a character beyond code page 852 (U+4E2D), and two long
    // names alike in their first 15 characters.
    std::string han;
    while (han.size() < BIG) han += "\xE4\xB8\xAD";
    std::string half(BIG / 2, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"no line end, no separator", std::string(BIG, 'x'), "no column student"},
        {"no line end, separators", "student;rm;l;" + std::string(BIG, ';'),
         "line 1: more than 200 columns"},
        {"two names of megabytes", "student;rm;l\r\n" + half + ";1;2\r\n" + half + "y;1;2\r\n",
         "line 3, column student: \"xxx"},
        {"a row of separators", "student;rm;l\r\nJan;1;2" + std::string(BIG, ';'),
         "line 2: 15728643 cells, the header has 3"},
        {"a number of megabytes", "student;rm;l\r\nJan;1" + std::string(BIG, '0') + "x;600\r\n",
         "line 2, column rm: \"1000"},
        {"a name of megabytes without code page 852", "student;rm;l\r\n" + han + ";100;600\r\n",
         "has no character"},
        {"megabytes of rows",
         "student;rm;l\r\n" +
             [] {
                 std::string rows;
                 for (int k = 0; rows.size() < (15u << 20); ++k)
                     rows += "S" + std::to_string(k) + ";1;2\r\n";
                 return rows;
             }(),
         "line 5002: more than 5000 students"},
        {"a quoted cell not closed", "student;rm;l\r\n\"" + std::string(BIG, 'x'),
         "line 2: a quoted cell is not closed"},
    };
    for (const Case& c : cases) {
        ClassList list;
        std::string error;
        // The reader's own work, in this thread's processor time: the
        // machine's other load does not count against it.
        double start = thread_seconds();
        EXPECT_FALSE(read_class(c.bytes, list, error)) << c.what;
        double seconds = thread_seconds() - start;
        EXPECT_LT(seconds, UNDER_SANITISER ? 10.0 : 2.0) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_LT(error.size(), 300u) << c.what << ": " << error.substr(0, 300);
    }
}

// The command on a hostile class file: within plot-report's bounds (200 MB
// of address space, 2 s), status 2, nothing written.
class SpreadsheetCommand : public ScratchDir {};

TEST_F(SpreadsheetCommand, HostileClassFileWithinTheBounds) {
    std::string rows = "student;rm;l\r\n";
    while (rows.size() < (15u << 20))
        rows += ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;";
    place("rows.csv", rows);
    place("line.csv", std::string(15u << 20, ';'));
    for (const char* name : {"rows.csv", "line.csv"}) {
        RunLimits limits;
        limits.cwd = dir;
        LimitedRun run =
            run_limited(KIT_CLASS_KIT, {"make", name, "-o", "key"}, dir / "err", limits);
        EXPECT_FALSE(run.timed_out) << name;
        EXPECT_EQ(run.status, 2) << name << run.err;
        EXPECT_LE(run.seconds, allowed_seconds(limits)) << name;
        if (!UNDER_SANITISER) {
            EXPECT_LE(run.max_rss_kb, limits.megabytes * 1024) << name;
        }
        EXPECT_LT(run.err.size(), 300u) << name;
        EXPECT_FALSE(std::filesystem::exists(dir / "key")) << name;
    }
}

// The command writes every CSV of a semicolon class in its convention:
// vary's class, the key's tables and check's verdicts.
TEST_F(SpreadsheetCommand, EveryCsvOfASemicolonClassInItsConvention) {
    place("base.csv", "\xEF\xBB\xBFstudent;rm;l\r\n;100,0;600\r\n");
    place("names.txt", "Jan Kowalski\nEwa Nowak\n");
    kit_test::Run vary = kit_test::class_kit({"vary", "base.csv", "--students", "names.txt"}, dir);
    ASSERT_EQ(vary.status, 0) << vary.err;
    EXPECT_EQ(vary.out.substr(0, 27), "\xEF\xBB\xBFstudent;rm;l;a;b;c\r\nJan ") << vary.out;
    place("class.csv", vary.out);
    ASSERT_EQ(kit_test::class_kit({"make", "class.csv", "-o", "key"}, dir).status, 0);
    std::string bend = read_bytes(dir / "key" / "key-bend.csv");
    EXPECT_EQ(bend.substr(0, 36), "\xEF\xBB\xBFrow;student;sm;fm;parts;S;X;Y\r\n1;") << bend;
    kit_test::Run check =
        kit_test::class_kit({"check", "class.csv", "key/reports/01-jan-kowalski-bend.txt",
                             "key/reports/02-ewa-nowak-bend.txt", "--csv", "v.csv"},
                            dir);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(read_bytes(dir / "v.csv"),
              "\xEF\xBB\xBFreport;student;program;verdict;details;sender\r\n"
              "key/reports/01-jan-kowalski-bend.txt;Jan Kowalski;bend;ok;;\r\n"
              "key/reports/02-ewa-nowak-bend.txt;Ewa Nowak;bend;ok;;\r\n");
}

}  // namespace
