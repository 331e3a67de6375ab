// The lines of a report file read back (report_format/report_lines.h): cut at
// their CR LF line ends and matched against their layouts.
#include "report_format/report_lines.h"

#include "runtime/decimal_text.h"
#include "runtime/number_parse.h"

std::vector<ReportLine> split_lines(std::string_view bytes) {
    std::vector<ReportLine> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && !(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            continue;
        lines.push_back({std::string(bytes.substr(start, i - start)), true});
        if (bytes[i] == '\r') ++i;
        start = i + 1;
        if (lines.size() == REPORT_LINES_MAX && start < bytes.size()) {
            lines.back().complete = false;
            return lines;
        }
    }
    // The rest is an incomplete line; a report cut off between the CR and the
    // LF of a line end leaves the CR behind, which is no part of the line.
    std::string_view rest = bytes.substr(start);
    bool cut_in_line_end = rest.ends_with('\r');
    if (cut_in_line_end) rest.remove_suffix(1);
    if (!rest.empty() || cut_in_line_end) lines.push_back({std::string(rest), false});
    return lines;
}

namespace {

// The extent of a number written by the programs: blanks of its field, an
// optional minus, digits and, where a fraction may follow, "." and digits.
// Returns false when no digit is there.
bool number_token(std::string_view text, std::size_t& pos, std::size_t& token, bool fraction) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    token = pos;
    if (pos < text.size() && text[pos] == '-') ++pos;
    std::size_t digits = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == digits) return false;
    if (fraction && pos + 1 < text.size() && text[pos] == '.' && text[pos + 1] >= '0' &&
        text[pos + 1] <= '9') {
        ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    }
    return true;
}

std::size_t parse_whole(std::string_view text, std::size_t pos, int& value) {
    std::size_t start = pos, token;
    if (!number_token(text, pos, token, false)) return 0;
    std::int32_t v = 0;
    if (!parse_integer(text.substr(token, pos - token), &v)) return 0;
    value = v;
    return pos - start;
}

}  // namespace

std::size_t parse_fixed(std::string_view text, std::size_t pos, double& value) {
    std::size_t start = pos, token;
    if (!number_token(text, pos, token, true)) return 0;
    if (!decimal_value(text.substr(token, pos - token), &value)) return 0;
    return pos - start;
}

bool match_fields(std::string_view text, const LayoutLine& layout, double* values, int* wholes,
                  FieldExtent* extents) {
    std::size_t pos = 0;
    for (int k = 0;; ++k) {
        if (!text.substr(pos).starts_with(layout.text[k])) return false;
        pos += layout.text[k].size();
        if (k == layout.fields) break;
        std::size_t used = layout.field[k].integer ? parse_whole(text, pos, *wholes++)
                                                   : parse_fixed(text, pos, *values++);
        if (used == 0) return false;
        if (extents) {
            std::size_t blanks = 0;
            while (blanks < used && text[pos + blanks] == ' ') ++blanks;
            extents[k] = {pos + blanks, used - blanks};
        }
        pos += used;
    }
    return pos == text.size();
}

bool match_line(const ReportLine& line, const LayoutLine& layout, double* values, int* wholes) {
    return line.complete && match_fields(line.text, layout, values, wholes);
}
