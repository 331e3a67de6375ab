// class-kit vary and make on the command line as a teacher's week uses
// them: a class grown by a late student with --keep, the fixed columns, and
// a key folder that is replaced whole or left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_test_util.h"

namespace fs = std::filesystem;

namespace {

using kit_test::class_kit;

const std::string BASE =
    "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\r\n"
    ",350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\r\n";

class DealCommand : public ScratchDir {};

TEST_F(DealCommand, VaryKeepsAnEarlierClassAndDealsOnlyTheNewNames) {
    place("base.csv", BASE);
    place("names.txt", "Kowalski Jan\nNowak Anna\nZając Piotr\n");
    kit_test::Run first = class_kit({"vary", "base.csv", "--students", "names.txt"}, dir);
    ASSERT_EQ(first.status, 0) << first.err;
    // The teacher edits a row by hand, then a late student comes.
    std::string edited = first.out;
    std::size_t anna = edited.find("Nowak Anna,");
    edited.replace(anna, edited.find(',', anna + 11) - anna, "Nowak Anna,333");
    place("class.csv", edited);
    place("names.txt", "Kowalski Jan\nAdam Late\nNowak Anna\nZając Piotr\n");
    kit_test::Run grown = class_kit(
        {"vary", "base.csv", "--students", "names.txt", "--keep", "class.csv", "--fixed", "m,rm"},
        dir);
    ASSERT_EQ(grown.status, 0) << grown.err;
    EXPECT_EQ(grown.err, "class-kit: new names: Adam Late\n");
    ASSERT_TRUE(grown.out.starts_with(edited)) << grown.out;
    std::string late = grown.out.substr(edited.size());
    EXPECT_TRUE(late.starts_with("Adam Late,")) << late;
    EXPECT_NE(late.find(",,,,100,"), std::string::npos) << late;  // rm fixed at the base's 100

    kit_test::Run again = class_kit(
        {"vary", "base.csv", "--students", "names.txt", "--keep", "class.csv", "--fixed", "m,rm"},
        dir);
    EXPECT_EQ(again.out, grown.out);
    kit_test::Run bad =
        class_kit({"vary", "base.csv", "--students", "names.txt", "--fixed", "m,Bp"}, dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--fixed takes a comma list of the varied columns"), std::string::npos)
        << bad.err;
}

}  // namespace
