// A small stand-in for the programs, to try the pseudo-terminal harness on.
// Like them it takes over /dev/tty in raw mode, limits scrolling to rows
// 1..25 and draws with ECMA-48 sequences and UTF-8 text.
//
//   term_probe [--no-restore]
//
// At start it writes "probe err\n" to standard error and the file probe.txt
// in its working directory, then draws rows 1 to 6 (row 6: $PROBE_TEXT) and
// on a terminal of more than 25 rows the last row, and waits on row 10.
// Keys: a digit ends it with that digit as exit status; 'q' asks the
// terminal for the cursor position and shows the answer on row 12; Enter
// starts a new row; other bytes of 32 and above are echoed (UTF-8 as it
// comes).  End-of-file or a hang-up ends it with status 1; Ctrl-C is left
// to the default SIGINT.
// At the end it gives the terminal back (modes, full scroll region, plain
// pen, cursor at row 20) and writes "probe out\n" to standard output.  With
// --no-restore it leaves the raw modes, the scroll region and a faint pen.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int tty = -1;

void put(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = write(tty, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        done += static_cast<size_t>(w);
    }
}

std::string at(int row, int col) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

}  // namespace

int main(int argc, char** argv) {
    bool restore = !(argc > 1 && std::strcmp(argv[1], "--no-restore") == 0);
    std::fputs("probe err\n", stderr);
    if (FILE* f = std::fopen("probe.txt", "wb")) {
        std::fputs("probe\n", f);
        std::fclose(f);
    }

    tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) {
        std::fprintf(stderr, "term_probe: /dev/tty: %s\n", std::strerror(errno));
        return 2;
    }
    signal(SIGHUP, SIG_IGN);  // a hang-up shows as end-of-file on the terminal
    termios saved;
    tcgetattr(tty, &saved);
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    raw.c_lflag |= ISIG | NOFLSH;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    tcsetattr(tty, TCSANOW, &raw);

    winsize ws{};
    ioctl(tty, TIOCGWINSZ, &ws);
    const char* text = std::getenv("PROBE_TEXT");
    put("\x1b[1;25r\x1b[H\x1b[2J");
    put(at(1, 1) + "term_probe");
    put(at(2, 1) + "size " + std::to_string(ws.ws_col) + "x" + std::to_string(ws.ws_row));
    put(at(3, 5) + "\x1b[0;2mfaint\x1b[0m plain");
    put(at(4, 1) + "\x1b[1mbold\x1b[0m \x1b[7mreverse\x1b[0m");
    put(at(5, 1) + "zażółć");
    if (text) put(at(6, 1) + text);
    if (ws.ws_row > 25) put(at(ws.ws_row, 1) + "row " + std::to_string(ws.ws_row));
    put(at(10, 1) + "> ");

    int status = 1;
    std::string reply;
    bool in_reply = false;
    for (;;) {
        unsigned char c;
        ssize_t n = read(tty, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // end-of-file or hang-up: status 1
        if (in_reply) {     // the cursor report ESC [ row ; col R
            if (c != 0x1B) reply += static_cast<char>(c);
            if (c == 'R') {
                put("\x1b"
                    "7" +
                    at(12, 1) + "reply " + reply +
                    "\x1b"
                    "8");
                in_reply = false;
                reply.clear();
            }
        } else if (c >= '0' && c <= '9') {
            status = c - '0';
            break;
        } else if (c == 'q') {
            in_reply = true;
            put("\x1b[6n");
        } else if (c == '\r') {
            put("\r\n");
        } else if (c >= 32) {
            put(std::string(1, static_cast<char>(c)));
        }
    }

    if (restore) {
        put("\x1b[r\x1b[0m" + at(20, 1));
        tcsetattr(tty, TCSANOW, &saved);
    } else {
        put("\x1b[0;2m");
    }
    std::fputs("probe out\n", stdout);
    return status;
}
