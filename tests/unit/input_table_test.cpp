// The programs' tables of values: the defaults they give are the programs'
// own, and a value typed is kept as the program keeps it.
#include <bit>
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "bend/inputs.h"
#include "channel/inputs.h"
#include "runtime/number_parse.h"

namespace {

std::uint64_t bits(Real x) { return std::bit_cast<std::uint64_t>(x.v); }

// The row's word kept in the record, read as the programs read it.
template <class Row, class Record>
void keep_word(const Row& row, std::string_view word, Record& record) {
    keep_input(
        row, record,
        [&] {
            double v = 0;
            EXPECT_TRUE(parse_real(word, &v)) << word;
            return Real(v);
        },
        [&] {
            std::int32_t v = 0;
            EXPECT_TRUE(parse_integer(word, &v)) << word;
            return v;
        });
}

// Each defaulted row's word, typed at its prompt, leaves the record as the
// program's start-up defaults do; and the defaults touch no other row.
TEST(InputTable, DefaultWordsAreTheProgramsDefaults) {
    ChannelData set{}, typed{};
    set_channel_defaults(set);
    for (const ChannelInputRow& row : CHANNEL_INPUT) {
        if (row.need == InputNeed::defaulted) keep_word(row, row.default_word, typed);
        if (row.real)
            EXPECT_EQ(bits(typed.*row.real), bits(set.*row.real)) << row.column;
        else
            EXPECT_EQ(typed.*row.whole, set.*row.whole) << row.column;
    }
    BendData bset{}, btyped{};
    set_bend_defaults(bset);
    for (const BendInputRow& row : BEND_INPUT) {
        if (row.need == InputNeed::defaulted) keep_word(row, row.default_word, btyped);
        if (row.real)
            EXPECT_EQ(bits(btyped.*row.real), bits(bset.*row.real)) << row.column;
        else
            EXPECT_EQ(btyped.*row.whole, bset.*row.whole) << row.column;
    }
}

// The slope in per mille and the diameter in millimetres are kept divided
// by a thousand (the same bits as the division); the counts keep the low
// bits of the integer typed, whatever its sign or size.
TEST(InputTable, TypedValuesAreKeptAsTheProgramsKeepThem) {
    struct NumberCase {
        ChannelInput input;
        std::string_view word;
        double kept;
    };
    for (const NumberCase& c :
         {NumberCase{CH_I, "0.3", 0.3 / 1000.0}, NumberCase{CH_I, "-2.5", -2.5 / 1000.0},
          NumberCase{CH_D1, "2", 0.002}, NumberCase{CH_D1, "0.35", 0.35 / 1000.0},
          NumberCase{CH_Q, "350.25", 350.25}, NumberCase{CH_BP, "60", 60.0}}) {
        ChannelData d{};
        keep_word(CHANNEL_INPUT[c.input], c.word, d);
        EXPECT_EQ(bits(d.*CHANNEL_INPUT[c.input].real), bits(c.kept)) << c.word;
    }
    struct CountCase {
        std::string_view word;
        std::int16_t m1;
        std::uint8_t a;
    };
    for (const CountCase& c :
         {CountCase{"3", 3, 3}, CountCase{"-1", -1, 255}, CountCase{"259", 259, 3},
          CountCase{"32768", -32768, 0}, CountCase{"65537", 1, 1}}) {
        ChannelData d{};
        keep_word(CHANNEL_INPUT[CH_M1], c.word, d);
        EXPECT_EQ(d.m1, c.m1) << c.word;
        BendData b{};
        keep_word(BEND_INPUT[BE_A], c.word, b);
        EXPECT_EQ(b.a, c.a) << c.word;
    }
}

}  // namespace
