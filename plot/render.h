// Putting sheets on paper: cairo for PDF and PNG, the SVG writer
// (svg_writer.h) for SVG.  A PDF holds every sheet as a page of its own size; SVG and PNG
// hold one sheet each, so the second and later sheets go into files named
// after the first with "-2", "-3" ... before the extension.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "plot/sheet.h"

enum class Format { pdf, svg, png };

// "pdf", "svg", "png"; false for any other name.
bool format_from_name(const std::string& name, Format& format);
const char* format_extension(Format format);  // ".pdf" ...

// The file of sheet k (counted from 0) when the first goes to path.
std::string sheet_file(const std::string& path, Format format, std::size_t k);

struct RenderOutcome {
    bool ok = false;
    std::vector<std::string> files;  // written
    std::string error;               // when not ok
};

// PNG pixels per inch; a sheet that would pass PNG_MOST_PIXELS at this
// resolution is rendered at a lower one.
inline constexpr double PNG_DPI = 150;
inline constexpr double PNG_MOST_PIXELS = 60e6;

// Draws the sheets into the file(s).  On failure nothing of the output is
// left behind.
RenderOutcome render_sheets(const std::vector<Sheet>& sheets, Format format,
                            const std::string& path, double png_dpi = PNG_DPI);

// Draws one sheet on a cairo context whose user unit is the millimetre.
void draw_sheet(cairo_t* cr, const Sheet& sheet);
