// SPDX-License-Identifier: MIT
// The exercises of one student as the programs compute them after the key
// sequence, and their reports written by the programs' section writers.
#include "kit/exercise.h"

#include <cstdint>

#include "bend/report_sections.h"
#include "channel/report_sections.h"
#include "runtime/fatal_stop.h"
#include "runtime/number_parse.h"

namespace {

Real real_word(const std::string& word) { return Real(word_value(word)); }

std::int32_t integer_word(const std::string& word) {
    std::int32_t v = 0;
    parse_integer(word, &v);
    return v;
}

struct ChannelCall {
    ChannelData* data;
    ChannelResult* result;
    bool found;
};

void channel_call(void* context) {
    auto* c = static_cast<ChannelCall*>(context);
    c->found = compute_channel(*c->data, *c->result);
}

struct BendCall {
    BendData* data;
    BendState* state;
    std::vector<PartResult>* parts;
};

// Option d's reset of the stepping, then option o: the counts and every part
// up to the one that closes the layout.
void bend_call(void* context) {
    auto* c = static_cast<BendCall*>(context);
    reset_bend_state(*c->data, *c->state);
    choose_step_counts(*c->data, *c->state);
    while (!c->state->last_part) c->parts->push_back(next_part(*c->data, *c->state));
}

}  // namespace

void channel_typed_data(const std::string* w, ChannelData& d) {
    d.Q = real_word(w[CH_Q]);
    d.I = slope_from_per_mille(real_word(w[CH_I]));
    d.v1 = real_word(w[CH_V1]);
    d.b01 = real_word(w[CH_B01]);
    d.H1 = real_word(w[CH_H1]);
    d.m = real_word(w[CH_M]);
    d.d1 = diameter_from_mm(real_word(w[CH_D1]));
    d.Akl = real_word(w[CH_AKL]);
    d.ALFAr = real_word(w[CH_ALFAR]);
    d.ALFAd = real_word(w[CH_ALFAD]);
}

void channel_settings(const Student& s, ChannelData& d, bool default_p, bool default_b) {
    set_channel_defaults(d);
    if (!default_p && !s.channel_word[CH_M1].empty())
        d.m1 = stream_count_from_typed(integer_word(s.channel_word[CH_M1]));
    if (!default_p && !s.channel_word[CH_P].empty()) d.p = real_word(s.channel_word[CH_P]);
    if (!default_b && !s.channel_word[CH_BP].empty()) d.Bp = real_word(s.channel_word[CH_BP]);
}

bool run_channel(ChannelData& data, ChannelResult& result, int& stop) {
    ChannelCall call{&data, &result, false};
    FatalTrapped t = fatal_trap_call(channel_call, &call);
    stop = t.code;
    return t.code == 0 && call.found;
}

void bend_settings(const Student& s, BendData& d, bool default_c) {
    set_bend_defaults(d);
    if (default_c) return;
    std::uint8_t* count[3] = {&d.a, &d.b, &d.c};
    for (int k = 0; k < 3; ++k)
        if (!s.bend_word[BE_A + k].empty())
            *count[k] = step_count_from_typed(integer_word(s.bend_word[BE_A + k]));
}

void bend_typed_data(const std::string* w, BendData& d) {
    d.rm = real_word(w[BE_RM]);
    d.l = real_word(w[BE_L]);
    d.sk = 2000;
}

bool run_bend(BendData& data, BendState& state, std::vector<PartResult>& parts, int& stop) {
    BendCall call{&data, &state, &parts};
    FatalTrapped t = fatal_trap_call(bend_call, &call);
    stop = t.code;
    return t.code == 0;
}

bool channel_key(const Student& s, ChannelKey& key, int& stop) {
    key = ChannelKey{};
    channel_settings(s, key.data, false, false);
    channel_typed_data(s.channel_word, key.data);
    return run_channel(key.data, key.result, stop);
}

bool bend_key(const Student& s, BendKey& key, int& stop) {
    key = BendKey{};
    bend_settings(s, key.data, false);
    bend_typed_data(s.bend_word, key.data);
    return run_bend(key.data, key.state, key.parts, stop);
}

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

std::string field_name(const LayoutLine& layout, int k) {
    std::string_view label = layout.text[k];
    std::size_t eq = label.rfind('=');
    if (eq != std::string_view::npos) label = label.substr(0, eq);
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    std::size_t start = label.find_last_of(" :");
    return std::string(start == std::string_view::npos ? label : label.substr(start + 1));
}

bool line_fields(std::string_view text, const LayoutLine& layout, std::vector<FieldText>& out) {
    double values[LAYOUT_FIELDS_MAX];
    int wholes[LAYOUT_FIELDS_MAX];
    FieldExtent extents[LAYOUT_FIELDS_MAX];
    if (!match_fields(text, layout, values, wholes, extents)) return false;
    for (int k = 0; k < layout.fields; ++k)
        out.push_back(
            {field_name(layout, k), std::string(text.substr(extents[k].pos, extents[k].length))});
    return true;
}
