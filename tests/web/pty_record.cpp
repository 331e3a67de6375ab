// Records a native run for the web edition's tests: the program in a
// pseudo-terminal of its own (standard output the terminal itself, as in
// the page), fed a key script one chunk at a time, each chunk once the
// program waits for a key with no timeout and has written everything before
// it.  Every byte
// the program writes to the terminal goes to the output file unchanged: the
// terminal does no output processing, so that a line end the program writes
// after giving the terminal back stays its own CR LF.
//
//   pty_record PROGRAM WORKDIR KEYS OUTPUT
//
// KEYS holds one chunk per line, written as pty_unescape reads it (\r, \\,
// \xNN for other bytes).
// Prints "exit N" (or "signal N") and exits 0 when the run could be made.
#include <termios.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/pty_session.h"

namespace {

std::vector<std::string> read_chunks(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> chunks;
    std::string line;
    while (std::getline(f, line)) chunks.push_back(pty_unescape(line));
    return chunks;
}

// The program is blocked waiting for a key with no timeout: in poll (7)
// with the timeout -1, or in ppoll (271) with no timespec.  A wait with a
// timeout (the one after a lone Esc) is not yet a wait for the next key.
bool waits_without_timeout(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
    std::string call, fds, nfds, timeout;
    if (!(f >> call >> fds >> nfds >> timeout)) return false;
    return (call == "7" && timeout == "0xffffffff") || (call == "271" && timeout == "0x0");
}

// The program waits for a key and no output is left to read.
bool wait_for_key_wait(PtySession& s, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (pty_pump(s, 10) > 0) continue;
        if (pty_finished(s)) return false;
        if (waits_without_timeout(s.pid) && pty_pump(s, 5) == 0) return true;
    }
    return false;
}

// No output processing on the terminal, before the program saves its modes.
int plain_output() {
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (fd < 0) return 1;
    termios t{};
    int r = tcgetattr(fd, &t);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (r == 0) r = tcsetattr(fd, TCSANOW, &t);
    close(fd);
    return r == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: pty_record PROGRAM WORKDIR KEYS OUTPUT\n");
        return 2;
    }
    std::vector<std::string> chunks = read_chunks(argv[3]);
    PtySession s;
    PtyOptions o;
    o.argv = {argv[1]};
    o.cwd = argv[2];
    o.stdout_to_file = false;
    o.timeout_ms = 10000;
    o.before_exec = plain_output;
    if (!pty_start(s, o)) {
        std::fprintf(stderr, "pty_record: %s\n", s.error.c_str());
        return 1;
    }
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (!wait_for_key_wait(s, 10000)) {
            std::fprintf(stderr, "pty_record: the program did not wait for chunk %zu (%s)\n", i,
                         pty_status(s).c_str());
            break;
        }
        pty_type(s, chunks[i]);
    }
    if (!pty_wait_exit(s, 10000)) {
        std::fprintf(stderr, "pty_record: the program did not end\n");
        return 1;
    }
    std::ofstream out(argv[4], std::ios::binary);
    out << s.log;
    std::printf("%s\n", pty_status(s).c_str());
    return 0;
}
