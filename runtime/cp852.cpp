#include "runtime/cp852.h"

char32_t cp852_to_unicode(unsigned char byte) {
    if (byte >= 128) return CP852_HIGH[byte - 128];
    if (byte < 32 || byte == 127) return U'?';
    return byte;
}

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

int cp852_to_utf8(unsigned char byte, char* out) { return unicode_to_utf8(cp852_to_unicode(byte), out); }

int unicode_to_cp852(char32_t cp) {
    if (cp < 0x80) return cp == 127 ? -1 : static_cast<int>(cp);
    for (int i = 0; i < 128; ++i)
        if (CP852_HIGH[i] == cp) return 128 + i;
    return -1;
}
