// The string forms of the command line's texts, for plot-report and
// class-kit (channel and bend write theirs without a string:
// command_line.cpp).
#include <string>

#include "runtime/command_line.h"

std::string version_text(std::string_view program) {
    std::string text(program);
    text += version_tail();
    return text;
}

std::string shown_argument(std::string_view argument, std::size_t most) {
    std::string shown(shown_size_max(most), '\0');
    shown.resize(show_argument(argument, most, shown.data()));
    return shown;
}
