// An argument as the programs' messages show it: as it is when it is plain
// text, otherwise with every byte the terminal would act on escaped, and cut
// when it is long.
#include <gtest/gtest.h>

#include <string>

#include "runtime/command_line.h"

namespace {

TEST(ShownArgument, PlainTextAsItIsOtherwiseEscaped) {
    struct Case {
        std::string argument, shown;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"", ""},
        {"c:\\luk1.txt", "c:\\luk1.txt"},  // a backslash in plain text
        {"Micha\u0142 \u017b\u00f3\u0142w", "Micha\u0142 \u017b\u00f3\u0142w"},  // UTF-8 letters
        {"\u20ac \U0001F30A", "\u20ac \U0001F30A"},  // three and four bytes
        {"\x1b[2J", "\\033[2J"},                     // clears the screen
        {"\x1b]0;title\a", "\\033]0;title\\a"},      // retitles the window
        {"a\nb\tc\rd\be\vf\fg", "a\\nb\\tc\\rd\\be\\vf\\fg"},
        {std::string("a\0b", 3), "a\\000b"},
        {"\x7f", "\\177"},
        {"\\\x01", "\\\\\\001"},  // once escaped, a backslash is doubled
        {"\xc2\x9b"
         "2J",
         "\\302\\2332J"},            // the C1 control CSI in UTF-8
        {"\xc2\x85", "\\302\\205"},  // NEL, the last C1 control but one
        {"\xc2\xa0", "\xc2\xa0"},    // no-break space, the first after them
        {"\x9b"
         "2J",
         "\\2332J"},                                   // CSI as one byte: no UTF-8
        {"\xc5", "\\305"},                             // a character cut short
        {"\xc0\xaf", "\\300\\257"},                    // an overlong form
        {"\xed\xa0\x80", "\\355\\240\\200"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},  // beyond U+10FFFF
        {"\xe2\x82", "\\342\\202"},                    // three bytes cut short
    };
    for (const Case& c : cases) EXPECT_EQ(shown_argument(c.argument), c.shown) << c.argument;
}

TEST(ShownArgument, LongArgumentCutAfterItsFirstBytes) {
    const std::string a64(64, 'a');
    EXPECT_EQ(shown_argument(a64), a64);
    EXPECT_EQ(shown_argument(a64 + "b"), a64 + "...");
    EXPECT_EQ(shown_argument(std::string(100000, 'a')), a64 + "...");
    // Escaped characters count as the one byte they are.
    std::string escapes;
    for (int k = 0; k < 64; ++k) escapes += "\\033";
    EXPECT_EQ(shown_argument(std::string(100000, '\x1b')), escapes + "...");
    // Never half a character: 40 Polish letters of two bytes each give 32.
    std::string letters;
    for (int k = 0; k < 40; ++k) letters += "\u0105";
    EXPECT_EQ(shown_argument(letters), letters.substr(0, 64) + "...");
    EXPECT_EQ(shown_argument("a" + letters), "a" + letters.substr(0, 62) + "...");
    // A file name is shown whole up to the longest path.
    const std::string path(FILE_NAME_SHOWN_MAX, 'p');
    EXPECT_EQ(shown_argument(path, FILE_NAME_SHOWN_MAX), path);
    EXPECT_EQ(shown_argument(path + "p", FILE_NAME_SHOWN_MAX), path + "...");
}

TEST(IsOption, ADashAndMore) {
    for (const char* a : {"--help", "-h", "--", "-x", "--\x1b"}) EXPECT_TRUE(is_option(a)) << a;
    for (const char* a : {"", "-", "rep1", "a-b", " -h"}) EXPECT_FALSE(is_option(a)) << a;
}

}  // namespace
