// The emulator side of a session: bytes into libvterm, the screen read back,
// and the check that the program left the terminal plain.
#include "harness/pty_session.h"
#include "runtime/cp852.h"

#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace {

// SGR 19 selects font 9; the harness uses it to carry faint through libvterm.
constexpr int FAINT_FONT = 9;

// The buffer holds the four bytes of the longest UTF-8 form, and only as many as the conversion
// reports are appended.
void append_utf8(std::string& out, uint32_t c) {
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(unicode_to_utf8(c, bytes)));
}

// The parameters of one SGR with the intensity ones rewritten.  The
// arguments of 38 and 48 (5;n or 2;r;g;b) are copied as they are, so that a
// colour index 2 is not taken for faint.
std::string rewrite_sgr_params(std::string_view params) {
    std::vector<std::string_view> items;
    size_t start = 0;
    // The loop runs one step past the last character so that the end closes an item just as a
    // semicolon does. Empty parameters therefore give one empty item, and a bare ESC [ m comes out
    // unchanged as a reset.
    for (size_t i = 0; i <= params.size(); ++i) {
        if (i == params.size() || params[i] == ';') {
            items.push_back(params.substr(start, i - start));
            start = i + 1;
        }
    }
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string_view p = items[i];
        if (i > 0) out += ';';
        if (p == "2" || p == "02") {
            out += "19";
        } else if (p == "22") {
            // SGR 22 ends bold and faint together. Faint travels as a font here, so 10, the
            // default font, has to follow or the cell would stay faint.
            out += "22;10";
        } else if ((p == "38" || p == "48") && i + 1 < items.size()) {
            // The count is of the items after 38 or 48, the 5 or 2 included. In 38;5;2;2 two items
            // are copied as they stand, and only the last 2 is rewritten, which gives 38;5;2;19.
            size_t extra = items[i + 1] == "5" ? 2 : items[i + 1] == "2" ? 4 : 1;
            out += p;
            // The second condition stops at the end of a list that is cut short, such as 48;2;10.
            for (size_t k = 1; k <= extra && i + 1 < items.size(); ++k) {
                ++i;
                out += ';';
                out += items[i];
            }
        } else {
            // Items with colons land here whole: 38:5:2 is a single item equal to none of the
            // tests above, so the 2 in it stays.
            out += p;
        }
    }
    return out;
}

// A complete CSI sequence (ESC [ ... final) for the emulator.
std::string filter_csi(const std::string& seq) {
    if (seq.back() != 'm') return seq;
    // Three characters fall away: ESC and [ in front, the m behind. The caller passes only
    // sequences that have all three.
    std::string_view params(seq.data() + 2, seq.size() - 3);
    for (char c : params)
        if (!((c >= '0' && c <= '9') || c == ';' || c == ':'))
            return seq;  // private or intermediate
    return "\x1b[" + rewrite_sgr_params(params) + "m";
}

// The length of the UTF-8 character that starts with this byte; 1 for any
// byte that starts none.
size_t utf8_length(unsigned char lead) {
    // C0 and C1 could only start overlong forms, and bytes above F4 would pass U+10FFFF, so they
    // count as single bytes and are not held back.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// Moves an unfinished UTF-8 character at the end of out into the tail.
void hold_utf8_tail(InputFilter& f, std::string& out) {
    // Three bytes are enough to look at, since the longest unfinished character is a four-byte one
    // without its last byte.
    for (size_t back = 1; back <= 3 && back <= out.size(); ++back) {
        unsigned char c = static_cast<unsigned char>(out[out.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        // With E2 82 at the end, E2 is found at back = 2 and needs 3 bytes, so both are held. With
        // E2 82 AC it is found at back = 3, the character is complete and nothing moves.
        if (utf8_length(c) > back) {
            f.utf8_tail = out.substr(out.size() - back);
            out.resize(out.size() - back);
        }
        return;
    }
}

// Runs a small state machine over the bytes: 0 is plain text, 1 follows an ESC, 2 is inside a CSI
// sequence. State, pending sequence and UTF-8 tail live in the filter, so a sequence or character
// split between two calls is joined. One stream must therefore keep one filter and be fed in
// order.
std::string filter_bytes(InputFilter& f, std::string_view in) {
    std::string out = std::move(f.utf8_tail);
    f.utf8_tail.clear();
    for (char ch : in) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (f.state) {
        case 0:
            if (c == 0x1B) {
                f.pending.assign(1, ch);
                f.state = 1;
            } else {
                out += ch;
            }
            break;
        case 1:
            if (c == '[') {
                f.pending += ch;
                f.state = 2;
            } else {
                out += f.pending;
                f.pending.clear();
                // After ESC ESC the first one has gone out and the second may still open a CSI
                // sequence, so the state stays 1.
                if (c == 0x1B) {
                    f.pending.assign(1, ch);
                } else {
                    out += ch;
                    f.state = 0;
                }
            }
            break;
        default:
            if (c >= 0x40 && c <= 0x7E) {  // the final byte
                f.pending += ch;
                out += filter_csi(f.pending);
                f.pending.clear();
                // Besides ESC, CAN, SUB and bytes from 7F up, a length limit ends the sequence, so
                // that pending cannot grow without bound on endless parameters.
                f.state = 0;
            } else if (c == 0x1B || c == 0x18 || c == 0x1A || c >= 0x7F || f.pending.size() > 256) {
                // The sequence is broken off; the emulator sees it as it came.
                out += f.pending;
                f.pending.clear();
                f.state = 0;
                if (c == 0x1B) {
                    f.pending.assign(1, ch);
                    f.state = 1;
                } else {
                    out += ch;
                }
            } else if (c < 0x20) {
                // The control goes out ahead of the sequence still pending: ESC [ 3 LF 1 m reaches
                // the emulator as LF, then ESC [ 31 m.
                out += ch;  // a control inside a sequence acts at once, as on a terminal
            } else {
                f.pending += ch;
            }
            break;
        }
    }
    // In the other states an ESC already follows the text, so a character left unfinished before
    // it can no longer be completed by the next call.
    if (f.state == 0) hold_utf8_tail(f, out);
    return out;
}

// Passes the emulator's replies to terminal queries back to the program through the master side. A
// short write goes on with the rest, and an interrupted one is repeated.
void answer_query(const char* bytes, size_t len, void* user) {
    PtySession& s = *static_cast<PtySession*>(user);
    while (len > 0 && s.master >= 0) {
        ssize_t w = write(s.master, bytes, len);
        if (w > 0) {
            bytes += w;
            len -= static_cast<size_t>(w);
        } else if (!(w < 0 && errno == EINTR)) {
            break;  // the answer is lost; the program sees no reply
        }
    }
}

int on_bell(void* user) {
    ++static_cast<PtySession*>(user)->bells;
    return 1;
}

// Records the modes that cannot be read from the cells; pty_terminal_plain looks at them when the
// run is over.
int on_termprop(VTermProp prop, VTermValue* val, void* user) {
    PtySession& s = *static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) s.cursor_visible = val->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) s.altscreen = val->boolean != 0;
    return 1;
}

// Joins the cells into UTF-8, combining characters included. The result can have more bytes than
// columns, and fewer characters than columns when wide ones occur.
std::string cells_text(const VTermScreenCell* cells, int cols) {
    std::string row;
    for (int c = 0; c < cols; ++c) {
        if (cells[c].chars[0] == static_cast<uint32_t>(-1))
            continue;  // right half of a wide character
        // A cell without a character becomes a space, so that the text behind it keeps its column.
        if (cells[c].chars[0] == 0) {
            row += ' ';
            continue;
        }
        for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cells[c].chars[k]; ++k)
            append_utf8(row, cells[c].chars[k]);
    }
    return row;
}

std::string trimmed(std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

// Keeps each line that leaves the top of the screen, oldest first, without its trailing spaces.
int on_pushline(int cols, const VTermScreenCell* cells, void* user) {
    static_cast<PtySession*>(user)->scrollback.push_back(trimmed(cells_text(cells, cols)));
    return 1;
}

// The entries are matched by position, so their order must remain that of libvterm's structure.
// The emulator keeps the pointer, which is why the table has static lifetime.
const VTermScreenCallbacks screen_callbacks = {
    nullptr,      // damage
    nullptr,      // moverect
    nullptr,      // movecursor
    on_termprop,  // settermprop
    on_bell,      // bell
    nullptr,      // resize
    on_pushline,  // sb_pushline
    nullptr,      // sb_popline
};

// The caller owns the emulator and frees it with vterm_free. The reset comes before callbacks are
// installed, so it reports nothing to a session.
VTerm* new_vterm(int rows, int cols) {
    VTerm* vt = vterm_new(rows, cols);
    vterm_set_utf8(vt, 1);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    return vt;
}

// Gives -1 for a default colour, the index for a palette colour and 256 for a direct RGB one. The
// default test comes first because a default colour also carries an indexed or RGB form.
int color_code(const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return 256;
}

// Findings add up, joined by semicolons; once one is added, ok stays false.
void add_what(PtyCheck& check, const std::string& item) {
    check.ok = false;
    if (!check.what.empty()) check.what += "; ";
    check.what += item;
}

// Examines the attributes the next printed character would get, not those of cells already on the
// screen.
void check_pen(const PtySession& s, PtyCheck& check) {
    VTermState* state = vterm_obtain_state(s.vt);
    VTermValue v;
    const struct {
        VTermAttr attr;
        const char* name;
    } flags[] = {
        {VTERM_ATTR_BOLD, "bold"},       {VTERM_ATTR_UNDERLINE, "underline"},
        {VTERM_ATTR_ITALIC, "italic"},   {VTERM_ATTR_BLINK, "blink"},
        {VTERM_ATTR_REVERSE, "reverse"}, {VTERM_ATTR_STRIKE, "strike"},
    };
    for (const auto& f : flags) {
        vterm_state_get_penattr(state, f.attr, &v);
        if (v.number != 0) add_what(check, std::string("pen ") + f.name);
    }
    vterm_state_get_penattr(state, VTERM_ATTR_FONT, &v);
    // The filter turned faint into this font, so it is reported under its real meaning.
    if (v.number == FAINT_FONT)
        add_what(check, "pen faint");
    else if (v.number != 0)
        add_what(check, "pen font " + std::to_string(v.number));
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
    if (!VTERM_COLOR_IS_DEFAULT_FG(&v.color)) add_what(check, "pen foreground colour");
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
    if (!VTERM_COLOR_IS_DEFAULT_BG(&v.color)) add_what(check, "pen background colour");
}

// Row and column count from 0 here, unlike in the pty_ functions.
uint32_t char_at(VTermScreen* screen, int row0, int col0) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, VTermPos{row0, col0}, &cell);
    return cell.chars[0];
}

// Replays the log into a fresh emulator and tries a line feed on its last
// row there.  CAN ends any sequence the log broke off; origin mode is reset
// so that the cursor addresses the whole screen.
void check_scroll_region(const PtySession& s, PtyCheck& check) {
    const int rows = s.opt.rows;
    const int cols = s.opt.cols;
    if (rows < 2) return;
    // The fresh emulator has no callbacks, so the replay neither disturbs the session's screen and
    // counters nor answers old queries a second time.
    VTerm* vt = new_vterm(rows, cols);
    InputFilter f;
    std::string replay = filter_bytes(f, s.log);
    vterm_input_write(vt, replay.data(), replay.size());
    // T goes to the top left, B to the last row, then comes the line feed. With 25 rows and a full
    // region, T leaves the screen and B ends on row 24, index 23. With a region of rows 1 to 24
    // nothing scrolls; with 2 to 25 B moves but T stays, hence the two tests.
    std::string probe = "\x18\x1b[?6l\x1b[2J\x1b[1;1HT\x1b[" + std::to_string(rows) + ";1HB\r\n";
    vterm_input_write(vt, probe.data(), probe.size());
    VTermScreen* screen = vterm_obtain_screen(vt);
    bool top_scrolled = char_at(screen, 0, 0) != 'T';
    bool bottom_scrolled = char_at(screen, rows - 2, 0) == 'B';
    vterm_free(vt);
    if (!top_scrolled || !bottom_scrolled) add_what(check, "scroll region not full");
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const ScreenPos& p) {
    return os << "(col " << p.col << ", row " << p.row << ")";
}

// Replaces the emulator and starts an empty filter, while the log, bell count and scrollback stay.
// The callbacks hold the session's address, so the session must not move while this emulator
// lives.
void pty_emulator(PtySession& s, int rows, int cols) {
    if (s.vt) vterm_free(s.vt);
    s.opt.rows = rows;
    s.opt.cols = cols;
    s.vt = new_vterm(rows, cols);
    s.screen = vterm_obtain_screen(s.vt);
    vterm_screen_set_callbacks(s.screen, &screen_callbacks, &s);
    if (s.opt.answer_queries) vterm_output_set_callback(s.vt, answer_query, &s);
    s.filter = InputFilter{};
}

void pty_feed(PtySession& s, std::string_view bytes) {
    // The log takes the raw bytes, before filtering and even without an emulator;
    // check_scroll_region filters them anew.
    s.log.append(bytes);
    if (!s.vt) return;
    std::string in = filter_bytes(s.filter, bytes);
    vterm_input_write(s.vt, in.data(), in.size());
}

std::string pty_row_full(const PtySession& s, int row) {
    const int cols = s.opt.cols;
    // An invalid row gives an empty string, a blank one gives spaces.
    if (!s.vt || row < 1 || row > s.opt.rows) return std::string();
    std::vector<VTermScreenCell> cells(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c)
        vterm_screen_get_cell(s.screen, VTermPos{row - 1, c}, &cells[static_cast<size_t>(c)]);
    return cells_text(cells.data(), cols);
}

std::string pty_row(const PtySession& s, int row) { return trimmed(pty_row_full(s, row)); }

std::vector<std::string> pty_screen(const PtySession& s) {
    std::vector<std::string> rows;
    for (int r = 1; r <= s.opt.rows; ++r) rows.push_back(pty_row(s, r));
    return rows;
}

std::string pty_screen_text(const PtySession& s) {
    std::string text = "screen:\n";
    for (int r = 1; r <= s.opt.rows; ++r) {
        std::string n = std::to_string(r);
        // The minimum keeps the unsigned subtraction from wrapping when a number has more than
        // three digits.
        text +=
            std::string(3 - std::min<size_t>(3, n.size()), ' ') + n + "|" + pty_row(s, r) + "\n";
    }
    return text;
}

ScreenPos pty_find(const PtySession& s, std::string_view text) {
    for (int r = 1; r <= s.opt.rows; ++r) {
        // The untrimmed row lets a text with trailing spaces match. A text that runs over two rows
        // is not found.
        std::string row = pty_row_full(s, r);
        size_t at = row.find(text);
        if (at == std::string::npos) continue;
        // In "Prędkość v" the v is at byte 12, but three letters take two bytes each, so nine
        // characters precede it and the column is 10.
        int col = 1;  // count characters, not bytes, before the match
        for (size_t i = 0; i < at; ++i)
            if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++col;
        return ScreenPos{col, r};
    }
    return ScreenPos{};
}

bool pty_screen_contains(const PtySession& s, std::string_view text) {
    return pty_find(s, text).row != 0;
}

CellInfo pty_cell(const PtySession& s, int col, int row) {
    CellInfo info;
    if (!s.vt || col < 1 || col > s.opt.cols || row < 1 || row > s.opt.rows) return info;
    VTermScreenCell cell;
    vterm_screen_get_cell(s.screen, VTermPos{row - 1, col - 1}, &cell);
    // The right half of a wide character reads as a space here, whereas cells_text leaves it out.
    if (cell.chars[0] == 0 || cell.chars[0] == static_cast<uint32_t>(-1)) {
        info.ch = " ";
    } else {
        for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k]; ++k)
            append_utf8(info.ch, cell.chars[k]);
    }
    info.bold = cell.attrs.bold;
    info.faint = cell.attrs.font == FAINT_FONT;
    info.reverse = cell.attrs.reverse;
    info.underline = cell.attrs.underline != 0;
    info.italic = cell.attrs.italic;
    info.blink = cell.attrs.blink;
    info.fg = color_code(cell.fg);
    info.bg = color_code(cell.bg);
    return info;
}

// Libvterm counts from 0, the harness from 1.
ScreenPos pty_cursor(const PtySession& s) {
    if (!s.vt) return ScreenPos{};
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(s.vt), &pos);
    return ScreenPos{pos.col + 1, pos.row + 1};
}

PtyCheck pty_terminal_plain(const PtySession& s) {
    PtyCheck check;
    if (!s.vt) {
        check.what = "no emulator";
        return check;
    }
    // Every check below runs even after one has failed, so what names all the findings at once.
    check.ok = true;
    check_pen(s, check);
    if (!s.cursor_visible) add_what(check, "cursor hidden");
    if (s.altscreen) add_what(check, "alternate screen");
    check_scroll_region(s, check);
    return check;
}
