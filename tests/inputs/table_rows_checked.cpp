// Tables of values that must not compile, one case a build (KT_CASE), each
// with the fault the checks of report_format/input_table.h name; case 0 is
// the programs' own tables, which must.
#include "bend/inputs.h"
#include "channel/inputs.h"

#if KT_CASE == 0
static_assert(CHANNEL_REQUIRED == 10 && BEND_REQUIRED == 2);
#elif KT_CASE == 1  // the last row left out
constexpr std::array<BendInputRow, BEND_INPUTS> ROWS = {
    {BEND_INPUT[BE_RM], BEND_INPUT[BE_L], BEND_INPUT[BE_A], BEND_INPUT[BE_B]}};
static_assert(input_rows_in_order(ROWS));
#elif KT_CASE == 2  // one row too many
constexpr std::array<BendInputRow, BEND_INPUTS> ROWS = {{BEND_INPUT[BE_RM], BEND_INPUT[BE_L],
                                                         BEND_INPUT[BE_A], BEND_INPUT[BE_B],
                                                         BEND_INPUT[BE_C], BEND_INPUT[BE_C]}};
#elif KT_CASE == 3  // two rows swapped
constexpr std::array<BendInputRow, BEND_INPUTS> ROWS = {
    {BEND_INPUT[BE_L], BEND_INPUT[BE_RM], BEND_INPUT[BE_A], BEND_INPUT[BE_B], BEND_INPUT[BE_C]}};
static_assert(input_rows_in_order(ROWS));
#elif KT_CASE == 4  // a defaulted row before a required one
constexpr auto ROWS = [] {
    auto rows = CHANNEL_INPUT;
    rows[CH_AKL].need = InputNeed::defaulted;
    rows[CH_AKL].default_word = "1";
    rows[CH_AKL].example = {};
    return rows;
}();
static_assert(input_rows_in_order(ROWS));
#elif KT_CASE == 5  // two rows on one member
constexpr auto ROWS = [] {
    auto rows = CHANNEL_INPUT;
    rows[CH_P].real = &ChannelData::Bp;
    return rows;
}();
static_assert(input_rows_in_order(ROWS));
#elif KT_CASE == 6  // a 16-bit count read as a number
constexpr auto ROWS = [] {
    auto rows = CHANNEL_INPUT;
    rows[CH_M1].unit = InputUnit::as_typed;
    return rows;
}();
static_assert(input_rows_in_order(ROWS));
#elif KT_CASE == 7  // the report's field of a value the data section does not print
constexpr const LayoutField* PRINTED =
    printed_in(CHANNEL_DATA_VALUES<ChannelData>, &ChannelData::Bp);
#endif
