// The report sections of channel, written by walking their descriptions
// (report_format/channel_format.h) with the program's records, to any
// destination that provides write_text(dest, text): the report file, or a
// buffer for those who write a report without a terminal.
#pragma once

#include <string_view>

#include "channel/channel.h"
#include "report_format/channel_format.h"

// The first three lines of the data section: the student's name, an empty
// line, the heading.  The program writes them before it asks the numbers.
template <class Dest>
void write_channel_data_head(Dest& dest, const ChannelData& data, std::string_view student) {
    write_section(dest, CHANNEL_DATA_HEAD<ChannelData>, data, student);
}

// The rest of the data section: an empty line and the five data lines.
template <class Dest>
void write_channel_data_values(Dest& dest, const ChannelData& data) {
    write_section(dest, CHANNEL_DATA_VALUES<ChannelData>, data);
}

template <class Dest>
void write_channel_results(Dest& dest, const ChannelResult& result) {
    write_section(dest, CHANNEL_RESULTS_SECTION<ChannelResult>, result);
}
