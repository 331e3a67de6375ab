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

// Names a refused argument on standard error with the hint to --help.
int refuse(const char* program, const char* what, std::string_view argument) {
    std::fprintf(stderr, "%s: %s '%s'\nTry '%s --help' for more information.\n", program, what,
                 shown_argument(argument).c_str(), program);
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

// One byte that is no printable character, as a backslash escape.
void append_escape(std::string& shown, unsigned char byte) {
    static const char NAMED[] = "abtnvfr";  // the escapes of the bytes 7 to 13
    shown += '\\';
    if (byte >= 7 && byte <= 13) {
        shown += NAMED[byte - 7];
        return;
    }
    shown += static_cast<char>('0' + (byte >> 6));
    shown += static_cast<char>('0' + ((byte >> 3) & 7));
    shown += static_cast<char>('0' + (byte & 7));
}

}  // namespace

bool is_option(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

std::string shown_argument(std::string_view argument, std::size_t most) {
    bool plain = argument.size() <= most;
    for (std::size_t k = 0, size = 0; plain && k < argument.size(); k += size) {
        size = printable_at(argument, k);
        plain = size > 0;
    }
    if (plain) return std::string(argument);
    std::string shown;
    std::size_t k = 0;
    while (k < argument.size()) {
        std::size_t size = printable_at(argument, k);
        if (k + (size ? size : 1) > most) break;
        if (size == 0) {
            append_escape(shown, static_cast<unsigned char>(argument[k]));
            size = 1;
        } else if (argument[k] == '\\') {
            shown += "\\\\";
        } else {
            shown.append(argument.substr(k, size));
        }
        k += size;
    }
    if (k < argument.size()) shown += "...";
    return shown;
}

std::string version_text(std::string_view program) {
    std::string text(program);
    text += " (KT-WOL) ";
    text += KT_VERSION;
    text += "\nCopyright (C) 2026 KT-WOL project team\n";
    return text;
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
            return put_text(program, help);
        } else if (argument == "--version") {
            return put_text(program, version_text(program));
        } else {
            return refuse(program, "unrecognized option", argument);
        }
    }
    if (word) return refuse(program, "unexpected argument", word);
    return START_DIALOGUE;
}
