// Bad input typed at every kind of prompt: bytes 128 to 255 that are not
// UTF-8, NUL, lone UTF-8 continuation bytes, invalid UTF-8, and pasted text
// longer than a line.  The terminal speaks UTF-8; the line editor takes a
// character that code page 852 has as its byte and ignores every other byte
// and every malformed sequence, as it ignores control codes.  A line keeps
// at most 126 characters.  Each case tells its result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/program_run.h"

namespace {

using namespace runs;
using namespace std::string_literals;

// Malformed input of every sort, none of which gives a character: a lone
// continuation byte, bytes that never occur in UTF-8, an overlong form, a
// surrogate, a code point beyond U+10FFFF, NUL, and a sequence cut short.
const std::string GARBAGE = "\x80"s + "\xC0\xAF" + "\xFF\xFE" + "\xE0\x80\xAF" + "\xED\xA0\x80" +
                            "\xF4\x90\x80\x80" + "\0"s + "\xBF" + "\xE2\x82";

struct Keys {
    const char* label;
    std::string keys;      // typed, then Enter
    std::string expected;  // the documented result, as the case says
};

std::ostream& operator<<(std::ostream& os, const Keys& k) { return os << k.label; }

std::string label_of(const ::testing::TestParamInfo<Keys>& i) { return i.param.label; }

// --- The report-name prompt: the file created --------------------------

const Keys NAME_CASES[] = {
    {"stray_continuation_byte_ignored",
     "r\x80"
     "1",
     "r1"},
    {"bytes_never_in_utf8_ignored",
     "a\xC0\xC1\xF5\xFE\xFF"
     "b",
     "ab"},
    {"nul_ignored", "a\0b"s, "ab"},
    {"lone_continuation_bytes_ignored",
     "\x80\xBF\xA2"
     "x",
     "x"},
    {"invalid_utf8_ignored", GARBAGE + "z", "z"},
    // A letter of code page 852 typed in UTF-8 is its byte in the name.
    {"utf8_letter_is_its_cp852_byte", "r\xC3\xB3", "r\xA2"},
    {"utf8_letter_outside_cp852_ignored",
     "r\xE2\x82\xAC"
     "1",
     "r1"},
    // Nothing left: an empty name, so channel makes no file.
    {"only_bad_bytes_give_an_empty_name", "\x80\xFF\0"s, ""},
};

struct NamePrompt : ::testing::TestWithParam<Keys> {};

TEST_P(NamePrompt, CreatesTheReportUnderTheCleanName) {
    const Keys& k = GetParam();
    ProgramRun r(Prog::channel);
    ASSERT_NO_FATAL_FAILURE(r.start());
    r.type_line(k.keys);
    ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    EXPECT_EQ(pty_files(r.s), k.expected.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{k.expected});
    r.end_run();
}

INSTANTIATE_TEST_SUITE_P(BadInput, NamePrompt, ::testing::ValuesIn(NAME_CASES), label_of);

TEST(BadInputBend, NamePromptIgnoresBadBytesAndKeepsDriveAndExtension) {
    ProgramRun r(Prog::bend);
    ASSERT_NO_FATAL_FAILURE(r.start());
    r.type_line(
        "l\x80"
        "u" +
        GARBAGE +
        "k\0"
        "1"s);
    ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    EXPECT_EQ(pty_files(r.s), std::vector<std::string>{"c:luk1.txt"});
    r.end_run();
}

// --- The menu: which option runs ----------------------------------------

// expected: "d" or "i" for the option that runs, "k" for the end, "" for the
// menu drawn again.
const Keys MENU_CASES[] = {
    {"stray_byte_before_d_runs_d",
     "\x80"
     "d",
     "d"},
    {"nul_before_i_runs_i", "\0i"s, "i"},
    {"only_bad_bytes_are_an_empty_line", "\xFF\xFE" + GARBAGE, ""},
    // A lead byte cut short by a letter: the letter counts.
    {"cut_sequence_before_d_runs_d",
     "\xC3"
     "d",
     "d"},
    {"invalid_utf8_before_k_ends", GARBAGE + "k", "k"},
    // A letter of code page 852 is an option character like any other, and
    // no option.
    {"cp852_letter_is_no_option",
     "\xC3\xB3"
     "d",
     ""},
};

struct MenuPrompt : ::testing::TestWithParam<Keys> {};

TEST_P(MenuPrompt, TakesTheFirstCharacterLeft) {
    const Keys& k = GetParam();
    ProgramRun r(Prog::channel);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("rep"));
    r.type_line(k.keys);
    if (k.expected == "d") {
        ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "Nazwisko studenta:   "));
    } else if (k.expected == "i") {
        ASSERT_TRUE(pty_wait_for(r.s, "Nacisnij Enter")) << pty_screen_text(r.s);
    } else if (k.expected == "k") {
        ASSERT_NO_FATAL_FAILURE(r.wait_exit());
        EXPECT_EQ(pty_status(r.s), "exit 0");
        r.expect_given_back();
        return;
    } else {
        ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    }
    EXPECT_EQ(pty_status(r.s), "running");
    EXPECT_EQ(r.report(), "");
}

INSTANTIATE_TEST_SUITE_P(BadInput, MenuPrompt, ::testing::ValuesIn(MENU_CASES), label_of);

// --- A text prompt: the student name in the report ----------------------

const Keys STUDENT_CASES[] = {
    {"stray_byte_ignored", "Jan\x80 Kowalski", "Jan Kowalski"},
    {"nul_ignored", "Jan\0 Kowalski"s, "Jan Kowalski"},
    {"invalid_utf8_ignored", "A" + GARBAGE + "B", "AB"},
    // Polish letters typed in UTF-8 reach the report in code page 852.
    {"polish_letters_in_cp852", "Krak\xC3\xB3w \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87",
     "Krak\xA2w \xBD\xA2\x88\x86"},
    {"letter_outside_cp852_ignored", "Jan\xE2\x82\xAC Kowalski", "Jan Kowalski"},
};

struct StudentName : ::testing::TestWithParam<Keys> {};

TEST_P(StudentName, ReachesTheReportClean) {
    const Keys& k = GetParam();
    ProgramRun r(Prog::channel);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("rep"));
    ASSERT_NO_FATAL_FAILURE(r.channel_data(k.keys, CHANNEL_DATA));
    std::string rest = CHANNEL_DATA_SECTION.substr(CHANNEL_DATA_SECTION.find("\r\n"));
    EXPECT_EQ(r.report(), k.expected + rest);
}

INSTANTIATE_TEST_SUITE_P(BadInput, StudentName, ::testing::ValuesIn(STUDENT_CASES), label_of);

// --- A number prompt: the value taken, or 106 ---------------------------

// expected: Q as the report writes it, or "106" for the fatal stop.
const Keys NUMBER_CASES[] = {
    {"stray_byte_inside_the_word_ignored",
     "1\x80"
     "2",
     "12.00"},
    {"nul_inside_the_word_ignored",
     "1\0"
     "2"s,
     "12.00"},
    {"lone_continuation_byte_before_the_word_ignored",
     "\xBF"
     "3.5",
     " 3.50"},
    {"cut_sequence_inside_the_word_ignored",
     "1\xE2\x82"
     "5",
     "15.00"},
    {"invalid_utf8_inside_the_word_ignored", "4" + GARBAGE + "2", "42.00"},
    {"character_outside_cp852_ignored",
     "\xF0\x9F\x98\x80"
     "7",
     " 7.00"},
    // A letter that code page 852 has stays in the word: not a number.
    {"cp852_letter_in_the_word_stops_106", "2\xC3\xB3", "106"},
    {"accented_e_in_the_word_stops_106", "1\xC3\xA9", "106"},
};

struct NumberPrompt : ::testing::TestWithParam<Keys> {};

TEST_P(NumberPrompt, TakesTheCleanWordOrStops) {
    const Keys& k = GetParam();
    ProgramRun r(Prog::channel);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("rep"));
    ASSERT_NO_FATAL_FAILURE(r.closed_sections());
    r.type_line("d");
    ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "Nazwisko studenta:   "));
    r.type_line("Jan Kowalski");
    ASSERT_NO_FATAL_FAILURE(
        r.wait_row(2, "Przeplyw                               [m3/s]    Q    = "));
    r.type_line(k.keys);
    if (k.expected == "106") {
        ASSERT_NO_FATAL_FAILURE(r.expect_fatal(106));
        EXPECT_EQ(r.report(), CHANNEL_DATA_SECTION);  // the open section is lost
        return;
    }
    for (size_t i = 1; i < CHANNEL_DATA.size(); ++i) r.type_line(CHANNEL_DATA[i]);
    ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    std::string second = CHANNEL_DATA_SECTION;
    second.replace(second.find("350.00"), 6, k.expected);
    EXPECT_EQ(r.report(), CHANNEL_DATA_SECTION + second);
}

INSTANTIATE_TEST_SUITE_P(BadInput, NumberPrompt, ::testing::ValuesIn(NUMBER_CASES), label_of);

// The integer prompts the same way: the next prompt comes with the clean word
// echoed, or the run stops with 106.
struct IntegerCase {
    const char* label;
    Prog prog;
    std::string keys;
    std::string echoed;  // what the prompt's row shows after it; "" for 106
};

std::ostream& operator<<(std::ostream& os, const IntegerCase& c) { return os << c.label; }

const IntegerCase INTEGER_CASES[] = {
    {"channel_m1_stray_byte_ignored", Prog::channel,
     "1\x80"
     "2",
     "12"},
    {"channel_m1_invalid_utf8_ignored", Prog::channel, GARBAGE + "3", "3"},
    {"channel_m1_cp852_letter_stops_106", Prog::channel, "1\xC4\x85", ""},
    {"bend_count_hex_with_stray_byte", Prog::bend,
     "$1\x80"
     "F",
     "$1F"},
    {"bend_count_nul_and_sign", Prog::bend,
     "\0-"s + "\xBF"
              "1",
     "-1"},
    {"bend_count_cp852_letter_stops_106", Prog::bend, "5\xC3\xB3", ""},
};

struct IntegerPrompt : ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerPrompt, TakesTheCleanWordOrStops) {
    const IntegerCase& c = GetParam();
    ProgramRun r(c.prog);
    bool channel = c.prog == Prog::channel;
    ASSERT_NO_FATAL_FAILURE(r.start_with_report(channel ? "rep" : "luk1"));
    r.type_line(channel ? "p" : "c");
    std::string prompt = channel ? "          Liczba strumieni w korycie m1 = "
                                 : "Ilosc przedzialow a w 1-szej czesci :  ";
    int row = channel ? 1 : 3;
    ASSERT_NO_FATAL_FAILURE(r.wait_row(row, prompt));
    r.type_line(c.keys);
    if (c.echoed.empty()) {
        ASSERT_NO_FATAL_FAILURE(r.expect_fatal(106));
        EXPECT_EQ(r.report(), "");
        return;
    }
    ASSERT_NO_FATAL_FAILURE(r.wait_row(row + 1, channel
                                                    ? "          Wskaznik porowatosci        p = "
                                                    : "  -        -      b w 2-giej   -    :  "));
    EXPECT_EQ(pty_row(r.s, row), prompt + c.echoed);
}

INSTANTIATE_TEST_SUITE_P(BadInput, IntegerPrompt, ::testing::ValuesIn(INTEGER_CASES),
                         [](const ::testing::TestParamInfo<IntegerCase>& i) {
                             return std::string(i.param.label);
                         });

// --- The Enter waits: bad bytes neither echo nor end the wait -----------

struct WaitCase {
    const char* label;
    Prog prog;
    std::vector<std::string> lines;  // typed after the closed sections
    const char* wait_text;
};

std::ostream& operator<<(std::ostream& os, const WaitCase& c) { return os << c.label; }

const WaitCase WAIT_CASES[] = {
    {"channel_info", Prog::channel, {"i"}, "Nacisnij Enter"},
    {"channel_results", Prog::channel, {"o"}, "Nacisnij  >>> ENTER <<<"},
    {"bend_data", Prog::bend, {"d", "100", "600"}, "nacisnij ENTER"},
    {"bend_info", Prog::bend, {"i"}, "Nacisnij Enter"},
};

struct EnterWait : ::testing::TestWithParam<WaitCase> {};

TEST_P(EnterWait, BadBytesAreIgnoredAndEnterEndsIt) {
    const WaitCase& c = GetParam();
    ProgramRun r(c.prog);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report(c.prog == Prog::channel ? "rep" : "luk1"));
    ASSERT_NO_FATAL_FAILURE(r.closed_sections());
    for (const std::string& l : c.lines) r.type_line(l);
    ASSERT_TRUE(pty_wait_for(r.s, c.wait_text)) << pty_screen_text(r.s);
    pty_settle(r.s);
    ScreenPos at = pty_cursor(r.s);
    std::vector<std::string> screen = pty_screen(r.s);
    r.type(GARBAGE);
    pty_settle(r.s, 150);
    EXPECT_EQ(pty_status(r.s), "running");
    EXPECT_EQ(pty_cursor(r.s), at);  // nothing echoed
    EXPECT_EQ(pty_screen(r.s), screen);
    r.type_line("");
    ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    r.end_run();
}

INSTANTIATE_TEST_SUITE_P(BadInput, EnterWait, ::testing::ValuesIn(WAIT_CASES),
                         [](const ::testing::TestParamInfo<WaitCase>& i) {
                             return std::string(i.param.label);
                         });

// --- Text longer than a line --------------------------------------------

// 130 characters: the head, filling up to the 126th, which is '#', then four
// '@' that the full line no longer takes.
std::string overlong(const std::string& head, char fill = 'x') {
    std::string line = head + std::string(125 - head.size(), fill) + "#";
    return line + "@@@@";
}

// The 126th character was echoed, none of those behind it.
void expect_cut_at_126(const ProgramRun& r, size_t from) {
    std::string shown = r.s.log.substr(from);
    EXPECT_NE(shown.find('#'), std::string::npos);
    EXPECT_EQ(shown.find('@'), std::string::npos);
}

TEST(LongLine, ReportNamePromptKeepsTheFirst8) {
    ProgramRun r(Prog::channel);
    ASSERT_NO_FATAL_FAILURE(r.start());
    r.type_line(overlong("longname"));
    size_t from = r.mark;
    ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    expect_cut_at_126(r, from);
    EXPECT_EQ(pty_files(r.s), std::vector<std::string>{"longname"});
}

TEST(LongLine, MenuTakesTheFirstCharacter) {
    ProgramRun r(Prog::bend);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("luk1"));
    r.type_line(overlong("i", ' '));
    size_t from = r.mark;
    ASSERT_TRUE(pty_wait_for(r.s, "Nacisnij Enter")) << pty_screen_text(r.s);
    expect_cut_at_126(r, from);
}

TEST(LongLine, StudentNameEchoes126AndKeeps15) {
    ProgramRun r(Prog::channel);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("rep"));
    r.type_line("d");
    ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "Nazwisko studenta:   "));
    r.type_line(overlong("Jan Kowalski"));
    size_t from = r.mark;
    // The echo fills row 1 from column 22 and 67 columns of row 2.
    ASSERT_NO_FATAL_FAILURE(
        r.wait_row(3, "Przeplyw                               [m3/s]    Q    = "));
    EXPECT_EQ(pty_row(r.s, 2), std::string(66, 'x') + "#");
    expect_cut_at_126(r, from);
    for (const std::string& v : CHANNEL_DATA) r.type_line(v);
    ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    EXPECT_EQ(r.report().substr(0, 17), "Jan Kowalskixxx\r\n");
}

TEST(LongLine, NumberAtTheEndOfAFullLineIsReadWithoutTheRest) {
    // 124 blanks and 12 fill the line; were the four '@' taken, the word
    // would be 12@@@@ and the run would stop with 106.
    ProgramRun r(Prog::channel);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("rep"));
    r.type_line("d");
    ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "Nazwisko studenta:   "));
    r.type_line("Jan Kowalski");
    r.type_line(std::string(124, ' ') + "12@@@@");
    size_t from = r.mark;
    for (size_t i = 1; i < CHANNEL_DATA.size(); ++i) r.type_line(CHANNEL_DATA[i]);
    ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    EXPECT_EQ(r.s.log.find('@', from), std::string::npos);
    std::string expected = CHANNEL_DATA_SECTION;
    expected.replace(expected.find("350.00"), 6, "12.00");
    EXPECT_EQ(r.report(), expected);
}

TEST(LongLine, EnterWaitTakesItWhole) {
    ProgramRun r(Prog::bend);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("luk1"));
    ASSERT_NO_FATAL_FAILURE(r.data());
    ASSERT_NO_FATAL_FAILURE(r.bend_data("100", "600"));
    r.type_line(overlong(""));
    size_t from = r.mark;
    ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    expect_cut_at_126(r, from);
    EXPECT_EQ(r.report(), bend_data_sections() + bend_data_sections());
}

TEST(LongLine, SeveralLinesPastedAtOnceAnswerThePromptsInTurn) {
    ProgramRun r(Prog::channel);
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("rep"));
    r.type_line("d");
    ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "Nazwisko studenta:   "));
    std::string paste = "Jan Kowalski\r";
    for (const std::string& v : CHANNEL_DATA) paste += v + "\r";
    r.type(paste);
    ASSERT_NO_FATAL_FAILURE(r.wait_menu());
    EXPECT_EQ(r.report(), CHANNEL_DATA_SECTION);
}

}  // namespace
