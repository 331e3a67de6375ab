// Arbitrary keyboard bytes through the key decoder, the line editor and the
// reading operations of a console whose keyboard is a script.
//
// Input: lines separated by byte 13.  The first byte of a line chooses the
// reading operation (read_option, wait_for_enter, or read_text with a
// maximum of 1 to 128); the rest are the bytes the terminal sends, where 0xFF
// 0xFF stands for the byte 0xFF and 0xFF before any other byte for a pause
// longer than the Esc wait.  Each line of the script ends with a pause and
// then CR, so that no escape sequence in progress can swallow its Enter.
//
// After every read: the script has been consumed exactly up to the end of
// that read's line, nothing is pending, the entered line holds at most 126
// characters of codes 32 to 255 followed by CR LF, the result agrees with
// the line, and the cursor is on the screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/terminal.h"

namespace {

constexpr int PAUSE = -1;

std::vector<int> script;
std::size_t script_pos;

int script_byte(int timeout_ms) {
    while (script_pos < script.size() && script[script_pos] == PAUSE) {
        ++script_pos;
        // A pause only shows while the console waits with a timeout.
        if (timeout_ms >= 0) return TERM_TIMEOUT;
    }
    if (script_pos >= script.size()) {
        std::fprintf(stderr, "a read went on past the last line of the script\n");
        std::abort();
    }
    return script[script_pos++];
}

bool discard_output(const char*, int n) { return n >= 0; }

[[noreturn]] void fail(int line, const char* what) {
    std::fprintf(stderr, "line %d: %s\n", line, what);
    std::abort();
}

enum Operation { OPTION, WAIT, TEXT };

struct Read {
    Operation op;
    int max;          // read_text only
    std::size_t end;  // script position just past this line's CR
};

Console con;

void check_line(int index, const Read& r) {
    const InputLine& in = con.line;
    if (script_pos != r.end) fail(index, "the read did not consume exactly its line");
    if (input_pending(in)) fail(index, "input is still pending after the read");
    int len = in.end - 2;
    if (len < 0 || len > LINE_MAX_CHARS)
        fail(index, "the entered line is longer than 126 characters");
    if (in.buf[len] != 13 || in.buf[len + 1] != 10)
        fail(index, "the entered line does not end with CR LF");
    for (int i = 0; i < len; ++i)
        if (in.buf[i] < 32) fail(index, "the entered line holds a control code");
    const Screen& s = con.screen;
    if (s.col < 1 || s.col > SCREEN_COLS || s.row < 1 || s.row > SCREEN_ROWS)
        fail(index, "the cursor left the screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    script.clear();
    script_pos = 0;
    std::vector<Read> reads;
    std::size_t i = 0;
    for (;;) {
        std::size_t line_end = i;
        while (line_end < size && data[line_end] != 13) ++line_end;
        Read r{OPTION, 0, 0};
        std::size_t k = i;
        if (k < line_end) {
            std::uint8_t sel = data[k++];
            r.op = static_cast<Operation>(sel % 3);
            r.max = 1 + sel / 2;
        }
        while (k < line_end) {
            if (data[k] != 0xFF) {
                script.push_back(data[k++]);
            } else if (k + 1 < line_end && data[k + 1] == 0xFF) {
                script.push_back(0xFF);
                k += 2;
            } else {
                script.push_back(PAUSE);
                ++k;
            }
        }
        script.push_back(PAUSE);
        script.push_back(13);
        r.end = script.size();
        reads.push_back(r);
        if (line_end >= size) break;
        i = line_end + 1;
    }

    console_init(con, script_byte, discard_output);
    for (std::size_t n = 0; n < reads.size(); ++n) {
        const Read& r = reads[n];
        int index = static_cast<int>(n) + 1;
        switch (r.op) {
        case OPTION: {
            int got = read_option(con);
            check_line(index, r);
            int len = con.line.end - 2;
            int want = len == 0 ? NO_OPTION : con.line.buf[0];
            if (got != want)
                fail(index, "read_option does not give the first character of the line");
            break;
        }
        case WAIT:
            wait_for_enter(con);
            check_line(index, r);
            break;
        case TEXT: {
            char out[255];
            int got = read_text(con, out, r.max);
            check_line(index, r);
            int len = con.line.end - 2;
            int want = len < r.max ? len : r.max;
            if (got != want) fail(index, "read_text does not give the line cut to its maximum");
            for (int j = 0; j < got; ++j)
                if (static_cast<unsigned char>(out[j]) != con.line.buf[j])
                    fail(index, "read_text changes the text");
            break;
        }
        }
    }
    if (script_pos != script.size())
        fail(static_cast<int>(reads.size()), "keys left over after the last read");
    return 0;
}
