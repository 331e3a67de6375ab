// vary: a class drawn from one base row, every student with data of their
// own that print exactly as drawn and compute.
#include <cstdint>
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

// A word written as a whole number: digits alone, perhaps a sign.  "2.0"
// is the teacher's sign that the value may take decimals.
bool whole_word(const std::string& word) {
    std::size_t k = word[0] == '+' || word[0] == '-' ? 1 : 0;
    if (k == word.size()) return false;
    for (; k < word.size(); ++k)
        if (word[k] < '0' || word[k] > '9') return false;
    return true;
}

// The base word scaled by a drawn factor, rounded to the decimals (none for
// a whole number), without trailing zeros.
std::string varied_word(const std::string& base, int decimals, double spread,
                        std::uint64_t& random) {
    double value = word_value(base);
    double u = static_cast<double>(next_random(random) >> 11) * 0x1p-53;
    double factor = 1.0 - spread + 2.0 * spread * u;
    if (whole_word(base)) decimals = 0;
    char text[DECIMAL_TEXT_MAX];
    int n = decimal_fixed(text, value * factor, decimals);
    std::string word(text, static_cast<std::size_t>(n));
    if (word.find('.') != std::string::npos) {
        while (word.back() == '0') word.pop_back();
        if (word.back() == '.') word.pop_back();
    }
    if (word == "-0") word = "0";
    return word;
}

// The data of a student as the reports print them: what must differ from
// every other student's.
std::string printed_data(const Student& s) {
    ReportBytes r;
    if (s.channel) {
        ChannelData d;
        channel_typed_data(s.channel_word, d);
        write_channel_data_values(r, d);
    }
    if (s.bend) {
        BendData d;
        bend_typed_data(s.bend_word, d);
        write_bend_data(r, d);
    }
    return r.bytes;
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

}  // namespace

bool vary_class(const ClassList& base_list, std::string_view names, const VaryOptions& options,
                ClassList& out, std::string& error) {
    if (!(options.spread >= 0 && options.spread < 1))
        return error = "--spread must lie from 0 to below 1", false;
    if (base_list.students.size() != 1)
        return error = "the base file holds " + std::to_string(base_list.students.size()) +
                       " rows; it must hold exactly one",
               false;
    const Student& base = base_list.students[0];
    if (!computes(base))
        return error = "the base row itself does not compute (a fatal stop or no result)", false;

    out = ClassList{};
    out.style = base_list.style;  // the class file written as the base file was saved
    out.has_channel_columns = base.channel;
    out.has_bend_columns = base.bend;
    if (names.starts_with("\xEF\xBB\xBF")) names.remove_prefix(3);
    std::uint64_t random = options.seed;
    std::set<std::string> printed;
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
        std::string at = "names line " + std::to_string(line);
        Student s;
        std::string why;
        if (!student_name(name, s.kept, why)) return error = at + ": " + why, false;
        for (const Student& o : out.students)
            if (o.kept == s.kept)
                return error = at + ": \"" + name + "\" and \"" + o.name +
                               "\" are one name to the program, which keeps the first " +
                               std::to_string(STUDENT_NAME_MAX) + " characters",
                       false;
        s.name = name;
        s.line = line;
        s.row = static_cast<int>(out.students.size()) + 1;
        s.channel = base.channel;
        s.bend = base.bend;
        for (int c = 0; c < CHANNEL_INPUTS; ++c) s.channel_word[c] = base.channel_word[c];
        for (int c = 0; c < BEND_INPUTS; ++c) s.bend_word[c] = base.bend_word[c];
        bool drawn = false;
        for (int draw = 0; draw < MOST_DRAWS && !drawn; ++draw) {
            if (s.channel)
                for (int c = 0; c < CHANNEL_REQUIRED; ++c)
                    s.channel_word[c] =
                        varied_word(base.channel_word[c], typed_decimals(CHANNEL_INPUT[c]),
                                    options.spread, random);
            if (s.bend)
                for (int c = 0; c < BEND_REQUIRED; ++c)
                    s.bend_word[c] = varied_word(base.bend_word[c], typed_decimals(BEND_INPUT[c]),
                                                 options.spread, random);
            drawn = computes(s) && printed.insert(printed_data(s)).second;
        }
        if (!drawn)
            return error = at + ": no data of their own for \"" + name + "\" in " +
                           std::to_string(MOST_DRAWS) +
                           " draws (a larger --spread gives more room)",
                   false;
        out.students.push_back(std::move(s));
    }
    if (out.students.empty()) return error = "no names in the names file", false;
    return true;
}

bool read_vary_spread(std::string_view word, VaryOptions& options, std::string& error) {
    double spread = 0;
    if (!parse_real(word, &spread) || !(spread >= 0 && spread < 1))
        return error = "--spread takes a number from 0 to below 1, such as 0.2", false;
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
        return error = "--seed takes a whole number from 0 to 18446744073709551615, such as 7",
               false;
    options.seed = seed;
    return true;
}
