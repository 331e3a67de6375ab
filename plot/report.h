// The report files of `channel` and `bend`, read back into the quantities
// they print, so that the designs can be drawn.
//
// Both reports are code page 852 text with CR LF line ends, written in
// sections.  Each kind is recognised by the shape of its lines, read by the
// section descriptions the programs write them with
// (report_format/channel_format.h, report_format/bend_format.h): the fixed
// texts must be there byte for byte, while a number may take any width (a
// value wider than its field widens the line).  Reading stops at the
// first section that is cut off or does not have the expected shape; what
// was complete before it is kept, and the notes tell what was left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "channel/channel.h"

// The data section of `channel` (option d), read into the program's own
// record as it prints it: I as a plain ratio, d1 in metres, m rounded to a
// whole number (the values its table of values marks as printed; m1, p and
// Bp stay zero).
struct ChannelDataSection {
    std::string student;  // UTF-8
    ChannelData values;
    int line = 0;  // first line of the section in the report
};

// The results section of `channel` (option o): the regulated channel.
struct ChannelResultsSection {
    double B = 0, H = 0, b0 = 0, Hn = 0, v = 0, n = 0;
    double Qr = 0, Qr1 = 0, Qrd = 0, Qrd1 = 0;
    int line = 0;
};

// One drawing of the channel: a results section with the data section that
// came before it in the report.
struct ChannelDesign {
    ChannelDataSection data;
    ChannelResultsSection results;
};

// One part section of `bend`: the end point of one angle step.
struct BendPart {
    double fim = 0, R = 0, S = 0, X = 0, Y = 0;
    double XS = 0, YS = 0;    // cm on the drawing at 1:sk
    bool has_offset = false;  // the report gives XO, YO for this part
    double XO = 0, YO = 0;    // cm
    int line = 0;
};

// One layout of `bend`: the three sections of option d and the parts of the
// option o that followed.
struct BendLayout {
    double rm = 0, l = 0;
    int sk = 0;
    double sm = 0, fm = 0;
    std::vector<BendPart> parts;
    int line = 0;
};

enum class ReportKind { channel, bend };

struct Report {
    ReportKind kind = ReportKind::channel;
    std::vector<ChannelDesign> designs;  // channel
    std::vector<BendLayout> layouts;     // bend
    // channel: the data sections without a results section after them, not
    // drawn (the worked solution computes them).
    std::vector<ChannelDataSection> undrawn_data;
    // What was left out and why, one sentence each (cut-off sections, data
    // without results, layouts without parts).
    std::vector<std::string> notes;
};

struct ReportReading {
    bool ok = false;  // the bytes are a report of one of the programs
    Report report;
    std::string error;     // when not ok: what the bytes are not
    std::string error_en;  // the same in English, as the class kit's CSV keeps it
    // error ends in UTF8_TEXTS_ADVICE (in the language of the messages): the
    // file holds channel's texts converted to UTF-8.
    bool utf8_texts = false;
};
// The advice to a file of channel's texts in UTF-8 (its msgid).
extern const char* const UTF8_TEXTS_ADVICE;

// Reads the bytes of a report file.
ReportReading read_report(std::string_view bytes);
