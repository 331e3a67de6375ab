// Putting sheets on paper: cairo for PDF and PNG, the SVG writer
// (svg_writer.h) for SVG.  A PDF holds every sheet as a page of its own
// size; SVG and PNG hold one sheet each, in the files format.h names.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "plot/format.h"
#include "plot/sheet.h"

struct RenderOutcome {
    bool ok = false;
    std::vector<std::string> files;  // written
    std::string error;               // when not ok
    std::string failed_file;         // when not ok: the file that could not be written
};

// PNG pixels per inch; a sheet that would pass PNG_MOST_PIXELS at this
// resolution is rendered at a lower one.  At four bytes a pixel that keeps
// the image of any sheet, the largest page at any --dpi included, within
// some 100 MB and about a second of drawing: A1 and smaller keep 150 dpi.
inline constexpr double PNG_DPI = 150;
inline constexpr double PNG_MOST_PIXELS = 25e6;

// Draws the sheets into the file(s).  Each file is drawn into a new file
// beside it that takes its name when every one is complete
// (plot/output_file.h); an existing file that is not a regular file, or is
// read-only, is refused before anything is made.  On failure the files that
// were there are as they were and nothing this run made is left.
RenderOutcome render_sheets(const std::vector<Sheet>& sheets, Format format,
                            const std::string& path, double png_dpi = PNG_DPI);

// Draws one sheet on a cairo context whose user unit is the millimetre.
void draw_sheet(cairo_t* cr, const Sheet& sheet);
