// The reports of channel and bend read back into their quantities
// (plot/report.h), line by line by the sections' descriptions of
// report_format/.
#include "plot/report.h"

#include <cstddef>

#include "bend/bend.h"
#include "messages/messages.h"
#include "channel/channel.h"
#include "report_format/bend_format.h"
#include "report_format/channel_format.h"
#include "report_format/report_lines.h"
#include "runtime/cp852.h"

namespace {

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
    // Reads one section at line k with its description into the record;
    // k moves behind it.
    template <class Record, std::size_t N>
    bool read(std::size_t& k, const Section<Record, N>& section, Record& record, std::size_t& bad,
              std::string* text = nullptr) const {
        return read_section(lines, k, section, record, text, bad);
    }

    // Notes a section that could not be read at line bad and gives up the
    // rest of the report.
    void give_up(const std::string& what, std::size_t start, std::size_t bad) {
        std::string at = std::to_string(start + 1);
        bool cut = bad >= lines.size() || (bad + 1 == lines.size() && !lines[bad].complete);
        if (cut)
            notes.push_back(fill(tr("%1 (line %2) is cut off; skipped"), {what, at}));
        else
            notes.push_back(fill(tr("%1 (line %2) does not have the expected form at line %3; "
                                    "skipped, with the rest of the report"),
                                 {what, at, std::to_string(bad + 1)}));
        i = lines.size();
    }

    // Notes a line at which no section of the report begins and gives up the
    // rest of the report.
    void give_up_unknown(std::size_t k, std::string_view program) {
        if (k + 1 == lines.size() && !lines[k].complete)
            notes.push_back(fill(tr("the report ends in an incomplete line %1; skipped"),
                                 {std::to_string(k + 1)}));
        else
            notes.push_back(fill((program == "bend" ? tr("no section of bend begins at line %1; "
                                                         "skipped, with the rest of the report")
                                                    : tr("no section of channel begins at line %1; "
                                                         "skipped, with the rest of the report")),
                                 {std::to_string(k + 1)}));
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
    ChannelData d{};
    std::string student;
    if (!r.read(k, CHANNEL_DATA_HEAD<ChannelData>, d, bad, &student)) return false;
    if (!r.read(k, CHANNEL_DATA_VALUES<ChannelData>, d, bad)) return false;
    data.student = to_utf8(student);
    data.values = d;
    r.i = k;
    return true;
}

bool read_channel_results(Reader& r, ChannelResultsSection& res, std::size_t& bad) {
    std::size_t k = r.i;
    res.line = static_cast<int>(k + 1);
    ChannelResult c{};
    if (!r.read(k, CHANNEL_RESULTS_SECTION<ChannelResult>, c, bad)) return false;
    res.B = c.B.v, res.H = c.H.v, res.b0 = c.b0.v, res.Hn = c.Hn.v, res.v = c.v.v, res.n = c.n.v;
    res.Qr = c.Qr.v, res.Qr1 = c.Qr1.v, res.Qrd = c.Qrd.v, res.Qrd1 = c.Qrd1.v;
    r.i = k;
    return true;
}

void read_channel_report(Reader& r, Report& report) {
    bool have_data = false;
    bool data_drawn = false;
    ChannelDataSection data;
    int data_count = 0, results_count = 0;
    auto note_undrawn_data = [&] {
        if (have_data && !data_drawn) report.undrawn_data.push_back(data);
        if (have_data && !data_drawn)
            r.notes.push_back(fill(tr("data section %1 (line %2) has no results section after "
                                      "it; nothing to draw for it"),
                                   {std::to_string(data_count), std::to_string(data.line)}));
    };
    while (!r.at_end()) {
        std::size_t start = r.i, bad = 0;
        if (channel_results_start(r, start)) {
            ++results_count;
            ChannelResultsSection res;
            if (!read_channel_results(r, res, bad)) {
                r.give_up(fill(tr("results section %1"), {std::to_string(results_count)}), start,
                          bad);
                break;
            }
            if (!have_data) {
                r.notes.push_back(fill(tr("results section %1 (line %2) has no data section "
                                          "before it; not drawn"),
                                       {std::to_string(results_count), line_number(start)}));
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
                r.give_up(fill(tr("data section %1"), {std::to_string(data_count)}), start, bad);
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
    return r.is_empty(k) && r.starts(k + 1, first_label(BEND_PART_FIM));
}

bool read_bend_data(Reader& r, BendLayout& layout, std::size_t& bad) {
    std::size_t k = r.i;
    layout.line = static_cast<int>(k + 1);
    BendData data{};
    BendState state{};
    if (!r.read(k, BEND_DATA_SECTION<BendData>, data, bad)) return false;
    if (!r.read(k, BEND_SCALE_SECTION<BendData>, data, bad)) return false;
    if (!r.read(k, BEND_SM_FM_SECTION<BendState>, state, bad)) return false;
    layout.rm = data.rm.v, layout.l = data.l.v, layout.sk = data.sk;
    layout.sm = state.sm.v, layout.fm = state.fm.v;
    r.i = k;
    return true;
}

// Once a part has XO and YO, every later part of the layout has them too.
bool read_bend_part(Reader& r, BendPart& part, bool offset_expected, std::size_t& bad) {
    std::size_t k = r.i;
    part.line = static_cast<int>(k + 1);
    PartResult p{};
    p.past_zone1 = offset_expected;
    if (!r.read(k, BEND_PART_SECTION<PartResult>, p, bad)) return false;
    part.fim = p.fim.v, part.R = p.R.v, part.S = p.S.v, part.X = p.X.v, part.Y = p.Y.v;
    part.XS = p.XS.v, part.YS = p.YS.v;
    part.has_offset = p.past_zone1;
    part.XO = p.XO.v, part.YO = p.YO.v;
    r.i = k;
    return true;
}

void read_bend_report(Reader& r, Report& report) {
    while (!r.at_end()) {
        std::size_t start = r.i, bad = 0;
        if (bend_data_starts(r, start)) {
            BendLayout layout;
            if (!read_bend_data(r, layout, bad)) {
                r.give_up(
                    fill(tr("the data of layout %1"), {std::to_string(report.layouts.size() + 1)}),
                    start, bad);
                break;
            }
            report.layouts.push_back(std::move(layout));
        } else if (bend_part_starts(r, start)) {
            BendPart part;
            bool no_layout = report.layouts.empty();
            std::string what = no_layout
                                   ? std::string(tr("a part"))
                                   : fill(tr("part %1 of layout %2"),
                                          {std::to_string(report.layouts.back().parts.size() + 1),
                                           std::to_string(report.layouts.size())});
            bool offset_expected = !no_layout && !report.layouts.back().parts.empty() &&
                                   report.layouts.back().parts.back().has_offset;
            if (!read_bend_part(r, part, offset_expected, bad)) {
                r.give_up(what, start, bad);
                break;
            }
            if (no_layout) {
                r.notes.push_back(
                    fill(tr("the part at line %1 comes before any bend data; skipped"),
                         {line_number(start)}));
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

const char* const UTF8_TEXTS_ADVICE =
    N_("; this file holds the channel texts in UTF-8, convert it back with: iconv -f UTF-8 -t "
       "CP852");

ReportReading read_report(std::string_view bytes) {
    ReportReading reading;
    if (bytes.empty()) {
        Said error = said(N_("it is empty; expected a report of channel or bend"));
        reading.error = error.shown;
        reading.error_en = error.en;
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
        Said error = said(N_("it is no report of channel or bend: expected a report of channel "
                             "(the student's name, an empty line and \"%1\") or of bend (an "
                             "empty line and \"%2...\"), in code page 852 with CR LF line ends"),
                          {as_is(data_heading), as_is(std::string(BEND_RM.text[0]))});
        // The texts of channel's report converted to UTF-8 by some tool.
        reading.utf8_texts =
            holds(bytes, data_heading) || holds(bytes, to_utf8(CHANNEL_RESULTS_B_H_B0.text[0]));
        if (reading.utf8_texts)
            error = {error.en + UTF8_TEXTS_ADVICE, error.shown + tr(UTF8_TEXTS_ADVICE)};
        reading.error = error.shown;
        reading.error_en = error.en;
        return reading;
    }
    reading.ok = true;
    return reading;
}
