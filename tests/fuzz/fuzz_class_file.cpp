// The class file reader on any bytes: it ends, without a sanitiser's
// report, in a class or a message; a class it reads is written by class_csv
// in its own convention and read again as the same class, and written again
// as the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace {

// Aborting makes the fuzzer record the input as a crash. The texts are printed with %s, so each is
// shown only up to its first zero byte.
[[noreturn]] void differs(const char* what, const std::string& a, const std::string& b) {
    std::fprintf(stderr, "the class read back differs: %s\n  first: %s\n  again: %s\n", what,
                 a.c_str(), b.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ClassList list;
    std::string error;
    if (!read_class(bytes, list, error)) {
        // A refusal must come with a message of 1 to 400 bytes; an input refused that way ends the
        // check here, as there is no class to write.
        if (error.empty() || error.size() > 400) differs("the message", error, "");
        return 0;
    }
    std::string written = class_csv(list);
    ClassList again;
    if (!read_class(written, again, error)) differs("not read again", error, written);
    if (again.style.separator != list.style.separator ||
        again.style.decimal_comma != list.style.decimal_comma || again.style.bom != list.style.bom)
        differs("the convention", std::string(1, list.style.separator),
                std::string(1, again.style.separator));
    // Equal counts are settled before the loop, which uses one index k for both lists.
    if (again.students.size() != list.students.size())
        differs("the number of students", std::to_string(list.students.size()),
                std::to_string(again.students.size()));
    if (again.extra_columns != list.extra_columns) differs("the extra columns", written, "");
    for (std::size_t k = 0; k < list.students.size(); ++k) {
        const Student &a = list.students[k], &b = again.students[k];
        if (a.name != b.name) differs("a name", a.name, b.name);
        if (a.channel != b.channel || a.bend != b.bend) differs("the exercises", a.name, b.name);
        for (int c = 0; c < CHANNEL_INPUTS; ++c)
            if (a.channel_word[c] != b.channel_word[c])
                differs("a channel word", a.channel_word[c], b.channel_word[c]);
        for (int c = 0; c < BEND_INPUTS; ++c)
            if (a.bend_word[c] != b.bend_word[c])
                differs("a bend word", a.bend_word[c], b.bend_word[c]);
        // A row may hold fewer extra cells than there are extra columns, but the row read back
        // must have them all. With three columns and one cell "x", the expected row is "x" and two
        // empty cells.
        std::vector<std::string> extra = a.extra;
        extra.resize(list.extra_columns.size());
        if (b.extra != extra) differs("the extra cells", a.name, b.name);
    }
    // Comparing whole outputs also catches differences in the written bytes that the field
    // comparisons above do not look at.
    if (class_csv(again) != written) differs("written again", written, class_csv(again));
    return 0;
}
