// The lines of a report file read back: code page 852 text cut at its CR LF
// line ends, and each line matched against its layout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report_format/layout.h"

// One line as the file holds it, without the line end.  A line that the file
// ends in before its CR LF is incomplete: its last field may be cut.
struct ReportLine {
    std::string text;
    bool complete = false;
};

// No report of the programs comes near this many bytes: a longer file is
// not read as a report (plot-report, the class kit).
inline constexpr std::size_t REPORT_BYTES_MAX = std::size_t{16} << 20;

// No report of the programs comes near this many lines (a 16 MB report has
// well under a million); a file of more is read as far as this.
inline constexpr std::size_t REPORT_LINES_MAX = std::size_t{1} << 20;

// The lines of a report's bytes; a lone LF ends a line too.  At most
// REPORT_LINES_MAX lines: a file with more is cut there, its last line
// read as incomplete, so that any bytes are read in bounded memory.
std::vector<ReportLine> split_lines(std::string_view bytes);

// The number field of a report line, as the programs write it: blanks of its
// field, an optional minus sign, digits, and (for a fixed-point field) a
// point and more digits.  Returns the length consumed, or 0 when the text at
// pos holds no such number.
std::size_t parse_fixed(std::string_view text, std::size_t pos, double& value);

// Where one field's number stands in a line's text, the blanks of its field
// aside.
struct FieldExtent {
    std::size_t pos = 0, length = 0;
};

// Matches the text of a line (without its line end) against its layout and
// collects its fields, reals into values, integers into wholes, in the order
// of the line, and where extents is given where each one stands.  The texts
// must be there byte for byte; a number may take any width (a value wider
// than its field widens the line).
bool match_fields(std::string_view text, const LayoutLine& layout, double* values, int* wholes,
                  FieldExtent* extents = nullptr);

// The same for a complete line of a report.
bool match_line(const ReportLine& line, const LayoutLine& layout, double* values, int* wholes);
