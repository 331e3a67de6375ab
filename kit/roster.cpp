// check's view of a class: names compared as people type them, the sender of
// a file by a course platform's folder names, and the roster of who handed
// in what.
#include <algorithm>

#include "kit/exercise.h"
#include "runtime/cp852.h"

namespace {

// The Polish letters and their ASCII base letters, both cases.
struct Base {
    char32_t cp;
    char ascii;
};
constexpr Base POLISH_LETTERS[] = {
    {0x104, 'a'}, {0x105, 'a'}, {0x106, 'c'}, {0x107, 'c'}, {0x118, 'e'}, {0x119, 'e'},
    {0x141, 'l'}, {0x142, 'l'}, {0x143, 'n'}, {0x144, 'n'}, {0xD3, 'o'},  {0xF3, 'o'},
    {0x15A, 's'}, {0x15B, 's'}, {0x179, 'z'}, {0x17A, 'z'}, {0x17B, 'z'}, {0x17C, 'z'}};

// The words of a text, folded: ASCII letters in lower case, the Polish
// letters as their base letters, other characters beyond ASCII as they are;
// a word ends at a blank, and with `every_mark` at any other ASCII character
// that is no letter or digit too (the "_" and "-" of file names).
std::vector<std::string> folded_words(std::string_view utf8, bool every_mark) {
    std::vector<std::string> words;
    std::string word;
    auto end_word = [&] {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    for (std::size_t k = 0; k < utf8.size(); ++k) {
        unsigned char b = static_cast<unsigned char>(utf8[k]);
        if (b < 0x80) {
            bool alnum = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
            if (b <= ' ' || b == 127 || (every_mark && !alnum)) {
                end_word();
                continue;
            }
            word += static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
            continue;
        }
        // A character of more than one byte: its base letter, or its bytes.
        Utf8Char c;
        std::size_t from = k;
        bool whole = false;
        if (utf8_begin(c, b))
            while (k + 1 < utf8.size() && !whole)
                whole = utf8_continue(c, static_cast<unsigned char>(utf8[++k]));
        char ascii = 0;
        if (whole)
            for (const Base& p : POLISH_LETTERS)
                if (p.cp == c.cp) ascii = p.ascii;
        if (ascii)
            word += ascii;
        else
            word.append(utf8.substr(from, k - from + 1));
    }
    end_word();
    return words;
}

}  // namespace

std::string folded_name(std::string_view utf8) {
    std::vector<std::string> words = folded_words(utf8, false);
    std::sort(words.begin(), words.end());
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

bool cut_name_fits(std::string_view typed, std::string_view whole) {
    std::string cut;
    for (const std::string& w : folded_words(typed, false)) cut += (cut.empty() ? "" : " ") + w;
    std::vector<std::string> words = folded_words(whole, false);
    // Few words to a name; beyond six the orders are not tried.
    if (cut.empty() || words.size() > 6) return false;
    std::sort(words.begin(), words.end());
    do {
        std::string order;
        for (const std::string& w : words) order += (order.empty() ? "" : " ") + w;
        if (order.starts_with(cut)) return true;
    } while (std::next_permutation(words.begin(), words.end()));
    return false;
}

std::string sender_of(const ClassList& list, std::string_view path) {
    std::vector<std::vector<std::string>> names;
    for (const Student& s : list.students) {
        names.push_back(folded_words(s.name, true));
        std::sort(names.back().begin(), names.back().end());
    }
    // From the top: a platform's folder names the sender whatever the file
    // inside it is called.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::vector<std::string> words = folded_words(path.substr(start, end - start), true);
        const Student* best = nullptr;
        std::size_t best_words = 0;
        bool tie = false;
        for (std::size_t s = 0; s < names.size(); ++s) {
            std::size_t n = names[s].size();
            if (n == 0 || n > words.size() || n < best_words) continue;
            std::vector<std::string> lead(words.begin(), words.begin() + static_cast<long>(n));
            std::sort(lead.begin(), lead.end());
            if (lead != names[s]) continue;
            if (n > best_words) {
                best = &list.students[s];
                best_words = n;
                tie = false;
            } else if (best->name != list.students[s].name) {
                tie = true;
            }
        }
        if (best && !tie) return best->name;
        start = end + 1;
    }
    return {};
}

namespace {

// The verdicts, mildest first, for the one a roster shows of several.
int rank(const std::string& verdict) {
    const char* const order[] = {
        "ok",         "name-differs",    "incomplete", "results-differ", "data-differ",
        "other-data", "unknown-student", "ambiguous",  "not-a-report",   "unreadable"};
    for (int k = 0; k < 10; ++k)
        if (verdict == order[k]) return k;
    return 10;
}

// One line of the roster, in the class file's convention (its cells are
// text: names, the teacher's own cells, verdicts, notes).
std::string roster_line(const ClassList& list, const std::vector<std::string>& cells) {
    return csv_row(list.style, cells, {});
}

// The notes of a cell one after another, each in the language asked for.
std::string joined_notes(const std::vector<Said>& notes, bool shown) {
    std::string out;
    for (const Said& n : notes) out += (out.empty() ? "" : "; ") + (shown ? n.shown : n.en);
    return out;
}

}  // namespace

std::string roster_csv(const ClassList& list, const std::vector<Verdict>& verdicts, bool shown) {
    std::vector<std::string> head = {"student"};
    head.insert(head.end(), list.extra_columns.begin(), list.extra_columns.end());
    for (const char* h : {"channel", "bend", "notes"}) head.push_back(h);
    std::string out = csv_head(list.style) + roster_line(list, head);
    for (const Student& s : list.students) {
        std::vector<std::string> row = {s.name};
        for (std::size_t k = 0; k < list.extra_columns.size(); ++k)
            row.push_back(k < s.extra.size() ? s.extra[k] : std::string());
        std::vector<Said> notes;
        for (const char* program : {"channel", "bend"}) {
            bool set = std::string_view(program) == "channel" ? s.channel : s.bend;
            std::vector<const Verdict*> in;
            for (const Verdict& v : verdicts)
                if (v.credited == s.name && v.program == program) in.push_back(&v);
            if (in.empty()) {
                row.push_back(set ? "missing" : "");
                continue;
            }
            const Verdict* shown = in[0];
            for (const Verdict* v : in)
                if (rank(v->verdict) < rank(shown->verdict)) shown = v;
            row.push_back(shown->verdict);
            if (!set)
                notes.push_back(
                    said(N_("%1 handed in, though the class sets none"), {as_is(program)}));
            if (in.size() > 1) {
                std::string which;
                for (const Verdict* v : in)
                    which += (which.empty() ? "" : ", ") + v->report + " (" + v->verdict + ")";
                notes.push_back(
                    said(N_("%1 handed in %2 times: %3"),
                         {as_is(program), as_is(std::to_string(in.size())), as_is(which)}));
            }
        }
        for (const Verdict& v : verdicts) {
            if (v.credited != s.name) continue;
            // A file of this sender that is no report of either program.
            if (v.program.empty()) notes.push_back(as_is(v.report + ": " + v.verdict));
            // The same bytes from another student.
            for (const Verdict& o : verdicts)
                if (&o != &v && o.digest == v.digest && !o.credited.empty() &&
                    o.credited != s.name && o.verdict != "unreadable" && v.verdict != "unreadable")
                    notes.push_back(said(N_("%1 is byte for byte %2 of %3"),
                                         {as_is(v.report), as_is(o.report), as_is(o.credited)}));
        }
        row.push_back(joined_notes(notes, shown));
        out += roster_line(list, row);
    }
    // The files nobody is credited with.
    std::vector<Said> nobody;
    for (const Verdict& v : verdicts) {
        bool of_class = false;
        for (const Student& s : list.students) of_class = of_class || v.credited == s.name;
        if (!of_class) nobody.push_back(as_is(v.report + " (" + v.verdict + ")"));
    }
    if (!nobody.empty()) {
        std::vector<std::string> row(head.size());
        Said files = said(N_("files of nobody in the class: %1"),
                          {{joined_notes(nobody, false), joined_notes(nobody, true)}});
        row.back() = shown ? files.shown : files.en;
        out += roster_line(list, row);
    }
    return out;
}
