// The report cycle: sections appended through a 128-byte buffer, the file
// emptied at creation, and the codes and places of file failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/fatal_stop.h"
#include "runtime/write.h"
#include "report/report_file.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct ReportTest : ::testing::Test {
    fs::path dir;
    fs::path old_cwd;
    ReportFile report{};
    void SetUp() override {
        old_cwd = fs::current_path();
        char tmpl[] = "/tmp/report_test_XXXXXX";
        dir = mkdtemp(tmpl);
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
};

TEST_F(ReportTest, SectionsFollowOneAnotherInAnEmptiedFile) {
    std::ofstream("rep") << "old contents";
    create_report(report, "rep", nullptr);
    EXPECT_EQ(contents("rep"), "");  // emptied at once, before any section
    EXPECT_GE(report.fd, 0);         // held open from the start
    open_section(report);
    write_text(report, "first");
    write_line_end(report);
    write_fixed(report, Real(2.5), 4, 0);
    close_section(report);
    EXPECT_EQ(report.fd, -1);  // nothing open between sections
    open_section(report);
    write_integer(report, -5, 4);
    close_section(report);
    EXPECT_EQ(contents("rep"), "first\r\n   3  -5");
}

TEST_F(ReportTest, AnOpenSectionReachesTheFileIn128ByteBlocks) {
    create_report(report, "rep", nullptr);
    open_section(report);
    write_text(report, std::string(127, 'a'));
    EXPECT_EQ(contents("rep").size(), 0u);
    write_text(report, "bc");
    EXPECT_EQ(contents("rep"), std::string(127, 'a') + "b");
    close_section(report);
    EXPECT_EQ(contents("rep"), std::string(127, 'a') + "bc");
}

TEST_F(ReportTest, NameIsCutTo79Characters) {
    std::string name(100, 'n');
    create_report(report, name, nullptr);
    EXPECT_TRUE(fs::exists(std::string(79, 'n')));
}

TEST_F(ReportTest, FailuresStopWithTheirCodes) {
    EXPECT_EXIT(create_report(report, "missing/rep", nullptr), ::testing::ExitedWithCode(3), "");
    fs::create_directory("adir");
    EXPECT_EXIT(create_report(report, "adir", nullptr), ::testing::ExitedWithCode(5), "");
    create_report(report, "gone", nullptr);
    fs::remove("gone");
    EXPECT_EXIT(open_section(report), ::testing::ExitedWithCode(2), "");
    fs::create_directory("gone");  // a directory in the report's place
    EXPECT_EXIT(open_section(report), ::testing::ExitedWithCode(5), "");
}

TEST_F(ReportTest, FullDiskIsADiskWriteError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", "full");
    create_report(report, "full", nullptr);
    open_section(report);
    write_text(report, "some text");
    EXPECT_EXIT(close_section(report), ::testing::ExitedWithCode(101), "");
}

// Three places that call a report operation which fails on a full disk:
// two writes of more than a buffer, and a close with a few bytes left.  The
// text is static, so that the fatal stop's jump leaves nothing behind, and
// each call is followed by a store, so that none is a tail call.
const std::string MORE_THAN_A_BUFFER(300, 'x');
volatile int returned = 0;
[[gnu::noinline]] void write_here(void* report) {
    write_text(*static_cast<ReportFile*>(report), MORE_THAN_A_BUFFER);
    returned = 1;
}
[[gnu::noinline]] void write_there(void* report) {
    write_text(*static_cast<ReportFile*>(report), MORE_THAN_A_BUFFER);
    returned = 2;
}
[[gnu::noinline]] void close_here(void* report) {
    write_text(*static_cast<ReportFile*>(report), "abc");
    close_section(*static_cast<ReportFile*>(report));
    returned = 3;
}

// The fatal message names the call of the report operation that met the
// failure, each call its own place: the same call twice in one place, two
// calls in two, the buffer's write within a section and at its close alike.
TEST_F(ReportTest, AFailingWriteIsPlacedAtTheCallOfItsOperation) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", "full");
    create_report(report, "full", nullptr);
    void (*calls[])(void*) = {write_here, write_there, write_here, close_here};
    const void* at[4];
    for (int k = 0; k < 4; ++k) {
        open_section(report);
        FatalTrapped stop = fatal_trap_call(calls[k], &report);
        EXPECT_EQ(stop.code, 101) << k;
        at[k] = stop.where;
    }
    if (report.fd >= 0) close(report.fd);
    EXPECT_NE(at[0], nullptr);
    EXPECT_EQ(at[0], at[2]);
    EXPECT_NE(at[0], at[1]);
    EXPECT_NE(at[0], at[3]);
    EXPECT_NE(at[1], at[3]);
    EXPECT_EQ(returned, 0);
}

TEST(ReportErrorCode, OperatingSystemErrors) {
    struct Case {
        int err;
        bool at_create;
        int code;
    } cases[] = {
        {ENOENT, true, 3},   {ENOTDIR, true, 3},   {ENOENT, false, 2},
        {ENOTDIR, false, 2}, {EMFILE, true, 4},    {ENFILE, false, 4},
        {EACCES, true, 5},   {EPERM, false, 5},    {EISDIR, true, 5},
        {EROFS, false, 5},   {ENOSPC, false, 101}, {EDQUOT, false, 101},
        {EIO, false, 162},   {EXDEV, true, EXDEV}, {ENAMETOOLONG, true, ENAMETOOLONG},
    };
    for (const Case& c : cases) EXPECT_EQ(report_error_code(c.err, c.at_create), c.code) << c.err;
}

}  // namespace
