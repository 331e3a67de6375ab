// key.pdf and handouts.pdf as sheets: Polish headings with the report's
// units, every text within the paper however long the names and the title
// (measured in the renderer's own face), the handout's sentences without
// double spaces.
#include <cairo.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit_test_util.h"

namespace {

// The extent of a text across the page as cairo draws it (plot/render.cpp:
// DejaVu Sans, the size in mm, the anchor at its start, middle or end).
struct Extent {
    double left, right;
};
Extent extent(cairo_t* cr, const SheetText& t) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, t.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t.text.c_str(), &e);
    double before = t.align == TextAlign::start ? 0 : t.align == TextAlign::middle ? 0.5 : 1;
    double left = t.at.x - before * e.x_advance;
    return {left, left + e.x_advance};
}

// Every text of the sheets within the paper, 8 mm of margin kept; and no
// two texts of one line over each other.
void within_paper(const std::vector<Sheet>& sheets, const std::string& what) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // The advances as a PDF has them: a 1 mm pixel would round each one to
    // whole pixels (hinted metrics), far from the page's.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    for (std::size_t p = 0; p < sheets.size(); ++p) {
        const Sheet& s = sheets[p];
        std::vector<std::pair<const SheetText*, Extent>> seen;
        for (const SheetText& t : s.texts) {
            Extent e = extent(cr, t);
            EXPECT_GE(e.left, 8) << what << " page " << p + 1 << ": " << t.text;
            EXPECT_LE(e.right, s.width - 8) << what << " page " << p + 1 << ": " << t.text;
            EXPECT_LE(t.at.y, s.height - 8) << what << " page " << p + 1 << ": " << t.text;
            for (const auto& [o, oe] : seen) {
                if (std::abs(o->at.y - t.at.y) < 0.5 * std::min(o->size, t.size)) {
                    EXPECT_TRUE(e.right <= oe.left + 0.01 || oe.right <= e.left + 0.01)
                        << what << " page " << p + 1 << ": \"" << t.text << "\" over \"" << o->text
                        << "\"";
                }
            }
            seen.push_back({&t, e});
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

const std::string HEADER = "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\r\n";

ClassList class_of(const std::string& rows) {
    ClassList list;
    std::string error;
    EXPECT_TRUE(read_class(HEADER + rows, list, error)) << error;
    return list;
}

TEST(DealPages, KeyHeadingsArePolishWithTheUnitsOfTheReport) {
    kit_test::MessagesIn polish("pl_PL.UTF-8");
    Key key = make_key(class_of("Jan,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\r\n"), "");
    ASSERT_EQ(key.key_pages.size(), 2u);
    std::vector<std::string> channel, bend;
    for (const SheetText& t : key.key_pages[0].texts)
        if (t.bold) channel.push_back(t.text);
    for (const SheetText& t : key.key_pages[1].texts)
        if (t.bold) bend.push_back(t.text);
    EXPECT_EQ(channel, (std::vector<std::string>{"Klucz: channel (wyniki jak w raporcie)", "lp.",
                                                 "student", "B [m]", "H [m]", "b0 [m]", "Hn [m]",
                                                 "v [m/s]", "n", "Qr [kg/s]", "Qr1 [kg/s]",
                                                 "Qrd [m3/dobe]", "Qrd1 [m3/dobe]"}));
    EXPECT_EQ(bend, (std::vector<std::string>{"Klucz: bend (sm, fm, liczba części, ostatnia część)",
                                              "lp.", "student", "sm [m]", "fm [stopni]", "części",
                                              "S [m]", "X [m]", "Y [m]"}));
    // The CSVs keep their column names for the spreadsheets that read them.
    EXPECT_TRUE(key.files[2].bytes.starts_with("row,student,B,H,b0,"));
}

TEST(DealPages, LongNamesAndTitlesStayOnThePaper) {
    const std::string long_name =
        "Aleksandra Magdalena Wiśniewska-Konstantynopolitańczykiewicz-Żółtowska";
    const std::string endless(120, 'W');  // one word, no blank to break at
    const std::string title =
        "Ćwiczenie projektowe nr 3 z regulacji rzek: przekrój normalny koryta i łuk "
        "kosinusoidalny, grupa 2, semestr zimowy 2026/2027, Wydział Inżynierii Środowiska";
    std::string rows;
    for (const std::string& name : {long_name, endless, std::string("Jan")})
        rows += "\"" + name + "\",350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\r\n";
    rows.replace(rows.rfind(",100,600"), 8, ",0,600");  // Jan's bend stops: a note in the key
    ClassList list = class_of(rows);
    // Names that differ in their first 15 characters, as the program keeps them.
    Key key = make_key(list, title);
    ASSERT_EQ(key.failures.size(), 1u);
    within_paper(key.key_pages, "key.pdf");
    within_paper(key.handout_pages, "handouts.pdf");
    // Everything is there: the long name in full over its lines.
    std::string handout;
    for (const SheetText& t : key.handout_pages[0].texts) handout += t.text;
    EXPECT_NE(handout.find("Konstantynopolitańczykiewicz"), std::string::npos);
    std::size_t ws = 0;
    for (const SheetText& t : key.handout_pages[1].texts)
        ws += static_cast<std::size_t>(std::count(t.text.begin(), t.text.end(), 'W'));
    EXPECT_GE(ws, 2 * endless.size());  // the heading's name and the value to type
    // The English handout takes two lines a value (the prompt quoted, its
    // English name beneath): with every option of both programs given it
    // still fits its page.
    for (Student& s : list.students) {
        s.channel_word[CH_M1] = "2", s.channel_word[CH_P] = "0.04", s.channel_word[CH_BP] = "65";
        s.bend_word[BE_A] = "6", s.bend_word[BE_B] = "4", s.bend_word[BE_C] = "5";
    }
    Key english = make_key(list, title, "en");
    within_paper(english.handout_pages, "handouts.pdf in English");
}

TEST(DealPages, HandoutSentencesHaveNoDoubleSpaces) {
    ClassList list;
    std::string error;
    ASSERT_TRUE(
        read_class("student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,m1,p,Bp,rm,l,a,b,c\r\n"
                   "Jan,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,2,0.04,55,100,600,4,3,3\r\n",
                   list, error))
        << error;
    Key key = make_key(list, "Ćwiczenie 3");
    ASSERT_EQ(key.handout_pages.size(), 1u);
    for (const SheetText& t : key.handout_pages[0].texts) {
        EXPECT_EQ(t.text.find("  "), std::string::npos) << "\"" << t.text << "\"";
        EXPECT_EQ(t.text, t.text.empty() ? t.text : t.text.substr(t.text.find_first_not_of(' ')));
    }
}

}  // namespace
