// The formats plot-report writes and the names of their files (plot/format.h).
#include "plot/format.h"

// Ties each format to its name and extension and derives the file names of later sheets; an
// unknown name leaves the caller's format unchanged.
bool format_from_name(const std::string& name, Format& format) {
    if (name == "pdf") return format = Format::pdf, true;
    if (name == "svg") return format = Format::svg, true;
    if (name == "png") return format = Format::png, true;
    return false;
}

const char* format_extension(Format format) {
    switch (format) {
    case Format::pdf: return ".pdf";
    case Format::svg: return ".svg";
    case Format::png: return ".png";
    }
    return "";
}

std::string sheet_file(const std::string& path, Format format, std::size_t k) {
    if (k == 0) return path;
    std::string number = "-";
    number += std::to_string(k + 1);
    std::string ext = format_extension(format);
    // Sheet k = 1 of "plan.svg" goes to "plan-2.svg"; a path lacking the extension, or consisting
    // of it alone, gets the number at its end.
    if (path.size() > ext.size() && path.ends_with(ext))
        return path.substr(0, path.size() - ext.size()) + number + ext;
    return path + number;
}
