// The report of `channel`: the layout of every line that carries numbers,
// the headings of its two sections, in code page 852 (0xA5 ą, 0x86 ć,
// 0xA9 ę, 0x88 ł, 0x98 ś, 0x97 Ś), and the description of each section over
// the program's records (ChannelData, ChannelResult).
//
// Data section of option d: the student's name, an empty line, the heading,
// an empty line, then the five data lines.  I is written as a plain ratio,
// d1 in metres; ALFAd comes before ALFAr.  The program writes the first three
// lines before it asks the numbers, the rest after.
//
// Results section of option o: an empty line, the heading, an empty line,
// the four result lines and three empty lines.
#pragma once

#include "report_format/layout.h"
#include "report_format/section.h"

// The layouts and the descriptions are tables, one line of the report to a
// line here, their texts as the report has them: kept out of clang-format.
// clang-format off
inline constexpr LayoutLine CHANNEL_DATA_HEADING =
    layout_line("  Dane  wyj\x98" "ciowe - przed regulacj\xA5");
// Q, I
inline constexpr LayoutLine CHANNEL_DATA_Q_I =
    layout_line("Przep\x88yw  Q  = ", fixed_field(5, 2), " m3/s Spadek    I   = ", fixed_field(7, 6));
// v1, b01
inline constexpr LayoutLine CHANNEL_DATA_V1_B01 =
    layout_line("Pr\xA9" "dko\x98\x86  v1 = ", fixed_field(5, 3), " m/s  Szeroko\x98\x86 b01 = ",
                fixed_field(5, 2), " m");
// H1, m
inline constexpr LayoutLine CHANNEL_DATA_H1_M =
    layout_line("G\x88\xA9" "boko\x98\x86 H1 = ", fixed_field(5, 2), " m    Nach. skarp 1 : m = 1:",
                fixed_field(1, 0));
// d1, Akl
inline constexpr LayoutLine CHANNEL_DATA_D1_AKL =
    layout_line("\x97red.rum. d1 = ", fixed_field(7, 6), " m   Wsp. Akl      = ", fixed_field(5, 3));
// ALFAd, ALFAr
inline constexpr LayoutLine CHANNEL_DATA_ALFA =
    layout_line("Wsp.   ALFAd = ", fixed_field(4, 3), "     Wsp. ALFAr    = ", fixed_field(4, 3));

inline constexpr LayoutLine CHANNEL_RESULTS_HEADING = layout_line("  WYNIKI - koryto po regulacji");
// B, H, b0
inline constexpr LayoutLine CHANNEL_RESULTS_B_H_B0 =
    layout_line("Szeroko\x98\x86 B  = ", fixed_field(5, 2), " m G\x88\xA9" "boko\x98\x86 H = ",
                fixed_field(5, 2), " m Szer. w dnie b0 = ", fixed_field(5, 2), " m");
// Hn, v, n
inline constexpr LayoutLine CHANNEL_RESULTS_HN_V_N =
    layout_line("Nape\x88nienie Hn = ", fixed_field(5, 2), " m Pr\xA9" "d. \x98red.  v = ",
                fixed_field(5, 2), " m/s Wsp. szorstk. n = ", fixed_field(5, 4));
// Qr, Qr1
inline constexpr LayoutLine CHANNEL_RESULTS_QR =
    layout_line("Wydatki rumowiska Qr =  ", fixed_field(7, 6), "  kg/s  Qr1 =  ", fixed_field(7, 6),
                " kg/s");
// Qrd, Qrd1
inline constexpr LayoutLine CHANNEL_RESULTS_QRD =
    layout_line("Qrd = ", fixed_field(5, 4), "    m3/dobe Qrd1 = ", fixed_field(5, 4), "  m3/dobe");

// The data section: its head, written before the numbers are asked (the
// student's name is its line of free text), and its values.
template <class Data>
inline constexpr auto CHANNEL_DATA_HEAD =
    section<Data>(text_line<Data>(), empty_line<Data>(), values_line<Data>(CHANNEL_DATA_HEADING));

template <class Data>
inline constexpr auto CHANNEL_DATA_VALUES = section<Data>(
    empty_line<Data>(),
    values_line<Data>(CHANNEL_DATA_Q_I, &Data::Q, &Data::I),
    values_line<Data>(CHANNEL_DATA_V1_B01, &Data::v1, &Data::b01),
    values_line<Data>(CHANNEL_DATA_H1_M, &Data::H1, &Data::m),
    values_line<Data>(CHANNEL_DATA_D1_AKL, &Data::d1, &Data::Akl),
    values_line<Data>(CHANNEL_DATA_ALFA, &Data::ALFAd, &Data::ALFAr));

template <class Result>
inline constexpr auto CHANNEL_RESULTS_SECTION = section<Result>(
    empty_line<Result>(),
    values_line<Result>(CHANNEL_RESULTS_HEADING),
    empty_line<Result>(),
    values_line<Result>(CHANNEL_RESULTS_B_H_B0, &Result::B, &Result::H, &Result::b0),
    values_line<Result>(CHANNEL_RESULTS_HN_V_N, &Result::Hn, &Result::v, &Result::n),
    values_line<Result>(CHANNEL_RESULTS_QR, &Result::Qr, &Result::Qr1),
    values_line<Result>(CHANNEL_RESULTS_QRD, &Result::Qrd, &Result::Qrd1),
    empty_line<Result>(), empty_line<Result>(), empty_line<Result>());
// clang-format on
