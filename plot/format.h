// The formats plot-report writes, and the names of their files.  A PDF holds
// every sheet; SVG and PNG hold one sheet each, so the second and later
// sheets go into files named after the first with "-2", "-3" ... before the
// extension.
#pragma once

#include <cstddef>
#include <string>

enum class Format { pdf, svg, png };

// "pdf", "svg", "png"; false for any other name.
bool format_from_name(const std::string& name, Format& format);
const char* format_extension(Format format);  // ".pdf" ...

// The file of sheet k (counted from 0) when the first goes to path.
std::string sheet_file(const std::string& path, Format format, std::size_t k);
