// The values bend asks of the student, one row each (their kinds in
// report_format/input_table.h), in the order of the class file's columns:
// option d's rm and l, then option c's step counts a, b, c, which have the
// program's start-up defaults.  The prompts are the screen's bytes; the
// labels and units are the handout's, in UTF-8.
#pragma once

#include <array>
#include <cstdint>

#include "bend/bend.h"
#include "report_format/bend_format.h"
#include "report_format/input_table.h"

// The values, in the order of the table.
enum BendInput : int {
    BE_RM,
    BE_L,
    BE_A,
    BE_B,
    BE_C,
    BEND_INPUTS  // how many
};

// A row over a record of the program's kind, BendDataOf<N>: its own
// (BendData) or the plain twin's on double.
template <class Data>
using BendInputRowOf = InputRow<Data, std::uint8_t, decltype(Data::rm)>;
using BendInputRow = BendInputRowOf<BendData>;

// The prompts are kept as the screen has them, one row to a line here: kept
// out of clang-format.
// clang-format off
template <class Data>
inline constexpr std::array<BendInputRowOf<Data>, BEND_INPUTS> BEND_INPUT_OF = {{
    {.input = BE_RM, .column = "rm", .real = &Data::rm,
     .prompt = "promien minimalny  rm=  ",
     .label = "Promień minimalny", .typed_unit = "m", .kept_unit = "m",
     .words = "minimum radius",
     .printed = printed_in(BEND_DATA_SECTION<BendData>, &BendData::rm),
     .example = "100", .option = 'd'},
    {.input = BE_L, .column = "l", .real = &Data::l,
     .prompt = "dlugosc zakola      l=  ",
     .label = "Długość zakola", .typed_unit = "m", .kept_unit = "m",
     .words = "bend length",
     .printed = printed_in(BEND_DATA_SECTION<BendData>, &BendData::l),
     .example = "600", .option = 'd'},
    {.input = BE_A, .column = "a", .whole = &Data::a, .unit = InputUnit::low_bits,
     .prompt = "Ilosc przedzialow a w 1-szej czesci :  ",
     .label = "Ilość przedziałów w 1. części", .typed_unit = "", .kept_unit = "",
     .words = "angle steps in the first zone",
     .need = InputNeed::defaulted, .default_word = "3", .option = 'c'},
    {.input = BE_B, .column = "b", .whole = &Data::b, .unit = InputUnit::low_bits,
     .prompt = "  -        -      b w 2-giej   -    :  ",
     .label = "Ilość przedziałów w 2. części", .typed_unit = "", .kept_unit = "",
     .words = "angle steps in the second zone",
     .need = InputNeed::defaulted, .default_word = "3", .option = 'c'},
    {.input = BE_C, .column = "c", .whole = &Data::c, .unit = InputUnit::low_bits,
     .prompt = "  -        -      c w 3-ciej   -    :  ",
     .label = "Ilość przedziałów w 3. części", .typed_unit = "", .kept_unit = "",
     .words = "angle steps in the third zone",
     .need = InputNeed::defaulted, .default_word = "3", .option = 'c'},
}};
// clang-format on

// The program's table, over its own record.
inline constexpr std::array<BendInputRow, BEND_INPUTS> BEND_INPUT = BEND_INPUT_OF<BendData>;
static_assert(input_rows_in_order(BEND_INPUT));
static_assert(input_rows_in_order(BEND_INPUT_OF<BendDataOf<double>>));

// The values an exercise must give: option d's.
inline constexpr int BEND_REQUIRED = required_inputs(BEND_INPUT);
