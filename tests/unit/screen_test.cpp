// The screen model: what the programs see, and that the bytes it draws with
// make a real terminal emulator show the same.
#include <gtest/gtest.h>

#include <string>

#include "runtime/cp852.h"
#include "console/screen.h"
#include "screen_emulator.h"

namespace {

std::string row_text(const Screen& s, int row) {
    std::string t;
    for (int c = 0; c < SCREEN_COLS; ++c) t += static_cast<char>(s.cells[row - 1][c].ch);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

void put(Screen& s, const std::string& bytes) {
    for (unsigned char b : bytes) screen_put(s, b);
}

struct ScreenTest : ::testing::Test {
    Screen s;
    void SetUp() override { screen_init(s, ATTR_NORMAL); }
};

TEST_F(ScreenTest, WrapsAfterColumn80AndScrollsBelowRow25) {
    put(s, std::string(80, 'a'));
    EXPECT_EQ(s.col, 1);
    EXPECT_EQ(s.row, 2);
    put(s, "b");
    EXPECT_EQ(row_text(s, 2), "b");
    // Down to the last row, then one more line: everything moves up one row.
    screen_move(s, 1, 25);
    put(s, "last");
    put(s, "\r\n");
    EXPECT_EQ(s.row, 25);
    EXPECT_EQ(row_text(s, 24), "last");
    EXPECT_EQ(row_text(s, 1), "b");
    EXPECT_EQ(row_text(s, 25), "");
    // The 80th character of row 25 scrolls at once.
    screen_move(s, 1, 25);
    put(s, std::string(80, 'z'));
    EXPECT_EQ(s.row, 25);
    EXPECT_EQ(s.col, 1);
    EXPECT_EQ(row_text(s, 24), std::string(80, 'z'));
}

TEST_F(ScreenTest, ControlCodesMoveTheCursor) {
    screen_move(s, 10, 5);
    put(s, "ab\n");  // LF: one row down, same column
    EXPECT_EQ(s.col, 12);
    EXPECT_EQ(s.row, 6);
    put(s, "\r");
    EXPECT_EQ(s.col, 1);
    put(s, "\b");  // BS in column 1 stays
    EXPECT_EQ(s.col, 1);
    put(s, "xy\b\bZ\a");
    EXPECT_EQ(row_text(s, 6), "Zy");
    EXPECT_EQ(s.col, 2);
    screen_move(s, 81, 3);  // outside: nothing moves
    screen_move(s, 0, 3);
    screen_move(s, 5, 26);
    EXPECT_EQ(s.col, 2);
    EXPECT_EQ(s.row, 6);
}

TEST_F(ScreenTest, ClearFillsWithTheCurrentAttribute) {
    put(s, "text");
    s.attr = 0x07;
    screen_clear(s);
    EXPECT_EQ(s.col, 1);
    EXPECT_EQ(s.row, 1);
    EXPECT_EQ(row_text(s, 1), "");
    EXPECT_EQ(s.cells[24][79].attr, 0x07);
    put(s, "d");
    EXPECT_EQ(s.cells[0][0].attr, 0x07);
}

// --- The same operations drawn through libvterm ---------------------------

TEST(ScreenOnTerminal, EmulatorShowsWhatTheModelHolds) {
    for (int rows : {25, 40}) {
        Screen s;
        screen_init(s, ATTR_NORMAL);
        Emulator e(rows);
        screen_clear(s);
        put(s, "Podaj nazwe zbioru wyn\xA2w:");
        screen_move(s, 62, 25);
        s.attr &= static_cast<unsigned char>(~ATTR_BRIGHT);
        put(s, "(c) zespol KT-WOL");
        s.attr = s.normal;
        screen_move(s, 1, 25);
        put(s, std::string(79, 'x') + "\xA5\xA9\x88\r\n");  // wraps and scrolls
        put(s, "ab\bc\nd\r\n");
        for (int i = 0; i < 30; ++i) put(s, "line " + std::to_string(i) + "\r\n");
        std::string drawn(s.out, static_cast<size_t>(s.out_len));
        EXPECT_EQ(show(s, e), "") << rows << " rows";
        // The credit is drawn faint, and the text after it plain again.
        size_t credit = drawn.find("(c) zespol");
        ASSERT_NE(credit, std::string::npos);
        EXPECT_EQ(drawn.rfind("\x1b[0;2m", credit), credit - 6);
        if (rows > 25) {
            // Rows below the program's 25 are never touched.
            EXPECT_EQ(e.cell(26, 1).chars[0], 0u);
        }
    }
}

}  // namespace
