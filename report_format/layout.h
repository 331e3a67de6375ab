// The layout of one report line: its fixed texts and the number fields
// between them.  The programs write their report lines from these layouts
// and the readers of reports (plot-report, the class kit) read the lines back
// by the same layouts, so that the two cannot drift apart.  The sections
// made of these lines are described in report_format/section.h.
//
// A line is text[0] field[0] text[1] field[1] ... field[fields - 1]
// text[fields], then the line end CR LF.  The texts are code page 852 bytes,
// written byte for byte; a field is written at its minimum width (a value
// wider than its field widens the line, nothing is cut).
#pragma once

#include <string_view>

inline constexpr int LAYOUT_FIELDS_MAX = 3;

// A number field: a real in fixed point, at least `width` characters with
// `decimals` decimals, or an integer of at least `width` characters.
struct LayoutField {
    bool integer;
    int width;
    int decimals;
};

struct LayoutLine {
    int fields;
    std::string_view text[LAYOUT_FIELDS_MAX + 1];
    LayoutField field[LAYOUT_FIELDS_MAX];
};

consteval LayoutField fixed_field(int width, int decimals) { return {false, width, decimals}; }
consteval LayoutField integer_field(int width) { return {true, width, 0}; }

// A line built as the pieces follow one another: text, field, text, ...
// A line that ends in a field has an empty last text.
consteval LayoutLine layout_line(std::string_view t0) { return {0, {t0, {}, {}, {}}, {}}; }
consteval LayoutLine layout_line(std::string_view t0, LayoutField f0, std::string_view t1 = {}) {
    return {1, {t0, t1, {}, {}}, {f0, {}, {}}};
}
consteval LayoutLine layout_line(std::string_view t0, LayoutField f0, std::string_view t1,
                                 LayoutField f1, std::string_view t2 = {}) {
    return {2, {t0, t1, t2, {}}, {f0, f1, {}}};
}
consteval LayoutLine layout_line(std::string_view t0, LayoutField f0, std::string_view t1,
                                 LayoutField f1, std::string_view t2, LayoutField f2,
                                 std::string_view t3 = {}) {
    return {3, {t0, t1, t2, t3}, {f0, f1, f2}};
}
