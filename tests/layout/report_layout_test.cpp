// Every report section written by the programs' own section writers and read
// back by plot-report through the same descriptions: the values come back,
// however wide and whatever their sign.  The values print exactly at their
// decimals, so that what is read back must equal them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bend/report_sections.h"
#include "channel/report_sections.h"
#include "plot/report.h"

namespace {

// The sink the section writers print into. write_text only appends, so sections written one after
// another build up a single report text in the order of the calls.
struct Bytes {
    std::string text;
};
void write_text(Bytes& dest, std::string_view text) { dest.text += text; }

// One row of the channel table, filled by position. All the numbers are doubles, so a field moved
// or inserted here shifts the values after it in the rows without a compiler error; note that
// ALFAd stands before ALFAr.
struct ChannelValues {
    const char* what;
    double Q, I, v1, b01, H1, m, d1, Akl, ALFAd, ALFAr;
    double B, H, b0, Hn, v, n, Qr, Qr1, Qrd, Qrd1;
};

TEST(ReportLayout, ChannelLinesComeBackFromPlotReport) {
    const ChannelValues cases[] = {
        {"at their widths",
         350,
         0.0003,
         1.2,
         80,
         3,
         2,
         0.002,
         0.5,
         0.9,
         0.8,
         68.56,
         3.92,
         50.52,
         4.51,
         1.3,
         0.033,
         1.373394,
         1.708595,
         46.3059,
         57.6077},
        {"wider and negative",
         123456789.25,
         -0.000125,
         -1.5,
         1e10,
         -0.25,
         12345678901,
         1234.5,
         -0.001,
         -0.125,
         10.5,
         98765432.25,
         -0.0,
         0,
         -1e9,
         1234567.5,
         -0.5,
         12345.678901,
         -0.000001,
         1e6,
         -3.0625},
    };
    for (const ChannelValues& c : cases) {
        Bytes rep;
        // The braces zero whatever the assignments below leave out, so nothing indeterminate can
        // reach the writers.
        ChannelData data{};
        data.Q = c.Q, data.I = c.I, data.v1 = c.v1, data.b01 = c.b01, data.H1 = c.H1, data.m = c.m;
        data.d1 = c.d1, data.Akl = c.Akl, data.ALFAd = c.ALFAd, data.ALFAr = c.ALFAr;
        ChannelResult res{};
        res.B = c.B, res.H = c.H, res.b0 = c.b0, res.Hn = c.Hn, res.v = c.v, res.n = c.n;
        res.Qr = c.Qr, res.Qr1 = c.Qr1, res.Qrd = c.Qrd, res.Qrd1 = c.Qrd1;
        // All three calls append to the same text, which must read back as one design holding both
        // data and results.
        write_channel_data_head(rep, data, "Jan Kowalski");
        write_channel_data_values(rep, data);
        write_channel_results(rep, res);

        ReportReading r = read_report(rep.text);
        // ASSERT leaves the test here, since a failed reading has no design to index below. The
        // notes[0] in the next message is evaluated only when notes is not empty.
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_TRUE(r.report.notes.empty()) << c.what << ": " << r.report.notes[0];
        ASSERT_EQ(r.report.designs.size(), 1u) << c.what;
        const ChannelDataSection& d = r.report.designs[0].data;
        const ChannelResultsSection& s = r.report.designs[0].results;
        const ChannelData& v = d.values;
        // The data fields are wrapped and need .v, while the results are plain doubles. Both
        // arrays must keep one order, because a failure names only the index: field 9 is ALFAr,
        // field 10 is B, field 13 is Hn.
        const double read[] = {v.Q.v,   v.I.v,     v.v1.v,    v.b01.v, v.H1.v, v.m.v, v.d1.v,
                               v.Akl.v, v.ALFAd.v, v.ALFAr.v, s.B,     s.H,    s.b0,  s.Hn,
                               s.v,     s.n,       s.Qr,      s.Qr1,   s.Qrd,  s.Qrd1};
        const double written[] = {c.Q, c.I, c.v1, c.b01, c.H1, c.m, c.d1, c.Akl, c.ALFAd, c.ALFAr,
                                  c.B, c.H, c.b0, c.Hn,  c.v,  c.n, c.Qr, c.Qr1, c.Qrd,   c.Qrd1};
        // The comparison is exact, without a tolerance. The sign of a zero goes unchecked, as -0.0
        // == 0.0: H in the second case passes with either.
        for (int k = 0; k < 20; ++k) EXPECT_EQ(read[k], written[k]) << c.what << ", field " << k;
    }
}

struct BendValues {
    const char* what;
    double rm, l;
    // The only integer of the row, so it is compared apart from the doubles; the second case takes
    // it to the lowest 16-bit value, -32768.
    std::int16_t sk;
    double sm, fm;
    double fim, R, S, X, Y, XS, YS, XO, YO;
};

TEST(ReportLayout, BendLinesComeBackFromPlotReport) {
    const BendValues cases[] = {
        {"at their widths", 100, 600, 2000, 150, 54.714, 3.83, 100.2, 6.7, 99.8, 6.7, 4.99, 0.33,
         -0.53, 3.83},
        {"wider and negative", 123456789.5, -0.125, -32768, 1e9, -12.5, 180.25, 2739707900.5, -0.5,
         -1234.5, 1e10, -99999.75, 0, 12345678.25, -0.0},
    };
    for (const BendValues& c : cases) {
        Bytes rep;
        BendData data{};
        data.rm = c.rm, data.l = c.l, data.sk = c.sk;
        BendState state{};
        state.sm = c.sm, state.fm = c.fm;
        PartResult part{};
        part.fim = c.fim, part.R = c.R, part.S = c.S, part.X = c.X, part.Y = c.Y;
        part.XS = c.XS, part.YS = c.YS, part.XO = c.XO, part.YO = c.YO;
        // Goes with the offset XO, YO: the part read back is expected to have has_offset set.
        part.past_zone1 = true;
        write_bend_data(rep, data);
        write_bend_scale(rep, data);
        write_bend_sm_fm(rep, state);
        write_bend_part(rep, part);

        ReportReading r = read_report(rep.text);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_TRUE(r.report.notes.empty()) << c.what << ": " << r.report.notes[0];
        ASSERT_EQ(r.report.layouts.size(), 1u) << c.what;
        const BendLayout& b = r.report.layouts[0];
        EXPECT_EQ(b.sk, c.sk) << c.what;
        // Exactly one part was written, and parts[0] may be taken only once this holds.
        ASSERT_EQ(b.parts.size(), 1u) << c.what;
        const BendPart& p = b.parts[0];
        EXPECT_TRUE(p.has_offset) << c.what;
        const double read[] = {b.rm, b.l, b.sm, b.fm, p.fim, p.R, p.S,
                               p.X,  p.Y, p.XS, p.YS, p.XO,  p.YO};
        const double written[] = {c.rm, c.l, c.sm, c.fm, c.fim, c.R, c.S,
                                  c.X,  c.Y, c.XS, c.YS, c.XO,  c.YO};
        // Thirteen fields: four of the layout, then nine of the part, so field 4 is fim and field
        // 12 is YO.
        for (int k = 0; k < 13; ++k) EXPECT_EQ(read[k], written[k]) << c.what << ", field " << k;
    }
}

}  // namespace
