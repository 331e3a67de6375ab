// channel's and bend's command line, and the showing of an argument in a
// message.  Nothing here takes from the C++ library (no string, no
// exception): channel and bend, which use nothing else of it, then start
// without loading it.  The string forms for plot-report and class-kit are
// in command_line_text.cpp.
#include "runtime/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef KT_VERSION
#error "KT_VERSION comes from the version in project() of CMakeLists.txt"
#endif

namespace {

// Writes the whole text to standard output (after the program's name when
// one is given) and makes sure it got there.
int put_text(const char* program, const char* name, const char* text) {
    errno = 0;
    bool ok = !name || std::fputs(name, stdout) >= 0;
    ok = std::fputs(text, stdout) >= 0 && ok;
    ok = std::fflush(stdout) == 0 && ok;
    if (ok) return 0;
    int error = errno;
    std::fprintf(stderr, "%s: write error%s%s\n", program, error ? ": " : "",
                 error ? std::strerror(error) : "");
    return 1;
}

// Names a refused argument on standard error with the hint to --help.
int refuse(const char* program, const char* what, std::string_view argument) {
    char shown[shown_size_max(ARGUMENT_SHOWN_MAX)];
    std::size_t size = show_argument(argument, ARGUMENT_SHOWN_MAX, shown);
    std::fprintf(stderr, "%s: %s '%.*s'\nTry '%s --help' for more information.\n", program, what,
                 static_cast<int>(size), shown, program);
    return 2;
}

// The bytes of the printable character at text[k]: 1 for printable ASCII,
// 2 to 4 for a well-formed UTF-8 sequence of a character other than a C1
// control character; 0 when the bytes there are none of these.
std::size_t printable_at(std::string_view text, std::size_t k) {
    unsigned char lead = static_cast<unsigned char>(text[k]);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    if (lead < 0xc2 || lead > 0xf4) return 0;
    std::size_t size = lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    if (text.size() - k < size) return 0;
    // The second byte's range rules out overlong forms, the surrogates,
    // code points above U+10FFFF and (after C2) the C1 controls.
    unsigned char low = 0x80, high = 0xbf;
    if (lead == 0xc2) low = 0xa0;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
    unsigned char second = static_cast<unsigned char>(text[k + 1]);
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < size; ++i)
        if ((static_cast<unsigned char>(text[k + i]) & 0xc0) != 0x80) return 0;
    return size;
}

// One byte that is no printable character, as a backslash escape at
// shown[size]; returns the size after it.
std::size_t put_escape(char* shown, std::size_t size, unsigned char byte) {
    static const char NAMED[] = "abtnvfr";  // the escapes of the bytes 7 to 13
    shown[size++] = '\\';
    if (byte >= 7 && byte <= 13) {
        shown[size++] = NAMED[byte - 7];
        return size;
    }
    shown[size++] = static_cast<char>('0' + (byte >> 6));
    shown[size++] = static_cast<char>('0' + ((byte >> 3) & 7));
    shown[size++] = static_cast<char>('0' + (byte & 7));
    return size;
}

}  // namespace

bool is_option(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

std::size_t show_argument(std::string_view argument, std::size_t most, char* shown) {
    bool plain = argument.size() <= most;
    for (std::size_t k = 0, size = 0; plain && k < argument.size(); k += size) {
        size = printable_at(argument, k);
        plain = size > 0;
    }
    if (plain) {
        if (!argument.empty()) std::memcpy(shown, argument.data(), argument.size());
        return argument.size();
    }
    std::size_t size = 0, k = 0;
    while (k < argument.size()) {
        std::size_t bytes = printable_at(argument, k);
        if (k + (bytes ? bytes : 1) > most) break;
        if (bytes == 0) {
            size = put_escape(shown, size, static_cast<unsigned char>(argument[k]));
            bytes = 1;
        } else if (argument[k] == '\\') {
            shown[size++] = '\\';
            shown[size++] = '\\';
        } else {
            std::memcpy(shown + size, argument.data() + k, bytes);
            size += bytes;
        }
        k += bytes;
    }
    if (k < argument.size()) {
        std::memcpy(shown + size, "...", 3);
        size += 3;
    }
    return size;
}

const char* version_tail() {
    return " (KT-WOL) " KT_VERSION "\nCopyright (C) 2026 KT-WOL project team\n";
}

int read_command_line(int argc, const char* const* argv, const char* program, const char* help) {
    const char* word = nullptr;  // the first word, refused once every option is read
    bool options = true;         // false after "--"
    for (int k = 1; k < argc; ++k) {
        std::string_view argument = argv[k];
        if (options && argument == "--") {
            options = false;
        } else if (!options || !is_option(argument)) {
            if (!word) word = argv[k];
        } else if (argument == "--help") {
            return put_text(program, nullptr, help);
        } else if (argument == "--version") {
            return put_text(program, program, version_tail());
        } else {
            return refuse(program, "unrecognized option", argument);
        }
    }
    if (word) return refuse(program, "unexpected argument", word);
    return START_DIALOGUE;
}
