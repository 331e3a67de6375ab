// One section of a report, described once: the ordered list of its lines
// (empty lines, a line of free text, layout lines) and, for every value of a
// layout line, the field of the record that fills it.  The programs write a
// section by walking its description with their record; the readers of
// reports walk the same description to read it back into the same record.
//
// The descriptions (report_format/channel_format.h, bend_format.h) are
// written over the record type, so that this floor need not know the
// programs' records: CHANNEL_RESULTS_SECTION<ChannelResult> is the results
// section of channel with the fields of its ChannelResult.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "report_format/layout.h"
#include "report_format/report_lines.h"
#include "runtime/real.h"
#include "runtime/write.h"

// The record field behind one value: a Real for a fixed-point field, a
// 16-bit integer for an integer field.
template <class Record>
struct SectionField {
    Real Record::*real = nullptr;
    std::int16_t Record::*whole = nullptr;
};

enum class SectionLineKind { empty, text, layout };

template <class Record>
struct SectionLine {
    SectionLineKind kind = SectionLineKind::empty;
    const LayoutLine* layout = nullptr;
    SectionField<Record> field[LAYOUT_FIELDS_MAX]{};
    // A line written only when this flag of the record is set (none: always).
    bool Record::*only_if = nullptr;
};

// The pieces of a description.
template <class Record>
constexpr SectionLine<Record> empty_line() {
    return {};
}

// The line of free text given with the section (the student's name).
template <class Record>
constexpr SectionLine<Record> text_line() {
    return {SectionLineKind::text};
}

template <class Record>
constexpr SectionField<Record> section_field(Real Record::*p) {
    return {p, nullptr};
}
template <class Record>
constexpr SectionField<Record> section_field(std::int16_t Record::*p) {
    return {nullptr, p};
}

// A layout line and the fields of its values, in the order of the line:
//   values_line<ChannelData>(CHANNEL_DATA_Q_I, &ChannelData::Q, &ChannelData::I)
// A count or a kind of field that does not fit the layout does not compile.
template <class Record, class... Fields>
constexpr SectionLine<Record> values_line(const LayoutLine& layout, Fields... fields) {
    if (static_cast<int>(sizeof...(Fields)) != layout.fields)
        throw "one record field for each field of the layout";
    SectionLine<Record> line{SectionLineKind::layout, &layout};
    int k = 0;
    ((line.field[k++] = section_field<Record>(fields)), ...);
    for (int i = 0; i < layout.fields; ++i)
        if ((line.field[i].whole != nullptr) != layout.field[i].integer)
            throw "a Real for each fixed-point field, an integer for each integer field";
    return line;
}

// The same, written only when the record's flag is set.
template <class Record, class... Fields>
constexpr SectionLine<Record> values_line_if(bool Record::*only_if, const LayoutLine& layout,
                                             Fields... fields) {
    SectionLine<Record> line = values_line<Record>(layout, fields...);
    line.only_if = only_if;
    return line;
}

// A whole section: its lines in order.
template <class Record, std::size_t N>
using Section = std::array<SectionLine<Record>, N>;

template <class Record, class... Lines>
constexpr auto section(Lines... lines) {
    return Section<Record, sizeof...(Lines)>{lines...};
}

// Writing: every line of the section with the record's values and CR LF, to
// any destination that provides write_text(dest, text).  text is the line of
// free text, where the section has one.
template <class Dest, class Record>
void write_section_line(Dest& dest, const SectionLine<Record>& line, const Record& record,
                        std::string_view text) {
    if (line.only_if && !(record.*line.only_if)) return;
    if (line.kind == SectionLineKind::text) write_text(dest, text);
    if (line.kind == SectionLineKind::layout) {
        const LayoutLine& layout = *line.layout;
        for (int k = 0; k < layout.fields; ++k) {
            if (!layout.text[k].empty()) write_text(dest, layout.text[k]);
            const LayoutField& f = layout.field[k];
            if (f.integer)
                write_integer(dest, record.*line.field[k].whole, f.width);
            else
                write_fixed(dest, record.*line.field[k].real, f.width, f.decimals);
        }
        if (!layout.text[layout.fields].empty()) write_text(dest, layout.text[layout.fields]);
    }
    write_line_end(dest);
}

template <class Dest, class Record, std::size_t N>
void write_section(Dest& dest, const Section<Record, N>& section, const Record& record,
                   std::string_view text = {}) {
    for (const SectionLine<Record>& line : section) write_section_line(dest, line, record, text);
}

// Reading: the section's lines from line k on, into the record's fields (and
// the line of free text, code page 852, into text).  Empty lines behind the
// section's last values may be missing (a report cut off among them still
// holds every value), and a line written only under a flag is read when the
// flag is set already (the caller expects it) or when a line that is not
// empty stands there; the flag then tells whether it was read.  Returns true
// with k behind the section, or false with bad at the first line that does
// not fit.
template <class Record, std::size_t N>
bool read_section(const std::vector<ReportLine>& lines, std::size_t& k,
                  const Section<Record, N>& section, Record& record, std::string* text,
                  std::size_t& bad) {
    std::size_t last_values = 0;
    for (std::size_t n = 0; n < N; ++n)
        if (section[n].kind != SectionLineKind::empty) last_values = n;
    std::size_t i = k;
    for (std::size_t n = 0; n < N; ++n) {
        const SectionLine<Record>& line = section[n];
        bool here = i < lines.size();
        if (line.kind == SectionLineKind::empty) {
            bool empty = here && lines[i].complete && lines[i].text.empty();
            if (n > last_values) {  // a closing empty line: there or not
                if (empty) ++i;
                continue;
            }
            if (!empty) return bad = i, false;
            ++i;
        } else if (line.kind == SectionLineKind::text) {
            if (!here || !lines[i].complete) return bad = i, false;
            if (text) *text = lines[i].text;
            ++i;
        } else {
            if (line.only_if) {
                bool there = here && !lines[i].text.empty();
                if (!(record.*line.only_if) && !there) continue;
                record.*line.only_if = true;
            }
            double values[LAYOUT_FIELDS_MAX];
            int wholes[LAYOUT_FIELDS_MAX];
            if (!here || !match_line(lines[i], *line.layout, values, wholes)) return bad = i, false;
            // An integer beyond its 16-bit field is none the program wrote.
            int wholes_read = 0;
            for (int f = 0; f < line.layout->fields; ++f)
                wholes_read += line.layout->field[f].integer;
            for (int w = 0; w < wholes_read; ++w)
                if (wholes[w] < INT16_MIN || wholes[w] > INT16_MAX) return bad = i, false;
            int v = 0, w = 0;
            for (int f = 0; f < line.layout->fields; ++f) {
                if (line.field[f].whole)
                    record.*line.field[f].whole = static_cast<std::int16_t>(wholes[w++]);
                else
                    record.*line.field[f].real = Real(values[v++]);
            }
            ++i;
        }
    }
    k = i;
    return true;
}
