// A sheet as SVG text: the one writer of plot-report's SVG files and of the
// drawings of the web page.  The user unit is the millimetre and the size of
// the picture is given in millimetres, so that printing at 100 % keeps the
// scale of the drawing.  No cairo: the web edition draws with this alone.
#pragma once

#include <string>
#include <string_view>

#include "plot/sheet.h"

// The whole SVG document of one sheet, UTF-8.
std::string svg_of_sheet(const Sheet& sheet);

// A length or coordinate in mm as the SVG text writes it: three decimals at
// most, no trailing zeros, no "-0".
std::string svg_number(double mm);

// The characters XML and HTML give a meaning (& < > ") written as
// references, every other byte as it is.
std::string markup_escaped(std::string_view text);

// Text as the drawing shows it (drawn_text.h), so that the document is
// well-formed XML whatever the bytes, escaped as markup_escaped does.
std::string svg_escape(const std::string& text);
