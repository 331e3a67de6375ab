// The exercises of one student as the programs compute them after the key
// sequence, and their reports written by the programs' section writers.
#include "kit/exercise.h"

#include <cstdint>

#include "bend/report_sections.h"
#include "channel/report_sections.h"
#include "messages/messages.h"
#include "runtime/fatal_stop.h"
#include "runtime/number_parse.h"

namespace {

Real real_word(const std::string& word) { return Real(word_value(word)); }

std::int32_t integer_word(const std::string& word) {
    // The parse's verdict is not used; starting from 0 gives a defined result even if v is left
    // unwritten.
    std::int32_t v = 0;
    parse_integer(word, &v);
    return v;
}

// The word of a row typed at its prompt, kept in the record as the program
// keeps it.
template <class Row, class Record>
void keep_word(const Row& row, const std::string& word, Record& record) {
    // Both readings are passed as callables, so a word is parsed only in the way keep_input asks
    // for.
    keep_input(
        row, record, [&] { return real_word(word); }, [&] { return integer_word(word); });
}

// fatal_trap_call hands its function a single pointer, so the arguments and the answer travel
// together here. The pointers borrow run_channel's arguments.
struct ChannelCall {
    ChannelData* data;
    ChannelResult* result;
    bool found;
};

// If compute_channel stops the program, found is never assigned and keeps the false it was given.
void channel_call(void* context) {
    auto* c = static_cast<ChannelCall*>(context);
    c->found = compute_channel(*c->data, *c->result);
}

// The parts are appended straight to the caller's vector, so those finished before a stop are not
// held back.
struct BendCall {
    BendData* data;
    BendState* state;
    std::vector<PartResult>* parts;
};

// Option d's reset of the stepping, then option o: the counts and every part
// up to the one that closes the layout.
void bend_call(void* context) {
    auto* c = static_cast<BendCall*>(context);
    // The reset has to come before the counts and the loop, which runs until last_part is set in
    // this same state.
    reset_bend_state(*c->data, *c->state);
    choose_step_counts(*c->data, *c->state);
    while (!c->state->last_part) c->parts->push_back(next_part(*c->data, *c->state));
}

}  // namespace

// w is indexed by the row's input number and must reach every required row. Rows that are not
// required are passed over, and an empty word is not skipped here as it is in channel_settings.
void channel_typed_data(const std::string* w, ChannelData& d) {
    for (const ChannelInputRow& row : CHANNEL_INPUT)
        if (row.need == InputNeed::required) keep_word(row, w[row.input], d);
}

void channel_settings(const Student& s, ChannelData& d, bool default_p, bool default_b) {
    // The defaults go in first, so a setting left empty or held back by a flag keeps the program's
    // value. With default_p true, a word typed for a row of option 'p' is ignored.
    set_channel_defaults(d);
    for (const ChannelInputRow& row : CHANNEL_INPUT) {
        bool program_default = (row.option == 'p' && default_p) || (row.option == 'b' && default_b);
        const std::string& word = s.channel_word[row.input];
        if (row.need == InputNeed::defaulted && !program_default && !word.empty())
            keep_word(row, word, d);
    }
}

// True needs both a run without a stop and a result found. False with stop 0 therefore means that
// the computation ended normally but found nothing, which stop_meaning words as "no result".
bool run_channel(ChannelData& data, ChannelResult& result, int& stop) {
    ChannelCall call{&data, &result, false};
    FatalTrapped t = fatal_trap_call(channel_call, &call);
    stop = t.code;
    return t.code == 0 && call.found;
}

void bend_settings(const Student& s, BendData& d, bool default_c) {
    set_bend_defaults(d);
    // One flag covers the whole set here: with default_c none of the student's settings is read.
    if (default_c) return;
    for (const BendInputRow& row : BEND_INPUT) {
        const std::string& word = s.bend_word[row.input];
        if (row.need == InputNeed::defaulted && !word.empty()) keep_word(row, word, d);
    }
}

void bend_typed_data(const std::string* w, BendData& d) {
    for (const BendInputRow& row : BEND_INPUT)
        if (row.need == InputNeed::required) keep_word(row, w[row.input], d);
    // Set after the rows, so this fixed value replaces whatever the record held before.
    d.sk = 2000;
}

// There is no separate "found" answer as in run_channel: a run that ends without a stop has
// succeeded.
bool run_bend(BendData& data, BendState& state, std::vector<PartResult>& parts, int& stop) {
    BendCall call{&data, &state, &parts};
    FatalTrapped t = fatal_trap_call(bend_call, &call);
    stop = t.code;
    return t.code == 0;
}

// Settings go in before the typed data, so the defaults cannot replace a word the student typed.
// On false the key still holds the input it was run with.
bool channel_key(const Student& s, ChannelKey& key, int& stop) {
    key = ChannelKey{};
    channel_settings(s, key.data, false, false);
    channel_typed_data(s.channel_word, key.data);
    return run_channel(key.data, key.result, stop);
}

bool bend_key(const Student& s, BendKey& key, int& stop) {
    // run_bend only appends parts, so a key used twice would otherwise carry the first run's parts
    // into the second.
    key = BendKey{};
    bend_settings(s, key.data, false);
    bend_typed_data(s.bend_word, key.data);
    return run_bend(key.data, key.state, key.parts, stop);
}

// The writers append to one buffer, so the order of these calls is the order of the report.
std::string channel_report_of(const ChannelKey& key, std::string_view kept_name) {
    ReportBytes r;
    write_channel_data_head(r, key.data, kept_name);
    write_channel_data_values(r, key.data);
    write_channel_results(r, key.result);
    return r.bytes;
}

std::string bend_report_of(const BendKey& key) {
    ReportBytes r;
    write_bend_data(r, key.data);
    write_bend_scale(r, key.data);
    write_bend_sm_fm(r, key.state);
    for (const PartResult& part : key.parts) write_bend_part(r, part);
    return r.bytes;
}

// Nothing is computed and no defaults are set: only the required words are filled in and printed,
// by the same writer channel_report_of uses. A student without this exercise gets an empty text.
std::string channel_printed_data(const Student& s) {
    if (!s.channel) return {};
    ChannelData d;
    channel_typed_data(s.channel_word, d);
    ReportBytes r;
    write_channel_data_values(r, d);
    return r.bytes;
}

// The bend counterpart, which also carries the fixed sk that bend_typed_data sets.
std::string bend_printed_data(const Student& s) {
    if (!s.bend) return {};
    BendData d;
    bend_typed_data(s.bend_word, d);
    ReportBytes r;
    write_bend_data(r, d);
    return r.bytes;
}

// Returns an untranslated msgid, so the caller passes it through tr before showing it.
const char* stop_meaning(int code) {
    switch (code) {
    // Reached when run_channel fails without a stop.
    case 0: return N_("no result");
    case 200: return N_("division by zero");
    case 205:
        return N_(
            "floating-point overflow: a value beyond the range of the reals, or a power or "
            "exponential out of range");
    case 207:
        return N_(
            "invalid floating-point operation: the logarithm of a value of 0 or below, or "
            "the square root of a negative value");
    default: return N_("a file or input error");
    }
}

// For a student without this exercise the key is never computed and stop keeps the caller's value.
// The report is written only on success.
bool channel_key_report(const Student& s, std::string& report, int& stop) {
    ChannelKey key;
    if (!s.channel || !channel_key(s, key, stop)) return false;
    report = channel_report_of(key, s.kept);
    return true;
}

bool bend_key_report(const Student& s, std::string& report, int& stop) {
    BendKey key;
    if (!s.bend || !bend_key(s, key, stop)) return false;
    report = bend_report_of(key);
    return true;
}

// The name is the last word before the field's "=": a label "Wsp.: Qr1 = " is cut to "Wsp.: Qr1",
// and then to "Qr1" after its last blank or colon.
std::string field_name(const LayoutLine& layout, int k) {
    std::string_view label = layout.text[k];
    std::size_t eq = label.rfind('=');
    if (eq != std::string_view::npos) label = label.substr(0, eq);
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    std::size_t start = label.find_last_of(" :");
    return std::string(start == std::string_view::npos ? label : label.substr(start + 1));
}

std::string field_unit(const LayoutLine& layout, int k) {
    // Reads the text after field k, so layout.text needs one entry more than there are fields.
    std::string_view after = layout.text[k + 1];
    std::size_t a = after.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    after = after.substr(a);
    std::string_view word = after.substr(0, after.find(' '));
    // A unit is letters, digits and slashes; a label's word ends in '.' or '='.
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/')) return {};
    // "m   Wsp." is a unit; "Qr1 =" the next field's name.
    std::string_view rest = after.substr(word.size());
    std::size_t b = rest.find_first_not_of(' ');
    // A lowercase name such as "b =" passes the letter test above, and only the "=" after it shows
    // that it is no unit.
    if (b != std::string_view::npos && rest[b] == '=') return {};
    return std::string(word);
}

// Appends to out without clearing it, and adds nothing when the line does not match. The arrays
// hold LAYOUT_FIELDS_MAX entries, which layout.fields must not exceed.
bool line_fields(std::string_view text, const LayoutLine& layout, std::vector<FieldText>& out) {
    double values[LAYOUT_FIELDS_MAX];
    int wholes[LAYOUT_FIELDS_MAX];
    FieldExtent extents[LAYOUT_FIELDS_MAX];
    if (!match_fields(text, layout, values, wholes, extents)) return false;
    // The field is copied as it stands in the line, by its extent; the parsed values and wholes
    // are not used.
    for (int k = 0; k < layout.fields; ++k)
        out.push_back(
            {field_name(layout, k), std::string(text.substr(extents[k].pos, extents[k].length))});
    return true;
}
