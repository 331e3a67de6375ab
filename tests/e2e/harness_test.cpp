// The pseudo-terminal harness tried on term_probe, a small program that
// takes over its terminal the way the real programs do.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>

#include "harness/pty_session.h"

namespace {

const std::string probe = KT_BUILD_DIR "/tests/term_probe";

// Starts the probe and waits for its prompt on row 10.
void start_probe(PtySession& s, PtyOptions opt = {}) {
    if (opt.argv.empty()) opt.argv = {probe};
    ASSERT_TRUE(pty_start(s, opt)) << s.error;
    ASSERT_TRUE(pty_wait_for_row(s, 10, "> ")) << pty_screen_text(s);
}

TEST(Harness, ReadsRowsAttributesAndCursor) {
    PtySession s;
    start_probe(s, {.env = {"PROBE_TEXT=ąę end"}});

    EXPECT_EQ(pty_row(s, 1), "term_probe");
    EXPECT_EQ(pty_row(s, 2), "size 80x25");
    EXPECT_EQ(pty_row(s, 3), "    faint plain");
    EXPECT_EQ(pty_row(s, 5), "zażółć");
    EXPECT_EQ(pty_row(s, 6), "ąę end");
    EXPECT_EQ(pty_row_full(s, 1), "term_probe" + std::string(70, ' '));
    EXPECT_EQ(pty_screen(s).size(), 25u);
    EXPECT_EQ(pty_find(s, "plain"), (ScreenPos{11, 3}));
    EXPECT_EQ(pty_find(s, "ółć"), (ScreenPos{4, 5}));  // columns count characters, not bytes
    EXPECT_EQ(pty_cursor(s), (ScreenPos{3, 10}));

    CellInfo faint = pty_cell(s, 5, 3), plain = pty_cell(s, 11, 3);
    EXPECT_EQ(faint.ch, "f");
    EXPECT_TRUE(faint.faint);
    EXPECT_FALSE(faint.bold);
    EXPECT_FALSE(plain.faint);
    EXPECT_TRUE(pty_cell(s, 1, 4).bold);
    EXPECT_FALSE(pty_cell(s, 5, 4).reverse);
    EXPECT_TRUE(pty_cell(s, 6, 4).reverse);
    EXPECT_EQ(pty_cell(s, 3, 5).ch, "ż");
}

// The raw mode's input path: bytes arrive as typed, UTF-8 included, and the
// emulator's answer to a cursor query reaches the program as input.
TEST(Harness, TypedKeysAndQueryAnswers) {
    PtySession s;
    start_probe(s, {.key_delay_ms = 40});
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(pty_type(s, "abc"));
    ASSERT_TRUE(pty_type(s, u8"ż"));
    EXPECT_GE(std::chrono::steady_clock::now() - t0,
              std::chrono::milliseconds(80));  // a pause after each chunk
    ASSERT_TRUE(pty_wait_for_row(s, 10, "> abcż")) << pty_screen_text(s);
    EXPECT_EQ(pty_cursor(s), (ScreenPos{7, 10}));

    ASSERT_TRUE(pty_type(s, "q"));
    ASSERT_TRUE(pty_wait_for_row(s, 12, "reply")) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 12), "reply [10;7R");

    ASSERT_TRUE(pty_type_line(s, "x"));
    ASSERT_TRUE(pty_wait_until(s, [](const PtySession& t) {
        return pty_cursor(t) == ScreenPos{1, 11};
    })) << pty_screen_text(s);
}

TEST(Harness, ExitStatusOutputFilesAndRestoredTerminal) {
    for (char digit : {'0', '7'}) {
        SCOPED_TRACE(digit);
        PtySession s;
        start_probe(s);
        ASSERT_TRUE(pty_type(s, std::string(1, digit)));
        ASSERT_TRUE(pty_wait_exit(s));
        EXPECT_EQ(pty_status(s), std::string("exit ") + digit);
        EXPECT_EQ(pty_stdout(s), "probe out\n");
        EXPECT_EQ(pty_stderr(s), "probe err\n");
        EXPECT_EQ(pty_files(s), std::vector<std::string>{"probe.txt"});
        EXPECT_EQ(pty_read_file(s, "probe.txt"), "probe\n");
        EXPECT_FALSE(pty_read_file(s, "absent.txt"));
        // The last bytes written before the end are in the log and on the screen.
        EXPECT_TRUE(s.log.ends_with("\x1b[r\x1b[0m\x1b[20;1H")) << s.log.size() << " bytes";
        EXPECT_EQ(pty_cursor(s), (ScreenPos{1, 20}));
        PtyCheck modes = pty_modes_restored(s), plain = pty_terminal_plain(s);
        EXPECT_TRUE(modes.ok) << modes.what;
        EXPECT_TRUE(plain.ok) << plain.what;
    }
}

TEST(Harness, DetectsTerminalLeftInRawModeAndFaint) {
    PtySession s;
    start_probe(s, {.argv = {probe, "--no-restore"}});
    ASSERT_TRUE(pty_type(s, "0"));
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 0");

    PtyCheck modes = pty_modes_restored(s);
    EXPECT_FALSE(modes.ok);
    for (const char* what : {"c_iflag", "ICRNL", "IXON", "c_oflag", "OPOST", "c_lflag", "ICANON",
                             "ECHO", "IEXTEN", "c_cc[VQUIT]", "c_cc[VSUSP]"})
        EXPECT_NE(modes.what.find(what), std::string::npos) << what << " not in: " << modes.what;
    EXPECT_EQ(modes.what.find("c_cflag"), std::string::npos) << modes.what;

    // Rows 1..25 are the whole of this terminal: only the pen is left wrong.
    PtyCheck plain = pty_terminal_plain(s);
    EXPECT_FALSE(plain.ok);
    EXPECT_EQ(plain.what, "pen faint");
}

TEST(Harness, LargerTerminalAndScrollRegionCheck) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restoring" : "not restoring");
        PtySession s;
        PtyOptions opt{.rows = 40, .cols = 100};
        opt.argv = restore ? std::vector<std::string>{probe}
                           : std::vector<std::string>{probe, "--no-restore"};
        start_probe(s, opt);
        EXPECT_EQ(pty_row(s, 2), "size 100x40");
        EXPECT_EQ(pty_row(s, 40), "row 40");
        EXPECT_EQ(pty_row_full(s, 40).size(), 100u);
        EXPECT_EQ(pty_screen(s).size(), 40u);
        ASSERT_TRUE(pty_type(s, "0"));
        ASSERT_TRUE(pty_wait_exit(s));
        PtyCheck plain = pty_terminal_plain(s);
        EXPECT_EQ(plain.ok, restore) << plain.what;
        EXPECT_EQ(plain.what.find("scroll region") != std::string::npos, !restore) << plain.what;
    }
}

TEST(Harness, StandardOutputOnTheTerminal) {
    PtySession s;
    start_probe(s, {.stdout_to_file = false});
    ASSERT_TRUE(pty_type(s, "3"));
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 3");
    EXPECT_EQ(pty_stdout(s), "");
    EXPECT_EQ(pty_row(s, 20), "probe out");
    EXPECT_EQ(pty_cursor(s), (ScreenPos{1, 21}));  // the restored modes turn LF into CR LF again
}

// Ways a program ends without a key of its own: the terminal hangs up, a
// signal, Ctrl-C through the terminal's line discipline.
TEST(Harness, HangUpSignalAndBreakKey) {
    {
        PtySession s;
        start_probe(s);
        pty_hangup(s);
        ASSERT_TRUE(pty_wait_exit(s));
        EXPECT_EQ(pty_status(s), "exit 1");
        EXPECT_FALSE(pty_type(s, "0"));
        EXPECT_FALSE(pty_modes_restored(s).ok);
    }
    {
        PtySession s;
        start_probe(s);
        ASSERT_TRUE(pty_signal(s, SIGTERM));
        ASSERT_TRUE(pty_wait_exit(s));
        EXPECT_EQ(pty_status(s), "signal 15");
    }
    {
        PtySession s;
        start_probe(s);
        ASSERT_TRUE(pty_type(s, "\x03"));
        ASSERT_TRUE(pty_wait_exit(s));
        EXPECT_EQ(pty_status(s), "signal 2");
    }
}

TEST(Harness, NoControllingTerminal) {
    PtySession s;
    ASSERT_TRUE(pty_start(s, {.argv = {probe}, .no_terminal = true})) << s.error;
    ASSERT_TRUE(pty_wait_exit(s));
    EXPECT_EQ(pty_status(s), "exit 2");
    EXPECT_EQ(pty_stderr(s), "probe err\nterm_probe: /dev/tty: No such device or address\n");
    EXPECT_EQ(pty_row(s, 1), "");
}

int open_fds() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

TEST(Harness, TimeoutsAndCleanUp) {
    const int fds_before = open_fds();
    std::string dir;
    pid_t pid;
    {
        PtySession s;
        start_probe(s);
        dir = s.dir;
        pid = s.pid;
        EXPECT_TRUE(std::filesystem::is_directory(s.workdir));

        auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(pty_wait_for(s, "never shown", 200));
        EXPECT_FALSE(pty_wait_exit(s, 100));
        auto waited = std::chrono::steady_clock::now() - t0;
        EXPECT_GE(waited, std::chrono::milliseconds(300));
        EXPECT_LT(waited, std::chrono::milliseconds(2000));
        EXPECT_EQ(pty_status(s), "running");
    }
    // The running program was killed and reaped, its directory removed.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(open_fds(), fds_before);

    PtySession bad;
    EXPECT_FALSE(pty_start(bad, {.argv = {KT_BUILD_DIR "/no_such_program"}}));
    EXPECT_NE(bad.error.find("exec"), std::string::npos) << bad.error;
    pty_close(bad);
    EXPECT_EQ(open_fds(), fds_before);
}

// The emulator alone: the faint marking must follow SGR exactly, sequences
// and UTF-8 characters split between reads must come out whole, and the end
// check must see the pen and the scroll region.
TEST(Harness, EmulatorInputAndPlainChecks) {
    PtySession s;
    pty_emulator(s);
    for (const char* chunk :
         {"\x1b[38;5;2mA\x1b[2mB\x1b[22mC\x1b[0;2;1mD\x1b[mE\x1b[48;2;2;2;2mF\x1b[0m\x1b[",
          "2mG\x1b[0m\xC5", "\xBC\xE2\x82", "\xAC"})
        pty_feed(s, chunk);
    struct {
        int col;
        bool faint, bold;
        int fg, bg;
    } cases[] = {
        {1, false, false, 2, -1}, {2, true, false, 2, -1},   {3, false, false, 2, -1},
        {4, true, true, -1, -1},  {5, false, false, -1, -1}, {6, false, false, -1, 256},
        {7, true, false, -1, -1},
    };
    EXPECT_EQ(pty_row(s, 1), "ABCDEFGż€");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        CellInfo cell = pty_cell(s, c.col, 1);
        EXPECT_EQ(cell.faint, c.faint);
        EXPECT_EQ(cell.bold, c.bold);
        EXPECT_EQ(cell.fg, c.fg);
        EXPECT_EQ(cell.bg, c.bg);
    }
    EXPECT_TRUE(pty_terminal_plain(s).ok) << pty_terminal_plain(s).what;

    pty_feed(s, "\x1b[2m\x1b[7m\x1b[1;10r");
    EXPECT_EQ(pty_terminal_plain(s).what, "pen reverse; pen faint; scroll region not full");
    pty_feed(s, "\x1b[0m\x1b[3;25r");
    EXPECT_EQ(pty_terminal_plain(s).what, "scroll region not full");
    pty_feed(s, "\x1b[r");
    EXPECT_TRUE(pty_terminal_plain(s).ok) << pty_terminal_plain(s).what;

    // A line feed on the last row pushes row 1 off the top; BEL is counted.
    pty_feed(s, "\x1b[25;1H\r\nlast\a");
    EXPECT_EQ(s.scrollback, std::vector<std::string>{"ABCDEFGż€"});
    EXPECT_EQ(pty_row(s, 25), "last");
    EXPECT_EQ(s.bells, 1);
}

}  // namespace
