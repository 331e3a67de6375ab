// check: the reports handed in, each data section and every results section
// after it recomputed by the programs' computation, written by their section
// writers and compared line by line with what the report holds.
#include <algorithm>

#include "bend/report_sections.h"
#include "channel/report_sections.h"
#include "kit/exercise.h"
#include "plot/report.h"
#include "runtime/number_parse.h"

namespace {

// The verdicts, mildest first; a report gets the worst of its sections.
enum Level { OK, INCOMPLETE, RESULTS_DIFFER, DATA_DIFFER, OTHER_DATA };
const char* const LEVEL_NAME[] = {"ok", "incomplete", "results-differ", "data-differ",
                                  "other-data"};

// Far beyond any run of the programs: the data sections recomputed in one
// report, which keep the check of any file within time (its bytes and lines
// are bounded by report_format/report_lines.h).
constexpr std::size_t MOST_SECTIONS = 100;
// The differences named for one comparison.
constexpr std::size_t MOST_NOTES = 6;

struct Findings {
    Level level = OK;
    std::vector<std::string> notes;
    void add(Level l, std::string note) {
        level = std::max(level, l);
        if (!note.empty()) notes.push_back(std::move(note));
    }
};

std::string shown(std::string_view cp852) { return "\"" + utf8_of_cp852(cp852) + "\""; }
std::string at_line(std::size_t k) { return "line " + std::to_string(k + 1); }

// Expected lines against the report's lines [from, to).
enum class Match { same, cut, differ };
struct Comparison {
    Match match = Match::same;
    std::vector<std::string> notes;
    std::size_t cut_at = 0;  // the report's line where it ends, when cut
    std::size_t next = 0;    // the report's line behind the expected ones
};

void field_notes(const ExpectedLine& e, const ReportLine& found, std::size_t k,
                 const char* expected_word, const char* found_word,
                 std::vector<std::string>& notes) {
    std::vector<FieldText> want, got;
    if (e.layout && found.complete && line_fields(e.text, *e.layout, want) &&
        line_fields(found.text, *e.layout, got) && want.size() == got.size()) {
        for (std::size_t f = 0; f < want.size(); ++f)
            if (want[f].text != got[f].text)
                notes.push_back(at_line(k) + ", " + want[f].name + ": " + expected_word + " " +
                                want[f].text + ", " + found_word + " " + got[f].text);
        return;
    }
    notes.push_back(at_line(k) + ": " + expected_word + " " + shown(e.text) + ", " + found_word +
                    " " + shown(found.text));
}

// at_end: the lines reach the end of the report, where its closing empty
// lines may be missing and where a copy cut off ends.
// rest_free: the lines behind the expected ones are another section's.
Comparison compare(const std::vector<ExpectedLine>& want, const std::vector<ReportLine>& lines,
                   std::size_t from, std::size_t to, bool at_end, bool rest_free = false,
                   const char* expected_word = "expected", const char* found_word = "found") {
    Comparison c;
    std::vector<std::string>& notes = c.notes;
    std::size_t i = 0, j = from;
    while (i < want.size() && j < to) {
        const ReportLine& l = lines[j];
        if (l.complete && l.text == want[i].text) {
            ++i, ++j;
            continue;
        }
        if (!l.complete) {  // the last line of a report cut off
            if (std::string_view(want[i].text).starts_with(l.text)) {
                c.match = std::max(c.match, Match::cut);
                c.cut_at = j;
            } else {
                field_notes(want[i], l, j, expected_word, found_word, notes);
            }
            ++j, ++i;
            break;
        }
        if (i + 1 < want.size() && l.text == want[i + 1].text) {
            notes.push_back(at_line(j) + ": missing " + shown(want[i].text));
            ++i;
            continue;
        }
        if (j + 1 < to && lines[j + 1].complete && lines[j + 1].text == want[i].text) {
            notes.push_back(at_line(j) + ": a line the program does not write here, " +
                            shown(l.text));
            ++j;
            continue;
        }
        field_notes(want[i], l, j, expected_word, found_word, notes);
        ++i, ++j;
    }
    if (i < want.size() && c.match != Match::cut) {
        bool only_empty = true;
        for (std::size_t r = i; r < want.size(); ++r)
            only_empty = only_empty && want[r].text.empty();
        if (at_end && j == to && !only_empty) {
            c.match = Match::cut;
            c.cut_at = to > 0 ? to - 1 : 0;
        } else if (!only_empty || !at_end) {
            for (std::size_t r = i; r < want.size() && notes.size() < MOST_NOTES; ++r)
                if (!want[r].text.empty())
                    notes.push_back(at_line(j) + ": missing " + shown(want[r].text));
            if (only_empty && notes.empty())
                notes.push_back(at_line(j) + ": missing the section's closing empty lines");
        }
    }
    c.next = j;
    for (; j < to && !rest_free; ++j)
        if (!lines[j].text.empty()) {
            notes.push_back(at_line(j) + ": a line the program does not write here, " +
                            shown(lines[j].text));
            break;
        }
    if (!notes.empty()) c.match = Match::differ;
    if (notes.size() > MOST_NOTES) {
        std::size_t more = notes.size() - MOST_NOTES;
        notes.resize(MOST_NOTES);
        notes.push_back("and " + std::to_string(more) + " more");
    }
    return c;
}

std::string joined(const std::vector<std::string>& notes) {
    std::string s;
    for (const std::string& n : notes) s += (s.empty() ? "" : "; ") + n;
    return s;
}

std::string who(const Student& s) { return s.name + " (row " + std::to_string(s.row) + ")"; }

bool all_empty(const std::vector<ReportLine>& lines, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
        if (!lines[k].text.empty() || !lines[k].complete) return false;
    return true;
}

// A printed number as typed in a unit a thousand times larger: the point
// moved three places to the right, exactly ("0.000300" -> "0.300").
std::string thousandfold(std::string text) {
    std::size_t point = text.find('.');
    if (point == std::string::npos) return text + "000";
    std::string digits = text.substr(point + 1);
    while (digits.size() < 3) digits += '0';
    return text.substr(0, point) + digits.substr(0, 3) +
           (digits.size() > 3 ? "." + digits.substr(3) : "");
}

// A results section that is not what its data give, channel's or bend's:
// the computation's failure where it has one; a slip that explains the
// results says it all, else each difference is named.
void add_results_differ(Findings& f, const std::string& where, const std::string& failure,
                        const std::string& explained, const std::vector<std::string>& notes,
                        bool data_differ) {
    if (!failure.empty()) f.add(RESULTS_DIFFER, where + failure + ", yet the report holds results");
    if (!explained.empty())
        f.add(RESULTS_DIFFER, where + explained);
    else
        for (const std::string& note : notes) f.add(RESULTS_DIFFER, where + note);
    if (data_differ && explained.empty())
        f.add(RESULTS_DIFFER, where + "the results are not those of its data section either");
}

// ---- channel ----

const std::string& channel_heading() {
    static const std::string h(CHANNEL_DATA_HEADING.text[0]);
    return h;
}
const std::string& results_heading() {
    static const std::string h(CHANNEL_RESULTS_HEADING.text[0]);
    return h;
}

std::vector<ExpectedLine> channel_data_lines(const std::string* words, std::string_view name) {
    ChannelData d;
    channel_typed_data(words, d);
    std::vector<ExpectedLine> out;
    expected_lines(CHANNEL_DATA_HEAD<ChannelData>, d, name, out);
    expected_lines(CHANNEL_DATA_VALUES<ChannelData>, d, {}, out);
    return out;
}

// The data values as typed, read back from the printed data lines.
bool typed_words_of(const std::vector<ReportLine>& lines, std::size_t first_value_line,
                    std::string* words) {
    ChannelData none;
    std::vector<ExpectedLine> shape;
    expected_lines(CHANNEL_DATA_VALUES<ChannelData>, none, {}, shape);
    std::vector<FieldText> fields;
    for (std::size_t k = 0, j = first_value_line; k < shape.size(); ++k, ++j) {
        if (!shape[k].layout) continue;
        if (j >= lines.size() || !lines[j].complete ||
            !line_fields(lines[j].text, *shape[k].layout, fields))
            return false;
    }
    for (const FieldText& f : fields)
        for (int c = 0; c < CHANNEL_REQUIRED; ++c)
            if (f.name == CHANNEL_INPUT[c].column)
                words[c] =
                    CHANNEL_INPUT[c].unit == InputUnit::thousandth ? thousandfold(f.text) : f.text;
    for (int c = 0; c < CHANNEL_REQUIRED; ++c) {
        double v;
        if (!parse_real(words[c], &v)) return false;
    }
    return true;
}

// The results sections the program writes for n options o on the data.
std::vector<ExpectedLine> channel_results_lines(const Student& settings, const std::string* words,
                                                int n, bool default_p, bool default_b,
                                                std::string& failure) {
    ChannelData d;
    channel_settings(settings, d, default_p, default_b);
    channel_typed_data(words, d);
    std::vector<ExpectedLine> out;
    for (int k = 0; k < n; ++k) {
        ChannelResult r;
        int stop = 0;
        if (!run_channel(d, r, stop)) {
            failure =
                stop ? "the program stops on these data with Runtime error " + std::to_string(stop)
                     : "the program finds no width on these data and writes no results";
            break;
        }
        expected_lines(CHANNEL_RESULTS_SECTION<ChannelResult>, r, {}, out);
    }
    return out;
}

struct Slip {
    bool default_p, default_b;
    const char* says;
};

void check_channel(const ClassList& list, const std::vector<ReportLine>& lines, Verdict& v,
                   Findings& f) {
    std::vector<std::size_t> heads;
    for (std::size_t k = 2; k < lines.size(); ++k)
        if (lines[k].complete && lines[k].text == channel_heading() && lines[k - 1].complete &&
            lines[k - 1].text.empty() && lines[k - 2].complete)
            heads.push_back(k - 2);
    if (heads.empty()) {
        v.verdict = "unknown-student";
        v.details = "no data section, so no student's name";
        return;
    }
    // Whose: the first name line that names a student (one mistyped in an
    // earlier option d does not hide the name typed right after it).
    const Student* owner = nullptr;
    for (std::size_t h = 0; h < heads.size() && !owner; ++h)
        for (const Student& s : list.students)
            if (s.channel && s.kept == lines[heads[h]].text) owner = &s;
    if (!owner) {
        v.verdict = "unknown-student";
        v.details = "the name " + shown(lines[heads[0]].text) +
                    " is no student's of the class with a channel exercise";
        return;
    }
    v.student = owner->name;
    if (!all_empty(lines, 0, heads[0]))
        f.add(RESULTS_DIFFER,
              at_line(0) + ": lines before the first data section, " + shown(lines[0].text));
    std::size_t sections = std::min(heads.size(), MOST_SECTIONS);
    for (std::size_t h = 0; h < sections; ++h) {
        std::size_t start = heads[h];
        std::size_t end = h + 1 < heads.size() ? heads[h + 1] : lines.size();
        bool last = end == lines.size();
        std::string where = heads.size() > 1 ? "data section at " + at_line(start) + ": " : "";
        // The data: the student's own, another's, or none of the class.
        std::vector<ExpectedLine> own = channel_data_lines(owner->channel_word, owner->kept);
        Comparison data = compare(own, lines, start, end, last, true);
        std::size_t data_end = data.next;
        const Student* data_of = owner;
        std::string typed[CHANNEL_INPUTS];
        const std::string* words = owner->channel_word;
        bool data_differ = false;
        if (data.match == Match::cut) {
            f.add(INCOMPLETE, where + "the report ends at " + at_line(data.cut_at) +
                                  ", within the data section");
            continue;
        }
        if (data.match == Match::differ) {
            data_of = nullptr;
            for (const Student& o : list.students) {
                if (!o.channel || &o == owner) continue;
                Comparison other = compare(channel_data_lines(o.channel_word, lines[start].text),
                                           lines, start, end, last, true);
                if (other.match == Match::same) {
                    data_of = &o;
                    data_end = other.next;
                }
            }
            if (data_of) {
                f.add(OTHER_DATA, where + "the data are the assignment of " + who(*data_of));
                words = data_of->channel_word;
            } else {
                Comparison named =
                    compare(own, lines, start, end, last, true, "assignment", "report");
                for (std::string& n : named.notes) f.add(DATA_DIFFER, where + n);
                data_differ = true;
                if (!typed_words_of(lines, start + 3, typed)) {
                    f.add(DATA_DIFFER,
                          where +
                              "the data section cannot be read, so its results are not recomputed");
                    continue;
                }
                words = typed;
            }
        }
        std::size_t from = data_end;
        if (all_empty(lines, from, end)) {
            f.add(
                INCOMPLETE,
                where +
                    "no results section after the data (option o not used, or it found no width)");
            continue;
        }
        int n = 0;
        for (std::size_t k = from; k < end; ++k)
            n += lines[k].complete && lines[k].text == results_heading();
        n = std::max(n, 1);
        const Student& settings = data_of ? *data_of : *owner;
        std::string failure;
        std::vector<ExpectedLine> want =
            channel_results_lines(settings, words, n, false, false, failure);
        Comparison res = compare(want, lines, from, end, last);
        if (res.match == Match::same && failure.empty()) {
            if (data_differ)
                f.add(DATA_DIFFER, where + "the results are those of its data section");
            continue;
        }
        if (res.match == Match::cut && failure.empty()) {
            f.add(INCOMPLETE,
                  where + "the report ends at " + at_line(res.cut_at) + ", within the results");
            continue;
        }
        // A slip that explains the results.
        bool own_p = !settings.channel_word[CH_M1].empty() || !settings.channel_word[CH_P].empty();
        bool own_b = !settings.channel_word[CH_BP].empty();
        const Slip slips[] = {
            {true, false,
             "the results are those of the program's default m1 = 1 and p = 0.033 (option p not used)"},
            {false, true,
             "the results are those of the program's default Bp = 60 (option b not used)"},
            {true, true,
             "the results are those of the program's default m1, p and Bp (options p and b not used)"},
        };
        std::string explained;
        for (const Slip& s : slips) {
            if ((s.default_p && !own_p) || (s.default_b && !own_b)) continue;
            std::string fail;
            if (compare(channel_results_lines(settings, words, n, s.default_p, s.default_b, fail),
                        lines, from, end, last)
                        .match == Match::same &&
                fail.empty()) {
                explained = s.says;
                break;
            }
        }
        if (explained.empty() && words != owner->channel_word) {
            std::string fail;
            if (compare(channel_results_lines(*owner, owner->channel_word, n, false, false, fail),
                        lines, from, end, last)
                        .match == Match::same &&
                fail.empty())
                explained =
                    "the results are those of the assignment's data, not of the data section above them";
        }
        add_results_differ(f, where, failure, explained, res.notes, data_differ);
    }
    if (heads.size() > sections)
        f.add(INCOMPLETE,
              "data sections past the " + std::to_string(MOST_SECTIONS) + "th not checked");
}

// ---- bend ----

std::vector<ExpectedLine> bend_data_lines(const std::string* words) {
    BendData d;
    bend_typed_data(words, d);
    std::vector<ExpectedLine> out;
    expected_lines(BEND_DATA_SECTION<BendData>, d, {}, out);
    return out;
}

// Options d and o after the data section: the scale, sm and fm, the parts.
std::vector<ExpectedLine> bend_results_lines(const Student& settings, const std::string* words,
                                             bool default_c, std::string& failure) {
    BendKey key;
    bend_settings(settings, key.data, default_c);
    bend_typed_data(words, key.data);
    std::vector<ExpectedLine> out;
    expected_lines(BEND_SCALE_SECTION<BendData>, key.data, {}, out);
    int stop = 0;
    bool ok = run_bend(key.data, key.state, key.parts, stop);
    if (!ok && stop) {
        failure = "the program stops on these data with Runtime error " + std::to_string(stop);
        return out;
    }
    expected_lines(BEND_SM_FM_SECTION<BendState>, key.state, {}, out);
    for (const PartResult& p : key.parts) expected_lines(BEND_PART_SECTION<PartResult>, p, {}, out);
    return out;
}

void check_bend(const ClassList& list, const std::vector<ReportLine>& lines, Verdict& v,
                Findings& f) {
    std::vector<std::size_t> starts;
    std::string rm_text(BEND_RM.text[0]);
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k].complete && lines[k].text.empty() && lines[k + 1].text.starts_with(rm_text))
            starts.push_back(k);
    if (starts.empty()) {
        v.verdict = "unknown-student";
        v.details = "no data section with rm and l";
        return;
    }
    // Whose: the data section printed as a student's assignment, else the
    // one student whose rm or l alone it prints.
    auto fields_at = [&](std::size_t k, std::vector<FieldText>& out) {
        if (k < lines.size() && lines[k].complete) {
            if (!line_fields(lines[k].text, BEND_RM, out)) line_fields(lines[k].text, BEND_L, out);
        }
    };
    std::size_t first = starts[0];
    const Student* owner = nullptr;
    for (const Student& s : list.students)
        if (s.bend && !owner &&
            compare(bend_data_lines(s.bend_word), lines, first, lines.size(), true, true).match ==
                Match::same)
            owner = &s;
    bool data_differ = false;
    if (!owner) {
        std::vector<FieldText> got;
        fields_at(first + 1, got);
        fields_at(first + 2, got);
        std::vector<const Student*> near;
        for (const Student& s : list.students) {
            if (!s.bend) continue;
            std::vector<FieldText> want;
            for (const ExpectedLine& e : bend_data_lines(s.bend_word))
                if (e.layout) line_fields(e.text, *e.layout, want);
            for (const FieldText& g : got)
                for (const FieldText& w : want)
                    if (g.name == w.name && g.text == w.text &&
                        std::find(near.begin(), near.end(), &s) == near.end())
                        near.push_back(&s);
        }
        if (near.size() != 1) {
            v.verdict = "unknown-student";
            std::string printed;
            for (const FieldText& g : got)
                printed += (printed.empty() ? "" : ", ") + g.name + " = " + g.text;
            v.details = (printed.empty() ? "the data section cannot be read" : printed) +
                        (near.empty() ? ": no student's assignment"
                                      : ": more than one student's assignment comes near");
            return;
        }
        owner = near[0];
        data_differ = true;
    }
    v.student = owner->name;
    if (!all_empty(lines, 0, first))
        f.add(RESULTS_DIFFER,
              at_line(0) + ": lines before the first data section, " + shown(lines[0].text));
    std::size_t sections = std::min(starts.size(), MOST_SECTIONS);
    for (std::size_t h = 0; h < sections; ++h) {
        std::size_t start = starts[h];
        std::size_t end = h + 1 < starts.size() ? starts[h + 1] : lines.size();
        bool last = end == lines.size();
        std::string where = starts.size() > 1 ? "layout at " + at_line(start) + ": " : "";
        std::vector<ExpectedLine> own = bend_data_lines(owner->bend_word);
        Comparison data = compare(own, lines, start, end, last, true);
        std::size_t data_end = data.next;
        std::string typed[BEND_INPUTS];
        const std::string* words = owner->bend_word;
        bool differ = false;
        if (data.match == Match::cut) {
            f.add(INCOMPLETE, where + "the report ends at " + at_line(data.cut_at) +
                                  ", within the data section");
            continue;
        }
        if (data.match == Match::differ || (h == 0 && data_differ)) {
            Comparison named = compare(own, lines, start, end, last, true, "assignment", "report");
            for (std::string& n : named.notes) f.add(DATA_DIFFER, where + n);
            differ = true;
            std::vector<FieldText> got;
            fields_at(start + 1, got);
            fields_at(start + 2, got);
            for (const FieldText& g : got) {
                if (g.name == BEND_INPUT[BE_RM].column) typed[BE_RM] = g.text;
                if (g.name == BEND_INPUT[BE_L].column) typed[BE_L] = g.text;
            }
            double x;
            if (!parse_real(typed[BE_RM], &x) || !parse_real(typed[BE_L], &x)) {
                f.add(DATA_DIFFER,
                      where + "the data section cannot be read, so its results are not recomputed");
                continue;
            }
            words = typed;
        }
        std::size_t from = data_end;
        std::string failure;
        std::vector<ExpectedLine> want = bend_results_lines(*owner, words, false, failure);
        // Option d writes the scale and sm, fm with the data; the parts are option o's.
        std::size_t head_n = std::min<std::size_t>(want.size(), 2);
        if (failure.empty() && all_empty(lines, std::min(end, from + head_n), end)) {
            std::vector<ExpectedLine> head(want.begin(),
                                           want.begin() + static_cast<std::ptrdiff_t>(head_n));
            Comparison c = compare(head, lines, from, std::min(end, from + head_n), last);
            if (c.match == Match::same) {
                f.add(INCOMPLETE, where + "no parts after the data (option o not used)");
                continue;
            }
            if (c.match == Match::cut) {
                f.add(INCOMPLETE, where + "the report ends at " + at_line(c.cut_at) +
                                      ", within option d's sections");
                continue;
            }
        }
        Comparison res = compare(want, lines, from, end, last);
        if (res.match == Match::same && failure.empty()) {
            if (differ) f.add(DATA_DIFFER, where + "the results are those of its data section");
            continue;
        }
        if (res.match == Match::cut && failure.empty()) {
            f.add(INCOMPLETE,
                  where + "the report ends at " + at_line(res.cut_at) + ", within the parts");
            continue;
        }
        std::string explained;
        bool own_c = !owner->bend_word[BE_A].empty() || !owner->bend_word[BE_B].empty() ||
                     !owner->bend_word[BE_C].empty();
        std::string fail;
        if (own_c &&
            compare(bend_results_lines(*owner, words, true, fail), lines, from, end, last).match ==
                Match::same &&
            fail.empty())
            explained =
                "the results are those of the program's default a = b = c = 3 (option c not used)";
        if (explained.empty() && differ) {
            fail.clear();
            if (compare(bend_results_lines(*owner, owner->bend_word, false, fail), lines, from, end,
                        last)
                        .match == Match::same &&
                fail.empty())
                explained =
                    "the results are those of the assignment's data, not of the data section above them";
        }
        add_results_differ(f, where, failure, explained, res.notes, differ);
    }
    if (starts.size() > sections)
        f.add(INCOMPLETE, "layouts past the " + std::to_string(MOST_SECTIONS) + "th not checked");
}

Verdict check_one(const ClassList& list, const HandedIn& in) {
    Verdict v;
    v.report = in.name;
    if (in.bytes.size() > REPORT_BYTES_MAX) {
        v.verdict = "not-a-report";
        v.details = "longer than " + std::to_string(REPORT_BYTES_MAX >> 20) +
                    " MB; no report of channel or bend is that long";
        return v;
    }
    if (static_cast<std::size_t>(std::count(in.bytes.begin(), in.bytes.end(), '\n')) >
        REPORT_LINES_MAX) {
        v.verdict = "not-a-report";
        v.details = "more than " + std::to_string(REPORT_LINES_MAX) +
                    " lines; no report of channel or bend has that many";
        return v;
    }
    ReportReading reading = read_report(in.bytes);
    if (!reading.ok) {
        v.verdict = "not-a-report";
        v.details = reading.error;
        return v;
    }
    std::vector<ReportLine> lines = split_lines(in.bytes);
    Findings f;
    if (reading.report.kind == ReportKind::channel) {
        v.program = "channel";
        check_channel(list, lines, v, f);
    } else {
        v.program = "bend";
        check_bend(list, lines, v, f);
    }
    if (!v.verdict.empty()) return v;  // unknown-student
    v.verdict = LEVEL_NAME[f.level];
    v.details = joined(f.notes);
    return v;
}

// Pads a UTF-8 text to a number of columns.
std::string padded(const std::string& text, std::size_t width) {
    std::size_t cols = 0;
    for (unsigned char c : text) cols += (c & 0xC0) != 0x80;
    return text + std::string(cols < width ? width - cols : 0, ' ');
}

std::size_t columns_of(const std::string& text) {
    std::size_t cols = 0;
    for (unsigned char c : text) cols += (c & 0xC0) != 0x80;
    return cols;
}

}  // namespace

std::vector<Verdict> check_reports(const ClassList& list, const std::vector<HandedIn>& reports) {
    std::vector<Verdict> out;
    for (const HandedIn& in : reports) out.push_back(check_one(list, in));
    return out;
}

std::string verdict_table(const std::vector<Verdict>& verdicts) {
    const char* head[4] = {"report", "student", "program", "verdict"};
    std::size_t w[4];
    for (int k = 0; k < 4; ++k) w[k] = std::string_view(head[k]).size();
    for (const Verdict& v : verdicts) {
        w[0] = std::max(w[0], columns_of(v.report));
        w[1] = std::max(w[1], columns_of(v.student.empty() ? "?" : v.student));
        w[2] = std::max(w[2], columns_of(v.program.empty() ? "-" : v.program));
        w[3] = std::max(w[3], columns_of(v.verdict));
    }
    std::string out;
    for (int k = 0; k < 4; ++k) out += padded(head[k], w[k]) + "  ";
    out += "details\n";
    for (const Verdict& v : verdicts) {
        out += padded(v.report, w[0]) + "  " + padded(v.student.empty() ? "?" : v.student, w[1]) +
               "  " + padded(v.program.empty() ? "-" : v.program, w[2]) + "  " +
               padded(v.verdict, w[3]) + "  " + v.details;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    return out;
}

std::string verdict_csv(const std::vector<Verdict>& verdicts, const CsvStyle& style) {
    std::string out = csv_head(style) +
                      csv_row(style, {"report", "student", "program", "verdict", "details"}, {});
    for (const Verdict& v : verdicts)
        out += csv_row(style, {v.report, v.student, v.program, v.verdict, v.details}, {});
    return out;
}
