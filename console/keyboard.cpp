// The decoding of the keyboard's bytes (console/keyboard.h): escape sequences,
// UTF-8 and plain bytes, one byte at a time.
#include "console/keyboard.h"

#include "runtime/cp852.h"

namespace {
enum : int { IDLE = 0, ESC, CSI, SS3, UTF8 };
}

void key_decoder_init(KeyDecoder& d) { d = KeyDecoder{IDLE, {}}; }

bool key_decoder_pending(const KeyDecoder& d) { return d.state != IDLE; }

int key_decoder_timeout(KeyDecoder& d) {
    bool lone_esc = d.state == ESC;
    d.state = IDLE;
    return lone_esc ? 27 : KEY_NONE;
}

static int start_key(KeyDecoder& d, unsigned char byte) {
    if (byte == 27) {
        d.state = ESC;
        return KEY_NONE;
    }
    if (byte == 127) return 8;
    if (byte < 0x80) return byte;
    // A UTF-8 lead byte, or a stray byte that is none.
    if (utf8_begin(d.utf8, byte)) d.state = UTF8;
    return KEY_NONE;
}

int key_decoder_feed(KeyDecoder& d, unsigned char byte) {
    switch (d.state) {
    case ESC:
        if (byte == '[') {
            d.state = CSI;
        } else if (byte == 'O') {
            d.state = SS3;
        } else if (byte == 27) {
            // Esc pressed twice: the first was a lone Esc.
            return 27;
        } else {
            d.state = IDLE;  // Alt + key: no character code
        }
        return KEY_NONE;
    case CSI:
        if (byte >= 0x20 && byte <= 0x3F) return KEY_NONE;  // parameters, intermediates
        d.state = IDLE;
        if (byte >= 0x40 && byte <= 0x7E) return KEY_NONE;  // the final byte
        return start_key(d, byte);
    case SS3:
        d.state = IDLE;
        if (byte >= 0x40 && byte <= 0x7E) return KEY_NONE;
        return start_key(d, byte);
    case UTF8:
        if ((byte & 0xC0) != 0x80) {
            d.state = IDLE;
            return start_key(d, byte);
        }
        if (!utf8_continue(d.utf8, byte)) return KEY_NONE;
        d.state = IDLE;
        {
            int code = utf8_typed_byte(d.utf8);
            return code >= 0 ? code : KEY_NONE;
        }
    default: return start_key(d, byte);
    }
}
