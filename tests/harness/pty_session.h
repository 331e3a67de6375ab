// A program under test in a pseudo-terminal of its own, its screen read back
// through libvterm the way a user would see it.
//
// The pty slave is the program's controlling terminal (it reaches it as
// /dev/tty); its standard input is /dev/null, standard output and standard
// error go to files of the session (or standard output to the terminal
// itself).  Everything the program writes to the terminal is kept byte for
// byte in `log` and fed to a libvterm screen.  Keys are bytes written to the
// pty master, so they pass the terminal's line discipline: Ctrl-C (byte 3)
// becomes SIGINT as on a real terminal.  The pty is made with openpty and
// the child joins it itself (setsid, TIOCSCTTY), the way forkpty does, so
// that its modes are saved before the program can change them.  The parent
// holds no slave open: once the program has ended, a read of the master
// meets EIO when all of its output has been read.
//
// Two things libvterm 0.1.4 does not show directly:
// - Faint (SGR 2) is parsed but not kept in its cells.  On the way in the
//   harness rewrites the intensity parameters of every SGR: 2 becomes the
//   alternative font 9 (SGR 19) and 22 becomes 22;10, so a cell drawn faint
//   carries font 9 and `pty_cell` reports it as `faint`.  The raw `log` keeps
//   the program's own bytes.  Programs that select fonts themselves (SGR
//   10-19) would confuse this; the programs here do not.
// - The scroll region cannot be queried.  `pty_terminal_plain` replays the
//   whole log into a second emulator of the same size and tries it there:
//   markers on the first and the last row, a line feed on the last row; only
//   a scroll region of the full screen moves both.  The session's own screen
//   stays untouched.
//
// Usage:
//   PtySession s;
//   ASSERT_TRUE(pty_start(s, {.argv = {program}})) << s.error;
//   ASSERT_TRUE(pty_wait_for(s, "Opcja")) << pty_screen_text(s);
//   pty_type_line(s, "k");
//   ASSERT_TRUE(pty_wait_exit(s));
//   EXPECT_EQ(pty_status(s), "exit 0");
//
// Every wait has a timeout (-1 means the session's `timeout_ms`); nothing
// spins.  A program still running when the session ends is killed with
// SIGKILL, and the session's temp directory is removed unless `keep_dir`.
#pragma once

#include <termios.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

struct PtyOptions {
    std::vector<std::string> argv = {};  // argv[0] is the path of the program
    std::string cwd = {};                // empty: a fresh directory in the session's temp dir
    // Changes to the harness's environment: "NAME=VALUE" sets, "NAME" removes.
    // Before them TERM is set to xterm and COLUMNS and LINES are removed.
    std::vector<std::string> env = {};
    int rows = 25;
    int cols = 80;
    bool stdout_to_file = true;  // false: standard output is the terminal itself
    bool no_terminal = false;    // no pty at all: a new session without a controlling terminal
    bool keep_dir = false;       // keep the temp directory after the session
    // Run a copy of the program from the session's temp directory, which
    // every user may pass through: for a program run as another user, who
    // may not be able to enter the folder it was built in (a checkout in a
    // home directory of mode 700).  The copy runs the same where the program
    // is static or links only system libraries.
    bool reachable_copy = false;
    bool answer_queries = true;  // the emulator's answers (cursor reports...) go back as input
    int key_delay_ms = 0;        // after every chunk of keys, read output for this long
    int timeout_ms = 5000;       // the default of every wait
    // Run in the child right before the exec, after it has joined the
    // terminal and entered its working directory: to drop privileges, set
    // resource limits and the like.  Returns 0, or an errno that makes
    // pty_start fail.
    std::function<int()> before_exec = {};
};

// The way into the emulator: rewrites SGR sequences (see above), and keeps
// an escape sequence or a UTF-8 character that arrives split over several
// reads until it is complete (libvterm 0.1.4 shows a UTF-8 character split
// between two writes as U+FFFD).
struct InputFilter {
    int state = 0;          // 0 text, 1 after ESC, 2 inside ESC [
    std::string pending;    // the escape sequence so far
    std::string utf8_tail;  // the start of a UTF-8 character at the end of the last read
};

struct PtySession {
    PtyOptions opt;
    std::string error;  // why pty_start failed

    pid_t pid = -1;
    int pidfd = -1;   // becomes readable when the program ends; -1: look now and then
    int master = -1;  // -1 after a hang-up or without a terminal
    std::string slave_name;
    bool slave_closed = false;  // the last read of the master met EIO: no slave is open now

    bool exited = false;
    int exit_code = -1;   // when it exited normally
    int exit_signal = 0;  // when a signal ended it
    rusage usage{};       // the resources the program used, once it has ended

    termios modes_before{};  // the slave's modes before the program ran
    termios modes_after{};   // read from the slave once the program has ended
    bool have_modes_after = false;

    std::string dir;          // the session's temp directory
    std::string workdir;      // the program's working directory
    std::string stdout_path;  // empty when standard output is the terminal
    std::string stderr_path;

    std::string log;  // every byte the program wrote to the terminal

    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    InputFilter filter;
    int bells = 0;
    bool cursor_visible = true;
    bool altscreen = false;
    std::vector<std::string> scrollback;  // rows pushed off the top, trimmed

    PtySession() = default;
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession();
};

struct ScreenPos {
    int col = 0;
    int row = 0;
    bool operator==(const ScreenPos&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ScreenPos& p);

struct CellInfo {
    std::string ch;  // UTF-8; a blank for an empty cell
    bool bold = false;
    bool faint = false;
    bool reverse = false;
    bool underline = false;
    bool italic = false;
    bool blink = false;
    int fg = -1;  // -1 the default colour, 0-255 a palette index, 256 an RGB colour
    int bg = -1;
};

// The outcome of an end-of-run check: `what` names every difference.
struct PtyCheck {
    bool ok = false;
    std::string what;
};

// Starting and ending.
bool pty_start(PtySession& s, PtyOptions opt);  // false: s.error tells why
void pty_close(PtySession& s);                  // also done by the destructor
// An emulator alone with no program, for bytes fed by hand.
void pty_emulator(PtySession& s, int rows = 25, int cols = 80);
// Bytes into the log and the emulator as if the program had written them.
void pty_feed(PtySession& s, std::string_view bytes);

// Keys.  False when the terminal is gone.
bool pty_type(PtySession& s, std::string_view bytes);
bool pty_type(PtySession& s, std::u8string_view text);
bool pty_enter(PtySession& s);                             // "\r"
bool pty_type_line(PtySession& s, std::string_view text);  // text, then Enter
// Keys written as text in a key script: \r, \n, \t, \\ and \xHH stand for
// their bytes, a backslash before any other character for that character.
std::string pty_unescape(std::string_view text);

// Reading and waiting.
// Waits at most timeout_ms for output or the end of the program and takes in
// what there is; returns the number of bytes read.
int pty_pump(PtySession& s, int timeout_ms);
// True when nothing more can come: the program has ended and its output is read.
bool pty_finished(const PtySession& s);
bool pty_wait_until(PtySession& s, const std::function<bool(const PtySession&)>& done,
                    int timeout_ms = -1);
bool pty_wait_for(PtySession& s, std::string_view text, int timeout_ms = -1);
bool pty_wait_for_row(PtySession& s, int row, std::string_view text, int timeout_ms = -1);
// Reads until no output came for quiet_ms.
void pty_settle(PtySession& s, int quiet_ms = 100, int timeout_ms = -1);
// Waits for the end of the program, then reads the rest of its output and the
// terminal's final modes.  True when it has ended.
bool pty_wait_exit(PtySession& s, int timeout_ms = -1);
// "exit 3", "signal 15" or "running".
std::string pty_status(const PtySession& s);

// Hang-up and signals.
void pty_hangup(PtySession& s);  // closes the master while the program runs
bool pty_signal(PtySession& s, int sig);

// The screen; rows and columns count from 1.
std::string pty_row(const PtySession& s, int row);       // trailing blanks trimmed
std::string pty_row_full(const PtySession& s, int row);  // all the columns
std::vector<std::string> pty_screen(const PtySession& s);
std::string pty_screen_text(const PtySession& s);  // numbered rows, for failure messages
bool pty_screen_contains(const PtySession& s, std::string_view text);
ScreenPos pty_find(const PtySession& s, std::string_view text);  // {0, 0} when absent
CellInfo pty_cell(const PtySession& s, int col, int row);
ScreenPos pty_cursor(const PtySession& s);

// Files.
std::string pty_stdout(const PtySession& s);
std::string pty_stderr(const PtySession& s);
std::string pty_file_path(const PtySession& s, std::string_view name);  // in the working directory
std::optional<std::string> pty_read_file(const PtySession& s, std::string_view name);
std::vector<std::string> pty_files(const PtySession& s);  // names in the working directory, sorted

// End-of-run checks.
// The terminal's modes after the program against those before it:
// c_iflag, c_oflag, c_cflag, c_lflag and c_cc.
PtyCheck pty_modes_restored(const PtySession& s);
// The emulator is left plain: default pen, full scroll region, cursor
// visible, primary screen.
PtyCheck pty_terminal_plain(const PtySession& s);
