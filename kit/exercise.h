// Inside the kit: a student's typed words turned into the programs' records
// as the key sequence leaves them, the computations run with their fatal
// stop trapped, and the report sections written into a buffer by the
// programs' own writers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bend/bend.h"
#include "channel/channel.h"
#include "kit/kit.h"
#include "report_format/layout.h"
#include "report_format/report_lines.h"
#include "report_format/section.h"

// A report written into memory.
struct ReportBytes {
    std::string bytes;
};
inline void write_text(ReportBytes& dest, std::string_view text) { dest.bytes.append(text); }

// A student's name as channel keeps it: code page 852, at most STUDENT_NAME_MAX
// bytes.  False with why for a name that cannot be typed or keeps nothing.
bool student_name(const std::string& name, std::string& kept, std::string& why);

// The value of a word of the class file (checked by read_class).
double word_value(const std::string& word);

// channel.  The data of option d from the ten words as typed (I in per
// mille, d1 in mm); the settings of options p and b from the student's row,
// or the program's defaults where the row leaves them empty or the flags
// ask for the defaults (the slips of a student who skipped an option).
void channel_typed_data(const std::string* words, ChannelData& data);
void channel_settings(const Student& s, ChannelData& data, bool default_p, bool default_b);
// compute_channel with its fatal stop trapped: true with a result; false
// with stop the code of the fatal stop, or 0 when no result was found.
bool run_channel(ChannelData& data, ChannelResult& result, int& stop);

// bend.  Option c's counts from the row (3 where empty, or all three 3 with
// default_c), option d's rm and l with sk = 2000.
void bend_settings(const Student& s, BendData& data, bool default_c);
void bend_typed_data(const std::string* words, BendData& data);
// Option d's reset and option o's layout, the fatal stop trapped: true with
// every part; false with stop the code.
bool run_bend(BendData& data, BendState& state, std::vector<PartResult>& parts, int& stop);

// The report of the key sequence once computed, for the key and the check.
struct ChannelKey {
    ChannelData data;
    ChannelResult result;
};
struct BendKey {
    BendData data;
    BendState state;
    std::vector<PartResult> parts;
};
bool channel_key(const Student& s, ChannelKey& key, int& stop);
bool bend_key(const Student& s, BendKey& key, int& stop);
std::string channel_report_of(const ChannelKey& key, std::string_view kept_name);
std::string bend_report_of(const BendKey& key);

// The data of a student's exercise as its report prints them (channel: the
// data values below the name; bend: rm and l): two students whose printed
// data agree hand in reports that nothing tells apart.  Empty when the row
// has no such exercise.
std::string channel_printed_data(const Student& s);
std::string bend_printed_data(const Student& s);

// What the code of a fatal stop means (0: no result): its msgid, in
// English as the key CSVs keep it, translated where a person reads it.
const char* stop_meaning(int code);

// One line of an expected section: its text without the line end and the
// layout it follows (none for an empty line or the name).
struct ExpectedLine {
    std::string text;
    const LayoutLine* layout = nullptr;
};

template <class Record, std::size_t N>
void expected_lines(const Section<Record, N>& section, const Record& record, std::string_view text,
                    std::vector<ExpectedLine>& out) {
    for (const SectionLine<Record>& line : section) {
        if (line.only_if && !(record.*line.only_if)) continue;
        ReportBytes one;
        write_section_line(one, line, record, text);
        one.bytes.resize(one.bytes.size() - 2);  // the CR LF
        out.push_back(
            {std::move(one.bytes), line.kind == SectionLineKind::layout ? line.layout : nullptr});
    }
}

// The fields of a line by its layout: the name of each (the word before the
// "=" of its label: "Q", "b01", "Qrd1") and its text as printed (blanks of
// the field trimmed).  False when the line does not follow the layout.
struct FieldText {
    std::string name;
    std::string text;
};
bool line_fields(std::string_view line, const LayoutLine& layout, std::vector<FieldText>& out);
std::string field_name(const LayoutLine& layout, int k);
// The unit the report prints after field k ("m", "m/s", "kg/s", "stopni"),
// or empty when none follows it.
std::string field_unit(const LayoutLine& layout, int k);

// The printed text of each value of a section, in the order of the section.
template <class Record, std::size_t N>
std::vector<FieldText> section_field_texts(const Section<Record, N>& section,
                                           const Record& record) {
    std::vector<ExpectedLine> lines;
    expected_lines(section, record, {}, lines);
    std::vector<FieldText> out;
    for (const ExpectedLine& l : lines)
        if (l.layout) line_fields(l.text, *l.layout, out);
    return out;
}

// Code page 852 text as UTF-8, for messages.
std::string utf8_of_cp852(std::string_view text);

// The ASCII part of a file name for a student: "Kowalski Jan" -> "kowalski-jan".
std::string ascii_name(const Student& s);
// "01-kowalski-jan-channel.txt" without the extension, for a class of n rows.
std::string report_stem(const Student& s, std::size_t rows, const char* program);

// The field text of a CSV cell, quoted where it must be.
std::string csv_cell(std::string_view text);
