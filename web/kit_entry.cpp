// The teacher's page: the class kit's vary, make and check on bytes the page
// hands in, with what they give back laid out as named parts the page reads
// one by one: the files of the key (reports, key tables, the drawings as
// SVG, as plot-report writes them), the handouts as SVG pages, and a JSON
// text with the class and the verdicts for the page's tables.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "messages/messages.h"
#include "plot/format.h"
#include "plot/svg_writer.h"

namespace {

// What the last call gave: parts with their names, in order.
struct Part {
    std::string name;
    std::string bytes;
};
std::vector<Part> parts;

// The reports handed in for the next check.
std::vector<HandedIn> handed_in;

// The handouts' language (kit_handout_language).
std::string handout_language = "pl";

void give(std::string name, std::string bytes) {
    parts.push_back({std::move(name), std::move(bytes)});
}

// The part that says why a call failed, in the words of the kit.
int fail(const std::string& error) {
    give("#error", error);
    return 0;
}

// A string of JSON; bytes of UTF-8 pass as they are.
void json_string(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void json_field(std::string& out, const char* name) {
    if (out.back() != '{') out += ',';
    json_string(out, name);
    out += ':';
}

void json_text_field(std::string& out, const char* name, std::string_view text) {
    json_field(out, name);
    json_string(out, text);
}

template <std::size_t N>
void json_words(std::string& out, const char* name, const std::string (&words)[N]) {
    json_field(out, name);
    out += '[';
    for (std::size_t k = 0; k < N; ++k) {
        if (k) out += ',';
        json_string(out, words[k]);
    }
    out += ']';
}

std::string_view bytes_of(const char* bytes, int length) {
    return {bytes, length > 0 ? static_cast<std::size_t>(length) : 0};
}

// The row of the class and the program a key file belongs to, from its
// path ("reports/01-kowalski-jan-channel.txt"); row 0 for the key tables.
void owner_of(const std::string& path, int& row, std::string& program) {
    row = 0;
    program.clear();
    const std::string_view folder = "reports/";
    if (!path.starts_with(folder)) return;
    row = std::atoi(path.c_str() + folder.size());
    std::string_view stem(path);
    stem = stem.substr(0, stem.rfind('.'));
    for (const char* p : {"channel", "bend"})
        if (stem.ends_with(std::string("-") + p)) program = p;
}

// The files a key file or drawing gives the page: each with its owner.
void json_file(std::string& out, const std::string& path) {
    int row = 0;
    std::string program;
    owner_of(path, row, program);
    out += out.back() == '[' ? "{" : ",{";
    json_text_field(out, "path", path);
    json_field(out, "row");
    out += std::to_string(row);
    json_text_field(out, "program", program);
    out += '}';
}

// The drawing's SVG files, as plot-report names them for a report's drawing
// when asked for SVG: "reports/x.svg", "reports/x-2.svg" ...
std::string svg_path(const std::string& pdf_path, std::size_t k) {
    std::string path = pdf_path;
    if (path.ends_with(".pdf")) path.resize(path.size() - 4);
    return sheet_file(path + ".svg", Format::svg, k);
}

// The whole key of a read class as parts: "#class" (JSON: the columns, the
// students, the failures and the files), the key's files, "#handout" once
// for each student's page, "#keypage" once for each page of key.pdf.
void key_parts(const ClassList& list, const std::string& title) {
    Key key = make_key(list, title, handout_language.c_str());
    std::string json = "{";
    json_field(json, "channelColumns");
    json += list.has_channel_columns ? "true" : "false";
    json_field(json, "bendColumns");
    json += list.has_bend_columns ? "true" : "false";
    json_field(json, "students");
    json += '[';
    for (const Student& s : list.students) {
        json += json.back() == '[' ? "{" : ",{";
        json_field(json, "row");
        json += std::to_string(s.row);
        json_field(json, "line");
        json += std::to_string(s.line);
        json_text_field(json, "name", s.name);
        json_field(json, "channel");
        json += s.channel ? "true" : "false";
        json_field(json, "bend");
        json += s.bend ? "true" : "false";
        json_words(json, "channelWords", s.channel_word);
        json_words(json, "bendWords", s.bend_word);
        json += '}';
    }
    json += ']';
    json_field(json, "channelColumnNames");
    json += '[';
    for (int k = 0; k < CHANNEL_INPUTS; ++k) {
        if (k) json += ',';
        json_string(json, CHANNEL_INPUT[k].column);
    }
    json += ']';
    json_field(json, "channelRequired");
    json += std::to_string(CHANNEL_REQUIRED);
    json_field(json, "bendRequired");
    json += std::to_string(BEND_REQUIRED);
    json_field(json, "bendColumnNames");
    json += '[';
    for (int k = 0; k < BEND_INPUTS; ++k) {
        if (k) json += ',';
        json_string(json, BEND_INPUT[k].column);
    }
    json += ']';
    // Students whose reports nothing tells apart: the command makes no key
    // of such a class.
    json_field(json, "sameData");
    json += '[';
    for (const std::string& line : same_data(list)) {
        if (json.back() != '[') json += ',';
        json_string(json, line);
    }
    json += ']';
    json_field(json, "failures");
    json += '[';
    for (const std::string& f : key.failures) {
        if (json.back() != '[') json += ',';
        json_string(json, f);
    }
    json += ']';
    // The drawings plot-report draws nothing of (the command names each).
    json_field(json, "emptyDrawings");
    json += '[';
    for (const KitDrawing& d : key.drawings) {
        if (!d.sheets.empty()) continue;
        if (json.back() != '[') json += ',';
        json_string(json, d.path);
    }
    json += ']';
    json_field(json, "files");
    json += '[';
    for (const KitFile& f : key.files) json_file(json, f.path);
    for (const KitDrawing& d : key.drawings)
        for (std::size_t k = 0; k < d.sheets.size(); ++k) json_file(json, svg_path(d.path, k));
    json += "]}";
    give("#class", std::move(json));

    for (KitFile& f : key.files) give(f.path, std::move(f.bytes));
    for (const KitDrawing& d : key.drawings)
        for (std::size_t k = 0; k < d.sheets.size(); ++k)
            give(svg_path(d.path, k), svg_of_sheet(d.sheets[k]));
    for (const Sheet& page : key.handout_pages) give("#handout", svg_of_sheet(page));
    for (const Sheet& page : key.key_pages) give("#keypage", svg_of_sheet(page));
}

}  // namespace

extern "C" {

// vary's options as the page types them: the spread, the seed and the
// columns fixed ("Q,m"; none when empty), each read as the command reads it.
bool read_vary_options(const char* spread, const char* seed, const char* fixed,
                       VaryOptions& options, std::string& error) {
    return read_vary_spread(spread ? spread : "", options, error) &&
           read_vary_seed(seed ? seed : "", options, error) &&
           (!fixed || !*fixed || read_vary_fixed(fixed, options, error));
}

// vary: the class of the names from the base row, as `class-kit vary` writes
// it: the part "class.csv"; 0 with "#error" on bad input.  fixed: the
// columns kept at the base row's value for everyone, as `vary --fixed`
// takes them ("Q,m"; empty: none).
EMSCRIPTEN_KEEPALIVE int kit_vary_fixed(const char* base, int base_length, const char* names,
                                        int names_length, const char* spread, const char* seed,
                                        const char* fixed) {
    parts.clear();
    ClassList base_list, out;
    VaryOptions options;
    std::string error;
    if (!read_vary_options(spread, seed, fixed, options, error)) return fail(error);
    if (static_cast<std::size_t>(base_length) > MOST_CLASS_BYTES ||
        static_cast<std::size_t>(names_length) > MOST_CLASS_BYTES)
        return fail(tr("longer than 16 MB"));
    if (!read_class(bytes_of(base, base_length), base_list, error, false)) return fail(error);
    if (!vary_class(base_list, bytes_of(names, names_length), options, out, error))
        return fail(error);
    give("class.csv", class_csv(out));
    return 1;
}

// kit_vary_fixed with no column fixed.
EMSCRIPTEN_KEEPALIVE int kit_vary(const char* base, int base_length, const char* names,
                                  int names_length, const char* spread, const char* seed) {
    return kit_vary_fixed(base, base_length, names, names_length, spread, seed, "");
}

// vary --keep: the class file kept (every row of it stays as it is) and
// the names, those not in it dealt from the base row as kit_vary deals
// them: the part "class.csv", and "#dealt" (JSON, the names dealt); 0 with
// "#error" on bad input.  fixed as kit_vary_fixed's.
EMSCRIPTEN_KEEPALIVE int kit_vary_keeping_fixed(const char* base, int base_length,
                                                const char* names, int names_length,
                                                const char* kept, int kept_length,
                                                const char* spread, const char* seed,
                                                const char* fixed) {
    parts.clear();
    ClassList base_list, kept_list, out;
    VaryOptions options;
    std::string error;
    if (!read_vary_options(spread, seed, fixed, options, error)) return fail(error);
    if (static_cast<std::size_t>(base_length) > MOST_CLASS_BYTES ||
        static_cast<std::size_t>(names_length) > MOST_CLASS_BYTES ||
        static_cast<std::size_t>(kept_length) > MOST_CLASS_BYTES)
        return fail(tr("longer than 16 MB"));
    if (!read_class(bytes_of(base, base_length), base_list, error, false)) return fail(error);
    if (!read_class(bytes_of(kept, kept_length), kept_list, error)) return fail(error);
    std::vector<std::string> dealt;
    if (!vary_keeping(base_list, bytes_of(names, names_length), options, kept_list, out, dealt,
                      error))
        return fail(error);
    give("class.csv", class_csv(out));
    std::string json = "[";
    for (const std::string& name : dealt) {
        if (json.size() > 1) json += ',';
        json_string(json, name);
    }
    json += ']';
    give("#dealt", std::move(json));
    return 1;
}

// kit_vary_keeping_fixed with no column fixed.
EMSCRIPTEN_KEEPALIVE int kit_vary_keeping(const char* base, int base_length, const char* names,
                                          int names_length, const char* kept, int kept_length,
                                          const char* spread, const char* seed) {
    return kit_vary_keeping_fixed(base, base_length, names, names_length, kept, kept_length, spread,
                                  seed, "");
}

// The teacher's page's base row: the class file of one row without a
// student, each required column of both programs with its example value,
// as the part "base.csv".
EMSCRIPTEN_KEEPALIVE int kit_base_example() {
    parts.clear();
    std::string names = "student", values;
    auto add = [&](const auto& rows) {
        for (const auto& row : rows)
            if (row.need == InputNeed::required) {
                names += "," + std::string(row.column);
                values += "," + std::string(row.example);
            }
    };
    add(CHANNEL_INPUT);
    add(BEND_INPUT);
    give("base.csv", names + "\n" + values + "\n");
    return 1;
}

// The base row as the page's form: "#fields", JSON, one field per value of
// both programs in the class file's order: its column, the handout's label
// and unit (UTF-8), the example value, the program and whether an exercise
// needs it.
EMSCRIPTEN_KEEPALIVE int kit_base_fields() {
    parts.clear();
    std::string json = "[";
    auto add = [&](const auto& rows, const char* program) {
        for (const auto& row : rows) {
            json += json.size() > 1 ? ",{" : "{";
            json_text_field(json, "column", row.column);
            json_text_field(json, "label", row.label);
            json_text_field(json, "unit", row.typed_unit);
            json_text_field(json, "example", row.example);
            json_text_field(json, "program", program);
            json_field(json, "required");
            json += row.need == InputNeed::required ? "true" : "false";
            json += '}';
        }
    };
    add(CHANNEL_INPUT, "channel");
    add(BEND_INPUT, "bend");
    json += ']';
    give("#fields", std::move(json));
    return 1;
}

// The language of the handouts of the next kit_make, "pl" (as at the
// start) or "en", as `class-kit make --lang` takes it; the page hands over
// that language's catalogue (kt_set_language_catalogue) unless its own is of
// that language.  0 for another word, the language unchanged.
EMSCRIPTEN_KEEPALIVE int kit_handout_language(const char* language) {
    std::string_view l = language ? language : "";
    if (l != "pl" && l != "en") return 0;
    handout_language = l;
    return 1;
}

// make: the key of the class file (key_parts); 0 with "#error" when the
// class file cannot be used.
EMSCRIPTEN_KEEPALIVE int kit_make(const char* csv, int length, const char* title) {
    parts.clear();
    if (static_cast<std::size_t>(length) > MOST_CLASS_BYTES) return fail(tr("longer than 16 MB"));
    ClassList list;
    std::string error;
    if (!read_class(bytes_of(csv, length), list, error)) return fail(error);
    key_parts(list, title ? title : "");
    return 1;
}

// check: first each report handed in (its name and at most the first
// REPORT_BYTES_MAX + 1 of its bytes, as the command reads a file), then
// the check against the class file: "#verdicts" (JSON), the verdicts as
// the command's CSV and the roster ("roster.csv", as check --roster
// writes it) with "#roster", the same roster with its notes in the page's
// language for the table; 0 with "#error" when the class file cannot be
// used.
EMSCRIPTEN_KEEPALIVE void kit_hand_in(const char* name, const char* bytes, int length) {
    HandedIn in;
    in.name = name ? name : "";
    in.bytes = std::string(bytes_of(bytes, length));
    handed_in.push_back(std::move(in));
}

// A hand-in that could not be read (an entry of a ZIP file the page could
// not inflate): its name and why, for the verdict unreadable, in English
// (the CSV's) and in the page's language (the table's; empty: as in
// English).
EMSCRIPTEN_KEEPALIVE void kit_hand_in_unreadable(const char* name, const char* why,
                                                 const char* why_shown) {
    HandedIn in;
    in.name = name ? name : "";
    if (why && *why)
        in.unreadable = {why, why_shown && *why_shown ? why_shown : why};
    else
        in.unreadable = said(N_("cannot be read"));
    handed_in.push_back(std::move(in));
}

EMSCRIPTEN_KEEPALIVE int kit_check(const char* csv, int length) {
    parts.clear();
    std::vector<HandedIn> reports;
    reports.swap(handed_in);
    if (static_cast<std::size_t>(length) > MOST_CLASS_BYTES) return fail(tr("longer than 16 MB"));
    ClassList list;
    std::string error;
    if (!read_class(bytes_of(csv, length), list, error)) return fail(error);
    // The sender by the hand-in's name, a path inside a folder or a ZIP
    // file as the page passes it, as the command tells it by the path.
    for (HandedIn& in : reports)
        if (in.sender.empty()) in.sender = sender_of(list, in.name);
    std::vector<Verdict> verdicts = check_reports(list, reports);
    std::string json = "[";
    for (const Verdict& v : verdicts) {
        json += json.size() > 1 ? ",{" : "{";
        json_text_field(json, "report", v.report);
        json_text_field(json, "student", v.student);
        json_text_field(json, "program", v.program);
        json_text_field(json, "verdict", v.verdict);
        json_text_field(json, "details", v.shown_details);
        json_text_field(json, "sender", v.sender);
        json += '}';
    }
    json += ']';
    give("#verdicts", std::move(json));
    give("verdicts.csv", verdict_csv(verdicts, list.style));
    give("roster.csv", roster_csv(list, verdicts));
    give("#roster", roster_csv(list, verdicts, true));
    return 1;
}

// The parts of the last call: their count, and each one's name (UTF-8, NUL
// ended), bytes and size, valid until the next call.
EMSCRIPTEN_KEEPALIVE int kit_parts() { return static_cast<int>(parts.size()); }
EMSCRIPTEN_KEEPALIVE const char* kit_part_name(int k) {
    return parts[static_cast<std::size_t>(k)].name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kit_part_bytes(int k) {
    return parts[static_cast<std::size_t>(k)].bytes.data();
}
EMSCRIPTEN_KEEPALIVE int kit_part_size(int k) {
    return static_cast<int>(parts[static_cast<std::size_t>(k)].bytes.size());
}

// The most bytes of a report the check reads, and one more, as the command.
EMSCRIPTEN_KEEPALIVE int kit_most_report_bytes() { return static_cast<int>(REPORT_BYTES_MAX); }
}
