// The console dialogue driven by typed keys: the key decoder, the line
// editor and the reading operations, on a console whose keyboard is a script.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/terminal.h"
#include "runtime/fatal_stop.h"

namespace {

// The keyboard: bytes, with "\xff\xfe" standing for a pause longer than the
// Esc wait.
std::string script;
size_t script_pos;
std::string drawn;
int writes;
std::vector<std::string> chunks;  // each write's bytes

int script_byte(int timeout_ms) {
    if (script.compare(script_pos, 2, "\xff\xfe") == 0) {
        if (timeout_ms >= 0) {
            script_pos += 2;
            return TERM_TIMEOUT;
        }
        script_pos += 2;
    }
    if (script_pos >= script.size()) {
        ADD_FAILURE() << "the script ran out of keys";
        return TERM_LOST;
    }
    return static_cast<unsigned char>(script[script_pos++]);
}

bool collect(const char* b, int n) {
    drawn.append(b, static_cast<size_t>(n));
    chunks.emplace_back(b, static_cast<size_t>(n));
    ++writes;
    return true;
}

struct ConsoleTest : ::testing::Test {
    Console con;
    void SetUp() override {
        console_init(con, script_byte, collect);
        drawn.clear();
        chunks.clear();
        writes = 0;
    }
    void type(const std::string& keys) {
        script = keys;
        script_pos = 0;
    }
    std::string text(int max) {
        char out[255];
        int n = read_text(con, out, max);
        return std::string(out, static_cast<size_t>(n));
    }
    std::string row(int r) {
        std::string t;
        for (const Cell& c : con.screen.cells[r - 1]) t += static_cast<char>(c.ch);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    void all_keys_used() { EXPECT_EQ(script_pos, script.size()); }
};

TEST(KeyDecoder, TurnsTerminalBytesIntoCharacterCodes) {
    struct Case {
        const char* bytes;
        std::vector<int> codes;
    } cases[] = {
        {"a", {'a'}},
        {"\x7f", {8}},  // Backspace as most terminals send it
        {"\x08\x13\x01\x04\x06\r", {8, 19, 1, 4, 6, 13}},
        {"\xc3\xb3", {0xA2}},                // ó
        {"\xc5\x82\xc5\xbb", {0x88, 0xBD}},  // ł Ż
        {"\xe2\x82\xac", {}},                // € is not in code page 852
        {"\x80x", {'x'}},                    // a lone continuation byte
        {"\xc3x", {'x'}},                    // a cut UTF-8 character
        {"\xc0\xb3", {}},                    // an overlong form
        {"\x1b[A\x1b[1;5D\x1b[3~z", {'z'}},  // arrows, Ctrl-arrow, Delete
        {"\x1bOP\x1bOHq", {'q'}},            // F1 and Home in SS3 form
        {"\x1b[15~\x1b[5~", {}},             // F5, Page Up
        {"\x1bx1", {'1'}},                   // Alt+x
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        key_decoder_init(d);
        std::vector<int> got;
        for (const char* p = c.bytes; *p; ++p) {
            int code = key_decoder_feed(d, static_cast<unsigned char>(*p));
            if (code != KEY_NONE) got.push_back(code);
        }
        EXPECT_EQ(got, c.codes) << "bytes " << ::testing::PrintToString(std::string(c.bytes));
        EXPECT_FALSE(key_decoder_pending(d));
    }
    KeyDecoder d;
    key_decoder_init(d);
    EXPECT_EQ(key_decoder_feed(d, 27), KEY_NONE);
    EXPECT_TRUE(key_decoder_pending(d));
    EXPECT_EQ(key_decoder_timeout(d), 27);  // a lone Esc
    EXPECT_EQ(key_decoder_feed(d, 27), KEY_NONE);
    EXPECT_EQ(key_decoder_feed(d, 27), 27);  // Esc Esc: the first stood alone
    EXPECT_EQ(key_decoder_feed(d, '['), KEY_NONE);
    EXPECT_EQ(key_decoder_timeout(d), KEY_NONE);  // a cut sequence is dropped
}

TEST_F(ConsoleTest, LineEditorKeys) {
    struct Case {
        std::string keys;
        std::string line;
    } cases[] = {
        {"abc\r", "abc"},
        {"abc\x08\r", "ab"},
        {"abc\x7f\x7f\r", "a"},
        {"abc\x13\r", "ab"},   // Ctrl-S
        {"\x08\x08x\r", "x"},  // Backspace on an empty line
        {"abc\x1b\xff\xfe"
         "d\r",
         "d"},                              // a lone Esc empties the line
        {"abc\x01z\r", "z"},                // Ctrl-A
        {"a\x1b[Db\x1bOC\x1b[3~\r", "ab"},  // arrows and Delete ignored
        {"a\x1a\x02\x09\x0b\x0c\x0e\x0f"
         "b\r",
         "ab"},  // Ctrl-Z and other controls
        {"Micha\xc5\x82 \xc5\xbb\xc3\xb3\xc5\x82w\r", "Micha\x88 \xBD\xA2\x88w"},
        {"\x80\xff\xc3(a\r", "(a"},  // malformed UTF-8
    };
    for (const Case& c : cases) {
        type(c.keys);
        EXPECT_EQ(text(255), c.line) << ::testing::PrintToString(c.keys);
        all_keys_used();
    }
}

TEST_F(ConsoleTest, LineHoldsAtMost126Characters) {
    type(std::string(130, 'q') + "\r");
    EXPECT_EQ(text(255), std::string(126, 'q'));
    // What was typed beyond is not echoed: the cursor stands after 126.
    EXPECT_EQ(con.screen.row, 3);
    EXPECT_EQ(row(1), std::string(80, 'q'));
    EXPECT_EQ(row(2), std::string(46, 'q'));
}

TEST_F(ConsoleTest, RecallsThePreviousLine) {
    type(
        "\x04\x06"
        "abc\r");  // nothing to recall before the first line
    EXPECT_EQ(text(255), "abc");
    type("\x04\r");
    EXPECT_EQ(text(255), "a");
    type("\x06\r");
    EXPECT_EQ(text(255), "a");  // the previous line is now "a"
    type(
        "12345\r"
        "x\x06\r"
        "\x04\x04\r");
    EXPECT_EQ(text(255), "12345");
    EXPECT_EQ(text(255), "x2345");
    EXPECT_EQ(text(255), "x2");
}

TEST_F(ConsoleTest, ReadOptionTakesTheFirstCharacter) {
    type("dx\r \r\rq\r");
    EXPECT_EQ(read_option(con), 'd');
    EXPECT_EQ(read_option(con), ' ');
    EXPECT_EQ(read_option(con), NO_OPTION);
    EXPECT_EQ(read_option(con), 'q');
    all_keys_used();
}

TEST_F(ConsoleTest, ReadTextCutsAndKeepsBlanks) {
    type("abcdefghij\r  ab\r\r");
    EXPECT_EQ(text(8), "abcdefgh");
    EXPECT_EQ(text(8), "  ab");  // the next read waited for a new line
    EXPECT_EQ(text(8), "");
    all_keys_used();
}

TEST_F(ConsoleTest, ReadNumberSkipsBlankLinesAndDiscardsTheRest) {
    type("12 34\r\r   \r   3.5\r+7\r7.\r.5\r2E-1\r1e+2\r.\r1e-50\r");
    EXPECT_EQ(read_number(con).v, 12.0);
    EXPECT_EQ(read_number(con).v, 3.5);
    // The empty line only moved the cursor down a row: 12 34, empty, blanks, 3.5.
    EXPECT_EQ(row(1), "12 34");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "   3.5");
    for (double want : {7.0, 7.0, 0.5, 0.2, 100.0, 0.0, 0.0}) EXPECT_EQ(read_number(con).v, want);
    all_keys_used();
}

TEST_F(ConsoleTest, ReadNumberTakesAWordOfAtMost64Characters) {
    // Sixty-four digits are the word; the 65th character is the rest of the line.
    type(std::string(62, '0') + "12x\r");
    EXPECT_EQ(read_number(con).v, 12.0);
    type("$1F\r-$10\r300\r");
    EXPECT_EQ(read_integer(con), 31);
    EXPECT_EQ(read_integer(con), -16);
    EXPECT_EQ(read_integer(con), 300);
    type("1" + std::string(31, '0') + "9\r");  // 33 characters: the word is 10^31
    EXPECT_EXIT(read_integer(con), ::testing::ExitedWithCode(106), "");
}

TEST_F(ConsoleTest, WaitForEnter) {
    // After a reading operation nothing is pending: it waits, echoing.
    type("5\rtyped\r");
    EXPECT_EQ(read_number(con).v, 5.0);
    wait_for_enter(con);
    all_keys_used();
    EXPECT_EQ(row(2), "typed");
}

TEST_F(ConsoleTest, BadNumbersStopWith106) {
    for (const char* word : {"1,5\r", "12a\r", "-\r", "1e\r", "1e64\r", "2e38\r", "$10\r"}) {
        type(word);
        EXPECT_EXIT(read_number(con), ::testing::ExitedWithCode(106), "") << word;
    }
    for (const char* word : {"12.5\r", "1e3\r", "2147483648\r"}) {
        type(word);
        EXPECT_EXIT(read_integer(con), ::testing::ExitedWithCode(106), "") << word;
    }
}

TEST_F(ConsoleTest, EchoIsOneWritePerKey) {
    // Each key's echo reaches the terminal as one write; Backspace's three
    // screen moves come as one.
    type("ab\x08\r");
    text(255);
    EXPECT_EQ(drawn, "\x1b[0mab\b \b\r\n");
    EXPECT_EQ(writes, 4);
}

TEST_F(ConsoleTest, ChangesBetweenWaitsGoOutInOneWrite) {
    // A screen drawn line by line reaches the terminal as one write when the
    // program waits for a key, and again when it pauses.
    clear_screen(con);
    write_text(con, "Program KT-WOL\r\n");
    move_cursor(con, 1, 25);
    write_text(con, "Podaj Q:");
    EXPECT_EQ(writes, 0) << "written before the program waits";
    type("7\r");
    EXPECT_EQ(text(10), "7");
    ASSERT_EQ(chunks.size(), 3u);  // the screen, the echo of 7, Enter's line end
    EXPECT_EQ(chunks[0], "\x1b[0m\x1b[H\x1b[2JProgram KT-WOL\r\n\x1b[25;1HPodaj Q:");
    EXPECT_EQ(chunks[1], "7");
    write_text(con, "obliczenia");
    pause_ms(con, 1);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[3], "obliczenia");
}

// A terminal that has gone: every write fails.
bool gone(const char*, int) { return false; }

TEST(ConsoleFatalStop, ATerminalGoneKeepsTheMessageAndTheCode) {
    // Screen output still waits to be written when the fatal stop comes, and
    // the terminal takes it no more: the message and the code win all the same.
    char path[] = "/tmp/console_fatal_XXXXXX";
    int out = mkstemp(path);
    ASSERT_GE(out, 0);
    EXPECT_EXIT(
        {
            static Console con;
            console_init(con, script_byte, gone);
            console_set_fatal_cleanup(con);
            screen_put(con.screen, 'x');
            dup2(out, STDOUT_FILENO);
            set_fatal_final_char('!');
            fatal_stop(205);
        },
        ::testing::ExitedWithCode(205), "");
    std::ifstream f(path, std::ios::binary);
    std::stringstream got;
    got << f.rdbuf();
    std::string msg = got.str();
    EXPECT_TRUE(msg.starts_with("Runtime error 205 at ") && msg.ends_with("!\r\n") &&
                msg.size() == 33)
        << "<" << msg << ">";
    close(out);
    std::remove(path);
}

}  // namespace
