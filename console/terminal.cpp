// The POSIX terminal (console/terminal.h): /dev/tty in raw mode, its size, the
// signal handlers, the wait for a key and the pauses.
#include "console/terminal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "console/screen.h"

namespace {

int tty = -1;
termios saved_modes;
bool modes_changed = false;
int wake_pipe[2] = {-1, -1};

volatile sig_atomic_t break_flag = 0;
volatile sig_atomic_t stop_flag = 0;

// Keyboard bytes read but not yet handed out.
unsigned char in_buf[256];
int in_len = 0;
int in_pos = 0;

void on_signal(int sig) {
    int saved_errno = errno;
    if (sig == SIGINT)
        break_flag = 1;
    else
        stop_flag = sig;
    if (wake_pipe[1] >= 0) {
        char b = 1;
        [[maybe_unused]] ssize_t r = write(wake_pipe[1], &b, 1);
    }
    errno = saved_errno;
}

// The signals the terminal takes over, and what they did before.
const int HANDLED[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
struct sigaction before[4];

void install_handlers() {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked call returns at once
    // A closed pipe on standard output is an error of the write, not a death.
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    for (int i = 0; i < 4; ++i)
        sigaction(HANDLED[i], HANDLED[i] == SIGPIPE ? &ign : &sa, &before[i]);
}

void remove_handlers() {
    for (int i = 0; i < 4; ++i) sigaction(HANDLED[i], &before[i], nullptr);
}

// A terminal_open that fails leaves nothing behind; returns its result.
int give_up(int result) {
    if (wake_pipe[0] >= 0) {
        close(wake_pipe[0]);
        close(wake_pipe[1]);
        wake_pipe[0] = wake_pipe[1] = -1;
    }
    close(tty);
    tty = -1;
    return result;
}

// The size found by the last terminal_open, for a terminal refused as too small.
int open_cols = 0, open_rows = 0;

termios raw_modes(termios t) {
    t.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_cflag |= CS8;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    t.c_lflag |= ISIG | NOFLSH;  // Ctrl-C stays a signal; it discards no output
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
    return t;
}

void drain_wake_pipe() {
    char b[32];
    while (read(wake_pipe[0], b, sizeof b) > 0) {
    }
}

bool write_all(int fd, const char* p, int n) {
    while (n > 0) {
        ssize_t w = write(fd, p, static_cast<size_t>(n));
        if (w > 0) {
            p += w;
            n -= static_cast<int>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && errno == EAGAIN) {
            pollfd pfd{fd, POLLOUT, 0};
            poll(&pfd, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

void terminal_size(int* cols, int* rows) {
    winsize ws{};
    if (tty >= 0 && ioctl(tty, TIOCGWINSZ, &ws) == 0) {
        *cols = ws.ws_col;
        *rows = ws.ws_row;
    } else {
        *cols = open_cols;
        *rows = open_rows;
    }
}

int terminal_open() {
    tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return errno;
    terminal_size(&open_cols, &open_rows);
    int cols = open_cols, rows = open_rows;
    if (terminal_too_small(cols, rows)) return give_up(-1);
    if (tcgetattr(tty, &saved_modes) != 0) return give_up(errno);
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return give_up(errno);
    // The handlers come first: a Ctrl-C right after the switch to raw mode
    // must find them.
    install_handlers();
    termios raw = raw_modes(saved_modes);
    if (tcsetattr(tty, TCSANOW, &raw) != 0) {
        int e = errno;
        remove_handlers();
        return give_up(e);
    }
    modes_changed = true;
    write_all(tty, SCREEN_SETUP, sizeof SCREEN_SETUP - 1);
    return 0;
}

int terminal_read_byte(int timeout_ms) {
    for (;;) {
        if (break_flag) return TERM_BREAK;
        if (stop_flag) return TERM_STOP;
        if (in_pos < in_len) return in_buf[in_pos++];
        pollfd pfd[2] = {{tty, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
        int r = poll(pfd, 2, timeout_ms);
        if (r < 0) {
            if (errno == EINTR) continue;
            return TERM_LOST;
        }
        if (r == 0) return TERM_TIMEOUT;
        if (pfd[1].revents & POLLIN) {
            drain_wake_pipe();
            continue;
        }
        if (pfd[0].revents & POLLIN) {
            ssize_t n = read(tty, in_buf, sizeof in_buf);
            if (n > 0) {
                in_len = static_cast<int>(n);
                in_pos = 0;
                continue;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            return TERM_LOST;  // end-of-file or an error: the terminal is gone
        }
        if (pfd[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return TERM_LOST;
    }
}

bool terminal_write(const char* bytes, int n) { return write_all(tty, bytes, n); }

void terminal_pause_ms(unsigned ms) {
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    while (!break_flag && !stop_flag) {
        int r = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        if (r != EINTR) break;
    }
}

bool terminal_break_pressed() { return break_flag != 0; }
int terminal_stop_signal() { return stop_flag; }

bool terminal_is_stdout() {
    // /dev/tty is a device of its own; standard output is this terminal when
    // it is a terminal whose session is ours, that is our controlling one.
    if (tty < 0 || !isatty(STDOUT_FILENO)) return false;
    pid_t sid = tcgetsid(STDOUT_FILENO);
    return sid != -1 && sid == getsid(0);
}

void terminal_restore(int col, int row) {
    if (!modes_changed) return;
    modes_changed = false;
    char seq[40];
    write_all(tty, seq, screen_restore_sequence(seq, col, row));
    tcsetattr(tty, TCSANOW, &saved_modes);
}
