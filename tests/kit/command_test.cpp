// The class-kit command: its exit statuses, nothing written on unusable
// input, the key's drawings as plot-report makes them, a class of thirty in
// time, and check within plot-report's bounds on any bytes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "kit_test_util.h"
#include "limited_run.h"

namespace fs = std::filesystem;

namespace {

using kit_test::BASE;

using kit_test::class_kit;

std::string thirty_names() {
    std::string names = "\xEF\xBB\xBF";  // as a spreadsheet or Notepad saves it
    for (int k = 1; k <= 30; ++k) names += "Student Nr " + std::to_string(k) + "\r\n";
    return names;
}

// A PDF without its creation date, the one part that differs from run to run.
std::string undated(std::string pdf) {
    return std::regex_replace(pdf, std::regex("/CreationDate \\(D:[0-9]+Z\\)"), "/CreationDate ()");
}

class Command : public ScratchDir {};

TEST_F(Command, ThirtyStudentsVariedAndKeyedInUnderTwoSeconds) {
    place("base.csv", BASE);
    place("names.txt", thirty_names());
    kit_test::Run vary =
        class_kit({"vary", "base.csv", "--students", "names.txt", "--seed", "5"}, dir);
    ASSERT_EQ(vary.status, 0) << vary.err;
    place("class.csv", vary.out);
    kit_test::Run make =
        class_kit({"make", "class.csv", "-o", "key", "--title", "\xC4\x86wiczenie 2"}, dir);
    ASSERT_EQ(make.status, 0) << make.err;
    // Nothing to tell (the leak checker of a sanitiser build may add its own lines).
    EXPECT_EQ(make.err.find("class-kit"), std::string::npos) << make.err;
    // Under the sanitisers every run is several times slower.
    EXPECT_LT(vary.seconds + make.seconds, UNDER_SANITISER ? 10.0 : 2.0);
    std::cout << "vary " << vary.seconds << " s, make " << make.seconds << " s\n";

    // 30 rows in each key table, 60 reports with their drawings and worked
    // solutions, 30 handouts.
    std::string channel = read_bytes(dir / "key" / "key-channel.csv");
    std::string bend = read_bytes(dir / "key" / "key-bend.csv");
    EXPECT_EQ(std::count(channel.begin(), channel.end(), '\n'), 31);
    EXPECT_EQ(std::count(bend.begin(), bend.end(), '\n'), 31);
    EXPECT_TRUE(bend.starts_with("row,student,sm,fm,parts,S,X,Y\r\n1,Student Nr 1,")) << bend;
    int reports = 0, drawings = 0, solutions = 0;
    for (const auto& e : fs::directory_iterator(dir / "key" / "reports")) {
        bool solution = e.path().filename().string().ends_with("-solution.pdf");
        reports += e.path().extension() == ".txt";
        drawings += e.path().extension() == ".pdf" && !solution;
        solutions += solution;
    }
    EXPECT_EQ(reports, 60);
    EXPECT_EQ(drawings, 60);
    EXPECT_EQ(solutions, 60);
    std::string handouts = read_bytes(dir / "key" / "handouts.pdf");
    EXPECT_TRUE(handouts.starts_with("%PDF-"));
    std::size_t pages = 0;
    for (std::size_t at = handouts.find("/Type /Page"); at != std::string::npos;
         at = handouts.find("/Type /Page", at + 1))
        pages += handouts.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 30u);
    EXPECT_TRUE(read_bytes(dir / "key" / "key.pdf").starts_with("%PDF-"));

    // The same seed, the same class; every report checks ok.
    EXPECT_EQ(class_kit({"vary", "base.csv", "--students", "names.txt", "--seed", "5"}, dir).out,
              vary.out);
    std::vector<std::string> args = {"check", "class.csv"};
    for (const auto& e : fs::directory_iterator(dir / "key" / "reports"))
        if (e.path().extension() == ".txt") args.push_back(e.path().string());
    kit_test::Run check = class_kit(args, dir);
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 61);
}

TEST_F(Command, KeyDrawingsAreThoseOfPlotReport) {
    place("class.csv",
          "student,rm,l,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd\r\n"
          "Jan Kowalski,100,600,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9\r\n");
    ASSERT_EQ(class_kit({"make", "class.csv", "-o", "key"}, dir).status, 0);
    for (const char* stem : {"01-jan-kowalski-channel", "01-jan-kowalski-bend"}) {
        fs::path report = dir / "key" / "reports" / (std::string(stem) + ".txt");
        fs::copy_file(report, dir / (std::string(stem) + ".txt"));
        kit_test::Run plot = kit_test::run(KIT_PLOT_REPORT, {std::string(stem) + ".txt"}, dir);
        ASSERT_EQ(plot.status, 0) << plot.err;
        std::string theirs = undated(read_bytes(dir / (std::string(stem) + ".pdf")));
        std::string ours =
            undated(read_bytes(dir / "key" / "reports" / (std::string(stem) + ".pdf")));
        EXPECT_GT(ours.size(), 1000u);
        EXPECT_EQ(ours, theirs) << stem;
    }
}

// make writes each report's worked solution beside it, the PDF plot-report
// --solution writes of that report; with --no-solutions none; --solutions,
// which once asked for them, is still taken.
TEST_F(Command, KeySolutionsAreThoseOfPlotReport) {
    place("class.csv",
          "student,rm,l,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd\r\n"
          "Jan Kowalski,100,600,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9\r\n");
    ASSERT_EQ(class_kit({"make", "--no-solutions", "class.csv", "-o", "plain"}, dir).status, 0);
    EXPECT_FALSE(fs::exists(dir / "plain" / "reports" / "01-jan-kowalski-channel-solution.pdf"));
    EXPECT_TRUE(fs::exists(dir / "plain" / "reports" / "01-jan-kowalski-channel.pdf"));
    ASSERT_EQ(class_kit({"make", "--solutions", "class.csv", "-o", "asked"}, dir).status, 0);
    EXPECT_TRUE(fs::exists(dir / "asked" / "reports" / "01-jan-kowalski-bend-solution.pdf"));
    kit_test::Run make = class_kit({"make", "class.csv", "-o", "key"}, dir);
    ASSERT_EQ(make.status, 0) << make.err;
    for (const char* stem : {"01-jan-kowalski-channel", "01-jan-kowalski-bend"}) {
        fs::path report = dir / "key" / "reports" / (std::string(stem) + ".txt");
        fs::copy_file(report, dir / (std::string(stem) + ".txt"));
        kit_test::Run plot =
            kit_test::run(KIT_PLOT_REPORT, {"--solution", std::string(stem) + ".txt"}, dir);
        ASSERT_EQ(plot.status, 0) << plot.err;
        std::string theirs = undated(read_bytes(dir / (std::string(stem) + "-solution.pdf")));
        std::string ours =
            undated(read_bytes(dir / "key" / "reports" / (std::string(stem) + "-solution.pdf")));
        EXPECT_GT(ours.size(), 10000u);
        EXPECT_EQ(ours, theirs) << stem;
    }
}

TEST_F(Command, ExitStatusesAndNothingWrittenOnUnusableInput) {
    place("class.csv", "student,rm,l\r\nJan,100,600\r\nEwa,0,600\r\n");
    place("bad.csv", "student,rm,l\r\nJan,100,6OO\r\n");
    place("base.csv", BASE);
    place("names.txt", "Jan\nEwa\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;  // a part of standard error
    } cases[] = {
        {{"make", "bad.csv", "-o", "k1"}, 2, "bad.csv: line 2, column l: \"6OO\" is no number"},
        {{"make", "missing.csv", "-o", "k2"}, 2, "missing.csv: cannot be read"},
        {{"make", "class.csv"}, 2, "make needs -o DIR"},
        {{"check", "bad.csv", "class.csv"}, 2, "line 2, column l"},
        {{"check", "class.csv", "nowhere.txt"}, 2, "nowhere.txt: cannot be read"},
        {{"check", "class.csv"}, 2, "check needs at least one report"},
        {{"vary", "base.csv"}, 2, "vary needs --students NAMES.txt"},
        {{"vary", "base.csv", "--students", "names.txt", "--spread", "1.5"},
         2,
         "--spread takes a number"},
        {{"vary", "class.csv", "--students", "names.txt"}, 2, "the base file holds 2 rows"},
        {{"grade"}, 2, "unknown command grade"},
        {{"make", "class.csv", "-o", "k3", "--colour"}, 2, "unknown option --colour"},
        {{"make", "class.csv", "-o", "k4"},
         2,
         "class-kit: row 2 (line 3, Ewa): bend ends in a fatal stop, Runtime error 200 (division "
         "by zero); its key is not written\nclass-kit: nothing written; --allow-failing"},
        {{"make", "class.csv", "-o", "k5", "--allow-failing"},
         1,
         "class-kit: row 2 (line 3, Ewa): bend ends in a fatal stop, Runtime error 200 (division "
         "by zero); its key is not written\n"},
    };
    for (const Case& c : cases) {
        kit_test::Run r = class_kit(c.args, dir);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    for (const char* k : {"k1", "k2", "k3", "k4"}) EXPECT_FALSE(fs::exists(dir / k)) << k;
    // Allowed, the failing row's key is left out and its row marked, the
    // others are written.
    EXPECT_TRUE(fs::exists(dir / "k5" / "reports" / "01-jan-bend.txt"));
    EXPECT_FALSE(fs::exists(dir / "k5" / "reports" / "02-ewa-bend.txt"));
    std::string key = read_bytes(dir / "k5" / "key-bend.csv");
    EXPECT_EQ(std::count(key.begin(), key.end(), '\n'), 3);
    EXPECT_NE(key.find("\r\n2,Ewa,not computed: Runtime error 200"), std::string::npos) << key;

    kit_test::Run help = class_kit({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: class-kit vary BASE.csv --students NAMES.txt"))
        << help.out;
    // The paragraph of the columns, taken from the programs' tables and
    // filled into lines of at most 78 characters, its words as they were.
    std::size_t start = help.out.find("The class file is CSV");
    ASSERT_NE(start, std::string::npos) << help.out;
    std::string paragraph = help.out.substr(start, help.out.find("\n\n", start) + 1 - start);
    std::string joined;
    for (std::size_t from = 0, end; from < paragraph.size(); from = end + 1) {
        end = paragraph.find('\n', from);
        EXPECT_LE(end - from, 78u) << paragraph.substr(from, end - from);
        joined += paragraph.substr(from, end - from) + " ";
    }
    EXPECT_NE(joined.find("then channel's Q, I (per mille), v1, b01, H1, m, d1 (mm), Akl, ALFAr, "
                          "ALFAd and optionally m1, p, Bp, and bend's rm, l and optionally a, b, "
                          "c.  Empty optional cells take the programs' defaults. "),
              std::string::npos)
        << help.out;
    kit_test::Run version = class_kit({"--version"}, dir);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out,
              "class-kit (KT-WOL) " KT_VERSION "\nCopyright (C) 2026 KT-WOL project team\n");
}

// The command line by the rule of channel, bend and plot-report: the options
// in order, the first -h, --help or --version answering whatever follows, a
// wrong option refused where it stands, the files looked at after every
// option, "--" ending the options; an unknown command is refused at once.  A
// refused argument and a file name are shown with their control characters
// escaped.
TEST_F(Command, CommandLineByTheRuleOfTheOtherPrograms) {
    place("class.csv", "student,rm,l\r\nJan,100,600\r\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // the start of standard output
        std::string err;  // a part of standard error
    } cases[] = {
        {{"make", "--help", "--"}, 0, "usage: class-kit vary", ""},
        {{"make", "class.csv", "-o", "k1", "--version"},
         0,
         "class-kit (KT-WOL) " KT_VERSION "\n",
         ""},
        {{"check", "class.csv", "-h", "--bogus"}, 0, "usage: class-kit vary", ""},
        {{"vary", "a.csv", "b.csv", "--help"}, 0, "usage: class-kit vary", ""},
        {{"--", "--help"}, 2, "", "unknown command --help (vary, make or check)"},
        {{"make", "--bogus", "--help"}, 2, "", "unknown option --bogus; see class-kit --help"},
        {{"grade", "--help"}, 2, "", "unknown command grade (vary, make or check)"},
        {{"make", "class.csv", "-o", "k2", "--", "--help"},
         2,
         "",
         "one class file (class.csv, --help)"},
        {{"check", "class.csv", "--", "-r.txt"}, 2, "", "class-kit: -r.txt: cannot be read\n"},
        {{"make", "\x1b[2J", "-o", "k3"}, 2, "", "class-kit: \\033[2J: cannot be read\n"},
        {{"vary", "base.csv", "--\x1b]0;x\a"}, 2, "", "unknown option --\\033]0;x\\a;"},
        {{"\x1b[2J"}, 2, "", "unknown command \\033[2J ("},
        {{"check", "class.csv", "-" + std::string(100000, 'x')},
         2,
         "",
         "unknown option -" + std::string(63, 'x') + "...; see"},
    };
    for (const Case& c : cases) {
        kit_test::Run r = class_kit(c.args, dir);
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
        }
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
        }
    }
    for (const char* k : {"k1", "k2", "k3"}) EXPECT_FALSE(fs::exists(dir / k)) << k;
}

// check on bytes no program wrote, under plot-report's bounds: 200 MB of
// address space and 2 s; each gets a verdict, none a crash.
TEST_F(Command, CheckOfAnyBytesIsAVerdictWithinTheBounds) {
    place("class.csv",
          "student,rm,l,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd\r\n"
          "Jan Kowalski,100,600,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9\r\n");
    ASSERT_EQ(class_kit({"make", "class.csv", "-o", "key"}, dir).status, 0);
    std::string channel = read_bytes(dir / "key" / "reports" / "01-jan-kowalski-channel.txt");
    std::string bend = read_bytes(dir / "key" / "reports" / "01-jan-kowalski-bend.txt");
    std::string all_bytes;
    for (int k = 0; k < 256; ++k) all_bytes += static_cast<char>(k);
    std::string many_layouts;
    while (many_layouts.size() < (15u << 20)) many_layouts += bend;
    std::string many_lines = channel + std::string(15u << 20, '\n');
    std::string huge_bend = bend;
    // A layout of bend with rm and l far beyond any exercise.
    huge_bend.replace(huge_bend.find("100.000"), 7, "0.001");
    struct Case {
        const char* name;
        std::string bytes;
        const char* verdict;
    } cases[] = {
        {"all-bytes", all_bytes, "not-a-report"},
        {"over-16mb", std::string((16u << 20) + 1, 'x'), "not-a-report"},
        {"many-lines", many_lines, "not-a-report"},
        {"many-layouts", many_layouts, "incomplete"},  // past the 100th not checked
        {"nothing", "", "not-a-report"},
        {"huge-bend", huge_bend, "data-differ"},
    };
    for (const Case& c : cases) {
        place(std::string(c.name) + ".txt", c.bytes);
        RunLimits limits;
        LimitedRun run = run_limited(
            KIT_CLASS_KIT, {"check", "class.csv", std::string(c.name) + ".txt", "--csv", "v.csv"},
            dir / "err", [&] {
                RunLimits l;
                l.cwd = dir;
                return l;
            }());
        EXPECT_FALSE(run.timed_out) << c.name;
        EXPECT_EQ(run.signal, 0) << c.name << run.err;
        EXPECT_EQ(run.status, 1) << c.name << run.err;
        EXPECT_LE(run.seconds, allowed_seconds(limits)) << c.name;
        if (!UNDER_SANITISER) {
            EXPECT_LE(run.max_rss_kb, limits.megabytes * 1024) << c.name;
        }
        std::string csv = read_bytes(dir / "v.csv");
        EXPECT_NE(csv.find(std::string(",") + c.verdict + ","), std::string::npos)
            << c.name << ": " << csv;
    }
}

}  // namespace
