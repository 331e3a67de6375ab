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

// The image of a sheet as PNG at the resolution asked for: its pixels
// across and down, at the resolution it is drawn at (lower than asked when
// PNG_MOST_PIXELS stops it).
struct PngImage {
    int width = 0, height = 0;
    double dpi = 0;
};
PngImage png_image(const Sheet& sheet, double dpi);

// The most pixels of all the pages of one PNG run together.  Drawing and
// writing PNG ran at some 21 million pixels a second of processor time on
// the machine of the project's tests while its other cores built and tested
// (Release with debug information: 200 of bend's plans at 101 dpi, 197
// million pixels, in 9.2 s; some 52 million a second when the machine was
// idle).  So 100 million take some 5 s there, and keep within 10 s at half
// that speed; a larger run is refused before anything is drawn.  The first
// page fits whatever its size.
inline constexpr double PNG_MOST_RUN_PIXELS = 100e6;
static_assert(PNG_MOST_RUN_PIXELS >= 2 * PNG_MOST_PIXELS);

// The pixels of a PNG run and, when they are too many, what fits.
struct PngRun {
    bool fits = false;
    double pixels = 0;            // of every page together
    std::size_t first_pages = 0;  // the most pages from the first on that fit at the dpi
    int all_pages_dpi = 0;        // the highest whole dpi from 10 at which all fit; 0: none
};
PngRun png_run(const std::vector<Sheet>& sheets, double dpi);

// Empty when the PNG run fits; otherwise why it is refused and what fits
// (fewer pages, a lower --dpi, a PDF), the pages named as a bend's layouts
// or a channel's results sections.
std::string png_run_refusal(const std::vector<Sheet>& sheets, double dpi, bool bend);
