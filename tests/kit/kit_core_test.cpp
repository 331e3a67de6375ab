// The kit's core on its own: the fatal stop trapped for one call, names
// kept as the program keeps them, the class file's faults named by line and
// column, vary's classes, and check's verdicts on reports of the key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "channel/report_sections.h"
#include "kit/exercise.h"
#include "kit/kit.h"
#include "runtime/cp852.h"
#include "runtime/fatal_stop.h"
#include "runtime/number_parse.h"

namespace {

// Replaces the Real behind context with its reciprocal. A zero there ends in the fatal stop with
// code 200, while any other value lets the call return, so one function serves both the stopped
// and the finished case.
void divide_by_zero(void* context) {
    Real* r = static_cast<Real*>(context);
    *r = Real(1) / *r;
}

// Sets a trap while another is already active. The inner stop's code goes out through context, an
// int here, because this call never returns normally: its last statement raises a second stop,
// 106, for the outer trap.
void trapped_inside(void* context) {
    Real zero(0);
    // Must hand control back here rather than unwind to the outer trap, or the code below would
    // never be stored and fatal_stop(106) never reached.
    FatalTrapped inner = fatal_trap_call(divide_by_zero, &zero);
    *static_cast<int*>(context) = inner.code;
    fatal_stop(106);  // the outer trap takes this one
}

TEST(FatalTrap, TakesTheStopOfOneCallAndItsCode) {
    Real zero(0);
    // The stopped call comes back as a value: code holds the runtime error number and where is
    // set, and the test goes on running.
    FatalTrapped t = fatal_trap_call(divide_by_zero, &zero);
    EXPECT_EQ(t.code, 200);
    EXPECT_NE(t.where, nullptr);

    // Code 0 means the call ran to its end. The exact comparison is sound because 1/2 has an exact
    // binary form.
    Real two(2);
    t = fatal_trap_call(divide_by_zero, &two);
    EXPECT_EQ(t.code, 0);
    EXPECT_EQ(two.v, 0.5);

    // Starts at 0 so that 200 can only come from the inner trap. Seeing 106 as well proves that
    // leaving the inner trap puts the outer one back in force.
    int inner = 0;
    t = fatal_trap_call(trapped_inside, &inner);
    EXPECT_EQ(inner, 200);
    EXPECT_EQ(t.code, 106);
}

TEST(FatalTrap, WithoutATrapTheStopStillEndsTheProcess) {
    Real zero(0);
    (void)fatal_trap_call(divide_by_zero, &zero);  // a trap set and gone
    // EXPECT_EXIT runs the block in a child process, so the stop ends that child and not the test
    // run. The exit status must be the stop's own code, 200, even though a trap was used just
    // before.
    EXPECT_EXIT(
        {
            Real z(0);
            divide_by_zero(&z);
        },
        ::testing::ExitedWithCode(200), "");
}

TEST(TypedName, KeptAsTheLineEditorKeepsIt) {
    // Input is UTF-8 bytes, expected output is code page 852 bytes. The literal "a\xC3" "b" is
    // split because b is a hex digit and would otherwise be read as part of the escape.
    struct Case {
        const char* utf8;
        const char* cp852;
    } cases[] = {
        {"Jan Kowalski", "Jan Kowalski"},
        {"Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w", "Micha\x88 \xBD\xA2\x88w"},  // Michał Żółw
        {"\xE2\x82\xAC"
         "uro",
         "uro"},  // € is not in code page 852
        {"a\xC3"
         "b",
         "ab"},                                          // a cut character
        {"\xC0\xB3x", "x"},                              // an overlong form
        {"Anna Nowak-Wielka-Dluga", "Anna Nowak-Wiel"},  // the first 15
    };
    for (const Case& c : cases) {
        char out[STUDENT_NAME_MAX];
        int n = typed_cp852(c.utf8, out, STUDENT_NAME_MAX);
        // The string is built from the returned length, so nothing here relies on a terminator in
        // out. The cast is needed because the count comes back as an int.
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.cp852) << c.utf8;
    }
}

// 19 columns: the name, ten required channel values, the optional m1, p and Bp, then rm and l with
// the optional a, b and c. A row put under this header needs 18 commas, or it is refused for its
// cell count before its values matter.
const std::string HEADER = "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,m1,p,Bp,rm,l,a,b,c\r\n";
// Both exercises with all optional cells left empty. It ends in CRLF so that tests can append
// further rows directly.
const std::string JAN = "Jan Kowalski,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,,,,100,600,,,\r\n";

TEST(ClassFile, SpreadsheetFormsAreRead) {
    // A BOM, quoted cells with a comma and a quote, LF line ends, an empty
    // row, only some columns, a bend-only and a channel-only row.
    std::string csv =
        "\xEF\xBB\xBFl,student,rm\n"
        "600,\"Kowalski, \"\"Janek\"\"\",100\n"
        ",,\n"
        "400,Nowak,90\n";
    ClassList list;
    std::string error;
    ASSERT_TRUE(read_class(csv, list, error)) << error;
    ASSERT_EQ(list.students.size(), 2u);
    EXPECT_EQ(list.students[0].name, "Kowalski, \"Janek\"");
    EXPECT_EQ(list.students[0].bend_word[BE_L], "600");
    // Lines are counted as they stand in the file: header 1, Kowalski 2, the blank row 3, Nowak 4.
    // The skipped row still counts, so a message points at the line the teacher sees.
    EXPECT_EQ(list.students[1].line, 4);
    EXPECT_TRUE(list.students[1].bend);
    EXPECT_FALSE(list.students[1].channel);
    EXPECT_FALSE(list.has_channel_columns);
    // Written back and read again: the same rows.
    ClassList again;
    // The name with a comma and quotes makes this round trip telling: class_csv has to quote the
    // cell and double its quotes again, or the reader would split it.
    ASSERT_TRUE(read_class(class_csv(list), again, error)) << error;
    EXPECT_EQ(again.students[0].name, list.students[0].name);
}

TEST(ClassFile, FaultsNameTheLineAndTheColumn) {
    // An empty message marks a file that must be accepted. In the first case an unquoted decimal
    // comma turns 1,5 into two cells, giving 20 against 19; in the second the quoted "0,3" stays
    // one cell and fails as a number instead.
    struct Case {
        std::string csv;
        std::string message;  // a part of the error
    } cases[] = {
        {HEADER + "Jan,350,0.3,1,5,80,3,2,2,0.5,0.8,0.9,,,,,,,,\r\n",
         "line 2: 20 cells, the header has 19"},
        {HEADER + "Jan,350,\"0,3\",1.2,80,3,2,2,0.5,0.8,0.9,,,,,,,,\r\n",
         "line 2, column I: \"0,3\" is no number in the programs' syntax (a decimal point"},
        {HEADER + "Jan,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,1.5,,,,,,,\r\n",
         "line 2, column m1: \"1.5\" is no whole number"},
        {HEADER + "Jan,350,0.3,1.2,,3,2,2,0.5,0.8,0.9,,,,,,,,\r\n", "line 2, column b01: empty"},
        {HEADER + JAN + "Ewa,,,,,,,,,,,,,,,600,,,\r\n", "line 3, column rm: empty"},
        {HEADER + ",,,,,,,,,,,,,,,,,,\r\n"
                  "Ewa,,,,,,,,,,,,,,100,600,,,\r\n",
         ""},  // a blank row is skipped
        {HEADER + "Jan,,,,,,,,,,,,,,,,,,\r\n", "line 2: no exercise"},
        {HEADER + "Jan,,,,,,,,,,,,,0.04,100,600,,,\r\n",
         "line 2, column Bp: given without the channel data"},
        {HEADER + ",350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,,,,,,,,\r\n",
         "line 2, column student: no name"},
        {HEADER + "\xE4\xB8\xAD\xE6\x96\x87,,,,,,,,,,,,,,100,600,,,\r\n",
         "has no character of code page 852"},
        {HEADER + "Anna Nowak-Wielka,,,,,,,,,,,,,,100,600,,,\r\n"
                  "Anna Nowak-Wielicka,,,,,,,,,,,,,,90,600,,,\r\n",
         "line 3, column student: \"Anna Nowak-Wielicka\" and \"Anna Nowak-Wielka\" (line 2) are one name"},
        {"student,Q,I,v1\r\nJan,1,2,3\r\n", "line 1: no column b01"},
        {"student,rm,l,rm\r\n", "line 1, column 4: column rm twice"},
        {"student,rm,l,r m\r\n", "line 1, column 4: \"r m\" is not the column rm"},
        // The lists of columns in the messages, in full.
        {"student,Q,I,v1\r\nJan,1,2,3\r\n",
         "line 1: no column b01 (channel needs Q, I, v1, b01, H1, m, d1, Akl, ALFAr, ALFAd)"},
        {"student,rm\r\n", "line 1: no column l (bend needs rm and l)"},
        {"student,a\r\n", "line 1: column a without the columns rm and l"},
        {"student\r\n", "line 1: no data columns (channel: Q, I, v1, ...; bend: rm, l)"},
        {HEADER + JAN + "Ewa,,,,,,,,,,,,,,,600,,,\r\n",
         "line 3, column rm: empty, while the other of rm and l is given"},
        {"Q,I\r\n", "no column student"},
        {"student,rm,l\r\nJan,\"100,600\r\n", "line 2: a quoted cell is not closed"},
        {"student,rm,l\r\n", "no student rows"},
    };
    for (const Case& c : cases) {
        ClassList list;
        std::string error;
        bool ok = read_class(c.csv, list, error);
        if (c.message.empty()) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok) << c.csv;
        // Only a part of the error is compared, so wording around it may change while the line,
        // the column and the reason stay fixed.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "error: " << error << "\nwanted: " << c.message;
    }
}

// The last argument, false, reads the row as a base rather than a student: such a row may leave
// its name empty. The check is an EXPECT because ASSERT cannot be used in a function that returns
// a value.
ClassList base_class(const std::string& row = JAN) {
    ClassList base;
    std::string error;
    EXPECT_TRUE(read_class(HEADER + row, base, error, false)) << error;
    return base;
}

// One name a line. The longest, "Student 30", has 10 characters, well under the 15 that are kept,
// so no two of them fall together.
std::string thirty_names() {
    std::string names;
    for (int k = 1; k <= 30; ++k) names += "Student " + std::to_string(k) + "\n";
    return names;
}

TEST(Vary, ThirtyStudentsOwnDataThatPrintAsDrawnAndCompute) {
    ClassList out;
    std::string error;
    VaryOptions o;
    o.seed = 11;
    ASSERT_TRUE(vary_class(base_class(), thirty_names(), o, out, error)) << error;
    ASSERT_EQ(out.students.size(), 30u);
    std::set<std::string> reports;
    for (const Student& s : out.students) {
        std::string channel, bend;
        // Starts at -1 so that a failure message shows whether a stop code was written at all.
        int stop = -1;
        ASSERT_TRUE(channel_key_report(s, channel, stop)) << s.name << " stop " << stop;
        ASSERT_TRUE(bend_key_report(s, bend, stop)) << s.name << " stop " << stop;
        // The data section prints each drawn word exactly (I and d1 a
        // thousandth of it), so a report holds the assignment itself.
        ChannelData d;
        channel_typed_data(s.channel_word, d);
        for (int c = 0; c < CHANNEL_REQUIRED; ++c) {
            double typed;
            ASSERT_TRUE(parse_real(s.channel_word[c], &typed)) << s.channel_word[c];
            double base = word_value(base_class().students[0].channel_word[c]);
            // The default spread of 0.2 gives the factors 1.2 and 0.8, and the 0.5 is slack. For Q
            // = 350 the bounds are 279.5 and 420.5.
            EXPECT_LE(typed, base * 1.2 + 0.5) << CHANNEL_INPUT[c].column;
            EXPECT_GE(typed, base * 0.8 - 0.5) << CHANNEL_INPUT[c].column;
        }
        // The printed fields are matched to the input columns by name, not by position, so the
        // section's order does not matter here.
        std::vector<FieldText> printed = section_field_texts(CHANNEL_DATA_VALUES<ChannelData>, d);
        for (const FieldText& f : printed)
            for (int c = 0; c < CHANNEL_REQUIRED; ++c)
                if (f.name == CHANNEL_INPUT[c].column) {
                    double shown = 0, typed = 0;
                    parse_real(f.text, &shown);
                    parse_real(s.channel_word[c], &typed);
                    // A d1 typed as 2 is printed as 0.002, and times 1000 it is 2 again. The
                    // tolerance grows by the same factor, since the scaling enlarges the rounding
                    // error too.
                    double scale = (c == CH_I || c == CH_D1) ? 1000 : 1;
                    EXPECT_NEAR(shown * scale, typed, 1e-9 * scale) << f.name << " " << f.text;
                }
        // Cuts the first line, which holds the name. With it left in, two reports with equal data
        // would still count as different and the check below would prove nothing.
        reports.insert(channel.substr(channel.find("\r\n")));  // the report without the name
        reports.insert(bend);
    }
    // 30 students with a channel and a bend report each.
    EXPECT_EQ(reports.size(), 60u);  // no two alike

    // The same seed must reproduce the class byte for byte, and the next seed must change it.
    ClassList again, other;
    ASSERT_TRUE(vary_class(base_class(), thirty_names(), o, again, error));
    EXPECT_EQ(class_csv(again), class_csv(out));
    o.seed = 12;
    ASSERT_TRUE(vary_class(base_class(), thirty_names(), o, other, error));
    EXPECT_NE(class_csv(other), class_csv(out));
}

TEST(Vary, AWholeWordAndAPointAlikeTakeTheDecimalsTheReportPrints) {
    // d1 = 2 mm, written 2 or 2.0, takes the three decimals of mm the
    // report prints (six of m): a spreadsheet that saves 2.0 as 2 changes
    // nothing.
    ClassList whole, decimals;
    std::string error;
    ASSERT_TRUE(vary_class(base_class(), thirty_names(), {}, whole, error)) << error;
    ASSERT_TRUE(vary_class(base_class("b,350,0.3,1.2,80,3,2,2.0,0.5,0.8,0.9,,,,100,600,,,\r\n"),
                           thirty_names(), {}, decimals, error))
        << error;
    std::set<std::string> d1_whole, d1_decimals;
    for (const Student& s : whole.students) d1_whole.insert(s.channel_word[CH_D1]);
    for (const Student& s : decimals.students) d1_decimals.insert(s.channel_word[CH_D1]);
    EXPECT_GT(d1_whole.size(), 20u);
    EXPECT_GT(d1_decimals.size(), 20u);
    // Joins both sets so that the limits below are checked on the words from either spelling of
    // the base.
    d1_decimals.insert(d1_whole.begin(), d1_whole.end());
    for (const std::string& w : d1_decimals) {
        if (w.find('.') != std::string::npos) {
            // The difference counts the point as well: for "1.987" it is 5 - 1 = 4, which is three
            // decimals.
            EXPECT_LE(w.size() - w.find('.'), 4u) << w;  // at most three decimals
        }
        double v = word_value(w);
        // 2 mm less and plus the default 20 percent gives 1.6 and 2.4.
        EXPECT_GE(v, 1.6);
        EXPECT_LE(v, 2.4);
    }
}

TEST(Vary, RefusesWhatCannotGiveAClass) {
    ClassList out;
    std::string error;
    // With a spread of 0 each draw gives the base data again, so only one student can have them
    // and drawing again cannot help the second.
    VaryOptions none;
    none.spread = 0;
    // Ewa comes first in byte order and takes the base data; Jan, later,
    // has none of his own.
    EXPECT_FALSE(vary_class(base_class(), "Jan\nEwa\n", none, out, error));
    EXPECT_NE(error.find("names line 1: no data of their own for \"Jan\""), std::string::npos)
        << error;
    EXPECT_FALSE(
        vary_class(base_class(), "Anna Nowak-Wielka\n\nAnna Nowak-Wielicka\n", {}, out, error));
    EXPECT_NE(
        error.find("names line 3: \"Anna Nowak-Wielicka\" and \"Anna Nowak-Wielka\" are one name"),
        std::string::npos)
        << error;
    // rm = 0 divides by zero in bend: the base must compute.
    EXPECT_FALSE(vary_class(base_class("b,,,,,,,,,,,,,,0,600,,,\r\n"), "Jan\n", {}, out, error));
    // The base row with rm = 0 is read without complaint, since 0 is a valid number. The refusal
    // comes from vary_class, which has to compute the base before it deals from it.
    EXPECT_NE(error.find("the base row itself does not compute"), std::string::npos) << error;
}

// The options as the teacher writes them: the spread in the programs'
// syntax, independent of the locale; the seed as plain digits within 64 bits.
TEST(Vary, OptionsAreReadInTheProgramsSyntax) {
    struct Case {
        const char* word;
        bool ok;
        double spread;
    };
    // The range takes in 0 but not 1. For refused words the third value is a filler that is not
    // compared.
    const Case spreads[] = {{"0.2", true, 0.2}, {".25", true, 0.25}, {"2E-1", true, 0.2},
                            {"0", true, 0},     {"0,2", false, 0},   {"1", false, 0},
                            {"-0.1", false, 0}, {"", false, 0},      {"nan", false, 0},
                            {" 0.2", false, 0}};
    for (const Case& c : spreads) {
        VaryOptions o;
        std::string error;
        EXPECT_EQ(read_vary_spread(c.word, o, error), c.ok) << c.word;
        EXPECT_EQ(o.spread, c.ok ? c.spread : 0.2) << c.word;  // a refused word leaves the default
    }
    // The largest 64-bit value is taken and the next one refused, not wrapped to 0. Refused words
    // carry 1, the default seed, because the loop compares the seed in those cases too.
    const struct {
        const char* word;
        bool ok;
        std::uint64_t seed;
    } seeds[] = {{"7", true, 7},
                 {"18446744073709551615", true, UINT64_MAX},
                 {"18446744073709551616", false, 1},
                 {"+3", false, 1},
                 {" 5", false, 1},
                 {"-3", false, 1},
                 {"1.5", false, 1},
                 {"", false, 1}};
    for (const auto& c : seeds) {
        VaryOptions o;
        std::string error;
        EXPECT_EQ(read_vary_seed(c.word, o, error), c.ok) << c.word;
        EXPECT_EQ(o.seed, c.seed) << c.word;
    }
}

TEST(Key, FailingRowsAreNamedWithTheCodeAndMarked) {
    ClassList list;
    std::string error;
    // Jan computes in both exercises. Ewa has bend data alone, with rm = 0 to divide by, and Olga
    // channel data alone, with v1 = 0.1, for which no width is found. So one row fails by a fatal
    // stop and the other by an ordinary result.
    ASSERT_TRUE(read_class(HEADER + JAN + "Ewa,,,,,,,,,,,,,,0,600,,,\r\n" +
                               "Olga,350,0.3,0.1,80,3,2,2,0.5,0.8,0.9,,,,,,,,\r\n",
                           list, error))
        << error;
    Key key = make_key(list, "");
    // An ASSERT, because the lines below index both failures. They stand in row order.
    ASSERT_EQ(key.failures.size(), 2u);
    EXPECT_NE(
        key.failures[0].find("row 2 (line 3, Ewa): bend ends in a fatal stop, Runtime error 200"),
        std::string::npos)
        << key.failures[0];
    EXPECT_NE(key.failures[1].find("row 3 (line 4, Olga): channel finds no width"),
              std::string::npos)
        << key.failures[1];
    std::vector<std::string> paths;
    for (const KitFile& f : key.files) paths.push_back(f.path);
    // A failing student gets no report file, but both key tables are still written. The order
    // matters below, where files[2] is the channel table and files[3] the bend table.
    EXPECT_EQ(paths, (std::vector<std::string>{"reports/01-jan-kowalski-channel.txt",
                                               "reports/01-jan-kowalski-bend.txt",
                                               "key-channel.csv", "key-bend.csv"}));
    // The failing rows in the key tables with what stops them.
    EXPECT_EQ(
        key.files[2].bytes,
        "row,student,B,H,b0,Hn,v,n,Qr,Qr1,Qrd,Qrd1\r\n"
        "1,Jan Kowalski,68.56,3.92,50.52,4.51,1.30,0.0330,1.373394,1.708595,46.3059,57.6077\r\n"
        "3,Olga,not computed: no width found,,,,,,,,,\r\n");
    // The leading line end pins the row number to the start of its line. Ewa keeps her class row
    // number 2 although she is missing from the channel table, where Olga's 3 follows Jan's 1.
    EXPECT_NE(key.files[3].bytes.find(
                  "\r\n2,Ewa,not computed: Runtime error 200 (division by zero),,,,,\r\n"),
              std::string::npos)
        << key.files[3].bytes;
    // One handout for each student, failing ones included, and one key page for each exercise.
    EXPECT_EQ(key.handout_pages.size(), 3u);
    EXPECT_EQ(key.key_pages.size(), 2u);
    // ... and on the handouts of those students alone, in red.
    for (std::size_t k = 0; k < 3; ++k) {
        std::string marked;
        for (const SheetText& t : key.handout_pages[k].texts)
            if (t.ink == Ink::red) marked += t.text;
        // One comparison covers both sides: Jan's page, k = 0, must have no red text, and the
        // pages of Ewa and Olga must have some.
        EXPECT_EQ(marked.empty(), k == 0) << k << " " << marked;
    }
}

}  // namespace
