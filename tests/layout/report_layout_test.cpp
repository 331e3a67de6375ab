// Every report line written by its layout, as the programs write it, and read
// back by plot-report through the same layout: the values come back, however
// wide and whatever their sign.  The values print exactly at their decimals,
// so that what is read back must equal them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/write.h"
#include "plot/report.h"
#include "runtime/bend_report_layout.h"
#include "runtime/channel_report_layout.h"

namespace {

struct Bytes {
    std::string text;
};
void write_text(Bytes& dest, std::string_view text) { dest.text += text; }

struct ChannelValues {
    const char* what;
    double Q, I, v1, b01, H1, m, d1, Akl, ALFAd, ALFAr;
    double B, H, b0, Hn, v, n, Qr, Qr1, Qrd, Qrd1;
};

TEST(ReportLayout, ChannelLinesComeBackFromPlotReport) {
    const ChannelValues cases[] = {
        {"at their widths", 350, 0.0003, 1.2, 80, 3, 2, 0.002, 0.5, 0.9, 0.8,
         68.56, 3.92, 50.52, 4.51, 1.3, 0.033, 1.373394, 1.708595, 46.3059, 57.6077},
        {"wider and negative", 123456789.25, -0.000125, -1.5, 1e10, -0.25, 12345678901, 1234.5, -0.001,
         -0.125, 10.5, 98765432.25, -0.0, 0, -1e9, 1234567.5, -0.5, 12345.678901, -0.000001, 1e6,
         -3.0625},
    };
    for (const ChannelValues& c : cases) {
        Bytes rep;
        write_text(rep, "Jan Kowalski");
        write_line_end(rep);
        write_line_end(rep);
        write_layout_line<CHANNEL_DATA_HEADING>(rep);
        write_line_end(rep);
        write_layout_line<CHANNEL_DATA_Q_I>(rep, Real(c.Q), Real(c.I));
        write_layout_line<CHANNEL_DATA_V1_B01>(rep, Real(c.v1), Real(c.b01));
        write_layout_line<CHANNEL_DATA_H1_M>(rep, Real(c.H1), Real(c.m));
        write_layout_line<CHANNEL_DATA_D1_AKL>(rep, Real(c.d1), Real(c.Akl));
        write_layout_line<CHANNEL_DATA_ALFA>(rep, Real(c.ALFAd), Real(c.ALFAr));
        write_line_end(rep);
        write_layout_line<CHANNEL_RESULTS_HEADING>(rep);
        write_line_end(rep);
        write_layout_line<CHANNEL_RESULTS_B_H_B0>(rep, Real(c.B), Real(c.H), Real(c.b0));
        write_layout_line<CHANNEL_RESULTS_HN_V_N>(rep, Real(c.Hn), Real(c.v), Real(c.n));
        write_layout_line<CHANNEL_RESULTS_QR>(rep, Real(c.Qr), Real(c.Qr1));
        write_layout_line<CHANNEL_RESULTS_QRD>(rep, Real(c.Qrd), Real(c.Qrd1));
        for (int k = 0; k < 3; ++k) write_line_end(rep);

        ReportReading r = read_report(rep.text);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_TRUE(r.report.notes.empty()) << c.what << ": " << r.report.notes[0];
        ASSERT_EQ(r.report.designs.size(), 1u) << c.what;
        const ChannelDataSection& d = r.report.designs[0].data;
        const ChannelResultsSection& s = r.report.designs[0].results;
        const double read[] = {d.Q, d.I, d.v1, d.b01, d.H1, d.m, d.d1, d.Akl, d.ALFAd, d.ALFAr,
                               s.B, s.H, s.b0, s.Hn, s.v, s.n, s.Qr, s.Qr1, s.Qrd, s.Qrd1};
        const double written[] = {c.Q, c.I, c.v1, c.b01, c.H1, c.m, c.d1, c.Akl, c.ALFAd, c.ALFAr,
                                  c.B, c.H, c.b0, c.Hn, c.v, c.n, c.Qr, c.Qr1, c.Qrd, c.Qrd1};
        for (int k = 0; k < 20; ++k) EXPECT_EQ(read[k], written[k]) << c.what << ", field " << k;
    }
}

struct BendValues {
    const char* what;
    double rm, l;
    std::int16_t sk;
    double sm, fm;
    double fim, R, S, X, Y, XS, YS, XO, YO;
};

TEST(ReportLayout, BendLinesComeBackFromPlotReport) {
    const BendValues cases[] = {
        {"at their widths", 100, 600, 2000, 150, 54.714, 3.83, 100.2, 6.7, 99.8, 6.7, 4.99, 0.33, -0.53, 3.83},
        {"wider and negative", 123456789.5, -0.125, -32768, 1e9, -12.5, 180.25, 2739707900.5, -0.5,
         -1234.5, 1e10, -99999.75, 0, 12345678.25, -0.0},
    };
    for (const BendValues& c : cases) {
        Bytes rep;
        write_line_end(rep);
        write_layout_line<BEND_RM>(rep, Real(c.rm));
        write_layout_line<BEND_L>(rep, Real(c.l));
        write_layout_line<BEND_SCALE>(rep, c.sk);
        write_layout_line<BEND_SM_FM>(rep, Real(c.sm), Real(c.fm));
        write_line_end(rep);
        write_layout_line<PART_FIM>(rep, Real(c.fim));
        write_layout_line<PART_R_S>(rep, Real(c.R), Real(c.S));
        write_layout_line<PART_X_Y>(rep, Real(c.X), Real(c.Y));
        write_layout_line<PART_XS_YS>(rep, Real(c.XS), Real(c.YS));
        write_layout_line<PART_XO_YO>(rep, Real(c.XO), Real(c.YO));

        ReportReading r = read_report(rep.text);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_TRUE(r.report.notes.empty()) << c.what << ": " << r.report.notes[0];
        ASSERT_EQ(r.report.layouts.size(), 1u) << c.what;
        const BendLayout& b = r.report.layouts[0];
        EXPECT_EQ(b.sk, c.sk) << c.what;
        ASSERT_EQ(b.parts.size(), 1u) << c.what;
        const BendPart& p = b.parts[0];
        EXPECT_TRUE(p.has_offset) << c.what;
        const double read[] = {b.rm, b.l, b.sm, b.fm, p.fim, p.R, p.S, p.X, p.Y, p.XS, p.YS, p.XO, p.YO};
        const double written[] = {c.rm, c.l, c.sm, c.fm, c.fim, c.R, c.S, c.X, c.Y, c.XS, c.YS, c.XO, c.YO};
        for (int k = 0; k < 13; ++k) EXPECT_EQ(read[k], written[k]) << c.what << ", field " << k;
    }
}

}  // namespace
