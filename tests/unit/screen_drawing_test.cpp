// The bytes the screen model draws with once the terminal is known to show
// its cells (after a clear): blanks the terminal shows already are moved over,
// not sent, and a terminal emulator still shows what the model holds, its
// cursor included, whenever the buffer is written out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/screen.h"
#include "screen_emulator.h"

namespace {

void put(Screen& s, const std::string& bytes) {
    for (unsigned char b : bytes) screen_put(s, b);
}

struct DrawingCase {
    const char* what;
    std::function<void(Screen&)> draw;  // after a clear in the normal attribute
    std::string bytes;                  // what it sends
};

void dim(Screen& s) { s.attr &= static_cast<unsigned char>(~ATTR_BRIGHT); }

TEST(ScreenDrawing, BlanksTheTerminalShowsAreMovedOver) {
    const DrawingCase cases[] = {
        {"up to three blanks are sent as blanks", [](Screen& s) { put(s, "   abc"); }, "   abc"},
        {"four and more are a cursor movement", [](Screen& s) { put(s, "    abc"); }, "\x1b[4Cabc"},
        {"a menu line", [](Screen& s) { put(s, "                   dane m1,p           p\r\n"); },
         "\x1b[19Cdane m1,p\x1b[11Cp\r\n"},
        {"blanks at the end of a text still move the cursor",
         [](Screen& s) { put(s, "opcje -     "); }, "opcje -\x1b[5C"},
        {"CR takes the movement back", [](Screen& s) { put(s, "x    \r"); }, "x\r"},
        {"the wrap takes it back", [](Screen& s) { put(s, std::string(80, ' ') + "y"); }, "\r\ny"},
        {"a cursor move takes it back",
         [](Screen& s) {
             put(s, "x     ");
             screen_move(s, 1, 5);
         },
         "x\x1b[5;1H"},
        {"a clear takes it back",
         [](Screen& s) {
             put(s, "x     ");
             screen_clear(s);
         },
         "x\x1b[H\x1b[2J"},
        {"LF keeps the column", [](Screen& s) { put(s, "x    \nz"); }, "x\x1b[4C\nz"},
        {"BS steps back from the column", [](Screen& s) { put(s, "x    \bz"); }, "x\x1b[4C\bz"},
        {"a blank over a character is sent", [](Screen& s) { put(s, "ab\b\b  "); }, "ab\b\b  "},
        {"a blank over a blank of another attribute is sent",
         [](Screen& s) {
             dim(s);
             put(s, "     ");
         },
         "\x1b[0;2m     "},
        {"dim blanks over dim blanks are moved over",
         [](Screen& s) {
             dim(s);
             put(s, "     ");
             screen_move(s, 1, 1);
             put(s, "     x");
         },
         "\x1b[0;2m     \x1b[1;1H\x1b[5Cx"},
        {"no blanks are sent while the terminal draws in another attribute",
         [](Screen& s) {
             dim(s);
             put(s, "x");
             s.attr = s.normal;
             put(s, " y");
         },
         "\x1b[0;2mx\x1b[C\x1b[0my"},
    };
    for (const DrawingCase& c : cases) {
        Screen s;
        screen_init(s, ATTR_NORMAL);
        Emulator e;
        screen_clear(s);
        EXPECT_EQ(show(s, e), "") << c.what;
        c.draw(s);
        std::string drawn(s.out, static_cast<size_t>(s.out_len));
        EXPECT_EQ(drawn, c.bytes) << c.what;
        EXPECT_EQ(show(s, e), "") << c.what;
    }
}

// Whenever the buffer is written out, even in the middle of a run of blanks
// moved over, the terminal's cursor is where the model's is.
TEST(ScreenDrawing, WrittenOutAnywhereTheTerminalAgrees) {
    Screen s;
    screen_init(s, ATTR_NORMAL);
    Emulator e;
    screen_clear(s);
    const std::string text = "  Program      KT-WOL" + std::string(70, ' ') +
                             "x\r\n     \n\b\b  a     \r" + std::string(200, ' ');
    for (unsigned char b : text) {
        screen_put(s, b);
        ASSERT_EQ(show(s, e), "") << "after byte " << int(b);
    }
}

// Before the first clear the terminal may show anything: every blank is sent.
TEST(ScreenDrawing, BeforeTheFirstClearEveryBlankIsSent) {
    Screen s;
    screen_init(s, ATTR_NORMAL);
    put(s, "     x");
    EXPECT_EQ(std::string(s.out, static_cast<size_t>(s.out_len)), "\x1b[0m     x");
}

}  // namespace
