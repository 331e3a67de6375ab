// The writing operations on any destination: the console, or the open
// section of the report.  A destination provides write_text(dest, text);
// numbers come out in the same form on both.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "console/number_format.h"
#include "runtime/real.h"
#include "runtime/report_layout.h"

template <class Dest>
void write_line_end(Dest& dest) {
    write_text(dest, std::string_view("\r\n", 2));
}

template <class Dest>
void write_fixed(Dest& dest, Real value, int width, int decimals) {
    char text[FIXED_TEXT_MAX];
    write_text(dest, std::string_view(text, static_cast<size_t>(format_fixed(text, value.v, width, decimals))));
}

template <class Dest>
void write_integer(Dest& dest, std::int32_t value, int width) {
    char text[FIXED_TEXT_MAX];
    write_text(dest, std::string_view(text, static_cast<size_t>(format_integer(text, value, width))));
}

// A label and the value after it: the piece most layout lines are made of.
template <class Dest>
void write_field(Dest& dest, std::string_view label, Real value, int width, int decimals) {
    write_text(dest, label);
    write_fixed(dest, value, width, decimals);
}

// A value in a field of a layout: an integer field takes an integer, a
// fixed-point field a Real.
template <class Dest, class Value>
void write_layout_value(Dest& dest, LayoutField field, const Value& value) {
    if constexpr (std::integral<Value>)
        write_integer(dest, static_cast<std::int32_t>(value), field.width);
    else
        write_fixed(dest, value, field.width, field.decimals);
}

// One line of a layout (runtime/report_layout.h) with its values, in the
// order of its fields, and the line end:
//   write_layout_line<CHANNEL_DATA_Q_I>(report, d.Q, d.I);
// The count of values and the kind of each are checked when the call is
// compiled.
template <const LayoutLine& L, class Dest, class... Values>
void write_layout_line(Dest& dest, const Values&... values) {
    static_assert(sizeof...(Values) == static_cast<std::size_t>(L.fields),
                  "one value for each field of the layout");
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        static_assert(((L.field[K].integer ? std::integral<Values> : std::same_as<Values, Real>) && ...),
                      "a Real for each fixed-point field, an integer for each integer field");
        ((L.text[K].empty() ? void() : write_text(dest, L.text[K]),
          write_layout_value(dest, L.field[K], values)),
         ...);
    }(std::index_sequence_for<Values...>{});
    if (!L.text[L.fields].empty()) write_text(dest, L.text[L.fields]);
    write_line_end(dest);
}
