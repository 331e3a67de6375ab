// Runs a native program in a pseudo-terminal through the same key script the
// browser test types into the page, and writes what a student sees there:
// the 25 screen rows at every "shot" of the script, the report file and the
// exit status.  The browser test compares the page with these.
//
//   native_screen PROGRAM SCRIPT OUTDIR
//
// The script (tests/web/browser/*.keys), one step a line:
//   wait TEXT    until the screen shows TEXT and has been still for a while
//   keys TEXT    type TEXT; \r, \n, \t, \\ and \xHH stand for their bytes
//   ctrl X       the control key of the letter X (ctrl c: the break key)
//   shot NAME    write the screen rows to OUTDIR/NAME.rows
//   exit         wait for the end of the program
// Blank lines and lines starting with # are skipped.
// OUTDIR/report gets the one file the program left in its working
// directory, OUTDIR/status its exit status ("exit 0").
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "harness/pty_session.h"

namespace {

constexpr int STILL_MS = 200;

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

int fail(const std::string& what, const PtySession& s) {
    std::cerr << "native_screen: " << what << "\n" << pty_screen_text(s);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: native_screen PROGRAM SCRIPT OUTDIR\n";
        return 2;
    }
    std::ifstream script(argv[2]);
    if (!script) {
        std::cerr << "native_screen: cannot read " << argv[2] << "\n";
        return 2;
    }
    std::string outdir = argv[3];
    PtySession s;
    PtyOptions o;
    o.argv = {argv[1]};
    o.stdout_to_file = false;  // as in the page: standard output is the terminal
    o.timeout_ms = 20000;
    if (!pty_start(s, o)) {
        std::cerr << "native_screen: " << s.error << "\n";
        return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::size_t space = line.find(' ');
        std::string step = line.substr(0, space);
        std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
        std::string where = std::string(argv[2]) + ":" + std::to_string(number) + ": ";
        if (step == "wait") {
            if (!pty_wait_for(s, arg)) return fail(where + "no \"" + arg + "\" on the screen", s);
            pty_settle(s, STILL_MS);
        } else if (step == "keys") {
            if (!pty_type(s, pty_unescape(arg))) return fail(where + "the terminal is gone", s);
        } else if (step == "ctrl") {
            if (arg.size() != 1) return fail(where + "ctrl takes one letter", s);
            if (!pty_type(s, std::string(1, static_cast<char>(arg[0] & 0x1F))))
                return fail(where + "the terminal is gone", s);
        } else if (step == "shot") {
            std::string rows;
            for (const std::string& row : pty_screen(s)) rows += row + "\n";
            if (!write_file(outdir + "/" + arg + ".rows", rows))
                return fail(where + "cannot write", s);
        } else if (step == "exit") {
            if (!pty_wait_exit(s)) return fail(where + "the program has not ended", s);
        } else {
            return fail(where + "unknown step " + step, s);
        }
    }
    std::vector<std::string> files = pty_files(s);
    if (files.size() == 1) write_file(outdir + "/report", pty_read_file(s, files[0]).value_or(""));
    write_file(outdir + "/status", pty_status(s) + "\n");
    return 0;
}
