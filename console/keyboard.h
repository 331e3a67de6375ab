// Turns the bytes a UTF-8 terminal sends for the keyboard into the character
// codes the line editor knows: code page 852 bytes 32 to 255, the control
// codes below 32, and nothing for the keys that give no character code.
//
//   - A character typed as UTF-8 becomes its code page 852 byte; one that code
//     page 852 does not have, and malformed UTF-8, give nothing.
//   - 127, which most terminals send for Backspace, becomes 8.
//   - Escape sequences (CSI "ESC [" ... final byte, SS3 "ESC O" + one byte,
//     Alt + key "ESC" + byte) are taken whole and give nothing.
//   - A lone Esc, with no further byte within ESC_WAIT_MS, gives 27.
#pragma once

#include "runtime/cp852.h"

inline constexpr int ESC_WAIT_MS = 50;
inline constexpr int KEY_NONE = -1;  // no key complete yet, or a key without code

struct KeyDecoder {
    int state;      // 0 idle; else in a sequence or a UTF-8 character
    Utf8Char utf8;  // UTF-8 character so far
};

void key_decoder_init(KeyDecoder& d);

// Feeds one byte.  Returns the character code of a completed key, or
// KEY_NONE.  A byte that cannot continue the sequence in progress ends it and
// is decoded afresh, so nothing typed after a broken sequence is lost.
int key_decoder_feed(KeyDecoder& d, unsigned char byte);

// True while a sequence is in progress: the next byte should be waited for at
// most ESC_WAIT_MS.
bool key_decoder_pending(const KeyDecoder& d);

// No byte came within the wait: a lone Esc gives 27, anything else in progress
// is dropped (KEY_NONE).
int key_decoder_timeout(KeyDecoder& d);
