// terminal_open refusing a terminal leaves the process as it found it: no
// descriptor left open, the signals as they were, the terminal's modes
// untouched.  Each case runs in a child process of its own that holds a
// pseudo-terminal as its controlling terminal.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include "console/terminal.h"

namespace {

int open_descriptors() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (!d) return -1;
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n - 1;  // the directory's own descriptor
}

int lowest_free_descriptor() {
    int fd = 0;
    while (fcntl(fd, F_GETFD) != -1) ++fd;
    return fd;
}

bool handlers_untouched() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction now {};
        sigaction(sig, nullptr, &now);
        if (now.sa_handler != SIG_DFL) return false;
    }
    return true;
}

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The child's part: a new session whose controlling terminal is a fresh
// pseudo-terminal of the size given.  Says on standard error what went
// wrong and ends with 0 when nothing did.
[[noreturn]] void refused_open_changes_nothing(int rows, bool one_descriptor_left, int expected) {
    auto fail = [](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        std::fflush(stderr);
        _exit(1);
    };
    if (setsid() < 0) fail("setsid");
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("no pseudo-terminal");
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) fail("no controlling terminal");
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(slave, TIOCSWINSZ, &ws);
    termios modes_before{};
    tcgetattr(slave, &modes_before);
    if (one_descriptor_left) {
        // Room for /dev/tty, none for the pipe that wakes a waiting read.
        rlimit lim{};
        getrlimit(RLIMIT_NOFILE, &lim);
        lim.rlim_cur = static_cast<rlim_t>(lowest_free_descriptor() + 1);
        if (setrlimit(RLIMIT_NOFILE, &lim) != 0) fail("setrlimit");
    }
    int before = open_descriptors();
    if (before < 0) fail("no /proc/self/fd");
    int result = terminal_open();
    if (result != expected) {
        std::fprintf(stderr, "terminal_open gave %d, not %d\n", result, expected);
        _exit(1);
    }
    if (open_descriptors() != before) fail("a descriptor stays open");
    if (!handlers_untouched()) fail("a signal handler stays installed");
    termios modes_after{};
    tcgetattr(slave, &modes_after);
    if (!same_modes(modes_before, modes_after)) fail("the terminal's modes changed");
    int cols = 0, found_rows = 0;
    terminal_size(&cols, &found_rows);
    if (cols != 80 || found_rows != rows) fail("the size found is not told");
    _exit(0);
}

TEST(TerminalOpen, ATerminalTooSmallIsRefusedWithNothingChanged) {
    EXPECT_EXIT(refused_open_changes_nothing(24, false, -1), ::testing::ExitedWithCode(0), "");
}

TEST(TerminalOpen, AFailureAfterOpeningTheTerminalChangesNothing) {
    EXPECT_EXIT(refused_open_changes_nothing(25, true, EMFILE), ::testing::ExitedWithCode(0), "");
}

}  // namespace
