// class-kit check on hand-ins as a course platform gives them: folders read
// with everything in them, ZIP files read entry by entry within the report
// limit, the sender told by the folder names, files that cannot be read
// among the others, outputs that would replace an input refused, and the
// roster beside the verdicts.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "kit_test_util.h"
#include "limited_run.h"

namespace fs = std::filesystem;

namespace {

using kit_test::holds;

using kit_test::class_kit;

// Anna and Jan share their bend assignment; only the sender tells whose.
const std::string CLASS =
    "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\r\n"
    "Jan Kowalski,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\r\n"
    "Anna Nowak,355,0.32,1.2,81,3,2,2,0.5,0.8,0.9,100,600\r\n"
    "Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w,362,0.31,1.25,78,3,2,2,0.52,0.8,0.9,120,650\r\n";
const std::string MICHAL = "Micha\xC5\x82 \xC5\xBB\xC3\xB3\xC5\x82w";

// A ZIP file of these entries (name, bytes), deflated.
void write_zip(const fs::path& path,
               const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr) << error;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        ASSERT_NE(src, nullptr);
        ASSERT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(za);
    }
    ASSERT_EQ(zip_close(za), 0);
}

std::vector<std::string> csv_rows(const std::string& csv) {
    std::vector<std::string> rows;
    for (std::size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
        rows.push_back(csv.substr(at, end - at));
    return rows;
}

class CheckCommand : public ScratchDir {
protected:
    std::string jan_channel, jan_bend, anna_channel, michal_channel, michal_bend;
    void SetUp() override {
        ScratchDir::SetUp();
        place("class.csv", CLASS);
        // make refuses a class of two students with the same data; Anna's
        // bend report is Jan's bytes (a bend report carries no name), so the
        // key is made without it.
        std::string keyed = CLASS;
        const std::string anna_bend = ",100,600\r\nMicha";
        keyed.replace(keyed.find(anna_bend), anna_bend.size(), ",,\r\nMicha");
        place("keyed.csv", keyed);
        kit_test::Run make = class_kit({"make", "keyed.csv", "-o", "key"}, dir);
        ASSERT_EQ(make.status, 0) << make.err;
        auto key = [&](const char* name) { return read_bytes(dir / "key" / "reports" / name); };
        jan_channel = key("01-jan-kowalski-channel.txt");
        jan_bend = key("01-jan-kowalski-bend.txt");
        anna_channel = key("02-anna-nowak-channel.txt");
        michal_channel = key("03-michal-zolw-channel.txt");
        michal_bend = key("03-michal-zolw-bend.txt");
    }
};

// --csv or --roster onto the class file, a report, or a file of a folder
// given: refused before anything is read or written.
TEST_F(CheckCommand, AnOutputThatWouldReplaceAnInputIsRefused) {
    place("jan.txt", jan_channel);
    fs::create_directories(dir / "subs");
    place("subs/anna.txt", anna_channel);
    struct Case {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"check", "class.csv", "jan.txt", "--csv", "class.csv"},
         "--csv class.csv would replace the input class.csv"},
        {{"check", "class.csv", "jan.txt", "--roster", "./jan.txt"},
         "--roster ./jan.txt would replace the input jan.txt"},
        {{"check", "class.csv", "subs", "--csv", "subs/anna.txt"}, "would replace the input"},
        {{"check", "class.csv", "jan.txt", "--csv", "v.csv", "--roster", "v.csv"},
         "--csv and --roster name the same file"},
    };
    for (const Case& c : cases) {
        kit_test::Run r = class_kit(c.args, dir);
        EXPECT_EQ(r.status, 2) << c.err << ": " << r.err;
        EXPECT_TRUE(holds(r.err, c.err)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(read_bytes(dir / "class.csv"), CLASS);
    EXPECT_EQ(read_bytes(dir / "jan.txt"), jan_channel);
    EXPECT_EQ(read_bytes(dir / "subs" / "anna.txt"), anna_channel);
    EXPECT_FALSE(fs::exists(dir / "v.csv"));
}

// Files that cannot be read among the others: a row each with the reason,
// every other file checked; a name with escape sequences shown escaped.
TEST_F(CheckCommand, AFileThatCannotBeReadIsARowAndNeverStopsTheOthers) {
    fs::create_directories(dir / "in" / "deeper");
    place("in/jan.txt", jan_channel);
    place("in/deeper/michal.txt", michal_channel);
    place("in/\x1b]0;owned\a\x1b[2J.txt", "hello\n");
    fs::create_symlink("nowhere.txt", dir / "in" / "gone.txt");
    fs::create_symlink("loop", dir / "in" / "loop");
    fs::create_directory_symlink("..", dir / "in" / "up");
    place("broken.zip", "PK\x03\x04 no more of a ZIP file");
    kit_test::Run r = class_kit({"check", "class.csv", "in", "broken.zip", "--csv", "v.csv"}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_TRUE(holds(r.out, "in/\\033]0;owned\\a\\033[2J.txt")) << r.out;
    std::vector<std::string> rows = csv_rows(read_bytes(dir / "v.csv"));
    ASSERT_EQ(rows.size(), 8u) << r.out;
    const std::string expected[] = {
        "in/\x1b]0;owned\a\x1b[2J.txt,,,not-a-report,",
        "in/deeper/michal.txt," + MICHAL + ",channel,ok,",
        "in/gone.txt,,,unreadable,cannot be read: No such file or directory,",
        "in/jan.txt,Jan Kowalski,channel,ok,,",
        "in/loop,,,unreadable,cannot be read: Too many levels of symbolic links,",
        "in/up,,,unreadable,\"a link to a folder, not followed\",",
        "broken.zip,,,unreadable,not a ZIP file that can be read: ",
    };
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_TRUE(rows[k + 1].starts_with(expected[k])) << rows[k + 1];
}

// A subfolder the user may not read, among readable reports: a row with the
// reason, the others checked (as nobody when the tests run as root, from a
// copy of class-kit in the scratch folder, which nobody can reach whatever
// the build folder's parents allow).
TEST_F(CheckCommand, ASubfolderThatCannotBeReadIsARowAndTheOthersAreChecked) {
    const uid_t user = geteuid() == 0 ? 65534 : geteuid();
    const fs::path program = dir / "class-kit";
    fs::copy_file(KIT_CLASS_KIT, program);
    fs::permissions(program, fs::perms(0755));
    fs::create_directories(dir / "in" / "locked");
    place("in/jan.txt", jan_channel);
    place("in/locked/anna.txt", anna_channel);
    fs::permissions(dir / "in" / "locked", fs::perms::none);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.c_str(), user, user), 0);
    }
    RunLimits limits;
    limits.cwd = dir;
    limits.uid = user;
    LimitedRun run = run_limited(program.string(), {"check", "class.csv", "in", "--csv", "v.csv"},
                                 dir / "err", limits);
    fs::permissions(dir / "in" / "locked", fs::perms::owner_all);
    EXPECT_EQ(run.status, 1) << run.err;
    std::vector<std::string> rows = csv_rows(read_bytes(dir / "v.csv"));
    ASSERT_EQ(rows.size(), 3u) << run.err;
    EXPECT_TRUE(rows[1].starts_with("in/jan.txt,Jan Kowalski,channel,ok,")) << rows[1];
    EXPECT_EQ(rows[2], "in/locked,,,unreadable,the folder cannot be read: Permission denied,");
}

// A platform's "download all submissions": a folder per sender, as a folder
// and as the ZIP file it comes in.  The sender decides whose a bend report
// is; a report of another student's assignment is other-data naming both;
// the roster has a row per student.
TEST_F(CheckCommand, APlatformsDownloadOfAllSubmissionsByFolderAndByZip) {
    const std::string anna = "Nowak Anna_1001_assignsubmission_file_/";
    const std::string jan = "Jan Kowalski_1002_assignsubmission_file_/";
    const std::string michal = "Michal Zolw_1003_assignsubmission_file_/";
    std::vector<std::pair<std::string, std::string>> files = {
        {anna + "raport.txt", anna_channel},
        {anna + "luk.txt", jan_bend},  // the class's bend, Anna's too
        {jan + "koryto.txt", jan_channel},
        {michal + "koryto.txt", jan_channel},  // Jan's report sent by Michał
        {michal + "luk.txt", michal_bend},
    };
    write_zip(dir / "subs.zip", files);
    for (const auto& [name, bytes] : files) {
        fs::create_directories((dir / "subs" / name).parent_path());
        place("subs/" + name, bytes);
    }
    for (const char* input : {"subs", "subs.zip"}) {
        kit_test::Run r = class_kit(
            {"check", "class.csv", input, "--csv", "v.csv", "--roster", "roster.csv"}, dir);
        SCOPED_TRACE(input);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        std::vector<std::string> rows = csv_rows(read_bytes(dir / "v.csv"));
        ASSERT_EQ(rows.size(), 6u) << r.out;
        std::string at = std::string(input) + "/";
        // The folder's order: Jan's, Michał's, Anna's (by name: J, M, N).
        EXPECT_TRUE(input == std::string("subs.zip") ||
                    rows[1].starts_with(at + jan + "koryto.txt,Jan Kowalski,channel,ok,"))
            << rows[1];
        std::string all;
        for (const std::string& row : rows) all += row + "\n";
        EXPECT_TRUE(holds(all, at + anna + "luk.txt,Anna Nowak,bend,ok,,Anna Nowak\n")) << all;
        EXPECT_TRUE(holds(
            all, at + michal + "koryto.txt,Jan Kowalski,channel,other-data,\"sent by " + MICHAL +
                     " (row 3), but the report is that of Jan Kowalski (row 1)\"," + MICHAL + "\n"))
            << all;
        std::vector<std::string> roster = csv_rows(read_bytes(dir / "roster.csv"));
        ASSERT_EQ(roster.size(), 4u) << read_bytes(dir / "roster.csv");
        EXPECT_EQ(roster[0], "student,channel,bend,notes");
        EXPECT_TRUE(roster[1].starts_with("Jan Kowalski,ok,missing,")) << roster[1];
        EXPECT_TRUE(roster[2].starts_with("Anna Nowak,ok,ok,")) << roster[2];
        EXPECT_TRUE(roster[3].starts_with(MICHAL + ",other-data,ok,")) << roster[3];
        EXPECT_TRUE(holds(roster[3],
                          "koryto.txt is byte for byte " + at + jan + "koryto.txt of Jan Kowalski"))
            << roster[3];
    }
}

// A ZIP entry is inflated only up to the report limit and one byte more,
// within plot-report's bounds (200 MB of address space, 2 s): 64 MB of
// zeros in a few kilobytes is not-a-report; the entries are bounded too.
TEST_F(CheckCommand, AZipBombIsReadOnlyUpToTheReportLimit) {
    std::string zeros(64u << 20, '\0');
    write_zip(dir / "bomb.zip", {{"Jan Kowalski/big.txt", zeros}, {"jan.txt", jan_channel}});
    zeros.clear();
    EXPECT_LT(fs::file_size(dir / "bomb.zip"), 1u << 20);
    RunLimits limits;
    limits.cwd = dir;
    LimitedRun run = run_limited(
        KIT_CLASS_KIT, {"check", "class.csv", "bomb.zip", "--csv", "v.csv"}, dir / "err", limits);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_LE(run.seconds, allowed_seconds(limits));
    if (!UNDER_SANITISER) {
        EXPECT_LE(run.max_rss_kb, limits.megabytes * 1024);
    }
    std::vector<std::string> rows = csv_rows(read_bytes(dir / "v.csv"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(
        rows[1].starts_with("bomb.zip/Jan Kowalski/big.txt,,,not-a-report,longer than 16 MB"))
        << rows[1];
    EXPECT_TRUE(rows[2].starts_with("bomb.zip/jan.txt,Jan Kowalski,channel,ok,")) << rows[2];

    std::vector<std::pair<std::string, std::string>> many;
    for (int k = 0; k < 10005; ++k) many.push_back({std::to_string(k) + ".txt", "x"});
    write_zip(dir / "many.zip", many);
    kit_test::Run r = class_kit({"check", "class.csv", "many.zip", "--csv", "v.csv"}, dir);
    rows = csv_rows(read_bytes(dir / "v.csv"));
    ASSERT_EQ(rows.size(), 10002u) << r.err;
    EXPECT_EQ(rows.back(),
              "many.zip,,,unreadable,more than 10000 entries; those past the 10000th are not "
              "read,");
}

}  // namespace
