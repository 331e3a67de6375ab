// The key beside the real programs: the key sequence typed into channel and
// bend in the pseudo-terminal gives byte for byte the report of the key, and
// check finds those reports ok and every planted fault with its verdict and
// the slip that explains it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness/program_run.h"
#include "kit_test_util.h"

namespace {

using kit_test::replaced;

using runs::Prog;
using runs::ProgramRun;

// Michał sets options p, b and c, and his bend is gentle enough (fm below
// 7.5 degrees) for the step counts to count; Anna's name is longer than the
// 15 characters channel keeps.
const std::string CLASS =
    "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,m1,p,Bp,rm,l,a,b,c\r\n"
    "Jan Kowalski,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,,,,100,600,,,\r\n"
    "Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w,362,0.31,1.25,78,3,2,2,0.52,0.8,0.9,1,0.04,55,500,300,5,4,4\r\n"
    "Anna Nowak-Wielka-D\xC5\x82uga,340,0.29,1.15,82,3,2,2,0.48,0.82,0.88,,,,,,,,\r\n"
    "Ewa Zaj\xC4\x85"
    "c,,,,,,,,,,,,,,120,650,,,\r\n";

struct ChannelKeys {
    std::string name;
    std::vector<std::string> data;  // Q ... ALFAd as typed
    std::string m1, p, Bp;          // empty: the option is not used
};
struct BendKeys {
    std::string rm, l;
    std::vector<std::string> counts;  // empty: option c is not used
};

std::string typed_channel(const ChannelKeys& k) {
    ProgramRun r(Prog::channel, KIT_CHANNEL);
    r.start_with_report("rep");
    PtySession& s = r.s;
    if (!k.m1.empty()) {
        r.type_line("p");
        EXPECT_TRUE(pty_wait_for_row(s, 1, "          Liczba strumieni w korycie m1 = "))
            << pty_screen_text(s);
        r.type_line(k.m1);
        EXPECT_TRUE(pty_wait_for_row(s, 2, "          Wskaznik porowatosci        p = "))
            << pty_screen_text(s);
        r.type_line(k.p);
        r.wait_menu();
    }
    if (!k.Bp.empty()) {
        r.type_line("b");
        EXPECT_TRUE(pty_wait_for_row(s, 1, "podac  Bp = ")) << pty_screen_text(s);
        r.type_line(k.Bp);
        r.wait_menu();
    }
    r.channel_data(k.name, k.data);
    r.results();
    r.end_run();
    return r.report();
}

std::string typed_bend(const BendKeys& k) {
    ProgramRun r(Prog::bend, KIT_BEND);
    r.start_with_report("luk");
    if (!k.counts.empty()) {
        r.type_line("c");
        for (const std::string& c : k.counts) r.type_line(c);
        r.wait_menu();
    }
    r.bend_data(k.rm, k.l);
    r.type_line("");
    r.wait_menu();
    r.results();
    r.end_run();
    return r.report();
}

const ChannelKeys JAN = {
    "Jan Kowalski", {"350", "0.3", "1.2", "80", "3", "2", "2", "0.5", "0.8", "0.9"}, "", "", ""};
const ChannelKeys MICHAL = {"Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w",
                            {"362", "0.31", "1.25", "78", "3", "2", "2", "0.52", "0.8", "0.9"},
                            "1",
                            "0.04",
                            "55"};
const ChannelKeys ANNA = {"Anna Nowak-Wielka-D\xC5\x82uga",
                          {"340", "0.29", "1.15", "82", "3", "2", "2", "0.48", "0.82", "0.88"},
                          "",
                          "",
                          ""};
const BendKeys JAN_BEND = {"100", "600", {}};
const BendKeys MICHAL_BEND = {"500", "300", {"5", "4", "4"}};
const BendKeys EWA_BEND = {"120", "650", {}};

// The real programs' reports of the key sequences, typed once for all tests.
class KitBesideThePrograms : public ScratchDir {
protected:
    static std::map<std::string, std::string>* typed;
    static void SetUpTestSuite() {
        typed = new std::map<std::string, std::string>;
        (*typed)["jan-channel"] = typed_channel(JAN);
        (*typed)["michal-channel"] = typed_channel(MICHAL);
        (*typed)["anna-channel"] = typed_channel(ANNA);
        (*typed)["jan-bend"] = typed_bend(JAN_BEND);
        (*typed)["michal-bend"] = typed_bend(MICHAL_BEND);
        (*typed)["ewa-bend"] = typed_bend(EWA_BEND);
    }
    static void TearDownTestSuite() {
        delete typed;
        typed = nullptr;
    }
    const std::string& real(const std::string& which) { return typed->at(which); }

    std::string class_file;
    void SetUp() override {
        ScratchDir::SetUp();
        class_file = place("class.csv", CLASS);
    }

    // check of reports with these bytes; the verdict lines of the CSV.
    kit_test::Run check(const std::vector<std::pair<std::string, std::string>>& reports,
                        std::vector<std::string>* csv_rows = nullptr) {
        std::vector<std::string> args = {"check", class_file};
        for (const auto& [name, bytes] : reports) args.push_back(place(name, bytes));
        args.push_back("--csv");
        args.push_back((dir / "verdicts.csv").string());
        kit_test::Run r = kit_test::class_kit(args, dir);
        if (csv_rows) {
            std::string csv = read_bytes(dir / "verdicts.csv");
            for (std::size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos;
                 at = end + 2)
                csv_rows->push_back(csv.substr(at, end - at));
        }
        return r;
    }
};
std::map<std::string, std::string>* KitBesideThePrograms::typed = nullptr;

TEST_F(KitBesideThePrograms, KeyReportsAreTheProgramsOwnByteForByte) {
    kit_test::Run r = kit_test::class_kit({"make", class_file, "-o", "key"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::pair<const char*, const char*> pairs[] = {
        {"01-jan-kowalski-channel.txt", "jan-channel"},
        {"02-michal-zolw-channel.txt", "michal-channel"},
        {"03-anna-nowak-wielka-dluga-channel.txt", "anna-channel"},
        {"01-jan-kowalski-bend.txt", "jan-bend"},
        {"02-michal-zolw-bend.txt", "michal-bend"},
        {"04-ewa-zajac-bend.txt", "ewa-bend"},
    };
    for (const auto& [file, which] : pairs) {
        std::string key = read_bytes(dir / "key" / "reports" / file);
        EXPECT_FALSE(key.empty()) << file;
        EXPECT_EQ(key, real(which)) << file;
    }
    // Anna's name line: the first 15 characters, as the program kept them.
    EXPECT_TRUE(real("anna-channel").starts_with("Anna Nowak-Wiel\r\n"));
    EXPECT_TRUE(real("michal-channel").starts_with("Micha\x88 \xBD\xA2\x88w\r\n"));
}

TEST_F(KitBesideThePrograms, TheProgramsOwnReportsAreOk) {
    std::vector<std::string> rows;
    kit_test::Run r = check({{"a.txt", real("jan-channel")},
                             {"b.txt", real("michal-channel")},
                             {"c.txt", real("anna-channel")},
                             {"d.txt", real("jan-bend")},
                             {"e.txt", real("michal-bend")},
                             {"f.txt", real("ewa-bend")}},
                            &rows);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(rows.size(), 7u) << r.out;
    EXPECT_EQ(rows[0], "report,student,program,verdict,details,sender");
    // No details, and no sender: the files' names name nobody.
    const char* expected[] = {"Jan Kowalski,channel,ok,,",
                              "Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w,channel,ok,,",
                              "Anna Nowak-Wielka-D\xC5\x82uga,channel,ok,,",
                              "Jan Kowalski,bend,ok,,",
                              "Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w,bend,ok,,",
                              ("Ewa Zaj\xC4\x85"
                               "c,bend,ok,,")};
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(rows[k + 1].ends_with(expected[k])) << rows[k + 1];
    EXPECT_NE(r.out.find("student"), std::string::npos);
}

// Each planted fault: the report's bytes, the verdict and a part of its
// details that names the fault or the slip.
struct Planted {
    const char* name;
    std::string bytes;
    const char* verdict;
    const char* details;
};

std::string without_line(const std::string& bytes, const std::string& starting) {
    std::size_t at = bytes.find("\r\n" + starting);
    EXPECT_NE(at, std::string::npos) << starting;
    if (at == std::string::npos) return bytes;
    std::size_t end = bytes.find("\r\n", at + 2);
    return bytes.substr(0, at) + bytes.substr(end);
}

TEST_F(KitBesideThePrograms, PlantedFaultsGetTheirVerdictsAndTheSlipsTheirDiagnosis) {
    const std::string& jan = real("jan-channel");
    const std::string& michal = real("michal-channel");
    // Slips typed into the real programs: option p or b or c left out, one
    // value typed differently.
    ChannelKeys no_p = MICHAL;
    no_p.m1 = no_p.p = "";
    ChannelKeys no_b = MICHAL;
    no_b.Bp = "";
    ChannelKeys other_q = JAN;
    other_q.data[0] = "351";
    BendKeys no_c = MICHAL_BEND;
    no_c.counts.clear();
    BendKeys other_l = JAN_BEND;
    other_l.l = "610";
    // Jan's name on Michał's data and results: the two reports swapped and
    // the names changed back.
    std::string swapped = michal.substr(michal.find("\r\n"));
    swapped = "Jan Kowalski" + swapped;

    std::vector<Planted> cases = {
        {"digit", replaced(jan, "B  = 68.56", "B  = 68.57"), "results-differ",
         "line 13, B: expected 68.56, found 68.57"},
        {"swapped", swapped, "other-data",
         "the data are the assignment of Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w (row 2)"},
        {"typed-q", typed_channel(other_q), "data-differ",
         "line 5, Q: assignment 350.00, report 351.00; the results are those of its data section"},
        {"no-p", typed_channel(no_p), "results-differ",
         "the results are those of the program's default m1 = 1 and p = 0.033 (option p not used)"},
        {"no-b", typed_channel(no_b), "results-differ",
         "the results are those of the program's default Bp = 60 (option b not used)"},
        {"cut", jan.substr(0, jan.find("Qrd =") + 9), "incomplete",
         "the report ends at line 16, within the results"},
        {"no-results", jan.substr(0, jan.find("\r\n  WYNIKI") + 2), "incomplete",
         "no results section after the data"},
        {"line-removed", without_line(jan, "Nape\x88nienie"), "results-differ",
         "line 14: missing \"\"Nape\xC5\x82nienie Hn =  4.51"},  // quotes doubled in the CSV,
        {"no-c", typed_bend(no_c), "results-differ",
         "the results are those of the program's default a = b = c = 3 (option c not used)"},
        {"bend-typed-l", typed_bend(other_l), "data-differ",
         "line 3, l: assignment 600.000, report 610.000; the results are those of its data section"},
        {"bend-cut", real("ewa-bend").substr(0, 1000), "incomplete", "within the parts"},
        {"bend-digit", replaced(real("ewa-bend"), "kat fim= 3.458", "kat fim= 3.459"),
         "results-differ", "line 7, fim: expected 3.458, found 3.459"},
        // Option d with the name mistyped, then the whole run again: whose by
        // the name typed right, the first section flagged.
        {"retyped",
         replaced(jan.substr(0, jan.find("\r\n  WYNIKI") + 2), "Jan Kowalski", "Jan Kowalsky") +
             jan,
         "data-differ", "line 1: assignment \"\"Jan Kowalski\"\", report \"\"Jan Kowalsky\"\""},
        {"nobody", replaced(jan, "Jan Kowalski", "Jan Nowak"), "unknown-student",
         "the name \"\"Jan Nowak\"\" is no student's of the class"},
        {"bend-nobody", typed_bend({"77", "777", {}}), "unknown-student",
         "rm = 77.000, l = 777.000: no student's assignment"},
        {"text", "Dear teacher,\r\nplease find my report attached.\r\n", "not-a-report",
         "it is no report of channel or bend"},
        {"bytes", std::string("\x00\xFF\x01\xFE\r\n\x00", 7), "not-a-report",
         "it is no report of channel or bend"},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Planted& c : cases) files.push_back({std::string(c.name) + ".txt", c.bytes});
    std::vector<std::string> rows;
    kit_test::Run r = check(files, &rows);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    ASSERT_EQ(rows.size(), cases.size() + 1) << r.out;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::string& row = rows[k + 1];
        std::string verdict = std::string(",") + cases[k].verdict + ",";
        EXPECT_NE(row.find(verdict), std::string::npos) << cases[k].name << ": " << row;
        EXPECT_NE(row.find(cases[k].details), std::string::npos) << cases[k].name << ": " << row;
    }
    // The table for the terminal holds the same verdicts.
    std::size_t digit = r.out.find("digit.txt");
    ASSERT_NE(digit, std::string::npos) << r.out;
    std::string row = r.out.substr(digit, r.out.find('\n', digit) - digit);
    EXPECT_NE(row.find("  Jan Kowalski  "), std::string::npos) << row;
    EXPECT_NE(row.find("  results-differ  "), std::string::npos) << row;
    EXPECT_TRUE(row.ends_with("  line 13, B: expected 68.56, found 68.57")) << row;
}

}  // namespace
