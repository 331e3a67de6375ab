#include "plot/report.h"

#include <charconv>
#include <cstddef>

#include "runtime/bend_report_layout.h"
#include "runtime/channel_report_layout.h"
#include "runtime/cp852.h"

namespace {

// One line of the report as the file holds it, code page 852 bytes without
// the line end.  A line that the file ends in before its CR LF is
// incomplete: its last field may be cut.
struct ReportLine {
    std::string text;
    bool complete = false;
};

std::vector<ReportLine> split_lines(std::string_view bytes) {
    std::vector<ReportLine> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && !(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            continue;
        lines.push_back({std::string(bytes.substr(start, i - start)), true});
        if (bytes[i] == '\r') ++i;
        start = i + 1;
    }
    // The rest is an incomplete line; a report cut off between the CR and the
    // LF of a line end leaves the CR behind, which is no part of the line.
    std::string_view rest = bytes.substr(start);
    bool cut_in_line_end = rest.ends_with('\r');
    if (cut_in_line_end) rest.remove_suffix(1);
    if (!rest.empty() || cut_in_line_end) lines.push_back({std::string(rest), false});
    return lines;
}

// Code page 852 text in UTF-8.
std::string to_utf8(std::string_view text) {
    std::string utf8;
    char c[4];
    for (char byte : text) {
        int n = cp852_to_utf8(static_cast<unsigned char>(byte), c);
        utf8.append(c, static_cast<std::size_t>(n));
    }
    return utf8;
}

// A line of a layout begins a section when the line starts with the label of
// its first field, the blanks before the field aside.
std::string_view first_label(const LayoutLine& layout) {
    std::string_view label = layout.text[0];
    while (label.ends_with(' ')) label.remove_suffix(1);
    return label;
}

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
    if (fraction && pos + 1 < text.size() && text[pos] == '.' && text[pos + 1] >= '0' && text[pos + 1] <= '9') {
        ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    }
    return true;
}

std::size_t parse_integer(std::string_view text, std::size_t pos, int& value) {
    std::size_t start = pos, token;
    if (!number_token(text, pos, token, false)) return 0;
    auto [end, ec] = std::from_chars(text.data() + token, text.data() + pos, value);
    if (ec != std::errc() || end != text.data() + pos) return 0;
    return pos - start;
}

// Matches a complete line against its layout and collects its fields, reals
// into values, integers into integers, in the order of the line.  The texts
// must be there byte for byte; a number may take any width.
bool match_line(const ReportLine& line, const LayoutLine& layout, double* values,
                int* integers = nullptr) {
    if (!line.complete) return false;
    std::string_view text = line.text;
    std::size_t pos = 0;
    for (int k = 0;; ++k) {
        if (!text.substr(pos).starts_with(layout.text[k])) return false;
        pos += layout.text[k].size();
        if (k == layout.fields) break;
        std::size_t used = layout.field[k].integer ? parse_integer(text, pos, *integers++)
                                                   : parse_fixed(text, pos, *values++);
        if (used == 0) return false;
        pos += used;
    }
    return pos == text.size();
}

// Walks the lines of one report, section by section.
struct Reader {
    const std::vector<ReportLine>& lines;
    std::size_t i = 0;
    std::vector<std::string>& notes;

    bool at_end() const { return i >= lines.size(); }
    bool is_empty(std::size_t k) const {
        return k < lines.size() && lines[k].complete && lines[k].text.empty();
    }
    bool starts(std::size_t k, std::string_view text) const {
        return k < lines.size() && lines[k].text.starts_with(text);
    }
    bool is(std::size_t k, const LayoutLine& heading) const {
        return k < lines.size() && match_line(lines[k], heading, nullptr);
    }
    bool match(std::size_t k, const LayoutLine& layout, double* values,
               int* integers = nullptr) const {
        return k < lines.size() && match_line(lines[k], layout, values, integers);
    }

    // Notes a section that could not be read at line bad and gives up the
    // rest of the report.
    void give_up(const std::string& what, std::size_t start, std::size_t bad) {
        std::string note = what + " (line " + std::to_string(start + 1) + ")";
        bool cut = bad >= lines.size() || (bad + 1 == lines.size() && !lines[bad].complete);
        if (cut)
            note += " is cut off; skipped";
        else
            note += " does not have the expected form at line " + std::to_string(bad + 1) +
                    "; skipped, with the rest of the report";
        notes.push_back(note);
        i = lines.size();
    }

    // Notes a line at which no section of the report begins and gives up the
    // rest of the report.
    void give_up_unknown(std::size_t k, std::string_view program) {
        if (k + 1 == lines.size() && !lines[k].complete)
            notes.push_back("the report ends in an incomplete line " + std::to_string(k + 1) +
                            "; skipped");
        else
            notes.push_back("no section of " + std::string(program) + " begins at line " +
                            std::to_string(k + 1) + "; skipped, with the rest of the report");
        i = lines.size();
    }
};

std::string line_number(std::size_t k) { return std::to_string(k + 1); }

// Channel: a data section is the student's name, an empty line, the heading
// and an empty line, then five lines of data.
bool channel_data_starts(const Reader& r, std::size_t k) {
    return k < r.lines.size() && r.is_empty(k + 1) && r.starts(k + 2, CHANNEL_DATA_HEADING.text[0]);
}

// A results section is an empty line, the heading, an empty line, four lines
// of results and three empty lines.
bool channel_results_start(const Reader& r, std::size_t k) {
    return r.is_empty(k) && r.starts(k + 1, CHANNEL_RESULTS_HEADING.text[0]);
}

// Reads one data section at the reader's line; false when it is incomplete.
bool read_channel_data(Reader& r, ChannelDataSection& data, std::size_t& bad) {
    std::size_t k = r.i;
    data.line = static_cast<int>(k + 1);
    if (!r.lines[k].complete) return bad = k, false;
    data.student = to_utf8(r.lines[k].text);
    if (!r.is(k + 2, CHANNEL_DATA_HEADING)) return bad = k + 2, false;
    if (!r.is_empty(k + 3)) return bad = k + 3, false;
    double v[2];
    if (!r.match(k + 4, CHANNEL_DATA_Q_I, v)) return bad = k + 4, false;
    data.Q = v[0], data.I = v[1];
    if (!r.match(k + 5, CHANNEL_DATA_V1_B01, v)) return bad = k + 5, false;
    data.v1 = v[0], data.b01 = v[1];
    if (!r.match(k + 6, CHANNEL_DATA_H1_M, v)) return bad = k + 6, false;
    data.H1 = v[0], data.m = v[1];
    if (!r.match(k + 7, CHANNEL_DATA_D1_AKL, v)) return bad = k + 7, false;
    data.d1 = v[0], data.Akl = v[1];
    if (!r.match(k + 8, CHANNEL_DATA_ALFA, v)) return bad = k + 8, false;
    data.ALFAd = v[0], data.ALFAr = v[1];
    r.i = k + 9;
    return true;
}

bool read_channel_results(Reader& r, ChannelResultsSection& res, std::size_t& bad) {
    std::size_t k = r.i;
    res.line = static_cast<int>(k + 1);
    if (!r.is(k + 1, CHANNEL_RESULTS_HEADING)) return bad = k + 1, false;
    if (!r.is_empty(k + 2)) return bad = k + 2, false;
    double v[3];
    if (!r.match(k + 3, CHANNEL_RESULTS_B_H_B0, v)) return bad = k + 3, false;
    res.B = v[0], res.H = v[1], res.b0 = v[2];
    if (!r.match(k + 4, CHANNEL_RESULTS_HN_V_N, v)) return bad = k + 4, false;
    res.Hn = v[0], res.v = v[1], res.n = v[2];
    if (!r.match(k + 5, CHANNEL_RESULTS_QR, v)) return bad = k + 5, false;
    res.Qr = v[0], res.Qr1 = v[1];
    if (!r.match(k + 6, CHANNEL_RESULTS_QRD, v)) return bad = k + 6, false;
    res.Qrd = v[0], res.Qrd1 = v[1];
    // The three empty lines that close the section; a report cut off among
    // them still holds every result.
    r.i = k + 7;
    for (int e = 0; e < 3 && r.is_empty(r.i); ++e) ++r.i;
    return true;
}

void read_channel_report(Reader& r, Report& report) {
    bool have_data = false;
    bool data_drawn = false;
    ChannelDataSection data;
    int data_count = 0, results_count = 0;
    auto note_undrawn_data = [&] {
        if (have_data && !data_drawn)
            r.notes.push_back("data section " + std::to_string(data_count) + " (line " +
                              std::to_string(data.line) + ") has no results section after it;" +
                              " nothing to draw for it");
    };
    while (!r.at_end()) {
        std::size_t start = r.i, bad = 0;
        if (channel_results_start(r, start)) {
            ++results_count;
            ChannelResultsSection res;
            if (!read_channel_results(r, res, bad)) {
                r.give_up("results section " + std::to_string(results_count), start, bad);
                break;
            }
            if (!have_data) {
                r.notes.push_back("results section " + std::to_string(results_count) +
                                  " (line " + line_number(start) +
                                  ") has no data section before it; not drawn");
                continue;
            }
            report.designs.push_back({data, res});
            data_drawn = true;
        } else if (channel_data_starts(r, start)) {
            note_undrawn_data();
            ++data_count;
            ChannelDataSection next;
            if (!read_channel_data(r, next, bad)) {
                have_data = false;
                r.give_up("data section " + std::to_string(data_count), start, bad);
                break;
            }
            data = next;
            have_data = true;
            data_drawn = false;
        } else {
            r.give_up_unknown(start, "channel");
            break;
        }
    }
    note_undrawn_data();
}

// Bend: option d writes an empty line, rm and l; the scale; sm and fm.
bool bend_data_starts(const Reader& r, std::size_t k) {
    return r.is_empty(k) && r.starts(k + 1, first_label(BEND_RM));
}

// Each part: an empty line and four lines of values, a fifth with XO, YO for
// the parts past the first zone.
bool bend_part_starts(const Reader& r, std::size_t k) {
    return r.is_empty(k) && r.starts(k + 1, first_label(PART_FIM));
}

bool read_bend_data(Reader& r, BendLayout& layout, std::size_t& bad) {
    std::size_t k = r.i;
    layout.line = static_cast<int>(k + 1);
    double v[2];
    if (!r.match(k + 1, BEND_RM, v)) return bad = k + 1, false;
    layout.rm = v[0];
    if (!r.match(k + 2, BEND_L, v)) return bad = k + 2, false;
    layout.l = v[0];
    if (!r.match(k + 3, BEND_SCALE, v, &layout.sk)) return bad = k + 3, false;
    if (!r.match(k + 4, BEND_SM_FM, v)) return bad = k + 4, false;
    layout.sm = v[0], layout.fm = v[1];
    r.i = k + 5;
    return true;
}

// Once a part has XO and YO, every later part of the layout has them too.
bool read_bend_part(Reader& r, BendPart& part, bool offset_expected, std::size_t& bad) {
    std::size_t k = r.i;
    part.line = static_cast<int>(k + 1);
    double v[2];
    if (!r.match(k + 1, PART_FIM, v)) return bad = k + 1, false;
    part.fim = v[0];
    if (!r.match(k + 2, PART_R_S, v)) return bad = k + 2, false;
    part.R = v[0], part.S = v[1];
    if (!r.match(k + 3, PART_X_Y, v)) return bad = k + 3, false;
    part.X = v[0], part.Y = v[1];
    if (!r.match(k + 4, PART_XS_YS, v)) return bad = k + 4, false;
    part.XS = v[0], part.YS = v[1];
    // What follows is XO and YO, or the end of the report or the empty line
    // of the next section; a line cut off there may have been XO and YO.
    r.i = k + 5;
    bool next_section = r.at_end() || r.lines[r.i].text.empty();
    if (offset_expected || !next_section) {
        if (!r.match(r.i, PART_XO_YO, v)) return bad = r.i, false;
        part.has_offset = true;
        part.XO = v[0], part.YO = v[1];
        ++r.i;
    }
    return true;
}

void read_bend_report(Reader& r, Report& report) {
    while (!r.at_end()) {
        std::size_t start = r.i, bad = 0;
        if (bend_data_starts(r, start)) {
            BendLayout layout;
            if (!read_bend_data(r, layout, bad)) {
                r.give_up("the data of layout " + std::to_string(report.layouts.size() + 1),
                          start, bad);
                break;
            }
            report.layouts.push_back(std::move(layout));
        } else if (bend_part_starts(r, start)) {
            BendPart part;
            bool no_layout = report.layouts.empty();
            std::string what = no_layout ? std::string("a part")
                                         : "part " +
                                               std::to_string(report.layouts.back().parts.size() + 1) +
                                               " of layout " + std::to_string(report.layouts.size());
            bool offset_expected = !no_layout && !report.layouts.back().parts.empty() &&
                                   report.layouts.back().parts.back().has_offset;
            if (!read_bend_part(r, part, offset_expected, bad)) {
                r.give_up(what, start, bad);
                break;
            }
            if (no_layout) {
                r.notes.push_back("the part at line " + line_number(start) +
                                  " comes before any bend data; skipped");
                continue;
            }
            report.layouts.back().parts.push_back(part);
        } else {
            r.give_up_unknown(start, "bend");
            break;
        }
    }
}

bool holds(std::string_view bytes, std::string_view text) {
    return bytes.find(text) != std::string_view::npos;
}

}  // namespace

std::size_t parse_fixed(std::string_view text, std::size_t pos, double& value) {
    std::size_t start = pos, token;
    if (!number_token(text, pos, token, true)) return 0;
    auto [end, ec] = std::from_chars(text.data() + token, text.data() + pos, value,
                                     std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + pos) return 0;
    return pos - start;
}

ReportReading read_report(std::string_view bytes) {
    ReportReading reading;
    if (bytes.empty()) {
        reading.error = "it is empty; expected a report of channel or bend";
        return reading;
    }
    std::vector<ReportLine> lines = split_lines(bytes);
    Reader r{lines, 0, reading.report.notes};
    if (channel_data_starts(r, 0) || channel_results_start(r, 0)) {
        reading.report.kind = ReportKind::channel;
        read_channel_report(r, reading.report);
    } else if (bend_data_starts(r, 0)) {
        reading.report.kind = ReportKind::bend;
        read_bend_report(r, reading.report);
    } else {
        std::string data_heading = to_utf8(CHANNEL_DATA_HEADING.text[0]);
        reading.error =
            "it is no report of channel or bend: expected a report of channel (the student's "
            "name, an empty line and \"" + data_heading + "\") or of bend (an empty line and \"" +
            std::string(BEND_RM.text[0]) + "...\"), in code page 852 with CR LF line ends";
        // The texts of channel's report converted to UTF-8 by some tool.
        if (holds(bytes, data_heading) || holds(bytes, to_utf8(CHANNEL_RESULTS_B_H_B0.text[0])))
            reading.error += "; this file holds the channel texts in UTF-8, convert it back "
                             "with: iconv -f UTF-8 -t CP852";
        return reading;
    }
    reading.ok = true;
    return reading;
}
