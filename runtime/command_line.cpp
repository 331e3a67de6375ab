#include "runtime/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef KT_VERSION
#error "KT_VERSION comes from the version in project() of CMakeLists.txt"
#endif

namespace {

// Writes the whole text to standard output and makes sure it got there.
int put_text(const char* program, const std::string& text) {
    errno = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    ok = std::fflush(stdout) == 0 && ok;
    if (ok) return 0;
    int error = errno;
    std::fprintf(stderr, "%s: write error%s%s\n", program, error ? ": " : "",
                 error ? std::strerror(error) : "");
    return 1;
}

}  // namespace

std::string version_text(std::string_view program) {
    std::string text(program);
    text += " (KT-WOL) ";
    text += KT_VERSION;
    text += "\nCopyright (C) 2026 KT-WOL project team\n";
    return text;
}

int read_command_line(int argc, const char* const* argv, const char* program, const char* help) {
    if (argc < 2) return START_DIALOGUE;
    std::string_view first = argv[1];
    if (first == "--help") return put_text(program, help);
    if (first == "--version") return put_text(program, version_text(program));
    bool option = first.size() > 1 && first[0] == '-';
    std::fprintf(stderr, "%s: %s '%s'\nTry '%s --help' for more information.\n", program,
                 option ? "unrecognized option" : "unexpected argument", argv[1], program);
    return 2;
}
