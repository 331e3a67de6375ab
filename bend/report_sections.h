// The report sections of bend, written by walking their descriptions
// (report_format/bend_format.h) with the program's records, to any
// destination that provides write_text(dest, text): the report file, or a
// buffer for those who write a report without a terminal.
#pragma once

#include "bend/bend.h"
#include "report_format/bend_format.h"

// The three sections of option d: rm and l; the scale; sm and fm.
template <class Dest>
void write_bend_data(Dest& dest, const BendData& data) {
    write_section(dest, BEND_DATA_SECTION<BendData>, data);
}

template <class Dest>
void write_bend_scale(Dest& dest, const BendData& data) {
    write_section(dest, BEND_SCALE_SECTION<BendData>, data);
}

template <class Dest>
void write_bend_sm_fm(Dest& dest, const BendState& state) {
    write_section(dest, BEND_SM_FM_SECTION<BendState>, state);
}

// One part of option o.
template <class Dest>
void write_bend_part(Dest& dest, const PartResult& part) {
    write_section(dest, BEND_PART_SECTION<PartResult>, part);
}
