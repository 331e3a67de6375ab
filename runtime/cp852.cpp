// Code page 852 and Unicode (runtime/cp852.h), by the table of
// runtime/cp852_table.cpp.
#include "runtime/cp852.h"

// Not the inverse of unicode_to_cp852 for control codes: byte 10 gives '?' here, while U+000A
// gives 10 there.
char32_t cp852_to_unicode(unsigned char byte) {
    if (byte >= 128) return CP852_HIGH[byte - 128];
    if (byte < 32 || byte == 127) return U'?';
    return byte;
}

// Writes no NUL; the caller uses the returned length. U+0141, for example, becomes 0xC0 | 5 and
// 0x80 | 1, the bytes C5 81.
int unicode_to_utf8(char32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

int cp852_to_utf8(unsigned char byte, char* out) {
    return unicode_to_utf8(cp852_to_unicode(byte), out);
}

int unicode_to_cp852(char32_t cp) {
    if (cp < 0x80) return cp == 127 ? -1 : static_cast<int>(cp);
    for (int i = 0; i < 128; ++i)
        if (CP852_HIGH[i] == cp) return 128 + i;
    return -1;
}

bool utf8_begin(Utf8Char& c, unsigned char lead) {
    // 0xC0 and 0xC1 could only lead overlong forms, and 0xF5 upwards only code points beyond
    // U+10FFFF. On false, c is left as it was.
    if (lead >= 0xC2 && lead <= 0xDF) {
        c = {static_cast<char32_t>(lead & 0x1F), 1, 0x80};
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        c = {static_cast<char32_t>(lead & 0x0F), 2, 0x800};
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        c = {static_cast<char32_t>(lead & 0x07), 3, 0x10000};
    } else {
        return false;
    }
    return true;
}

bool utf8_continue(Utf8Char& c, unsigned char byte) {
    // The caller has already checked that byte is 10xxxxxx and that a character is under way.
    // After C5, 81 gives (5 << 6) | 1 = 0x141.
    c.cp = (c.cp << 6) | (byte & 0x3F);
    return --c.need == 0;
}

int utf8_typed_byte(const Utf8Char& c) {
    // The lead byte alone cannot rule these out: E0 80 80 passes utf8_begin but ends as 0, below
    // its min_cp of 0x800.
    if (c.cp < c.min_cp || c.cp > 0x10FFFF || (c.cp >= 0xD800 && c.cp <= 0xDFFF)) return -1;
    int code = unicode_to_cp852(c.cp);
    return code >= 128 ? code : -1;
}

int typed_cp852(std::string_view utf8, char* out, int max) {
    int n = 0;
    Utf8Char c;
    bool in_char = false;
    for (unsigned char byte : utf8) {
        // A continuation byte outside a character falls through to utf8_begin, which refuses it.
        if (in_char && (byte & 0xC0) == 0x80) {
            if (!utf8_continue(c, byte)) continue;
            in_char = false;
            int code = utf8_typed_byte(c);
            if (code >= 0 && n < max) out[n++] = static_cast<char>(code);
            continue;
        }
        // So C5 41 drops the C5 and keeps 'A'.
        in_char = false;  // a byte that cannot continue the character ends it
        if (byte < 0x80) {
            if (n < max) out[n++] = static_cast<char>(byte);
        } else {
            in_char = utf8_begin(c, byte);
        }
    }
    // A character still incomplete at the end of the text gives nothing.
    return n;
}
