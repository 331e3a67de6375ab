// Drafting on a sheet: lines and texts, dimensions, the frame and the title
// block, as the plans of the bend and the cross-sections of the channel
// draw them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plot/sheet.h"

// Each takes its piece as a record with named fields, written at the call
// with designated initializers:
//   add_text(sheet, {.at = p, .text = "X", .size = 3, .align = TextAlign::end, .bold = true});
void add_line(Sheet& sheet, SheetLine line);
void add_text(Sheet& sheet, SheetText text);

// A dimension between two points on the page: a thin line with arrows at
// both ends and its text written along it, on the side given by offset
// (mm from the line, positive to the left of the direction from -> to).
struct Dimension {
    PagePoint from, to;
    std::string text{};  // none: the line alone
    double offset = 1.5;
};
void add_dimension(Sheet& sheet, const Dimension& dimension);

// The frame of a drawing, 10 mm inside the edge of the page.
void add_frame(Sheet& sheet);

// A title block of rows of text, with its lower right corner at corner.
// The first row is bold.
struct TitleBlock {
    PagePoint corner;
    double width = 0;  // mm
    std::vector<std::string> rows;
};
// Returns the top left corner of the block.
PagePoint add_title_block(Sheet& sheet, const TitleBlock& block);

// The height of a title block of n rows.
double title_block_height(std::size_t rows);
