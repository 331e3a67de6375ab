// Code page 852, the character set of the programs' screen texts and reports,
// and its meeting with a UTF-8 terminal.
#pragma once

#include <string_view>

// The Unicode character of each byte from 128 to 255 (runtime/cp852_table.cpp,
// generated from iconv).
extern const char32_t CP852_HIGH[128];

// The Unicode character a screen byte shows.  Bytes below 32 and 127 have no
// picture of their own on the terminal and show as '?'.
char32_t cp852_to_unicode(unsigned char byte);

// Writes the UTF-8 form of a Unicode character into out (at most 4 bytes) and
// returns its length.
int unicode_to_utf8(char32_t cp, char* out);

// Writes the UTF-8 form of the screen byte into out (at most 4 bytes) and
// returns its length.
int cp852_to_utf8(unsigned char byte, char* out);

// The code page 852 byte of a Unicode character typed at the keyboard, or -1
// when code page 852 has no such character.
int unicode_to_cp852(char32_t cp);

// A character typed as UTF-8 of more than one byte, as it arrives byte by
// byte from the keyboard.
struct Utf8Char {
    char32_t cp = 0;      // the bits so far
    int need = 0;         // continuation bytes still due
    char32_t min_cp = 0;  // the least code point of its length (no overlong forms)
};

// Starts a character at its lead byte (0xC2 to 0xF4); false for a byte that
// leads none, which gives nothing.
bool utf8_begin(Utf8Char& c, unsigned char lead);

// Adds a continuation byte (10xxxxxx); true when the character is complete.
bool utf8_continue(Utf8Char& c, unsigned char byte);

// The code page 852 byte a complete character gives the line editor, or -1:
// an overlong form, a surrogate, a code point beyond U+10FFFF, and a
// character that code page 852 does not have give nothing.
int utf8_typed_byte(const Utf8Char& c);

// A whole UTF-8 text typed at the keyboard as the line editor keeps it: each
// character of code page 852 as its byte, the others left out, malformed
// bytes as the keyboard takes them (a byte that cannot continue a character
// ends it and is read afresh).  Bytes below 0x80 are kept as they are: the
// caller makes sure the text holds no control codes.  At most max bytes go
// into out; returns their count.
int typed_cp852(std::string_view utf8, char* out, int max);
