// Code page 852, the character set of the programs' screen texts and reports,
// and its meeting with a UTF-8 terminal.
#pragma once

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
