// The kit in two languages: each verdict's details said in English (the
// CSV's, the same in every language) and in the language of the messages
// (the table's), and the handouts in the class's language whatever the
// messages speak, the programs' Polish prompts quoted on the English one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/pages.h"
#include "kit_test_util.h"

namespace {

using kit_test::holds;
using kit_test::replaced;

// The handouts' catalogues are those of the build tree, for every test of
// the kit (the messages stay English, C, but where a test asks for Polish).
const bool catalogues_of_the_build = (messages_start(TESTS_LOCALEDIR), true);

const std::string CLASS =
    "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\r\n"
    "Jan Kowalski,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\r\n"
    "Anna Nowak,355,0.32,1.2,81,3,2,2,0.5,0.8,0.9,120,650\r\n";

ClassList class_list() {
    ClassList list;
    std::string error;
    EXPECT_TRUE(read_class(CLASS, list, error)) << error;
    return list;
}

// One check under Polish messages: the English details are those the
// English run gives, word for word (the CSV is the same), and the Polish
// ones say the same in Polish, the values in the same places.
TEST(KitLanguages, EachVerdictIsSaidInEnglishForTheCsvAndInPolishForTheReader) {
    ClassList list = class_list();
    std::string jan;
    int stop = 0;
    ASSERT_TRUE(channel_key_report(list.students[0], jan, stop));
    std::string data_only = jan.substr(0, jan.find("\r\n  WYNIKI") + 2);
    struct Case {
        const char* name;
        std::string bytes;
        const char* verdict;
        const char* english;  // in details
        const char* polish;   // in shown_details
    };
    const Case cases[] = {
        {"I typed as a ratio", replaced(data_only, "I   = 0.000300", "I   = 0.000000"),
         "data-differ", "I: assignment 0.300 \xE2\x80\xB0, report 0.000 \xE2\x80\xB0",
         "I: w zadaniu 0.300 \xE2\x80\xB0, w raporcie 0.000 \xE2\x80\xB0 (I podaje si\xC4\x99 w "
         "\xE2\x80\xB0, 0.300, nie jako u\xC5\x82"
         "amek)"},
        {"cut off", jan.substr(0, jan.size() / 2), "incomplete", "the report ends at line",
         "raport ko\xC5\x84"
         "czy si\xC4\x99 w wierszu"},
        {"no results", data_only, "incomplete",
         "no results section after the data (option o not used)",
         "brak sekcji wynik\xC3\xB3w po danych (nie u\xC5\xBCyto opcji o)"},
        {"empty", "", "not-a-report", "it is empty; expected a report of channel or bend",
         "oczekiwano raportu"},
        {"LF line ends", replaced(jan, "\r\n", "\n"), "ok",
         "read as the program wrote it: its LF line ends read as CR LF",
         "odczytany tak, jak zapisa\xC5\x82 go program: ko\xC5\x84"
         "ce wierszy LF"},
    };
    std::vector<HandedIn> in;
    for (const Case& c : cases) in.push_back({c.name, c.bytes, "", {}});
    // Why a file was not read is said where it is found, in the language
    // of the moment.
    auto with_unreadable = [&in] {
        std::vector<HandedIn> all = in;
        all.push_back({"gone.txt", "", "", said(N_("a link to a folder, not followed"))});
        return all;
    };
    std::vector<Verdict> english = check_reports(list, with_unreadable()), polish;
    {
        kit_test::MessagesIn pl("pl_PL.UTF-8");
        polish = check_reports(list, with_unreadable());
    }
    ASSERT_EQ(polish.size(), std::size(cases) + 1);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Verdict& v = polish[k];
        EXPECT_EQ(v.verdict, c.verdict) << c.name << ": " << v.details;
        EXPECT_EQ(v.details, english[k].details) << c.name;
        EXPECT_EQ(english[k].shown_details, english[k].details) << c.name;
        EXPECT_TRUE(holds(v.details, c.english)) << c.name << ": " << v.details;
        EXPECT_TRUE(holds(v.shown_details, c.polish)) << c.name << ": " << v.shown_details;
    }
    EXPECT_EQ(polish.back().shown_details, "dowi\xC4\x85zanie do folderu, pomini\xC4\x99te");
    EXPECT_EQ(verdict_csv(polish), verdict_csv(english));
    kit_test::MessagesIn pl("pl_PL.UTF-8");
    std::string table = verdict_table(polish);
    EXPECT_TRUE(table.starts_with("raport")) << table;
    EXPECT_TRUE(holds(table, "  werdykt  ")) << table;
    EXPECT_TRUE(holds(table, "  data-differ  ")) << table;  // the verdict's word stays
}

std::string texts_of(const std::vector<Sheet>& pages) {
    std::string all;
    for (const Sheet& s : pages)
        for (const SheetText& t : s.texts) all += t.text + "\n";
    return all;
}

// The handouts in the language asked, whatever the messages speak; the
// English one quotes the programs' prompts and menu entries as their
// screens show them, and names each value in English.
TEST(KitLanguages, HandoutsAreInTheClasssLanguageWithThePromptsQuotedInPolish) {
    ClassList list = class_list();
    list.students[1].channel_word[CH_BP] = "65";  // option b on Anna's handout
    std::string polish, english;
    {
        kit_test::MessagesIn en("C");
        polish = texts_of(make_key(list, "", "pl").handout_pages);
    }
    {
        kit_test::MessagesIn pl("pl_PL.UTF-8");
        english = texts_of(make_key(list, "", "en").handout_pages);
    }
    for (const char* words : {"Program channel: przekr\xC3\xB3j normalny koryta regulowanego\n",
                              "opcja d (dane g\xC5\x82\xC3\xB3wne):\n",
                              "opcja b (za\xC5\x82o\xC5\xBC"
                              "enie Bp):\n",
                              "opcja d (dane rm oraz l):\n", "Nazwisko studenta\n",
                              "Przep\xC5\x82yw\n", "\xE2\x80\xB0 (promile)\n"})
        EXPECT_TRUE(holds(polish, words)) << words << "\n" << polish;
    for (const char* words :
         {"Program channel: the normal cross-section of a regulated channel\n",
          "option d (\"dane glowne\", the main data):\n",
          "option b (\"zalozenie Bp\", the assumed width Bp):\n",
          "option d (\"dane - rm oraz l\", the data rm and l):\n",
          "at \"Podaj nazwe zbioru wynik\xC3\xB3w:\"", "\"wybierz opcje - \"",
          "\"Nazwisko studenta:\"\n", "\"Przeplyw [m3/s] Q =\"\n", "\nflow\n",
          "\"promien minimalny rm=\"\n", "\nminimum radius\n", "\n\xE2\x80\xB0\n"})
        EXPECT_TRUE(holds(english, words)) << words << "\n" << english;
    for (const char* polish_only : {"opcja", "Uruchom", "Liczby", "promile"})
        EXPECT_FALSE(holds(english, polish_only)) << polish_only << "\n" << english;
}

}  // namespace
