// Inside the kit: the text of a file a spreadsheet saved, whatever encoding
// it chose, as UTF-8, and the pieces of a CSV line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

// The bytes of a file as UTF-8 text: UTF-8 with or without a byte-order
// mark, UTF-16 (little or big endian) with its mark, or else Windows-1250
// when every byte reads as Polish text there.  bom tells that the file is
// best written back with a mark: it had one, or it was not UTF-8 (a
// spreadsheet takes a file without one for its own code page).  False with
// error, saying how to save the file as UTF-8, when it is none of these.
bool spreadsheet_text(std::string_view bytes, std::string& text, bool& bom, std::string& error);

// A word in the plain decimal form a spreadsheet reads as a number: a sign,
// digits with at most one decimal point (at least one digit), an exponent.
bool plain_number(std::string_view word);

// At most the first few characters of a cell, for a message: "…" marks the
// cut, which falls between whole UTF-8 characters.
std::string excerpt(std::string_view text);

// A line as csv_row writes it, with every_separator a text cell holding any
// of comma, semicolon and tab quoted, not only the style's separator.
std::string csv_line(const CsvStyle& style, const std::vector<std::string>& cells,
                     const std::vector<bool>& numeric, bool every_separator);
// The header row of a file the kit reads again (the class file): quoted so
// that its line tells the same separator when read back.
std::string csv_header_row(const CsvStyle& style, const std::vector<std::string>& cells);
