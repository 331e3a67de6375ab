// Sheets put on paper (plot/render.h): PDF and PNG through cairo, SVG through
// the SVG writer.
#include "plot/render.h"

#include <cairo-pdf.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "messages/messages.h"
#include "plot/drawn_text.h"
#include "plot/look.h"
#include "plot/output_file.h"
#include "plot/svg_writer.h"

namespace {

constexpr double MM_PER_INCH = 25.4;
constexpr double PT_PER_MM = 72.0 / MM_PER_INCH;
constexpr double PI = 3.14159265358979323846;

void set_colour(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }
void set_ink(cairo_t* cr, Ink ink) { set_colour(cr, ink_colour(ink)); }

void smooth_path(cairo_t* cr, const std::vector<PagePoint>& p) {
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        PagePoint c1, c2;
        smooth_segment(p, k, c1, c2);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p[k + 1].x, p[k + 1].y);
    }
}

void draw_arrow_head(cairo_t* cr, PagePoint from, PagePoint tip) {
    PagePoint c[3];
    if (!arrow_head(from, tip, c)) return;
    cairo_move_to(cr, c[0].x, c[0].y);
    cairo_line_to(cr, c[1].x, c[1].y);
    cairo_line_to(cr, c[2].x, c[2].y);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void draw_line(cairo_t* cr, const SheetLine& line) {
    const std::vector<PagePoint>& p = line.points;
    if (p.size() < 2) return;
    if (line.smooth && p.size() > 2) {
        smooth_path(cr, p);
    } else {
        cairo_move_to(cr, p[0].x, p[0].y);
        for (std::size_t k = 1; k < p.size(); ++k) cairo_line_to(cr, p[k].x, p[k].y);
    }
    if (line.closed) cairo_close_path(cr);
    if (line.filled) {
        set_colour(cr, fill_colour(line.ink));
        if (line.width > 0)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (line.width > 0) {
        set_ink(cr, line.ink);
        cairo_set_line_width(cr, line.width);
        if (line.dashed) {
            cairo_set_dash(cr, DASH, 2, 0);
        } else {
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    set_ink(cr, line.ink);
    if (line.arrow_end) draw_arrow_head(cr, p[p.size() - 2], p.back());
    if (line.arrow_start) draw_arrow_head(cr, p[1], p[0]);
}

void draw_dot(cairo_t* cr, const SheetDot& dot) {
    cairo_new_path(cr);
    cairo_arc(cr, dot.at.x, dot.at.y, dot.radius, 0, 2 * PI);
    if (dot.filled) {
        set_ink(cr, dot.ink);
        cairo_fill(cr);
        return;
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    set_ink(cr, dot.ink);
    cairo_set_line_width(cr, DOT_OUTLINE);
    cairo_stroke(cr);
}

void draw_text(cairo_t* cr, const SheetText& t) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, t.size);
    // cairo takes valid UTF-8 alone.
    std::string text = drawn_text(t.text);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_save(cr);
    cairo_translate(cr, t.at.x, t.at.y);
    cairo_rotate(cr, -t.angle * PI / 180);
    set_ink(cr, t.ink);
    cairo_move_to(cr, -text_before_anchor(t.align) * ext.x_advance,
                  t.middle ? TEXT_MIDDLE * t.size : 0);
    cairo_show_text(cr, text.c_str());
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Draws a sheet on a surface whose unit is the given number of device units
// per millimetre.
void draw_scaled(cairo_t* cr, const Sheet& sheet, double per_mm) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, per_mm, per_mm);
    draw_sheet(cr, sheet);
    cairo_restore(cr);
}

// The bytes cairo writes go into the new output file.
cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
    return output_write(*static_cast<OutputFile*>(closure), data, length)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

// The error of a drawing: the system's word for a failed write, cairo's for
// the rest.
bool finished(cairo_status_t status, OutputFile& file, std::string& error) {
    if (file.failed)
        error = file.error;
    else if (status != CAIRO_STATUS_SUCCESS)
        error = cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS && !file.failed;
}

bool finish(cairo_t* cr, cairo_surface_t* surface, OutputFile& file, std::string& error) {
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return finished(status, file, error);
}

bool write_pdf(const std::vector<Sheet>& sheets, OutputFile& file, std::string& error) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        write_out, &file, sheets[0].width * PT_PER_MM, sheets[0].height * PT_PER_MM);
    cairo_t* cr = cairo_create(surface);
    for (const Sheet& sheet : sheets) {
        cairo_pdf_surface_set_size(surface, sheet.width * PT_PER_MM, sheet.height * PT_PER_MM);
        draw_scaled(cr, sheet, PT_PER_MM);
        cairo_show_page(cr);
    }
    return finish(cr, surface, file, error);
}

// SVG is written by the one SVG writer of plot-report and the web page.
bool write_svg(const Sheet& sheet, OutputFile& file, std::string& error) {
    std::string text = svg_of_sheet(sheet);
    if (output_write(file, reinterpret_cast<const unsigned char*>(text.data()), text.size()))
        return true;
    error = file.error;
    return false;
}

bool write_png(const Sheet& sheet, double dpi, OutputFile& file, std::string& error) {
    PngImage image = png_image(sheet, dpi);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    draw_scaled(cr, sheet, image.dpi / MM_PER_INCH);
    cairo_status_t status = cairo_status(cr);
    if (status == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        status = cairo_surface_write_to_png_stream(surface, write_out, &file);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return finished(status, file, error);
}

}  // namespace

PngImage png_image(const Sheet& sheet, double dpi) {
    double pixels = sheet.width * sheet.height * (dpi / MM_PER_INCH) * (dpi / MM_PER_INCH);
    if (pixels > PNG_MOST_PIXELS) dpi *= std::sqrt(PNG_MOST_PIXELS / pixels);
    double per_mm = dpi / MM_PER_INCH;
    return {static_cast<int>(std::ceil(sheet.width * per_mm)),
            static_cast<int>(std::ceil(sheet.height * per_mm)), dpi};
}

namespace {

double png_pixels(const std::vector<Sheet>& sheets, std::size_t count, double dpi) {
    double pixels = 0;
    for (std::size_t k = 0; k < count; ++k) {
        PngImage image = png_image(sheets[k], dpi);
        pixels += static_cast<double>(image.width) * image.height;
    }
    return pixels;
}

}  // namespace

PngRun png_run(const std::vector<Sheet>& sheets, double dpi) {
    PngRun run;
    run.pixels = png_pixels(sheets, sheets.size(), dpi);
    run.fits = run.pixels <= PNG_MOST_RUN_PIXELS;
    if (run.fits) {
        run.first_pages = sheets.size();
        run.all_pages_dpi = static_cast<int>(dpi);
        return run;
    }
    double pixels = 0;
    for (const Sheet& sheet : sheets) {
        PngImage image = png_image(sheet, dpi);
        pixels += static_cast<double>(image.width) * image.height;
        if (pixels > PNG_MOST_RUN_PIXELS) break;
        ++run.first_pages;
    }
    // Down to 10, the least --dpi plot-report takes.
    for (int lower = static_cast<int>(std::ceil(dpi)) - 1; lower >= 10; --lower) {
        if (png_pixels(sheets, sheets.size(), lower) <= PNG_MOST_RUN_PIXELS) {
            run.all_pages_dpi = lower;
            break;
        }
    }
    return run;
}

std::string png_run_refusal(const std::vector<Sheet>& sheets, double dpi, bool bend) {
    PngRun run = png_run(sheets, dpi);
    if (run.fits) return {};
    auto millions = [](double pixels) {
        return std::to_string(static_cast<long long>(std::ceil(pixels / 1e6)));
    };
    std::string at = std::to_string(static_cast<int>(dpi));
    std::string count = std::to_string(sheets.size());
    std::string text = fill(tr("%1 pages of PNG at %2 dpi are %3 million pixels, more than the %4 "
                               "million that can be written within 10 seconds"),
                            {count, at, millions(run.pixels), millions(PNG_MOST_RUN_PIXELS)});
    std::string first = std::to_string(run.first_pages);
    text += fill((bend ? tr(": the first %1 layouts fit at %2 dpi")
                       : tr(": the first %1 results sections fit at %2 dpi")),
                 {first, at});
    if (run.all_pages_dpi > 0)
        text +=
            fill(tr(", all %1 at --dpi %2 or less"), {count, std::to_string(run.all_pages_dpi)});
    else
        text += fill(tr(", all %1 at no --dpi from 10 up"), {count});
    return text + tr("; a PDF (--format pdf) has no such limit");
}

// The pictures librsvg has read, by their document, kept for the run: the
// same formula stands in every worked solution of a class's key, and is
// read once.  One store a thread (a handle is drawn by one thread at a
// time); a picture librsvg cannot read is kept as none.
struct ReadPictures {
    std::unordered_map<std::string, RsvgHandle*> handles;
    ~ReadPictures() {
        for (auto& [doc, handle] : handles)
            if (handle) g_object_unref(handle);
    }
};

RsvgHandle* read_picture(const std::string& doc) {
    thread_local ReadPictures read;
    auto [at, fresh] = read.handles.try_emplace(doc, nullptr);
    if (fresh) {
        GError* error = nullptr;
        at->second = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()),
                                               doc.size(), &error);
        if (error) g_error_free(error);
    }
    return at->second;
}

// A shape of the pictures (PlacedShape) drawn by librsvg once a run into a
// recording of its own, in the units of its viewBox: a PDF holds each
// recording it paints once, however often it paints it.  One store a
// thread (a recording is painted by one thread at a time); a shape librsvg
// cannot read is kept as none.  The recordings stay for the whole run, in
// one list of the process (cairo keeps what a PDF made of a recording with
// the recording, and gives it back only when the process ends).
// (The list itself is never destroyed: it stays reachable to the end.)
std::mutex recordings_mutex;
std::vector<cairo_surface_t*>* const all_recordings = new std::vector<cairo_surface_t*>;

cairo_surface_t* read_shape(std::string_view doc) {
    thread_local std::unordered_map<const char*, cairo_surface_t*> recordings;
    auto [at, fresh] = recordings.try_emplace(doc.data(), nullptr);
    if (!fresh) return at->second;
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &error);
    gboolean has_width = false, has_height = false, has_box = false;
    RsvgLength width, height;
    RsvgRectangle box{};
    if (handle)
        rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height,
                                             &has_box, &box);
    if (handle && has_box) {
        cairo_surface_t* recording =
            cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* rc = cairo_create(recording);
        if (rsvg_handle_render_document(handle, rc, &box, &error)) {
            at->second = recording;
            std::lock_guard<std::mutex> hold(recordings_mutex);
            all_recordings->push_back(recording);
        } else {
            cairo_surface_destroy(recording);
        }
        cairo_destroy(rc);
    }
    if (handle) g_object_unref(handle);
    if (error) g_error_free(error);
    return at->second;
}

// A picture given as its shapes and rectangles, in its box.
void draw_shapes(cairo_t* cr, const SheetPicture& p) {
    double s = p.view_width > 0 ? p.width / p.view_width : 0;
    cairo_save(cr);
    cairo_translate(cr, p.at.x, p.at.y);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -p.view_x, -p.view_y);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const PictureRect& r : p.rects) cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    cairo_fill(cr);
    for (const PlacedShape& shape : p.shapes) {
        cairo_surface_t* recording = read_shape(shape.document);
        if (!recording) continue;
        cairo_save(cr);
        cairo_matrix_t m{shape.a, shape.b, shape.c, shape.d, shape.e, shape.f};
        cairo_transform(cr, &m);
        cairo_set_source_surface(cr, recording, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// A picture drawn by librsvg into its box: the sheet's SVG picture made a
// document of its own, or in a PDF its shapes and rectangles where it has
// them.  A
// picture librsvg cannot read is left out (the pictures are the tree's own,
// typeset at build time).
void draw_picture(cairo_t* cr, const SheetPicture& p) {
    // Only a PDF keeps a painted recording as it is; cairo makes pixels of
    // it for any other surface, which would blur the picture's edges.
    bool pdf = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PDF;
    if (pdf && (!p.shapes.empty() || !p.rects.empty())) {
        draw_shapes(cr, p);
        return;
    }
    std::string doc =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"" +
        svg_number(p.view_x) + ' ' + svg_number(p.view_y) + ' ' + svg_number(p.view_width) + ' ' +
        svg_number(p.view_height) + "\">" + p.content + "</svg>";
    if (RsvgHandle* handle = read_picture(doc)) {
        GError* error = nullptr;
        RsvgRectangle box{p.at.x, p.at.y, p.width, picture_height(p)};
        cairo_save(cr);
        rsvg_handle_render_document(handle, cr, &box, &error);
        cairo_restore(cr);
        if (error) g_error_free(error);
    }
}

void draw_sheet(cairo_t* cr, const Sheet& sheet) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, sheet.width, sheet.height);
    cairo_fill(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const SheetLine& line : sheet.lines) draw_line(cr, line);
    for (const SheetDot& dot : sheet.dots) draw_dot(cr, dot);
    for (const SheetText& text : sheet.texts) draw_text(cr, text);
    for (const SheetPicture& picture : sheet.pictures) draw_picture(cr, picture);
}

RenderOutcome render_sheets(const std::vector<Sheet>& sheets, Format format,
                            const std::string& path, double png_dpi) {
    RenderOutcome outcome;
    if (sheets.empty()) {
        outcome.error = tr("no sheet to draw");
        return outcome;
    }
    // The files: a PDF holds every sheet, SVG and PNG one each.  Each is
    // checked before any is made, so that a refused name leaves nothing.
    std::size_t count = format == Format::pdf ? 1 : sheets.size();
    std::vector<std::string> names;
    for (std::size_t k = 0; k < count; ++k) {
        names.push_back(sheet_file(path, format, k));
        if (!output_allowed(names.back(), outcome.error)) {
            outcome.failed_file = names.back();
            return outcome;
        }
    }
    // Every file drawn into a new file of its own, then all of them take
    // their names together or none does; a failure on the way removes the
    // new files and leaves every old one as it was.
    std::vector<OutputFile> files(count);
    bool ok = true;
    for (std::size_t k = 0; k < count && ok; ++k) {
        OutputFile& file = files[k];
        ok = output_open(file, names[k]);
        if (!ok) {
            outcome.error = file.error;
        } else if (format == Format::pdf) {
            ok = write_pdf(sheets, file, outcome.error);
        } else if (format == Format::svg) {
            ok = write_svg(sheets[k], file, outcome.error);
        } else {
            ok = write_png(sheets[k], png_dpi, file, outcome.error);
        }
        if (ok && !output_close(file)) {
            ok = false;
            outcome.error = file.error;
        }
        if (!ok) outcome.failed_file = names[k];
    }
    std::size_t failed = 0;
    if (ok && !output_commit_all(files.data(), count, failed)) {
        ok = false;
        outcome.error = files[failed].error;
        outcome.failed_file = names[failed];
    }
    if (ok) outcome.files = names;
    for (OutputFile& file : files) output_discard(file);
    outcome.ok = ok;
    return outcome;
}
