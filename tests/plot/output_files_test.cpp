// What plot-report does with the files it writes over: each output is made
// as a new file beside its name and takes the name only when complete; a
// failure leaves every file that was there as it was and nothing of its
// own.  The program runs from a copy in a scratch folder that any user can
// reach, so that it can run as an ordinary user (uid 65534) when the tests
// run as root wherever the checkout lies.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "limited_run.h"
#include "plot/cli.h"
#include "plot/report.h"
#include "plot_test_util.h"

namespace fs = std::filesystem;

namespace {

const uid_t NOBODY = 65534;

class OutputFiles : public ::testing::Test {
protected:
    fs::path dir;      // the scratch folder: the program, the report, the outputs
    fs::path program;  // the copy of plot-report in it
    fs::path report;
    fs::path err;  // standard error of the runs, outside the folder

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::path base = fs::temp_directory_path() / ("plot_tests_" + std::string(info->name()) +
                                                     "_" + std::to_string(getpid()));
        fs::remove_all(base);
        dir = base / "out";
        fs::create_directories(dir);
        fs::permissions(base, fs::perms::all);
        fs::permissions(dir, fs::perms::all);
        program = base / "plot-report";
        fs::copy_file(PLOT_REPORT, program);
        fs::permissions(program, fs::perms(0755));
        report = base / "r.txt";
        write_bytes(report, fixture("channel_q350.txt"));
        fs::permissions(report, fs::perms(0644));
        err = base / "err";
    }
    void TearDown() override { fs::remove_all(dir.parent_path()); }

    // The ordinary user the run takes: nobody as root, oneself otherwise.
    static uid_t ordinary() { return geteuid() == 0 ? NOBODY : geteuid(); }

    LimitedRun draw(const std::vector<std::string>& args, RunLimits limits = {}) {
        std::vector<std::string> all = {report.string()};
        all.insert(all.end(), args.begin(), args.end());
        LimitedRun run = run_limited(program.string(), all, err, limits);
        EXPECT_EQ(run.signal, 0) << run.err;
        return run;
    }

    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }

    // An old file of the folder: its bytes and mode, owned by the ordinary
    // user.
    void old_file(const std::string& name, const std::string& bytes, fs::perms mode) {
        write_bytes(dir / name, bytes);
        fs::permissions(dir / name, mode);
        if (geteuid() == 0) {
            ASSERT_EQ(chown((dir / name).c_str(), NOBODY, NOBODY), 0);
        }
    }
};

fs::perms mode_of(const fs::path& p) { return fs::status(p).permissions(); }

// An ordinary user's read-only out.pdf in a folder of their own stays as it
// was; so do all the pages of an SVG or PNG when one of them is read-only,
// the pages before it included.
TEST_F(OutputFiles, ReadOnlyOutputOfAnOrdinaryUserIsUntouched) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.c_str(), NOBODY, NOBODY), 0);
    }
    fs::permissions(dir, fs::perms(0755));
    write_bytes(report, fixture("channel_two_designs.txt"));
    struct Case {
        const char* format;
        std::vector<std::string> files;  // the old files; the read-only one first
        std::string output;
    };
    const Case cases[] = {
        {"pdf", {"out.pdf"}, "out.pdf"},
        {"png", {"out-2.png", "out.png", "out-3.png"}, "out.png"},
        {"svg", {"out-3.svg", "out.svg"}, "out.svg"},
    };
    for (const Case& c : cases) {
        for (const std::string& f : c.files)
            old_file(f, "old " + f, f == c.files[0] ? fs::perms(0444) : fs::perms(0644));
        std::vector<std::string> before = names();
        LimitedRun run =
            draw({"-o", (dir / c.output).string(), "--format", c.format}, {.uid = ordinary()});
        EXPECT_EQ(run.status, EXIT_NOT_WRITTEN) << c.format << "\n" << run.err;
        EXPECT_NE(
            run.err.find((dir / c.files[0]).string() + ": cannot be written: it is read-only"),
            std::string::npos)
            << run.err;
        for (const std::string& f : c.files) {
            EXPECT_EQ(read_bytes(dir / f), "old " + f) << f;
            EXPECT_EQ(mode_of(dir / f), f == c.files[0] ? fs::perms(0444) : fs::perms(0644)) << f;
        }
        EXPECT_EQ(names(), before) << c.format;
        for (const std::string& f : c.files) fs::remove(dir / f);
    }
}

// A directory, a device, a pipe or a link to nothing given as the output is
// refused: it stays what it was, and nothing is made beside it.  As root the
// device is a twin of /dev/full made here; otherwise /dev/null, which an
// ordinary user could not replace anyway.
TEST_F(OutputFiles, OutputThatIsNoRegularFileIsRefusedAndStays) {
    fs::create_directory(dir / "empty");
    fs::create_directory(dir / "full");
    write_bytes(dir / "full" / "keep", "keep");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_symlink("nowhere", dir / "dangling");
    fs::path device = "/dev/null";
    if (geteuid() == 0) {
        device = dir / "dev-full";
        ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0) << "mknod";
    }
    struct Case {
        fs::path output;
        fs::file_type type;
        const char* says;
    };
    const Case cases[] = {
        {dir / "empty", fs::file_type::directory, "it is a directory"},
        {dir / "full", fs::file_type::directory, "it is a directory"},
        {dir / "fifo", fs::file_type::fifo, "it is a pipe"},
        {device, fs::file_type::character, "it is a device"},
        {dir / "dangling", fs::file_type::symlink, "it is a link to a file that does not exist"},
    };
    std::vector<std::string> before = names();
    for (const Case& c : cases) {
        for (const char* format : {"pdf", "png"}) {
            LimitedRun run = draw({"-o", c.output.string(), "--format", format});
            EXPECT_EQ(run.status, EXIT_NOT_WRITTEN) << c.output << "\n" << run.err;
            EXPECT_NE(run.err.find(c.output.string() + ": cannot be written: " + c.says),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(fs::symlink_status(c.output).type(), c.type) << c.output;
            EXPECT_EQ(names(), before) << c.output;
        }
    }
    EXPECT_EQ(read_bytes(dir / "full" / "keep"), "keep");
    EXPECT_TRUE(fs::is_empty(dir / "empty"));
}

// A write that fails on the way (the file size limit here, as a full disk
// would) leaves the old file as it was and no new file behind.  With pages
// in files of their own, the pages written before the failing one do not
// take their names either.
TEST_F(OutputFiles, FailedWriteLeavesTheOldFilesAndNothingElse) {
    old_file("out.pdf", "old pdf", fs::perms(0644));
    LimitedRun run = draw({"-o", (dir / "out.pdf").string()}, {.file_bytes = 1000});
    EXPECT_EQ(run.status, EXIT_NOT_WRITTEN) << run.err;
    EXPECT_NE(run.err.find("out.pdf: cannot be written: File too large"), std::string::npos)
        << run.err;
    EXPECT_EQ(read_bytes(dir / "out.pdf"), "old pdf");
    EXPECT_EQ(names(), std::vector<std::string>{"out.pdf"});

    // The second layout first: its page is the smaller, so that a limit
    // between the two lets the first page be written whole and stops the
    // second.
    std::string full = fixture("bend_two_layouts.txt");
    std::size_t second = full.find("\r\n\r\npromien") + 2;
    write_bytes(report, full.substr(second) + full.substr(0, second));
    ASSERT_EQ(read_report(read_bytes(report)).report.layouts.size(), 2u);
    fs::path probe = dir.parent_path() / "probe";
    fs::create_directory(probe);
    ASSERT_EQ(draw({"-o", (probe / "p.png").string()}).status, EXIT_DRAWN);
    auto first = fs::file_size(probe / "p.png"), later = fs::file_size(probe / "p-2.png");
    fs::remove_all(probe);
    ASSERT_LT(first, later) << "the pages are expected to differ in size";

    old_file("out.png", "old page 1", fs::perms(0644));
    old_file("out-2.png", "old page 2", fs::perms(0644));
    run = draw({"-o", (dir / "out.png").string()},
               {.file_bytes = static_cast<long>((first + later) / 2)});
    EXPECT_EQ(run.status, EXIT_NOT_WRITTEN) << run.err;
    EXPECT_NE(run.err.find("out-2.png: cannot be written: File too large"), std::string::npos)
        << run.err;
    EXPECT_EQ(read_bytes(dir / "out.png"), "old page 1");
    EXPECT_EQ(read_bytes(dir / "out-2.png"), "old page 2");
    EXPECT_EQ(names(), (std::vector<std::string>{"out-2.png", "out.pdf", "out.png"}));
}

// What is written takes its name whole: a new file with the mode of a new
// file, an old one replaced with its mode kept, and through a link the file
// it names, the link staying a link.  Nothing else is left.
TEST_F(OutputFiles, WrittenFileTakesItsNameWhole) {
    old_file("old.pdf", "old", fs::perms(0640));
    old_file("target.pdf", "old target", fs::perms(0600));
    fs::create_symlink("target.pdf", dir / "link.pdf");
    for (const char* name : {"new.pdf", "old.pdf", "link.pdf"}) {
        LimitedRun run = draw({"-o", (dir / name).string()}, {.uid = ordinary()});
        EXPECT_EQ(run.status, EXIT_DRAWN) << name << "\n" << run.err;
        EXPECT_TRUE(read_bytes(dir / name).starts_with("%PDF-")) << name;
        EXPECT_NE(read_bytes(dir / name).find("%%EOF"), std::string::npos) << name;
    }
    EXPECT_EQ(mode_of(dir / "new.pdf"), fs::perms(0644));  // 0666 less the umask 022
    EXPECT_EQ(mode_of(dir / "old.pdf"), fs::perms(0640));
    EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
    EXPECT_EQ(mode_of(dir / "target.pdf"), fs::perms(0600));
    EXPECT_EQ(names(), (std::vector<std::string>{"link.pdf", "new.pdf", "old.pdf", "target.pdf"}));
}

}  // namespace
