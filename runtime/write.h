// The writing operations on any destination: the console, the open section
// of the report, or a buffer.  A destination provides write_text(dest, text);
// numbers come out in the same form on all of them.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/number_format.h"
#include "runtime/real.h"

template <class Dest>
void write_line_end(Dest& dest) {
    write_text(dest, std::string_view("\r\n", 2));
}

template <class Dest>
void write_fixed(Dest& dest, Real value, int width, int decimals) {
    char text[FIXED_TEXT_MAX];
    write_text(dest, std::string_view(
                         text, static_cast<size_t>(format_fixed(text, value.v, width, decimals))));
}

template <class Dest>
void write_integer(Dest& dest, std::int32_t value, int width) {
    char text[FIXED_TEXT_MAX];
    write_text(dest,
               std::string_view(text, static_cast<size_t>(format_integer(text, value, width))));
}

// A label and the value after it: the piece most layout lines are made of.
template <class Dest>
void write_field(Dest& dest, std::string_view label, Real value, int width, int decimals) {
    write_text(dest, label);
    write_fixed(dest, value, width, decimals);
}
