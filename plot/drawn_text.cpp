// The text a drawing shows, made from bytes that come from outside the drawing
// (plot/drawn_text.h).
#include "plot/drawn_text.h"

#include "runtime/cp852.h"

namespace {

// The characters of valid UTF-8: no overlong forms, no surrogates, nothing
// beyond U+10FFFF.  false at the first byte that breaks the form.
template <class Each>
bool each_utf8_char(std::string_view bytes, Each each) {
    for (std::size_t k = 0; k < bytes.size();) {
        unsigned char lead = static_cast<unsigned char>(bytes[k++]);
        if (lead < 0x80) {
            each(lead);
            continue;
        }
        Utf8Char c;
        if (!utf8_begin(c, lead)) return false;
        bool done = false;
        while (!done) {
            if (k == bytes.size()) return false;
            unsigned char next = static_cast<unsigned char>(bytes[k++]);
            if ((next & 0xC0) != 0x80) return false;
            done = utf8_continue(c, next);
        }
        if (c.cp < c.min_cp || (c.cp >= 0xD800 && c.cp <= 0xDFFF) || c.cp > 0x10FFFF) return false;
        each(c.cp);
    }
    return true;
}

bool has_picture(char32_t cp) {
    return cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F) && cp != 0xFFFE && cp != 0xFFFF;
}

void put(std::string& out, char32_t cp) {
    char c[4];
    out.append(c, static_cast<std::size_t>(unicode_to_utf8(has_picture(cp) ? cp : U'?', c)));
}

}  // namespace

std::string drawn_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    if (each_utf8_char(bytes, [&](char32_t cp) { put(out, cp); })) return out;
    out.clear();
    for (char byte : bytes) put(out, cp852_to_unicode(static_cast<unsigned char>(byte)));
    return out;
}
