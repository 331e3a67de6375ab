// The values channel asks of the student, one row each (their kinds in
// report_format/input_table.h), in the order of the class file's columns:
// option d's ten numbers in the order it asks them, then option p's m1 and
// p and option b's Bp, which have the program's defaults.  The prompts are
// the screen's bytes; the labels and units are the handout's, in UTF-8.
#pragma once

#include <array>
#include <cstdint>

#include "channel/channel.h"
#include "report_format/channel_format.h"
#include "report_format/input_table.h"

// The values, in the order of the table.
enum ChannelInput : int {
    CH_Q,
    CH_I,
    CH_V1,
    CH_B01,
    CH_H1,
    CH_M,
    CH_D1,
    CH_AKL,
    CH_ALFAR,
    CH_ALFAD,
    CH_M1,
    CH_P,
    CH_BP,
    CHANNEL_INPUTS  // how many
};

// A row over a record of the program's kind, ChannelDataOf<N>: its own
// (ChannelData) or the plain twin's on double.
template <class Data>
using ChannelInputRowOf = InputRow<Data, std::int16_t, decltype(Data::Q)>;
using ChannelInputRow = ChannelInputRowOf<ChannelData>;

// The prompts are kept as the screen has them, one row to a line here: kept
// out of clang-format.
// clang-format off
template <class Data>
inline constexpr std::array<ChannelInputRowOf<Data>, CHANNEL_INPUTS> CHANNEL_INPUT_OF = {{
    {.input = CH_Q, .column = "Q", .real = &Data::Q,
     .prompt = "Przeplyw                               [m3/s]    Q    = ",
     .label = "Przepływ", .typed_unit = "m3/s", .kept_unit = "m3/s",
     .words = "flow",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::Q),
     .example = "350", .option = 'd'},
    {.input = CH_I, .column = "I", .real = &Data::I, .unit = InputUnit::thousandth,
     .prompt = "Spadek zwierciadla wody                [OO/o]    I    = ",
     .label = "Spadek zwierciadła wody", .typed_unit = "‰ (promile)", .kept_unit = "",
     .words = "water-surface slope",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::I),
     .example = "0.3", .option = 'd'},
    {.input = CH_V1, .column = "v1", .real = &Data::v1,
     .prompt = "Predkosc srednia przed regulacja       [m/s]     v1   = ",
     .label = "Prędkość średnia przed regulacją", .typed_unit = "m/s", .kept_unit = "m/s",
     .words = "mean velocity before regulation",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::v1),
     .example = "1.2", .option = 'd'},
    {.input = CH_B01, .column = "b01", .real = &Data::b01,
     .prompt = "Szerokosc dna przed regulacja          [m]       b01  = ",
     .label = "Szerokość dna przed regulacją", .typed_unit = "m", .kept_unit = "m",
     .words = "bottom width before regulation",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::b01),
     .example = "80", .option = 'd'},
    {.input = CH_H1, .column = "H1", .real = &Data::H1,
     .prompt = "Glebokosc przed regulacja              [m]       H1   = ",
     .label = "Głębokość przed regulacją", .typed_unit = "m", .kept_unit = "m",
     .words = "depth before regulation",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::H1),
     .example = "3", .option = 'd'},
    {.input = CH_M, .column = "m", .real = &Data::m,
     .prompt = "Nachylenie skarp                                 1:m  = 1: ",
     .label = "Nachylenie skarp 1:m", .typed_unit = "", .kept_unit = "",
     .words = "bank slope",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::m),
     .example = "2", .option = 'd'},
    {.input = CH_D1, .column = "d1", .real = &Data::d1, .unit = InputUnit::thousandth,
     .prompt = "Srednica rumowiska przed regulacja     [mm]      d1   = ",
     .label = "Średnica rumowiska przed regulacją", .typed_unit = "mm", .kept_unit = "m",
     .words = "sediment diameter before regulation",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::d1),
     .example = "2", .option = 'd'},
    {.input = CH_AKL, .column = "Akl", .real = &Data::Akl,
     .prompt = "Parametr Akl                                     Akl  = ",
     .label = "Parametr Akl", .typed_unit = "", .kept_unit = "",
     .words = "parameter",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::Akl),
     .example = "0.5", .option = 'd'},
    {.input = CH_ALFAR, .column = "ALFAr", .real = &Data::ALFAr,
     .prompt = "Wspolczynnik redukcyjny wydatku rumowiska        ALFAr= ",
     .label = "Współczynnik redukcyjny wydatku rumowiska", .typed_unit = "", .kept_unit = "",
     .words = "reduction coefficient of the sediment discharge",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::ALFAr),
     .example = "0.8", .option = 'd'},
    {.input = CH_ALFAD, .column = "ALFAd", .real = &Data::ALFAd,
     .prompt = "Wspolczynnik redukcyjny srednicy rumowiska       ALFAd= ",
     .label = "Współczynnik redukcyjny średnicy rumowiska", .typed_unit = "", .kept_unit = "",
     .words = "reduction coefficient of the sediment diameter",
     .printed = printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::ALFAd),
     .example = "0.9", .option = 'd'},
    {.input = CH_M1, .column = "m1", .whole = &Data::m1, .unit = InputUnit::low_bits,
     .prompt = "          Liczba strumieni w korycie m1 = ",
     .label = "Liczba strumieni w korycie", .typed_unit = "", .kept_unit = "",
     .words = "number of streams",
     .need = InputNeed::defaulted, .default_word = "1", .option = 'p'},
    {.input = CH_P, .column = "p", .real = &Data::p,
     .prompt = "          Wskaznik porowatosci        p = ",
     .label = "Wskaźnik porowatości", .typed_unit = "", .kept_unit = "",
     .words = "porosity index",
     .need = InputNeed::defaulted, .default_word = "0.033", .option = 'p'},
    {.input = CH_BP, .column = "Bp", .real = &Data::Bp,
     .prompt = "podac  Bp = ",
     .label = "Szerokość założona", .typed_unit = "m", .kept_unit = "m",
     .words = "assumed width",
     .need = InputNeed::defaulted, .default_word = "60", .option = 'b'},
}};
// clang-format on

// The program's table, over its own record.
inline constexpr std::array<ChannelInputRow, CHANNEL_INPUTS> CHANNEL_INPUT =
    CHANNEL_INPUT_OF<ChannelData>;
static_assert(input_rows_in_order(CHANNEL_INPUT));
static_assert(input_rows_in_order(CHANNEL_INPUT_OF<ChannelDataOf<double>>));

// The values an exercise must give: option d's.
inline constexpr int CHANNEL_REQUIRED = required_inputs(CHANNEL_INPUT);
