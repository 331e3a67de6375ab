// vary: a class drawn from one base row, every student with data of their
// own that print exactly as drawn and compute.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "bend/report_sections.h"
#include "channel/report_sections.h"
#include "kit/exercise.h"
#include "runtime/decimal_text.h"
#include "runtime/number_parse.h"

namespace {

// The decimals of a typed value that print exactly: the report's decimals
// of the value, fewer for a value typed in a unit a thousandth of the one
// printed (I, d1).
template <class Row>
int typed_decimals(const Row& row) {
    int printed = row.printed->decimals;
    if (row.unit == InputUnit::thousandth) printed -= 3;
    return printed < 0 ? 0 : printed;
}

std::uint64_t next_random(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// FNV-1a over bytes, then the words apart by a zero byte.
void hash_bytes(std::uint64_t& h, std::string_view bytes) {
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    h = (h ^ 0) * 0x100000001B3ull;
}

// The start of a student's own generator: the seed, the base row's words
// and the name, nothing of the other students.
std::uint64_t student_state(std::uint64_t seed, const Student& base, const std::string& name) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (int k = 0; k < 8; ++k) h = (h ^ ((seed >> (8 * k)) & 0xFF)) * 0x100000001B3ull;
    for (const std::string& w : base.channel_word) hash_bytes(h, w);
    for (const std::string& w : base.bend_word) hash_bytes(h, w);
    hash_bytes(h, name);
    return h;
}

// A reduction coefficient: a share of the load or the diameter, in (0, 1].
bool is_coefficient(int channel_column) {
    return channel_column == CH_ALFAR || channel_column == CH_ALFAD;
}

// The most draws of a factor that keeps a coefficient within (0, 1].
constexpr int MOST_FACTOR_DRAWS = 64;

// The base word scaled by a drawn factor, rounded to the decimals, without
// trailing zeros; within (0, 1] for a coefficient (a factor that would leave
// it is drawn again, and the value clipped when every draw does).
std::string varied_word(const std::string& base, int decimals, double spread, bool coefficient,
                        std::uint64_t& random) {
    double value = word_value(base);
    char text[DECIMAL_TEXT_MAX];
    std::string word;
    for (int draw = 0; draw < MOST_FACTOR_DRAWS; ++draw) {
        double u = static_cast<double>(next_random(random) >> 11) * 0x1p-53;
        double factor = 1.0 - spread + 2.0 * spread * u;
        int n = decimal_fixed(text, value * factor, decimals);
        word.assign(text, static_cast<std::size_t>(n));
        if (word.find('.') != std::string::npos) {
            while (word.back() == '0') word.pop_back();
            if (word.back() == '.') word.pop_back();
        }
        if (word == "-0") word = "0";
        if (!coefficient) return word;
        double v = word_value(word);
        if (v > 0 && v <= 1) return word;
    }
    if (word_value(word) > 1) return "1";
    // The smallest value the decimals give.
    return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals - 1), '0') + "1"
                        : "1";
}

bool computes(const Student& s) {
    int stop = 0;
    if (s.channel) {
        ChannelKey key;
        if (!channel_key(s, key, stop)) return false;
    }
    if (s.bend) {
        BendKey key;
        if (!bend_key(s, key, stop)) return false;
    }
    return true;
}

// The most draws for one student before vary gives up.
constexpr int MOST_DRAWS = 1000;

// The printed data taken so far, apart for each program.
struct Taken {
    std::set<std::string> channel, bend;
    bool free(const Student& s) const {
        return (!s.channel || !channel.count(channel_printed_data(s))) &&
               (!s.bend || !bend.count(bend_printed_data(s)));
    }
    void take(const Student& s) {
        if (s.channel) channel.insert(channel_printed_data(s));
        if (s.bend) bend.insert(bend_printed_data(s));
    }
};

bool fixed_column(const VaryOptions& options, std::string_view column) {
    for (const std::string& f : options.fixed)
        if (f == column) return true;
    return false;
}

// A student's data drawn from their own generator until they compute and
// print apart from every student taken.
bool deal(const Student& base, const VaryOptions& options, const Taken& taken, Student& s) {
    std::uint64_t random = student_state(options.seed, base, s.name);
    for (int draw = 0; draw < MOST_DRAWS; ++draw) {
        // Every column takes its draws, fixed or not, so that fixing one
        // leaves the others' draws as they were.
        if (s.channel)
            for (const ChannelInputRow& row : CHANNEL_INPUT) {
                if (row.need != InputNeed::required) continue;
                const std::string& given = base.channel_word[row.input];
                std::string w = varied_word(given, typed_decimals(row), options.spread,
                                            is_coefficient(row.input), random);
                s.channel_word[row.input] = fixed_column(options, row.column) ? given : w;
            }
        if (s.bend)
            for (const BendInputRow& row : BEND_INPUT) {
                if (row.need != InputNeed::required) continue;
                const std::string& given = base.bend_word[row.input];
                std::string w =
                    varied_word(given, typed_decimals(row), options.spread, false, random);
                s.bend_word[row.input] = fixed_column(options, row.column) ? given : w;
            }
        if (computes(s) && taken.free(s)) return true;
    }
    return false;
}

// The names of the names file, trimmed, each as the program keeps it;
// false with error for a name the program cannot take or two it takes as
// one, among themselves or with the rows of kept.
struct Name {
    std::string name, kept;
    int line = 0;
};
bool read_names(std::string_view names, const ClassList& kept, std::vector<Name>& out,
                std::string& error) {
    if (names.starts_with("\xEF\xBB\xBF")) names.remove_prefix(3);
    int line = 0;
    std::size_t start = 0;
    while (start < names.size()) {
        std::size_t end = names.find('\n', start);
        if (end == std::string_view::npos) end = names.size();
        std::string name(names.substr(start, end - start));
        start = end + 1;
        ++line;
        if (!name.empty() && name.back() == '\r') name.pop_back();
        std::size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
        if (a == std::string::npos) continue;  // an empty line
        name = name.substr(a, b - a + 1);
        std::string at = std::to_string(line), most = std::to_string(STUDENT_NAME_MAX);
        Name n{name, {}, line};
        std::string why;
        if (!student_name(name, n.kept, why))
            return error = fill(tr("names line %1: %2"), {at, why}), false;
        bool is_kept = false;
        for (const Student& k : kept.students)
            if (k.kept == n.kept) {
                if (k.name != name)
                    return error = fill(tr("names line %1: \"%2\" and \"%3\" (row %4 of the kept "
                                           "class) are one name to the program, which keeps the "
                                           "first %5 characters"),
                                        {at, name, k.name, std::to_string(k.row), most}),
                           false;
                is_kept = true;
            }
        if (is_kept) continue;
        for (const Name& o : out)
            if (o.kept == n.kept)
                return error = fill(tr("names line %1: \"%2\" and \"%3\" are one name to the "
                                       "program, which keeps the first %4 characters"),
                                    {at, name, o.name, most}),
                       false;
        out.push_back(std::move(n));
    }
    return true;
}

}  // namespace

bool vary_keeping(const ClassList& base_list, std::string_view names, const VaryOptions& options,
                  const ClassList& kept, ClassList& out, std::vector<std::string>& dealt,
                  std::string& error) {
    if (!(options.spread >= 0 && options.spread < 1))
        return error = tr("--spread must lie from 0 to below 1"), false;
    if (base_list.students.size() != 1)
        return error = fill(tr("the base file holds %1 rows; it must hold exactly one"),
                            {std::to_string(base_list.students.size())}),
               false;
    const Student& base = base_list.students[0];
    if (!computes(base))
        return error = tr("the base row itself does not compute (a fatal stop or no result)"),
               false;
    std::vector<Name> list;
    if (!read_names(names, kept, list, error)) return false;
    if (list.empty() && kept.students.empty())
        return error = tr("no names in the names file"), false;

    out = kept;
    // A new class is written as the base file was saved, a class kept as it was.
    if (kept.students.empty()) out.style = base_list.style;
    out.has_channel_columns = kept.has_channel_columns || base.channel;
    out.has_bend_columns = kept.has_bend_columns || base.bend;
    Taken taken;
    for (const Student& k : kept.students) taken.take(k);
    // Dealt in the byte order of the names, so that of two whose draws meet
    // the later name draws again, wherever the names stand in the list.
    std::vector<std::size_t> order(list.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return list[a].name < list[b].name; });
    std::vector<Student> drawn(list.size());
    for (std::size_t k : order) {
        Student& s = drawn[k];
        s.name = list[k].name;
        s.kept = list[k].kept;
        s.line = list[k].line;
        s.channel = base.channel;
        s.bend = base.bend;
        for (int c = 0; c < CHANNEL_INPUTS; ++c) s.channel_word[c] = base.channel_word[c];
        for (int c = 0; c < BEND_INPUTS; ++c) s.bend_word[c] = base.bend_word[c];
        if (!deal(base, options, taken, s))
            return error = fill(tr("names line %1: no data of their own for \"%2\" in %3 draws (a "
                                   "larger --spread gives more room)"),
                                {std::to_string(s.line), s.name, std::to_string(MOST_DRAWS)}),
                   false;
        taken.take(s);
    }
    for (Student& s : drawn) {
        s.row = static_cast<int>(out.students.size()) + 1;
        dealt.push_back(s.name);
        out.students.push_back(std::move(s));
    }
    return true;
}

bool vary_class(const ClassList& base, std::string_view names, const VaryOptions& options,
                ClassList& out, std::string& error) {
    std::vector<std::string> dealt;
    return vary_keeping(base, names, options, ClassList{}, out, dealt, error);
}

std::vector<std::string> same_data(const ClassList& list) {
    std::vector<std::string> out;
    std::map<std::string, const Student*> channel, bend;
    auto same = [&](std::map<std::string, const Student*>& seen, const Student& s,
                    const std::string& printed, const char* what) {
        auto [at, fresh] = seen.emplace(printed, &s);
        if (fresh) return;
        const Student& o = *at->second;
        out.push_back(fill(tr(what), {std::to_string(s.row), std::to_string(s.line), s.name,
                                      std::to_string(o.row), std::to_string(o.line), o.name}));
    };
    for (const Student& s : list.students) {
        if (s.channel)
            same(channel, s, channel_printed_data(s),
                 N_("row %1 (line %2, %3) has the channel data (as printed) of row %4 (line %5, "
                    "%6): their reports cannot be told apart"));
        if (s.bend)
            same(bend, s, bend_printed_data(s),
                 N_("row %1 (line %2, %3) has the bend data (rm, l) of row %4 (line %5, %6): "
                    "their reports cannot be told apart"));
    }
    return out;
}

bool read_vary_fixed(std::string_view word, VaryOptions& options, std::string& error) {
    std::vector<std::string> fixed;
    std::size_t start = 0;
    while (start <= word.size()) {
        std::size_t end = std::min(word.find(',', start), word.size());
        std::string_view name = word.substr(start, end - start);
        // The varied columns: the values an exercise gives, which vary draws.
        bool varied = false;
        std::string names;
        for (const ChannelInputRow& row : CHANNEL_INPUT)
            if (row.need == InputNeed::required) {
                varied |= name == row.column;
                names += std::string(row.column) + ", ";
            }
        for (const BendInputRow& row : BEND_INPUT)
            if (row.need == InputNeed::required) {
                varied |= name == row.column;
                names += std::string(row.column) + ", ";
            }
        names.resize(names.size() - 2);
        if (!varied) {
            return error = fill(tr("--fixed takes a comma list of the varied columns (%1): \"%2\" "
                                   "is none of them"),
                                {names, name}),
                   false;
        }
        fixed.emplace_back(name);
        start = end + 1;
    }
    options.fixed = std::move(fixed);
    return true;
}

bool read_vary_spread(std::string_view word, VaryOptions& options, std::string& error) {
    double spread = 0;
    if (!parse_real(word, &spread) || !(spread >= 0 && spread < 1))
        return error = tr("--spread takes a number from 0 to below 1, such as 0.2"), false;
    options.spread = spread;
    return true;
}

bool read_vary_seed(std::string_view word, VaryOptions& options, std::string& error) {
    std::uint64_t seed = 0;
    bool whole = !word.empty();
    for (char c : word) {
        unsigned digit = static_cast<unsigned>(c - '0');
        if (digit > 9 || seed > (UINT64_MAX - digit) / 10) {
            whole = false;
            break;
        }
        seed = seed * 10 + digit;
    }
    if (!whole)
        return error = tr("--seed takes a whole number from 0 to 18446744073709551615, such as 7"),
               false;
    options.seed = seed;
    return true;
}
