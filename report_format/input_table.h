// The values a program asks of the student, described once: one table per
// program (channel/inputs.h, bend/inputs.h), one row per value in the order
// of the class file's columns.  The dialogue asks by the table, the help
// texts name the values by it, the class kit reads and writes its class
// file, draws its variants, prints its handouts and words its diagnoses by
// it, the teacher's page takes its base row from it, and the drawing tool
// prints the data by it.
//
// A row tells the record's member that keeps the value, how it is typed
// (a number kept as typed, a number typed in a unit a thousandth of the one
// kept, an integer kept in the low bits of a narrower field), its prompt on
// the screen, its name in the class file, its label and units on the
// handout, its words in the help texts, the report's field that prints it
// (and so its decimals), whether the program has a default for it or an
// example value, and the menu option that asks it.
//
// The tables are sized by their program's list of values and each row names
// its own place, so that a row missing, one too many or one out of order
// does not compile (input_rows_in_order below).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "report_format/layout.h"
#include "report_format/section.h"
#include "runtime/real.h"

// How the word typed becomes the value the record keeps.
enum class InputUnit {
    as_typed,    // a number kept as typed
    thousandth,  // a number typed in a unit a thousandth of the one kept: a
                 // ratio in per mille, a length in millimetres
    low_bits,    // an integer kept in the low bits of the record's narrower
                 // field (its conversion as the program always made it)
};

// Whether an exercise must give the value.
enum class InputNeed {
    required,   // the exercise gives it
    defaulted,  // the program's default stands when the exercise does not
};

// One value typed, over the program's record, the integer type of its
// integer fields and its number type (the program's Real, or double in the
// records of the plain twin).  Exactly one of real and whole is set.
template <class Record, class Whole, class Number = Real>
struct InputRow {
    int input = -1;                  // its place in the table: the program's list
    std::string_view column{};       // the class file's column, the value's name
    Number Record::*real = nullptr;  // the record's member for a number
    Whole Record::*whole = nullptr;  // or for an integer
    InputUnit unit = InputUnit::as_typed;
    std::string_view prompt{};      // as the dialogue writes it, byte for byte
    std::string_view label{};       // the handout's words for it (UTF-8)
    std::string_view typed_unit{};  // its unit as typed, on the handout (UTF-8)
    std::string_view kept_unit{};   // its unit in the record and the report
    std::string_view words{};       // the help text's words for it (English)
    // The report's field that prints it (its decimals); null when the report
    // does not print it.
    const LayoutField* printed = nullptr;
    InputNeed need = InputNeed::required;
    std::string_view default_word{};  // the program's default, as it would be typed
    // A value that makes an exercise with the other rows' (the teacher's
    // page offers them as its base row), for each required row.
    std::string_view example{};
    char option = 0;  // the menu option that asks it
};

// The report's field that prints the record's member in a section, for the
// row's printed: the section's description is where the decimals are given.
template <class Record, std::size_t N>
consteval const LayoutField* printed_in(const Section<Record, N>& section, Real Record::*member) {
    for (const SectionLine<Record>& line : section)
        for (int k = 0; line.layout && k < line.layout->fields; ++k)
            if (line.field[k].real == member) return &line.layout->field[k];
    throw "the section does not print this member";
}

// The checks every table must pass: each row in its place, exactly one
// member, the required rows first, printed in the report and with an
// example, a default exactly for the others, a prompt and a column name for each, and no two
// rows on one member or one name.
template <class Record, class Whole, class Number, std::size_t N>
consteval bool input_rows_in_order(const std::array<InputRow<Record, Whole, Number>, N>& rows) {
    bool defaulted_seen = false;
    for (std::size_t k = 0; k < N; ++k) {
        const InputRow<Record, Whole, Number>& r = rows[k];
        if (r.input != static_cast<int>(k)) throw "each row in its place, none missing";
        if ((r.real == nullptr) == (r.whole == nullptr)) throw "exactly one member a row";
        if ((r.whole != nullptr) != (r.unit == InputUnit::low_bits))
            throw "an integer member is typed as an integer, a number as a number";
        if (r.column.empty() || r.prompt.empty() || r.label.empty() || r.option == 0)
            throw "a name, a prompt, a label and an option for every row";
        if (r.need == InputNeed::required && r.printed == nullptr)
            throw "a required value is printed in the report";
        if (r.need == InputNeed::defaulted) defaulted_seen = true;
        if (r.need == InputNeed::required && defaulted_seen) throw "the required rows first";
        if ((r.need == InputNeed::defaulted) == r.default_word.empty())
            throw "a default word exactly for the defaulted rows";
        if ((r.need == InputNeed::required) == r.example.empty())
            throw "an example exactly for the required rows";
        for (std::size_t j = 0; j < k; ++j)
            if ((r.real && rows[j].real == r.real) || (r.whole && rows[j].whole == r.whole) ||
                rows[j].column == r.column)
                throw "no two rows on one member or one name";
    }
    return true;
}

// How many rows an exercise must give: the required ones, which come first.
template <class Record, class Whole, class Number, std::size_t N>
consteval int required_inputs(const std::array<InputRow<Record, Whole, Number>, N>& rows) {
    int n = 0;
    for (const InputRow<Record, Whole, Number>& r : rows) n += r.need == InputNeed::required;
    return n;
}

// The value kept for a number typed.
template <class Number>
[[gnu::always_inline]] inline Number kept_number(InputUnit unit, Number typed) {
    return unit == InputUnit::thousandth ? typed / 1000.0 : typed;
}

// The value kept for an integer typed: its low bits, as the narrower field
// holds them.
template <class Whole>
Whole kept_whole(std::int32_t typed) {
    using Bits = std::make_unsigned_t<Whole>;
    return static_cast<Whole>(static_cast<Bits>(static_cast<std::uint32_t>(typed)));
}

// Puts a value typed into the row's member of the record: read_number()
// gives the Real typed for a number, read_whole() the std::int32_t typed for
// an integer; only the one the row takes is called.
template <class Record, class Whole, class Number, class ReadNumber, class ReadWhole>
void keep_input(const InputRow<Record, Whole, Number>& row, Record& record, ReadNumber read_number,
                ReadWhole read_whole) {
    if (row.whole)
        record.*row.whole = kept_whole<Whole>(read_whole());
    else
        record.*row.real = kept_number(row.unit, read_number());
}

// A text built at compile time from a table (the programs' help texts): at
// most N - 1 bytes, always ended by a null byte.
template <std::size_t N>
struct BuiltText {
    char bytes[N]{};
    std::size_t size = 0;
    constexpr void add(std::string_view text) {
        for (char c : text) {
            if (size + 1 >= N) throw "the text is longer than its room";
            bytes[size++] = c;
        }
    }
};

// The names of an option's values joined by the separator: "a, b, c".
template <std::size_t M, class Record, class Whole, class Number, std::size_t N>
constexpr void add_input_names(BuiltText<M>& text,
                               const std::array<InputRow<Record, Whole, Number>, N>& rows,
                               char option, std::string_view separator) {
    bool first = true;
    for (const InputRow<Record, Whole, Number>& r : rows) {
        if (r.option != option) continue;
        if (!first) text.add(separator);
        text.add(r.column);
        first = false;
    }
}

// An option's values in words, each with its name, joined by "and":
// "number of streams m1 and porosity index p".
template <std::size_t M, class Record, class Whole, class Number, std::size_t N>
constexpr void add_input_words(BuiltText<M>& text,
                               const std::array<InputRow<Record, Whole, Number>, N>& rows,
                               char option) {
    bool first = true;
    for (const InputRow<Record, Whole, Number>& r : rows) {
        if (r.option != option) continue;
        if (!first) text.add(" and ");
        text.add(r.words);
        text.add(" ");
        text.add(r.column);
        first = false;
    }
}

// The unit a value is typed in, in the help texts' English, for a value
// typed in a unit other than the one kept (a thousandth of a ratio is per
// mille, of metres millimetres); empty for the others.
template <class Record, class Whole, class Number>
constexpr std::string_view typed_unit_words(const InputRow<Record, Whole, Number>& r) {
    if (r.unit != InputUnit::thousandth) return {};
    if (r.kept_unit.empty()) return "per mille";
    if (r.kept_unit == "m") return "mm";
    return r.typed_unit;
}

// Which rows a list of names takes.
enum class InputsListed { all, required, defaulted };

// The names of the rows listed, joined by the separator: "Q, I, v1, ...";
// with_units adds the unit typed where it is not the one kept:
// "I (per mille)", its words as unit_shown gives them (a help text's
// language) where it is given.
template <class Record, class Whole, class Number, std::size_t N>
std::string input_names(const std::array<InputRow<Record, Whole, Number>, N>& rows,
                        InputsListed listed, std::string_view separator, bool with_units = false,
                        std::string_view (*unit_shown)(std::string_view) = nullptr) {
    std::string names;
    for (const InputRow<Record, Whole, Number>& r : rows) {
        if ((listed == InputsListed::required && r.need != InputNeed::required) ||
            (listed == InputsListed::defaulted && r.need != InputNeed::defaulted))
            continue;
        if (!names.empty()) names += separator;
        names += r.column;
        std::string_view unit = typed_unit_words(r);
        if (with_units && !unit.empty())
            names += " (" + std::string(unit_shown ? unit_shown(unit) : unit) + ")";
    }
    return names;
}

// The names of an option's values, joined by the separator: "m1, p".
template <class Record, class Whole, class Number, std::size_t N>
std::string option_input_names(const std::array<InputRow<Record, Whole, Number>, N>& rows,
                               char option, std::string_view separator) {
    std::string names;
    for (const InputRow<Record, Whole, Number>& r : rows) {
        if (r.option != option) continue;
        if (!names.empty()) names += separator;
        names += r.column;
    }
    return names;
}
