// The sheets of a report: one page per layout of bend with parts, one per
// results section of channel, in the order of the report, each layout or
// design that cannot be drawn left out with a note telling why.  plot-report
// puts them on paper; the web page shows the last of them.
#pragma once

#include <string>
#include <vector>

#include "plot/report.h"
#include "plot/sheet.h"

// The most pages of one drawing.  Far beyond any run of the programs, it
// keeps the drawing of any report within time and memory; the layouts or
// sections past it are named in a note.
inline constexpr std::size_t MOST_PAGES = 200;

// The sheets of the report; name is the report's file name for the title
// blocks, shown as UTF-8 when it is that and otherwise as code page 852, the
// programs' own (drawn_text.h).
// The notes on what was left out are appended to notes.
std::vector<Sheet> report_sheets(const Report& report, const std::string& name,
                                 std::vector<std::string>& notes);
