// A catalogue as msgfmt writes it (a .mo file: a header of little-endian
// words, then the sorted table of originals and the table of their
// translations), looked up by its msgid.  The native messages read the
// catalogue of a named language with it, the web edition every catalogue
// the page hands over.
#pragma once

#include <string_view>

// The translation of msgid in the catalogue's bytes, a pointer into them;
// nullptr where the catalogue has no entry, an empty one, or the bytes are
// no .mo file.
const char* mo_translation(std::string_view mo, const char* msgid);
