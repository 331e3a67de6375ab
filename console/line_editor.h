// The input line: a 128-byte buffer holding the line last entered, at most
// 126 characters followed by CR LF, and the read position in it.  The
// characters from the read position up to and including the line end are
// the pending input.  Behind the characters typed so far the buffer still
// holds the bytes of the previous line, which Ctrl-D and Ctrl-F recall.
#pragma once

#include "console/screen.h"

inline constexpr int LINE_MAX_CHARS = 126;

struct InputLine {
    unsigned char buf[128];
    int len;  // characters of the line being edited
    int pos;  // read position in the entered line
    int end;  // end of the entered line, past its LF; pos == end: nothing pending
};

void input_line_init(InputLine& in);

inline bool input_pending(const InputLine& in) { return in.pos < in.end; }

// Starts editing a new line: nothing pending, no characters yet.
void line_edit_begin(InputLine& in);

// Applies one key (a character code 0 to 255) to the line being edited,
// echoing on the screen.  Returns true when Enter has ended the line: it is
// then the pending input, read position at its start.
bool line_edit_key(InputLine& in, Screen& s, int code);
