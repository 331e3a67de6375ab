// vary and make in the kit's core as a teacher's week uses them: every
// student's data their own, a student's data a function of the seed, the
// base row and their own name alone, each value with the decimals its report
// line prints, the reduction coefficients within (0, 1], and a class that
// shares data found before a key is made of it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/exercise.h"
#include "kit/kit.h"
#include "kit_test_util.h"

namespace {

using kit_test::BASE;

// The README's base row: whole numbers where the teacher meant none.
ClassList base_row(const std::string& csv = BASE) {
    ClassList base;
    std::string error;
    EXPECT_TRUE(read_class(csv, base, error, false)) << error;
    return base;
}

std::string names_of(int count, const std::string& prefix = "Student ") {
    std::string names;
    for (int k = 1; k <= count; ++k) names += prefix + std::to_string(k) + "\n";
    return names;
}

ClassList varied(const std::string& names, const VaryOptions& options = {},
                 const ClassList& base = base_row()) {
    ClassList out;
    std::string error;
    EXPECT_TRUE(vary_class(base, names, options, out, error)) << error;
    return out;
}

// The row of each name.
std::map<std::string, std::string> rows_by_name(const ClassList& list) {
    std::map<std::string, std::string> rows;
    for (const Student& s : list.students) {
        std::string row;
        for (const std::string& w : s.channel_word) row += w + ",";
        for (const std::string& w : s.bend_word) row += w + ",";
        rows[s.name] = row;
    }
    return rows;
}

// No two students of a class with the same bend data (rm, l) or the same
// channel data as printed: with whole rm and l, 5 of 200 seeds for 30
// students and 6 students of 300 shared them.
TEST(DealIdentity, NoTwoStudentsShareTheirPrintedData) {
    auto distinct = [](const ClassList& list, const std::string& what) {
        std::set<std::string> channel, bend;
        for (const Student& s : list.students) {
            EXPECT_TRUE(channel.insert(channel_printed_data(s)).second) << what << " " << s.name;
            EXPECT_TRUE(bend.insert(bend_printed_data(s)).second) << what << " " << s.name;
        }
        EXPECT_TRUE(same_data(list).empty()) << what;
    };
    VaryOptions o;
    distinct(varied(names_of(300), o), "300 students, seed 1");
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        o.seed = seed;
        distinct(varied(names_of(30), o), "seed " + std::to_string(seed));
    }
    // A spread so small that the draws meet often: still apart.
    o.seed = 3;
    o.spread = 0.002;
    distinct(varied(names_of(40), o), "spread 0.002");
}

// A late name put into the list, a name taken out, the list in another
// order: the others' data are those they had (same seed).
TEST(DealStable, AStudentsDataDependOnTheirOwnNameAlone) {
    VaryOptions o;
    o.seed = 7;
    std::string names = names_of(30);
    auto before = rows_by_name(varied(names, o));
    std::string late = "Student 10\nAnna Late\n";
    std::string inserted = names;
    inserted.replace(inserted.find("Student 10\n"), 11, late);
    auto after = rows_by_name(varied(inserted, o));
    ASSERT_EQ(after.size(), 31u);
    for (const auto& [name, row] : before) EXPECT_EQ(after[name], row) << name;

    std::string removed = names;
    removed.erase(removed.find("Student 3\n"), 10);
    auto fewer = rows_by_name(varied(removed, o));
    ASSERT_EQ(fewer.size(), 29u);
    for (const auto& [name, row] : fewer) EXPECT_EQ(before[name], row) << name;

    std::string reversed;
    for (int k = 30; k >= 1; --k) reversed += "  Student " + std::to_string(k) + " \r\n";
    EXPECT_EQ(rows_by_name(varied(reversed, o)), before);  // trimmed names, any order

    o.seed = 8;
    auto other = rows_by_name(varied(names, o));
    EXPECT_NE(other["Student 1"], before["Student 1"]);
}

// Two students whose first draws meet: the later name in byte order draws
// again, whichever of them stands first in the list.
TEST(DealStable, OfTwoWhoseDrawsMeetTheLaterNameDrawsAgain) {
    VaryOptions o;
    o.spread = 0.001;  // l from 599.4 to 600.6 in thousandths: draws meet among 200
    o.fixed = {"rm"};
    ClassList base = base_row("student,rm,l\r\n,100,600\r\n");
    ClassList lots = varied(names_of(200), o, base);
    std::map<std::string, std::string> alone, dealt = rows_by_name(lots);
    for (const Student& s : lots.students)
        alone[s.name] = rows_by_name(varied(s.name + "\n", o, base))[s.name];
    std::string earlier, later;
    for (const auto& [a, row_a] : alone)
        for (const auto& [b, row_b] : alone)
            if (earlier.empty() && a < b && row_a == row_b) earlier = a, later = b;
    ASSERT_FALSE(earlier.empty()) << "no two first draws meet among 200 names at this spread";
    for (const std::string& names :
         {earlier + "\n" + later + "\n", later + "\n" + earlier + "\n"}) {
        auto rows = rows_by_name(varied(names, o, base));
        EXPECT_EQ(rows[earlier], alone[earlier]) << names;
        EXPECT_NE(rows[later], alone[later]) << names;
    }
}

TEST(DealKeep, EveryKeptRowStaysAndOnlyTheNewNamesAreDealt) {
    ClassList kept;
    std::string error;
    // Rows a teacher edited by hand, one with option p's m1 and p: kept
    // as they are, whatever vary would deal them.
    ASSERT_TRUE(
        read_class("student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,m1,p,Bp,rm,l,a,b,c\r\n"
                   "Nowak Anna,401,0.31,1.25,81,3.1,2,2.1,0.51,0.81,0.91,2,0.04,,101,"
                   "601,,,\r\n"
                   "Kowalski Jan,399,0.29,1.15,79,2.9,2,1.9,0.49,0.79,0.89,,,,99,599,,,\r\n",
                   kept, error))
        << error;
    ClassList out;
    std::vector<std::string> dealt;
    ASSERT_TRUE(vary_keeping(base_row(), "Kowalski Jan\nZając Piotr\nNowak Anna\nAdam Late\n", {},
                             kept, out, dealt, error))
        << error;
    EXPECT_EQ(dealt, (std::vector<std::string>{"Zając Piotr", "Adam Late"}));
    ASSERT_EQ(out.students.size(), 4u);
    std::string csv = class_csv(out);
    std::string kept_csv = class_csv(kept);
    EXPECT_TRUE(csv.starts_with(kept_csv)) << csv;  // the kept rows first, exactly
    // The new ones as vary deals them without the kept class (no clash here).
    auto fresh = rows_by_name(varied("Zając Piotr\nAdam Late\n"));
    auto rows = rows_by_name(out);
    EXPECT_EQ(rows["Zając Piotr"], fresh["Zając Piotr"]);
    EXPECT_EQ(rows["Adam Late"], fresh["Adam Late"]);
    EXPECT_EQ(out.students[3].row, 4);

    // A new name that the program takes as a kept one is refused.
    ClassList long_kept;
    ASSERT_TRUE(read_class("student,rm,l\r\nAnna Nowak-Wielka,100,600\r\n", long_kept, error));
    EXPECT_FALSE(vary_keeping(base_row("student,rm,l\r\n,100,600\r\n"), "Anna Nowak-Wielicka\n", {},
                              long_kept, out, dealt, error));
    EXPECT_NE(error.find("names line 1: \"Anna Nowak-Wielicka\" and \"Anna Nowak-Wielka\" (row 1"),
              std::string::npos)
        << error;
}

// Each varied value takes the decimals its report line prints, whatever
// the base cell looks like (with whole cells every student had H1 = 3 and
// d1 = 2); m prints whole (1:m) and stays so.
TEST(DealDecimals, EachValueTakesTheDecimalsItsReportLinePrints) {
    ClassList out = varied(names_of(30));
    // column, the most decimals it may show (typed units), how many distinct values at least
    const struct {
        int column;
        std::size_t decimals, distinct;
    } channel[] = {{CH_Q, 2, 25},     {CH_I, 3, 20},    {CH_V1, 3, 20}, {CH_B01, 2, 25},
                   {CH_H1, 2, 20},    {CH_M, 0, 1},     {CH_D1, 3, 20}, {CH_AKL, 3, 20},
                   {CH_ALFAR, 3, 20}, {CH_ALFAD, 3, 20}};
    for (const auto& c : channel) {
        std::set<std::string> words;
        for (const Student& s : out.students) {
            const std::string& w = s.channel_word[c.column];
            words.insert(w);
            std::size_t point = w.find('.');
            std::size_t shown = point == std::string::npos ? 0 : w.size() - point - 1;
            EXPECT_LE(shown, c.decimals) << CHANNEL_INPUT[c.column].column << " " << w;
        }
        EXPECT_GE(words.size(), c.distinct) << CHANNEL_INPUT[c.column].column;
        if (c.column == CH_M) {
            EXPECT_EQ(words, std::set<std::string>{"2"});
        }
    }
    std::set<std::string> rm, l;
    for (const Student& s : out.students) {
        rm.insert(s.bend_word[BE_RM]);
        l.insert(s.bend_word[BE_L]);
    }
    EXPECT_GE(rm.size(), 29u);
    EXPECT_GE(l.size(), 29u);
}

// ALFAr and ALFAd are shares: within (0, 1] whatever the draw (ALFAd = 1.063
// was dealt at the default spread).
TEST(DealDecimals, ReductionCoefficientsStayWithinZeroAndOne) {
    VaryOptions o;
    o.spread = 0.5;
    ClassList near_one = base_row(
        "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\r\n"
        ",350,0.3,1.2,80,3,2,2,0.5,0.98,1,100,600\r\n");
    for (const ClassList& list : {varied(names_of(100)), varied(names_of(100), o, near_one)}) {
        bool below_one = false;
        for (const Student& s : list.students)
            for (int c : {CH_ALFAR, CH_ALFAD}) {
                double v = word_value(s.channel_word[c]);
                EXPECT_GT(v, 0) << s.name;
                EXPECT_LE(v, 1) << s.name << " " << CHANNEL_INPUT[c].column << " "
                                << s.channel_word[c];
                below_one |= v < 0.9;
            }
        EXPECT_TRUE(below_one);  // drawn, not pinned at the bound
    }
}

TEST(DealDecimals, FixedColumnsKeepTheBaseValueAndLeaveTheOthersAsDrawn) {
    VaryOptions o;
    std::string error;
    ASSERT_TRUE(read_vary_fixed("m,d1,l", o, error)) << error;
    EXPECT_EQ(o.fixed, (std::vector<std::string>{"m", "d1", "l"}));
    ClassList fixed = varied(names_of(30), o), free = varied(names_of(30));
    int same_q = 0;
    for (std::size_t k = 0; k < fixed.students.size(); ++k) {
        const Student &a = fixed.students[k], &b = free.students[k];
        EXPECT_EQ(a.channel_word[CH_D1], "2");
        EXPECT_EQ(a.bend_word[BE_L], "600");
        same_q += a.channel_word[CH_Q] == b.channel_word[CH_Q];
    }
    // The same draws, but for a student whose first draw no longer computes
    // (or finds no width) with the base d1 and draws again.
    EXPECT_GE(same_q, 20);
    for (const char* bad : {"", "m,", "Q,x", "m1", "student"}) {
        VaryOptions r;
        EXPECT_FALSE(read_vary_fixed(bad, r, error)) << bad;
        EXPECT_NE(error.find("--fixed takes a comma list of the varied columns"), std::string::npos)
            << error;
        EXPECT_TRUE(r.fixed.empty());
    }
}

TEST(DealIdentity, SameDataNamesBothStudentsAndTheirRows) {
    ClassList list;
    std::string error;
    ASSERT_TRUE(
        read_class("student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\r\n"
                   "Jan,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\r\n"
                   "Ewa,351,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100.000,600\r\n"
                   "Ola,350.00,0.30,1.2,80,3,2,2,0.5,0.8,0.9,101,600\r\n",
                   list, error))
        << error;
    std::vector<std::string> same = same_data(list);
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[0],
              "row 2 (line 3, Ewa) has the bend data (rm, l) of row 1 (line 2, Jan): their "
              "reports cannot be told apart");
    EXPECT_EQ(same[1],
              "row 3 (line 4, Ola) has the channel data (as printed) of row 1 (line 2, Jan): "
              "their reports cannot be told apart");
}

}  // namespace
