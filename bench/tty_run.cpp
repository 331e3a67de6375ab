// A program started in a pseudo-terminal of its own (bench/tty_run.h), its keys
// written and its drawing read back through the master.
#include "bench/tty_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

// Each run goes through tty_open, tty_spawn, then sends and reads in any mix, and ends with
// tty_close. All output passes through read_some, which appends it to the run's out, so positions
// in out stay valid as marks for later searches. The waiting functions turn their timeout into one
// deadline on the steady clock and poll only for what is left of it. A pid above 0 means a child
// not yet reaped.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int ms_left(Clock::time_point until) {
    // The cast drops fractions, so 0.9 ms left counts as 0 and the deadline as reached.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits at most timeout_ms for output and appends what there is; returns the
// number of bytes read, 0 on a timeout, -1 when the terminal fails.
int read_some(TtyRun& t, int timeout_ms) {
    pollfd p{t.master, POLLIN, 0};
    int r = poll(&p, 1, timeout_ms);
    // A failed or interrupted poll counts as a timeout too; the callers with a deadline check it
    // again before they wait on.
    if (r <= 0) return 0;
    char buf[4096];
    ssize_t n = read(t.master, buf, sizeof buf);
    if (n > 0) {
        t.out.append(buf, static_cast<std::size_t>(n));
        return static_cast<int>(n);
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    return -1;
}

// The environment of the program: this one with TERM=xterm, without COLUMNS
// and LINES.
std::vector<char*> program_environment() {
    // The pointers returned lead into these strings, so they hold only until the next call.
    static std::vector<std::string> keep;
    keep.clear();
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (v.starts_with("TERM=") || v.starts_with("COLUMNS=") || v.starts_with("LINES="))
            continue;
        keep.emplace_back(v);
    }
    keep.emplace_back("TERM=xterm");
    std::vector<char*> env;
    // Pointers are taken only once keep is complete: a growing vector moves its strings, and the
    // characters of short ones move with them.
    for (std::string& s : keep) env.push_back(s.data());
    env.push_back(nullptr);
    return env;
}

}  // namespace

bool tty_open(TtyRun& t) {
    // The old values are overwritten, not closed, so a run used before must have gone through
    // tty_close.
    t = TtyRun{};
    t.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (t.master < 0) return false;
    if (grantpt(t.master) != 0 || unlockpt(t.master) != 0) return false;
    const char* name = ptsname(t.master);
    if (!name) return false;
    t.slave_name = name;
    t.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (t.slave < 0) return false;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    return ioctl(t.master, TIOCSWINSZ, &ws) == 0;
}

bool tty_spawn(TtyRun& t, const char* const* argv, const char* cwd) {
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    // The session leader's first terminal opened becomes its controlling one.
    posix_spawn_file_actions_addchdir_np(&fa, cwd);
    // The slave is opened anew by name, without O_NOCTTY; the descriptors held here are
    // close-on-exec and do not reach the program.
    posix_spawn_file_actions_addopen(&fa, 0, t.slave_name.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&fa, 0, 1);
    posix_spawn_file_actions_adddup2(&fa, 0, 2);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // Blocked and ignored signals would survive the exec, so the program starts with none blocked
    // and all at their defaults.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> env = program_environment();
    int r = posix_spawn(&t.pid, argv[0], &fa, &attr, const_cast<char* const*>(argv), env.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    // With pid at -1 tty_close has no process to kill.
    if (r != 0) t.pid = -1;
    return r == 0;
}

std::size_t tty_read_until(TtyRun& t, std::string_view text, std::size_t from, int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::size_t look = from;
    for (;;) {
        std::size_t at = t.out.find(text, look);
        if (at != std::string::npos) return at + text.size();
        // The next search starts where a match could still be incomplete: with 10 bytes read and a
        // text of 3, at position 8, since the last 2 bytes may begin it. It never goes back before
        // from.
        if (t.out.size() >= text.size()) look = std::max(from, t.out.size() - text.size() + 1);
        int left = ms_left(until);
        if (left == 0 || read_some(t, left) < 0) return std::string::npos;
    }
}

void tty_settle(TtyRun& t, int quiet_ms, int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (ms_left(until) > 0)
        if (read_some(t, std::min(quiet_ms, ms_left(until))) <= 0) return;
}

bool tty_send(TtyRun& t, std::string_view keys) {
    while (!keys.empty()) {
        // A write may take only part of the keys; the rest goes in the next round. Empty keys
        // succeed without a write.
        ssize_t w = write(t.master, keys.data(), keys.size());
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        keys.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
}

bool tty_wait_exit(TtyRun& t, int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // WNOHANG keeps the loop reading while the program runs; once reaped, the pid is cleared
        // so that it is never waited for or killed again.
        if (t.pid > 0 && waitpid(t.pid, &t.status, WNOHANG) == t.pid) t.pid = -1;
        if (t.pid < 0) {
            // What the program wrote just before its end may still be in the terminal, so it is
            // drained without waiting.
            while (read_some(t, 0) > 0) {
            }
            return true;
        }
        int left = ms_left(until);
        if (left == 0) return false;
        // Reading keeps the program from blocking on a full terminal; a quiet
        // terminal is looked at again every few milliseconds for the end.
        if (read_some(t, std::min(left, 5)) < 0) return false;
    }
}

void tty_close(TtyRun& t) {
    if (t.pid > 0) {
        kill(t.pid, SIGKILL);
        waitpid(t.pid, &t.status, 0);
        t.pid = -1;
    }
    if (t.master >= 0) close(t.master);
    if (t.slave >= 0) close(t.slave);
    t.master = -1;
    t.slave = -1;
}

std::string temp_directory() {
    char name[] = "/tmp/kt-bench-XXXXXX";
    // mkdtemp writes the final name into the array itself; on failure the result is empty, which
    // remove_directory ignores.
    return mkdtemp(name) ? std::string(name) : std::string();
}

void remove_directory(const std::string& dir) {
    if (dir.empty()) return;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            // Only files are unlinked; a subdirectory would stay, and rmdir would then leave the
            // directory in place.
            unlink((dir + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}
