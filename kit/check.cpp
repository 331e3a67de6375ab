// check: the reports handed in, each data section and every results section
// after it recomputed by the programs' computation, written by their section
// writers and compared line by line with what the report holds.
#include <algorithm>
#include <array>
#include <cstdint>

#include "bend/report_sections.h"
#include "channel/report_sections.h"
#include "kit/exercise.h"
#include "messages/messages.h"
#include "plot/report.h"
#include "runtime/command_line.h"
#include "runtime/cp852.h"
#include "runtime/number_parse.h"

namespace {

// The verdicts, mildest first; a report gets the worst of its sections.
enum Level { OK, NAME_DIFFERS, INCOMPLETE, RESULTS_DIFFER, DATA_DIFFER, OTHER_DATA };
const char* const LEVEL_NAME[] = {"ok",          "name-differs", "incomplete", "results-differ",
                                  "data-differ", "other-data"};

// Far beyond any run of the programs: the data sections recomputed in one
// report, which keep the check of any file within time (its bytes and lines
// are bounded by report_format/report_lines.h).
constexpr std::size_t MOST_SECTIONS = 100;
// The differences named for one comparison.
constexpr std::size_t MOST_NOTES = 6;

// Each note said in English, as the CSV keeps it, and in the language of
// the messages (messages/messages.h).
struct Findings {
    Level level = OK;
    std::vector<Said> notes;
    void add(Level l, Said note) {
        level = std::max(level, l);
        if (!note.en.empty()) notes.push_back(std::move(note));
    }
};

// The details of a verdict, in both languages.
void say(Verdict& v, const Said& details) {
    v.details = details.en;
    v.shown_details = details.shown;
}
Said v_said(const Verdict& v) { return {v.details, v.shown_details}; }

// A line of the report, quoted.
Said shown(std::string_view cp852) { return as_is("\"" + utf8_of_cp852(cp852) + "\""); }
// The number of the report's line k (counted from 0), as a note says it
// ("line %1").
Said line_no(std::size_t k) { return as_is(std::to_string(k + 1)); }
Said number(std::size_t n) { return as_is(std::to_string(n)); }

// Expected lines against the report's lines [from, to).
enum class Match { same, cut, differ };
struct Comparison {
    Match match = Match::same;
    std::vector<Said> notes;
    std::size_t cut_at = 0;  // the report's line where it ends, when cut
    std::size_t next = 0;    // the report's line behind the expected ones
};

// A printed number as typed in a unit a thousand times larger: the point
// moved three places to the right, exactly ("0.000300" -> "0.300").
std::string thousandfold(std::string text) {
    std::size_t point = text.find('.');
    if (point == std::string::npos) return text + "000";
    std::string digits = text.substr(point + 1);
    while (digits.size() < 3) digits += '0';
    std::string whole = text.substr(0, point) + digits.substr(0, 3);
    // No leading zeros of the integer part but the last.
    std::size_t sign = whole.starts_with('-') ? 1 : 0;
    while (whole.size() > sign + 1 && whole[sign] == '0') whole.erase(sign, 1);
    return whole + (digits.size() > 3 ? "." + digits.substr(3) : "");
}

// A value the report prints in another unit than the handout gives it (one
// typed in a unit a thousandth of the one kept: I in per mille, d1 in mm):
// the handout's unit ("‰", "mm") and the report's ("" for a ratio, "m").
struct HandoutUnit {
    bool other = false;
    std::string typed, kept;
};
HandoutUnit handout_unit(const std::string& field) {
    auto unit = [](const auto& row) {
        return HandoutUnit{true, std::string(row.typed_unit.substr(0, row.typed_unit.find(' '))),
                           std::string(row.kept_unit)};
    };
    for (const ChannelInputRow& row : CHANNEL_INPUT)
        if (row.column == field && row.unit == InputUnit::thousandth) return unit(row);
    for (const BendInputRow& row : BEND_INPUT)
        if (row.column == field && row.unit == InputUnit::thousandth) return unit(row);
    return {};
}

// A value of a data line as the handout gives it: "I: assignment 0.336 ‰,
// report 0.000 ‰", with a word on a value typed in the report's own unit.
// assignment: the expected value is the assignment's and the one found the
// report's ("expected", "found" else).
Said data_field_note(const FieldText& want, const FieldText& got, bool assignment) {
    HandoutUnit unit = handout_unit(want.name);
    if (!unit.other)
        return said(
            assignment ? N_("%1: assignment %2, report %3") : N_("%1: expected %2, found %3"),
            {as_is(want.name), as_is(want.text), as_is(got.text)});
    std::string w = thousandfold(want.text), g = thousandfold(got.text);
    Said note = said(assignment ? N_("%1: assignment %2 %4, report %3 %4")
                                : N_("%1: expected %2 %4, found %3 %4"),
                     {as_is(want.name), as_is(w), as_is(g), as_is(unit.typed)});
    double a = 0, b = 0;
    if (parse_real(w, &a) && parse_real(g, &b) && a > 0 && b * 100 < a)
        note = unit.kept.empty()
                   ? said(N_("%1 (%2 is typed in %3, %4, not as a ratio)"),
                          {note, as_is(want.name), as_is(unit.typed), as_is(w)})
                   : said(N_("%1 (%2 is typed in %3, %4, not in %5)"),
                          {note, as_is(want.name), as_is(unit.typed), as_is(w), as_is(unit.kept)});
    return note;
}

void field_notes(const ExpectedLine& e, const ReportLine& found, std::size_t k, bool assignment,
                 std::vector<Said>& notes) {
    std::vector<FieldText> want, got;
    if (e.layout && found.complete && line_fields(e.text, *e.layout, want) &&
        line_fields(found.text, *e.layout, got) && want.size() == got.size()) {
        for (std::size_t f = 0; f < want.size(); ++f)
            if (want[f].text != got[f].text)
                notes.push_back(said(N_("line %1, %2"),
                                     {line_no(k), data_field_note(want[f], got[f], assignment)}));
        return;
    }
    notes.push_back(said(
        assignment ? N_("line %1: assignment %2, report %3") : N_("line %1: expected %2, found %3"),
        {line_no(k), shown(e.text), shown(found.text)}));
}

// at_end: the lines reach the end of the report, where its closing empty
// lines may be missing and where a copy cut off ends.
// rest_free: the lines behind the expected ones are another section's.
// assignment: the notes name the expected text the assignment's and the one
// found the report's.
Comparison compare(const std::vector<ExpectedLine>& want, const std::vector<ReportLine>& lines,
                   std::size_t from, std::size_t to, bool at_end, bool rest_free = false,
                   bool assignment = false) {
    Comparison c;
    std::vector<Said>& notes = c.notes;
    std::size_t i = 0, j = from;
    while (i < want.size() && j < to) {
        const ReportLine& l = lines[j];
        // The last line of a file saved without its line end is whole when
        // it holds all of the expected text.
        if (l.text == want[i].text && (l.complete || j + 1 == lines.size())) {
            ++i, ++j;
            continue;
        }
        if (!l.complete) {  // the last line of a report cut off
            if (std::string_view(want[i].text).starts_with(l.text)) {
                c.match = std::max(c.match, Match::cut);
                c.cut_at = j;
            } else {
                field_notes(want[i], l, j, assignment, notes);
            }
            ++j, ++i;
            break;
        }
        if (i + 1 < want.size() && l.text == want[i + 1].text) {
            notes.push_back(said(N_("line %1: missing %2"), {line_no(j), shown(want[i].text)}));
            ++i;
            continue;
        }
        if (j + 1 < to && lines[j + 1].complete && lines[j + 1].text == want[i].text) {
            notes.push_back(said(N_("line %1: a line the program does not write here, %2"),
                                 {line_no(j), shown(l.text)}));
            ++j;
            continue;
        }
        field_notes(want[i], l, j, assignment, notes);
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
                    notes.push_back(
                        said(N_("line %1: missing %2"), {line_no(j), shown(want[r].text)}));
            if (only_empty && notes.empty())
                notes.push_back(
                    said(N_("line %1: missing the section's closing empty lines"), {line_no(j)}));
        }
    }
    c.next = j;
    for (; j < to && !rest_free; ++j)
        if (!lines[j].text.empty()) {
            notes.push_back(said(N_("line %1: a line the program does not write here, %2"),
                                 {line_no(j), shown(lines[j].text)}));
            break;
        }
    if (!notes.empty()) c.match = Match::differ;
    if (notes.size() > MOST_NOTES) {
        std::size_t more = notes.size() - MOST_NOTES;
        notes.resize(MOST_NOTES);
        notes.push_back(said(N_("and %1 more"), {number(more)}));
    }
    return c;
}

// A student and their row of the class file: "Jan Kowalski (row 3)".
Said who(const Student& s) {
    return said(N_("%1 (row %2)"), {as_is(s.name), number(static_cast<std::size_t>(s.row))});
}

bool all_empty(const std::vector<ReportLine>& lines, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
        if (!lines[k].text.empty() || !lines[k].complete) return false;
    return true;
}

// The fatal stop of a computation as the report's reader is told it: the
// code the program ends with and what it means.
Said stop_said(int stop) {
    Said code = as_is(std::to_string(stop));
    if (stop == 200)
        return said(
            N_("the program stops on these data with Runtime error %1 (a division by zero)"),
            {code});
    if (stop == 205)
        return said(N_("the program stops on these data with Runtime error %1 (a floating-point "
                       "overflow: a value too large)"),
                    {code});
    if (stop == 207)
        return said(N_("the program stops on these data with Runtime error %1 (an invalid "
                       "floating-point operation: a logarithm or root out of range)"),
                    {code});
    return said(N_("the program stops on these data with Runtime error %1"), {code});
}

// The results lines found are those expected but for the last digits of
// their numbers (within 2 per cent): what a data section rounded in print
// gives when its results are recomputed from it.
bool near_lines(const std::vector<ExpectedLine>& want, const std::vector<ReportLine>& lines,
                std::size_t from, std::size_t to) {
    if (to < from || to - from < want.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const ReportLine& l = lines[from + i];
        if (l.text == want[i].text) continue;
        if (!want[i].layout) return false;
        const LayoutLine& layout = *want[i].layout;
        double a[LAYOUT_FIELDS_MAX], b[LAYOUT_FIELDS_MAX];
        int wa[LAYOUT_FIELDS_MAX], wb[LAYOUT_FIELDS_MAX];
        if (!match_fields(want[i].text, layout, a, wa) || !match_fields(l.text, layout, b, wb))
            return false;
        int reals = 0, wholes = 0;
        for (int k = 0; k < layout.fields; ++k) (layout.field[k].integer ? wholes : reals) += 1;
        for (int k = 0; k < wholes; ++k)
            if (wa[k] != wb[k]) return false;
        for (int k = 0; k < reals; ++k) {
            double d = a[k] > b[k] ? a[k] - b[k] : b[k] - a[k];
            double m = std::max(a[k] < 0 ? -a[k] : a[k], b[k] < 0 ? -b[k] : b[k]);
            if (d > 0.02 * m) return false;
        }
    }
    return true;
}

// The section a note is about, in a report of several: "data section at line
// 12: ...", "layout at line 40: ..."; the note alone in a report of one.
struct Where {
    const char* pattern = nullptr;  // with %1 the line, %2 the note
    std::size_t line = 0;
    Said operator()(const Said& note) const {
        return pattern ? said(pattern, {line_no(line), note}) : note;
    }
};

// A results section that is not what its data give, channel's or bend's:
// the computation's failure where it has one; a slip that explains the
// results says it all, else each difference is named.  rounded: the data
// differ from the assignment and the results are near those of the data as
// printed, which rounds them.
void add_results_differ(Findings& f, const Where& where, const Said& failure, const Said& explained,
                        const std::vector<Said>& notes, bool data_differ, bool rounded) {
    if (!failure.en.empty())
        f.add(RESULTS_DIFFER, where(said(N_("%1, yet the report holds results"), {failure})));
    if (!explained.en.empty()) {
        f.add(RESULTS_DIFFER, where(explained));
        return;
    }
    if (data_differ && rounded) {
        f.add(RESULTS_DIFFER,
              where(said(N_("the results are near those of its data section but not exactly "
                            "theirs: the section prints each value rounded, so the data typed "
                            "(with more decimals) cannot be recomputed exactly; no sign of an "
                            "edit"))));
        return;
    }
    for (const Said& note : notes) f.add(RESULTS_DIFFER, where(note));
    if (data_differ)
        f.add(RESULTS_DIFFER,
              where(said(N_("the results are not those of its data section either"))));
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
                                                Said& failure) {
    ChannelData d;
    channel_settings(settings, d, default_p, default_b);
    channel_typed_data(words, d);
    std::vector<ExpectedLine> out;
    for (int k = 0; k < n; ++k) {
        ChannelResult r;
        int stop = 0;
        if (!run_channel(d, r, stop)) {
            failure = stop ? stop_said(stop)
                           : said(N_("the program finds no width on these data and writes no "
                                     "results"));
            break;
        }
        expected_lines(CHANNEL_RESULTS_SECTION<ChannelResult>, r, {}, out);
    }
    return out;
}

struct Slip {
    bool default_p, default_b;
    Said says;
};

// The values of a program's options (their letters) that have the
// program's defaults, in a sentence: with their defaults
// "m1 = 1 and p = 0.033" (one default for all: "a = b = c = 3"), or their
// names alone "m1, p and Bp".
template <class Rows>
Said defaulted_values(const Rows& rows, std::string_view options, bool with_default) {
    std::vector<std::string> names, defaults;
    for (const auto& row : rows)
        if (row.need == InputNeed::defaulted &&
            options.find(row.option) != std::string_view::npos) {
            names.push_back(std::string(row.column));
            defaults.push_back(std::string(row.default_word));
        }
    bool one_default = with_default && !defaults.empty() &&
                       std::count(defaults.begin(), defaults.end(), defaults[0]) ==
                           static_cast<std::ptrdiff_t>(defaults.size());
    if (one_default) {
        std::string out;
        for (const std::string& name : names) out += name + " = ";
        return as_is(out + defaults[0]);
    }
    Said out;
    for (std::size_t k = 0; k < names.size(); ++k) {
        Said value = as_is(with_default ? names[k] + " = " + defaults[k] : names[k]);
        if (k == 0)
            out = value;
        else if (k + 1 == names.size())
            out = said(N_("%1 and %2"), {out, value});
        else
            out = joined({out, value}, ", ");
    }
    return out;
}

// The student a name line names: the one whose name channel keeps as it
// stands; else, with `folded`, the one student whose kept name it is but
// for case, blanks, the order of the words and the Polish letters.
const Student* named_by(const ClassList& list, const std::string& name, bool folded) {
    for (const Student& s : list.students)
        if (s.channel && s.kept == name) return &s;
    if (!folded) return nullptr;
    std::string typed = folded_name(utf8_of_cp852(name));
    // A name as long as channel keeps may be a longer one cut, its words in
    // another order than the class file's.
    bool cut = name.size() == static_cast<std::size_t>(STUDENT_NAME_MAX);
    const Student* found = nullptr;
    for (const Student& s : list.students)
        if (s.channel && !typed.empty() &&
            (folded_name(utf8_of_cp852(s.kept)) == typed ||
             (cut && cut_name_fits(utf8_of_cp852(name), s.name)))) {
            if (found) return nullptr;
            found = &s;
        }
    return found;
}

// The one student whose data section (under the name as the report has it)
// the report's section at start holds, or nullptr.
const Student* channel_data_owner(const ClassList& list, const std::vector<ReportLine>& lines,
                                  std::size_t start, std::size_t end, bool last) {
    const Student* found = nullptr;
    for (const Student& o : list.students) {
        if (!o.channel) continue;
        if (compare(channel_data_lines(o.channel_word, lines[start].text), lines, start, end, last,
                    true)
                .match == Match::same) {
            if (found) return nullptr;
            found = &o;
        }
    }
    return found;
}

void check_channel(const ClassList& list, const std::vector<ReportLine>& lines,
                   const Student* sender, Verdict& v, Findings& f) {
    std::vector<std::size_t> heads;
    for (std::size_t k = 2; k < lines.size(); ++k)
        if (lines[k].complete && lines[k].text == channel_heading() && lines[k - 1].complete &&
            lines[k - 1].text.empty() && lines[k - 2].complete)
            heads.push_back(k - 2);
    if (heads.empty()) {
        v.verdict = "unknown-student";
        say(v, said(N_("no data section, so no student's name")));
        return;
    }
    if (sender && !sender->channel) sender = nullptr;
    // Whose: the first name line that names a student (one mistyped in an
    // earlier option d does not hide the name typed right after it); else
    // the first that names one as people mistype names; else the sender.
    const Student* owner = nullptr;
    for (std::size_t h = 0; h < heads.size() && !owner; ++h)
        owner = named_by(list, lines[heads[h]].text, false);
    for (std::size_t h = 0; h < heads.size() && !owner; ++h)
        owner = named_by(list, lines[heads[h]].text, true);
    std::size_t first_end = heads.size() > 1 ? heads[1] : lines.size();
    if (!owner && sender) owner = sender;
    if (!owner) {
        v.verdict = "unknown-student";
        say(v, said(N_("the name %1 is no student's of the class with a channel exercise"),
                    {shown(lines[heads[0]].text)}));
        if (const Student* o =
                channel_data_owner(list, lines, heads[0], first_end, first_end == lines.size()))
            say(v, said(N_("%1; its data are the assignment of %2"), {v_said(v), who(*o)}));
        return;
    }
    v.student = owner->name;
    if (sender && sender != owner)
        f.add(OTHER_DATA,
              said(N_("sent by %1, but the report is that of %2"), {who(*sender), who(*owner)}));
    // Two students' reports in one file: name lines of two students.
    {
        std::vector<Said> whose;
        std::vector<const Student*> seen;
        for (std::size_t h = 0; h < heads.size() && h < MOST_SECTIONS; ++h) {
            const Student* s = named_by(list, lines[heads[h]].text, true);
            if (!s || std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
            seen.push_back(s);
            whose.push_back(said(N_("%1's at line %2"), {as_is(s->name), line_no(heads[h])}));
        }
        if (seen.size() > 1)
            f.add(OTHER_DATA, said(N_("the file holds the reports of %1 students: %2"),
                                   {number(seen.size()), joined(whose, ", ")}));
    }
    bool name_noted = false;
    if (!all_empty(lines, 0, heads[0]))
        f.add(RESULTS_DIFFER, said(N_("line %1: lines before the first data section, %2"),
                                   {line_no(0), shown(lines[0].text)}));
    std::size_t sections = std::min(heads.size(), MOST_SECTIONS);
    for (std::size_t h = 0; h < sections; ++h) {
        std::size_t start = heads[h];
        std::size_t end = h + 1 < heads.size() ? heads[h + 1] : lines.size();
        bool last = end == lines.size();
        Where where{heads.size() > 1 ? N_("data section at line %1: %2") : nullptr, start};
        // The data: the student's own, another's, or none of the class.  A
        // name that is the owner's as people mistype names is taken as theirs
        // and said.
        const std::string& typed_name = lines[start].text;
        bool name_folds = typed_name != owner->kept && named_by(list, typed_name, true) == owner;
        if (name_folds && !name_noted) {
            f.add(NAME_DIFFERS,
                  said(N_("line %1: the name typed, %2, is %3 as the class file spells it, %4"),
                       {line_no(start), shown(typed_name), who(*owner), shown(owner->kept)}));
            name_noted = true;
        }
        std::vector<ExpectedLine> own =
            channel_data_lines(owner->channel_word, name_folds ? typed_name : owner->kept);
        Comparison data = compare(own, lines, start, end, last, true);
        std::size_t data_end = data.next;
        const Student* data_of = owner;
        std::string typed[CHANNEL_INPUTS];
        const std::string* words = owner->channel_word;
        bool data_differ = false;
        if (data.match == Match::cut) {
            f.add(INCOMPLETE, where(said(N_("the report ends at line %1, within the data section"),
                                         {line_no(data.cut_at)})));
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
                f.add(OTHER_DATA,
                      where(said(N_("the data are the assignment of %1"), {who(*data_of)})));
                words = data_of->channel_word;
            } else {
                Comparison named = compare(own, lines, start, end, last, true, true);
                for (const Said& n : named.notes) f.add(DATA_DIFFER, where(n));
                data_differ = true;
                if (!typed_words_of(lines, start + 3, typed)) {
                    f.add(DATA_DIFFER, where(said(N_("the data section cannot be read, so its "
                                                     "results are not recomputed"))));
                    continue;
                }
                words = typed;
            }
        }
        std::size_t from = data_end;
        const Student& settings = data_of ? *data_of : *owner;
        Said failure;
        if (all_empty(lines, from, end)) {
            channel_results_lines(settings, words, 1, false, false, failure);
            f.add(INCOMPLETE,
                  where(failure.en.empty()
                            ? said(N_("no results section after the data (option o not used)"))
                            : said(N_("no results section after the data: %1, so option o wrote "
                                      "none"),
                                   {failure})));
            continue;
        }
        int n = 0;
        for (std::size_t k = from; k < end; ++k)
            n += lines[k].complete && lines[k].text == results_heading();
        n = std::max(n, 1);
        std::vector<ExpectedLine> want =
            channel_results_lines(settings, words, n, false, false, failure);
        Comparison res = compare(want, lines, from, end, last);
        if (res.match == Match::same && failure.en.empty()) {
            if (data_differ)
                f.add(DATA_DIFFER, where(said(N_("the results are those of its data section"))));
            continue;
        }
        if (res.match == Match::cut && failure.en.empty()) {
            f.add(INCOMPLETE, where(said(N_("the report ends at line %1, within the results"),
                                         {line_no(res.cut_at)})));
            continue;
        }
        // A slip that explains the results.
        bool own_p = !settings.channel_word[CH_M1].empty() || !settings.channel_word[CH_P].empty();
        bool own_b = !settings.channel_word[CH_BP].empty();
        const Slip slips[] = {
            {true, false,
             said(N_("the results are those of the program's default %1 (option p not used)"),
                  {defaulted_values(CHANNEL_INPUT, "p", true)})},
            {false, true,
             said(N_("the results are those of the program's default %1 (option b not used)"),
                  {defaulted_values(CHANNEL_INPUT, "b", true)})},
            {true, true,
             said(N_("the results are those of the program's default %1 (options p and b not "
                     "used)"),
                  {defaulted_values(CHANNEL_INPUT, "pb", false)})},
        };
        Said explained;
        for (const Slip& s : slips) {
            if ((s.default_p && !own_p) || (s.default_b && !own_b)) continue;
            Said fail;
            if (compare(channel_results_lines(settings, words, n, s.default_p, s.default_b, fail),
                        lines, from, end, last)
                        .match == Match::same &&
                fail.en.empty()) {
                explained = s.says;
                break;
            }
        }
        if (explained.en.empty() && words != owner->channel_word) {
            Said fail;
            if (compare(channel_results_lines(*owner, owner->channel_word, n, false, false, fail),
                        lines, from, end, last)
                        .match == Match::same &&
                fail.en.empty())
                explained =
                    said(N_("the results are those of the assignment's data, not of the "
                            "data section above them"));
        }
        add_results_differ(f, where, failure, explained, res.notes, data_differ,
                           data_differ && near_lines(want, lines, from, end));
    }
    if (heads.size() > sections)
        f.add(INCOMPLETE,
              said(N_("data sections past the %1th not checked"), {number(MOST_SECTIONS)}));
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
                                             bool default_c, Said& failure) {
    BendKey key;
    bend_settings(settings, key.data, default_c);
    bend_typed_data(words, key.data);
    std::vector<ExpectedLine> out;
    expected_lines(BEND_SCALE_SECTION<BendData>, key.data, {}, out);
    int stop = 0;
    bool ok = run_bend(key.data, key.state, key.parts, stop);
    if (!ok && stop) {
        failure = stop_said(stop);
        return out;
    }
    expected_lines(BEND_SM_FM_SECTION<BendState>, key.state, {}, out);
    for (const PartResult& p : key.parts) expected_lines(BEND_PART_SECTION<PartResult>, p, {}, out);
    return out;
}

// The printed values of rm and l of a layout's data section.
void bend_printed(const std::vector<ReportLine>& lines, std::size_t start,
                  std::vector<FieldText>& got) {
    for (std::size_t k = start + 1; k <= start + 2; ++k)
        if (k < lines.size() && lines[k].complete) {
            if (!line_fields(lines[k].text, BEND_RM, got)) line_fields(lines[k].text, BEND_L, got);
        }
}

// The printed values of rm and l: "rm = 120.000, l = 300.000".
std::string printed_text(const std::vector<FieldText>& got) {
    std::string printed;
    for (const FieldText& g : got)
        printed += (printed.empty() ? "" : ", ") + g.name + " = " + g.text;
    return printed;
}

// Every student whose assignment the layout's data section at start prints.
std::vector<const Student*> bend_fits(const ClassList& list, const std::vector<ReportLine>& lines,
                                      std::size_t start, std::size_t end) {
    // The printed rm and l first, so that only the students whose values
    // print near them have their data section written to be compared.
    std::vector<FieldText> got;
    bend_printed(lines, start, got);
    double printed[2] = {0, 0};
    bool read[2] = {false, false};
    for (const FieldText& g : got)
        for (int k = 0; k < 2; ++k)
            if (g.name == BEND_INPUT[k == 0 ? BE_RM : BE_L].column)
                read[k] = parse_real(g.text, &printed[k]);
    std::vector<const Student*> fits;
    for (const Student& s : list.students) {
        if (!s.bend) continue;
        bool far = false;
        for (int k = 0; k < 2; ++k) {
            double d = word_value(s.bend_word[k == 0 ? BE_RM : BE_L]) - printed[k];
            double most = 0.001 + 1e-12 * (printed[k] < 0 ? -printed[k] : printed[k]);
            far = far || (read[k] && (d > most || d < -most));
        }
        if (!far && compare(bend_data_lines(s.bend_word), lines, start, end, true, true).match ==
                        Match::same)
            fits.push_back(&s);
    }
    return fits;
}

Said students_named(const std::vector<const Student*>& students) {
    std::vector<Said> named;
    for (const Student* s : students) named.push_back(who(*s));
    return joined(named, ", ");
}

// Every layout of the report checked as the owner's; data_differ: the first
// layout's data are not the owner's assignment.
void check_bend_as(const ClassList& list, const std::vector<ReportLine>& lines,
                   const std::vector<std::size_t>& starts, const Student* owner, bool data_differ,
                   Findings& f) {
    std::size_t first = starts[0];
    if (!all_empty(lines, 0, first))
        f.add(RESULTS_DIFFER, said(N_("line %1: lines before the first data section, %2"),
                                   {line_no(0), shown(lines[0].text)}));
    std::size_t sections = std::min(starts.size(), MOST_SECTIONS);
    std::vector<const Student*> others;  // students whose layouts the file holds too
    std::vector<Said> others_at;
    for (std::size_t h = 0; h < sections; ++h) {
        std::size_t start = starts[h];
        std::size_t end = h + 1 < starts.size() ? starts[h + 1] : lines.size();
        bool last = end == lines.size();
        Where where{starts.size() > 1 ? N_("layout at line %1: %2") : nullptr, start};
        std::vector<ExpectedLine> own = bend_data_lines(owner->bend_word);
        Comparison data = compare(own, lines, start, end, last, true);
        std::size_t data_end = data.next;
        std::string typed[BEND_INPUTS];
        const std::string* words = owner->bend_word;
        bool differ = false;
        if (data.match == Match::cut) {
            f.add(INCOMPLETE, where(said(N_("the report ends at line %1, within the data section"),
                                         {line_no(data.cut_at)})));
            continue;
        }
        if (data.match == Match::differ || (h == 0 && data_differ)) {
            std::vector<const Student*> fits = bend_fits(list, lines, start, end);
            if (h > 0 && !fits.empty() &&
                std::find(fits.begin(), fits.end(), owner) == fits.end()) {
                Said whose =
                    fits.size() == 1 ? who(*fits[0]) : said(N_("%1 alike"), {students_named(fits)});
                f.add(OTHER_DATA, where(said(N_("the data are the assignment of %1"), {whose})));
                if (std::find(others.begin(), others.end(), fits[0]) == others.end()) {
                    others.push_back(fits[0]);
                    others_at.push_back(
                        fits.size() == 1
                            ? said(N_("%1's at line %2"), {as_is(fits[0]->name), line_no(start)})
                            : said(N_("one of %1 at line %2"), {whose, line_no(start)}));
                }
                continue;
            }
            Comparison named = compare(own, lines, start, end, last, true, true);
            for (const Said& n : named.notes) f.add(DATA_DIFFER, where(n));
            differ = true;
            std::vector<FieldText> got;
            bend_printed(lines, start, got);
            for (const FieldText& g : got) {
                if (g.name == BEND_INPUT[BE_RM].column) typed[BE_RM] = g.text;
                if (g.name == BEND_INPUT[BE_L].column) typed[BE_L] = g.text;
            }
            double x;
            if (!parse_real(typed[BE_RM], &x) || !parse_real(typed[BE_L], &x)) {
                f.add(DATA_DIFFER, where(said(N_("the data section cannot be read, so its results "
                                                 "are not recomputed"))));
                continue;
            }
            words = typed;
        }
        std::size_t from = data_end;
        Said failure;
        std::vector<ExpectedLine> want = bend_results_lines(*owner, words, false, failure);
        // Option d writes the scale and sm, fm with the data; the parts are option o's.
        std::size_t head_n = std::min<std::size_t>(want.size(), 2);
        if (all_empty(lines, std::min(end, from + head_n), end)) {
            std::vector<ExpectedLine> head(want.begin(),
                                           want.begin() + static_cast<std::ptrdiff_t>(head_n));
            Comparison c = compare(head, lines, from, std::min(end, from + head_n), last);
            if (c.match == Match::same) {
                f.add(INCOMPLETE,
                      where(failure.en.empty()
                                ? said(N_("no parts after the data (option o not used)"))
                                : said(N_("no parts after the data: %1, so option o wrote none"),
                                       {failure})));
                continue;
            }
            if (c.match == Match::cut && failure.en.empty()) {
                f.add(INCOMPLETE,
                      where(said(N_("the report ends at line %1, within option d's sections"),
                                 {line_no(c.cut_at)})));
                continue;
            }
        }
        Comparison res = compare(want, lines, from, end, last);
        if (res.match == Match::same && failure.en.empty()) {
            if (differ)
                f.add(DATA_DIFFER, where(said(N_("the results are those of its data section"))));
            continue;
        }
        if (res.match == Match::cut && failure.en.empty()) {
            f.add(INCOMPLETE, where(said(N_("the report ends at line %1, within the parts"),
                                         {line_no(res.cut_at)})));
            continue;
        }
        Said explained;
        bool own_c = !owner->bend_word[BE_A].empty() || !owner->bend_word[BE_B].empty() ||
                     !owner->bend_word[BE_C].empty();
        Said fail;
        if (own_c &&
            compare(bend_results_lines(*owner, words, true, fail), lines, from, end, last).match ==
                Match::same &&
            fail.en.empty())
            explained =
                said(N_("the results are those of the program's default %1 (option c not used)"),
                     {defaulted_values(BEND_INPUT, "c", true)});
        if (explained.en.empty() && differ) {
            fail = {};
            if (compare(bend_results_lines(*owner, owner->bend_word, false, fail), lines, from, end,
                        last)
                        .match == Match::same &&
                fail.en.empty())
                explained =
                    said(N_("the results are those of the assignment's data, not of the "
                            "data section above them"));
        }
        add_results_differ(f, where, failure, explained, res.notes, differ,
                           differ && near_lines(want, lines, from, end));
    }
    if (!others.empty()) {
        others_at.insert(others_at.begin(),
                         said(N_("%1's at line %2"), {as_is(owner->name), line_no(first)}));
        f.add(OTHER_DATA, said(N_("the file holds the reports of %1 students: %2"),
                               {number(others.size() + 1), joined(others_at, ", ")}));
    }
    if (starts.size() > sections)
        f.add(INCOMPLETE, said(N_("layouts past the %1th not checked"), {number(MOST_SECTIONS)}));
}

void check_bend(const ClassList& list, const std::vector<ReportLine>& lines, const Student* sender,
                Verdict& v, Findings& f) {
    std::vector<std::size_t> starts;
    std::string rm_text(BEND_RM.text[0]);
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k].complete && lines[k].text.empty() && lines[k + 1].text.starts_with(rm_text))
            starts.push_back(k);
    if (starts.empty()) {
        v.verdict = "unknown-student";
        say(v, said(N_("no data section with rm and l")));
        return;
    }
    if (sender && !sender->bend) sender = nullptr;
    // Whose: bend writes no name, so the student whose assignment the data
    // section prints; of several alike, the sender, else nobody is credited.
    // Without a fit, the sender, else the one student whose rm or l alone it
    // prints.
    std::size_t first = starts[0];
    std::vector<const Student*> fits = bend_fits(list, lines, first, lines.size());
    const Student* owner = nullptr;
    bool data_differ = false;
    bool sender_fits = sender && std::find(fits.begin(), fits.end(), sender) != fits.end();
    if (fits.size() == 1 || sender_fits) {
        owner = sender_fits ? sender : fits[0];
    } else if (fits.size() > 1 && sender) {
        // Several students' assignment, the sender's not among them.
        v.verdict = "other-data";
        say(v, said(N_("sent by %1, but the data are the assignment of %2 alike"),
                    {who(*sender), students_named(fits)}));
        return;
    } else if (fits.size() > 1) {
        std::vector<const Student*> right;
        for (const Student* s : fits) {
            Findings as;
            check_bend_as(list, lines, starts, s, false, as);
            if (as.level == OK) right.push_back(s);
        }
        std::vector<FieldText> got;
        bend_printed(lines, first, got);
        v.verdict = "ambiguous";
        say(v, said(right.empty()
                        ? N_("bend writes no name, and %1 are the assignment of %2 students "
                             "alike: %3; its results are right for none of them; the sender "
                             "tells whose (a folder or file name beginning with the student's "
                             "name)")
                        : N_("bend writes no name, and %1 are the assignment of %2 students "
                             "alike: %3; its results are right for %4; the sender tells whose "
                             "(a folder or file name beginning with the student's name)"),
                    {as_is(printed_text(got)), number(fits.size()), students_named(fits),
                     students_named(right)}));
        return;
    } else if (sender) {
        owner = sender;
        data_differ = true;
    } else {
        std::vector<FieldText> got;
        bend_printed(lines, first, got);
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
            std::string printed = printed_text(got);
            Said data =
                printed.empty() ? said(N_("the data section cannot be read")) : as_is(printed);
            say(v, near.empty() ? said(N_("%1: no student's assignment"), {data})
                                : said(N_("%1: more than one student's assignment comes near (%2)"),
                                       {data, students_named(near)}));
            return;
        }
        owner = near[0];
        data_differ = true;
    }
    v.student = owner->name;
    if (sender && sender != owner)
        f.add(OTHER_DATA, said(N_("sent by %1, but the data are the assignment of %2"),
                               {who(*sender), who(*owner)}));
    check_bend_as(list, lines, starts, owner, data_differ, f);
}

// The bytes of a report as editors and platforms leave them, turned back
// into what the program wrote, each change said in `changes`: padding of
// Ctrl-Z or NUL bytes at the end left out, UTF-8 (with or without a
// byte-order mark) back to code page 852, LF line ends to CR LF.
std::string as_written(std::string_view bytes, std::vector<Said>& changes) {
    std::size_t end = bytes.size();
    std::size_t ctrl_z = 0, nul = 0;
    while (end > 0 && (bytes[end - 1] == '\x1A' || bytes[end - 1] == '\0'))
        (bytes[--end] == '\0' ? nul : ctrl_z) += 1;
    if (ctrl_z && nul)
        changes.push_back(said(N_("the padding at its end (%1 Ctrl-Z and %2 NUL) left out"),
                               {number(ctrl_z), number(nul)}));
    else if (ctrl_z)
        changes.push_back(
            said(N_("the padding at its end (%1 Ctrl-Z) left out"), {number(ctrl_z)}));
    else if (nul)
        changes.push_back(said(N_("the padding at its end (%1 NUL) left out"), {number(nul)}));
    std::string_view text = bytes.substr(0, end);
    bool bom = text.starts_with("\xEF\xBB\xBF");
    if (bom) text.remove_prefix(3);
    // UTF-8 of characters code page 852 has, and at least one beyond ASCII
    // (a report of the program holds bytes that are no UTF-8).
    std::string cp852;
    bool utf8 = true, beyond_ascii = false;
    for (std::size_t k = 0; k < text.size() && utf8; ++k) {
        unsigned char b = static_cast<unsigned char>(text[k]);
        if (b < 0x80) {
            cp852 += static_cast<char>(b);
            continue;
        }
        Utf8Char c;
        bool whole = false;
        if (!utf8_begin(c, b)) {
            utf8 = false;
            break;
        }
        while (k + 1 < text.size() && !whole) {
            unsigned char next = static_cast<unsigned char>(text[++k]);
            if ((next & 0xC0) != 0x80) break;
            whole = utf8_continue(c, next);
        }
        int byte = whole ? utf8_typed_byte(c) : -1;
        if (byte < 0x80) {
            utf8 = false;
            break;
        }
        cp852 += static_cast<char>(byte);
        beyond_ascii = true;
    }
    std::string out;
    if (utf8 && beyond_ascii) {
        out = std::move(cp852);
        changes.push_back(said(bom ? N_("re-saved as UTF-8 with a byte-order mark, read back in "
                                        "code page 852 as the program writes it")
                                   : N_("re-saved as UTF-8, read back in code page 852 as the "
                                        "program writes it")));
    } else {
        out.assign(text);
        if (bom) changes.push_back(said(N_("the UTF-8 byte-order mark at its start left out")));
    }
    // LF line ends.
    std::size_t lone = 0;
    for (std::size_t k = 0; k < out.size(); ++k)
        lone += out[k] == '\n' && (k == 0 || out[k - 1] != '\r');
    if (lone) {
        std::string crlf;
        crlf.reserve(out.size() + lone);
        for (std::size_t k = 0; k < out.size(); ++k) {
            if (out[k] == '\n' && (k == 0 || out[k - 1] != '\r')) crlf += '\r';
            crlf += out[k];
        }
        out = std::move(crlf);
        changes.push_back(said(N_("its LF line ends read as CR LF, as the program writes them")));
    }
    return out;
}

// A fingerprint of the bytes (FNV-1a, 64 bits, in hex): files with equal
// bytes have equal ones.
std::string digest_of(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037u;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211u;
    const char* hex = "0123456789abcdef";
    std::string out(16, '0');
    for (int k = 15; k >= 0; --k, h >>= 4) out[static_cast<std::size_t>(k)] = hex[h & 15];
    return out;
}

void check_bytes(const ClassList& list, std::string_view handed, const Student* sender,
                 Verdict& v) {
    if (handed.size() > REPORT_BYTES_MAX) {
        v.verdict = "not-a-report";
        say(v, said(N_("longer than %1 MB; no report of channel or bend is that long"),
                    {number(REPORT_BYTES_MAX >> 20)}));
        return;
    }
    if (static_cast<std::size_t>(std::count(handed.begin(), handed.end(), '\n')) >
        REPORT_LINES_MAX) {
        v.verdict = "not-a-report";
        say(v, said(N_("more than %1 lines; no report of channel or bend has that many"),
                    {number(REPORT_LINES_MAX)}));
        return;
    }
    std::vector<Said> changes;
    std::string bytes = as_written(handed, changes);
    ReportReading reading = read_report(bytes);
    if (!reading.ok) {
        v.verdict = "not-a-report";
        say(v, {reading.error_en, reading.error});
        // Text in UTF-8 that code page 852 cannot hold all of: no command
        // converts it back.
        if (reading.utf8_texts) {
            Said whole = v_said(v);
            std::size_t en = std::string_view(UTF8_TEXTS_ADVICE).size(),
                        shown = std::string_view(tr(UTF8_TEXTS_ADVICE)).size();
            Said what = {
                whole.en.substr(0, whole.en.size() - std::min(en, whole.en.size())),
                whole.shown.substr(0, whole.shown.size() - std::min(shown, whole.shown.size()))};
            say(v, said(N_("%1; this file holds the channel texts in UTF-8, with characters "
                           "that code page 852 has not, so it cannot be read back as the "
                           "program wrote it"),
                        {what}));
        }
        return;
    }
    std::vector<ReportLine> lines = split_lines(bytes);
    bool no_last_end = !lines.empty() && !lines.back().complete;
    Findings f;
    // The report of the other program in the same file (a student's two
    // exercises pasted into one): said, and left out of the check.
    const std::string rm_text(BEND_RM.text[0]);
    std::size_t other = lines.size();
    for (std::size_t k = 0; k + 1 < lines.size() && other == lines.size(); ++k) {
        if (reading.report.kind == ReportKind::channel && lines[k].complete &&
            lines[k].text.empty() && lines[k + 1].text.starts_with(rm_text))
            other = k;
        if (reading.report.kind == ReportKind::bend && k >= 2 && lines[k].complete &&
            lines[k].text == channel_heading() && lines[k - 1].complete &&
            lines[k - 1].text.empty() && lines[k - 2].complete)
            other = k - 2;
    }
    if (other < lines.size()) {
        f.add(RESULTS_DIFFER,
              said(reading.report.kind == ReportKind::channel
                       ? N_("the file holds a bend report too, from line %1, which is not checked "
                            "here: each report belongs in a file of its own")
                       : N_("the file holds a channel report too, from line %1, which is not "
                            "checked here: each report belongs in a file of its own"),
                   {line_no(other)}));
        lines.resize(other);
        no_last_end = false;
    }
    if (reading.report.kind == ReportKind::channel) {
        v.program = "channel";
        check_channel(list, lines, sender, v, f);
    } else {
        v.program = "bend";
        check_bend(list, lines, sender, v, f);
    }
    if (!v.verdict.empty()) return;  // unknown-student, ambiguous
    v.verdict = LEVEL_NAME[f.level];
    // A last line without its line end is worth a word only where the
    // report is not said to be cut off there.
    bool cut = false;
    for (const Said& n : f.notes)
        cut = cut || n.en.find("the report ends at ") != std::string::npos;
    if (no_last_end && !cut) changes.push_back(said(N_("its last line has no line end")));
    if (!changes.empty())
        f.notes.push_back(said(N_("read as the program wrote it: %1"), {joined(changes, ", ")}));
    say(v, joined(f.notes, "; "));
}

Verdict check_one(const ClassList& list, const HandedIn& in) {
    Verdict v;
    v.report = in.name;
    v.sender = in.sender;
    v.digest = digest_of(in.bytes);
    const Student* sender = nullptr;
    for (const Student& s : list.students)
        if (!in.sender.empty() && s.name == in.sender) sender = &s;
    if (!in.unreadable.en.empty()) {
        v.verdict = "unreadable";
        say(v, in.unreadable);
    } else {
        check_bytes(list, in.bytes, sender, v);
    }
    v.credited = !in.sender.empty() ? in.sender : v.student;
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

// A cell of the verdict table as the terminal's plain text: its control
// characters escaped, a line end as \n, so that no cell breaks its row.
std::string table_cell(const std::string& text) { return shown_argument(text, text.size()); }

std::string verdict_table(const std::vector<Verdict>& verdicts) {
    // The sender before the details, which run on as long as they are.
    const char* head[5] = {tr("report"), tr("student"), tr("program"), tr("verdict"), tr("sender")};
    std::vector<std::array<std::string, 5>> rows;
    std::size_t w[5];
    for (int k = 0; k < 5; ++k) w[k] = std::string_view(head[k]).size();
    for (const Verdict& v : verdicts) {
        rows.push_back({table_cell(v.report), v.student.empty() ? "?" : table_cell(v.student),
                        v.program.empty() ? "-" : v.program, table_cell(v.verdict),
                        v.sender.empty() ? "-" : table_cell(v.sender)});
        for (int k = 0; k < 5; ++k) w[k] = std::max(w[k], columns_of(rows.back()[k]));
    }
    std::string out;
    for (int k = 0; k < 5; ++k) out += padded(head[k], w[k]) + "  ";
    out += std::string(tr("details")) + "\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int k = 0; k < 5; ++k) out += padded(rows[r][k], w[k]) + "  ";
        out += table_cell(verdicts[r].shown_details);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    return out;
}

std::string verdict_csv(const std::vector<Verdict>& verdicts, const CsvStyle& style) {
    std::string out =
        csv_head(style) +
        csv_row(style, {"report", "student", "program", "verdict", "details", "sender"}, {});
    for (const Verdict& v : verdicts)
        out += csv_row(style, {v.report, v.student, v.program, v.verdict, v.details, v.sender}, {});
    return out;
}
