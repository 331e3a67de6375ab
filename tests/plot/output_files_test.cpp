// What plot-report does with the files it writes over: each output is made
// as a new file beside its name and takes the name only when complete; a
// failure leaves every file that was there as it was and nothing of its
// own.  The program runs from a copy in a scratch folder that any user can
// reach, so that it can run as an ordinary user (uid 65534) when the tests
// run as root wherever the checkout lies.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "limited_run.h"
#include "plot/cli.h"
#include "plot/output_file.h"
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

// The pages of a run take their names all together or not at all.  In a
// folder like /tmp (anyone may make files, only a file's owner may remove
// one) the second page's old file belongs to another user: the run ends
// with status 1 naming that page and why, the first page's old file (or
// its absence) is as it was, and nothing new is left.  When every page can
// be replaced, all are, their modes kept.  The other users are nobody
// (the run) and 65533 (the owner of the old page), so the case needs root.
TEST_F(OutputFiles, PagesTakeTheirNamesAllOrNone) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's file in a sticky folder needs root";
    const uid_t OTHER = 65533;
    fs::permissions(dir, fs::perms(01777));
    write_bytes(report, fixture("channel_two_designs.txt"));
    const std::string theirs = "their page 2";
    for (bool page_one_there : {true, false}) {
        if (page_one_there) old_file("out.svg", "old page 1", fs::perms(0644));
        write_bytes(dir / "out-2.svg", theirs);
        fs::permissions(dir / "out-2.svg", fs::perms(0666));
        ASSERT_EQ(chown((dir / "out-2.svg").c_str(), OTHER, OTHER), 0);
        std::vector<std::string> before = names();
        LimitedRun run =
            draw({"--format", "svg", "-o", (dir / "out.svg").string()}, {.uid = NOBODY});
        EXPECT_EQ(run.status, EXIT_NOT_WRITTEN) << run.err;
        EXPECT_NE(run.err.find((dir / "out-2.svg").string() +
                               ": cannot be written: Operation not permitted: it belongs to "
                               "another user, and its folder " +
                               dir.string() + " lets only a file's owner replace it"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(names(), before) << "page 1 there: " << page_one_there;
        if (page_one_there) {
            EXPECT_EQ(read_bytes(dir / "out.svg"), "old page 1");
            EXPECT_EQ(mode_of(dir / "out.svg"), fs::perms(0644));
        }
        EXPECT_EQ(read_bytes(dir / "out-2.svg"), theirs);
        EXPECT_EQ(fs::status(dir / "out-2.svg").permissions(), fs::perms(0666));
        fs::remove(dir / "out.svg");
        fs::remove(dir / "out-2.svg");
    }
    // A drawing of one file is refused alike.
    write_bytes(dir / "out.pdf", theirs);
    fs::permissions(dir / "out.pdf", fs::perms(0666));
    ASSERT_EQ(chown((dir / "out.pdf").c_str(), OTHER, OTHER), 0);
    LimitedRun pdf = draw({"-o", (dir / "out.pdf").string()}, {.uid = NOBODY});
    EXPECT_EQ(pdf.status, EXIT_NOT_WRITTEN) << pdf.err;
    EXPECT_NE(pdf.err.find("out.pdf: cannot be written: Operation not permitted: it belongs to "
                           "another user"),
              std::string::npos)
        << pdf.err;
    EXPECT_EQ(read_bytes(dir / "out.pdf"), theirs);
    EXPECT_EQ(names(), std::vector<std::string>{"out.pdf"});
    fs::remove(dir / "out.pdf");

    old_file("out.svg", "old page 1", fs::perms(0640));
    old_file("out-2.svg", "old page 2", fs::perms(0600));
    LimitedRun run = draw({"--format", "svg", "-o", (dir / "out.svg").string()}, {.uid = NOBODY});
    EXPECT_EQ(run.status, EXIT_DRAWN) << run.err;
    for (const char* page : {"out.svg", "out-2.svg", "out-3.svg"})
        EXPECT_TRUE(read_bytes(dir / page).starts_with("<?xml")) << page;
    EXPECT_EQ(mode_of(dir / "out.svg"), fs::perms(0640));
    EXPECT_EQ(mode_of(dir / "out-2.svg"), fs::perms(0600));
    EXPECT_EQ(names(), (std::vector<std::string>{"out-2.svg", "out-3.svg", "out.svg"}));
}

// In a folder the user may not write into, the message names that folder
// and why: given with the file's name, as the working folder, or as the
// folder of the file a link names.
TEST_F(OutputFiles, FolderThatCannotBeWrittenIsNamed) {
    fs::path closed = dir / "closed";
    fs::create_directory(closed);
    old_file("closed/target.pdf", "old target", fs::perms(0666));
    fs::create_symlink(closed / "target.pdf", dir / "link.pdf");
    fs::permissions(closed, fs::perms(0555));
    struct Case {
        std::string output;
        fs::path cwd;
    };
    const Case cases[] = {
        {(closed / "new.pdf").string(), {}},
        {"new.pdf", closed},
        {(dir / "link.pdf").string(), {}},
    };
    for (const Case& c : cases) {
        LimitedRun run = draw({"-o", c.output}, {.uid = ordinary(), .cwd = c.cwd});
        EXPECT_EQ(run.status, EXIT_NOT_WRITTEN) << c.output << "\n" << run.err;
        EXPECT_NE(run.err.find(": cannot be written: Permission denied: you may not write into "
                               "its folder " +
                               closed.string() + "\n"),
                  std::string::npos)
            << c.output << "\n"
            << run.err;
    }
    EXPECT_EQ(read_bytes(closed / "target.pdf"), "old target");
    std::vector<std::string> inside;
    for (const auto& e : fs::directory_iterator(closed)) inside.push_back(e.path().filename());
    EXPECT_EQ(inside, std::vector<std::string>{"target.pdf"});
    fs::permissions(closed, fs::perms(0755));
}

// Any name the system takes can be written: a name of 255 bytes, pages whose
// names come to 255 bytes with "-2", a path close to the longest the system
// takes.  The new files beside them have short names of their own.  A name
// one byte too long is refused as the system refuses it.
TEST_F(OutputFiles, LongestNamesAreWritten) {
    fs::path deep = dir;
    while (4080 - deep.string().size() > 1)
        deep /= std::string(std::min<std::size_t>(200, 4080 - deep.string().size() - 1), 'd');
    fs::create_directories(deep);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(deep.c_str(), NOBODY, NOBODY), 0);
    }
    write_bytes(report, fixture("channel_two_designs.txt"));
    struct Case {
        fs::path output;
        std::vector<fs::path> files;
    };
    const std::string png = std::string(249, 'p') + ".png";
    const Case cases[] = {
        {dir / (std::string(251, 'x') + ".pdf"), {dir / (std::string(251, 'x') + ".pdf")}},
        {dir / png, {dir / png, dir / (std::string(249, 'p') + "-2.png")}},
        {deep / "a.pdf", {deep / "a.pdf"}},
    };
    for (const Case& c : cases) {
        LimitedRun run = draw({"-o", c.output.string()}, {.uid = ordinary()});
        EXPECT_EQ(run.status, EXIT_DRAWN) << c.output.string().size() << "\n" << run.err;
        for (const fs::path& f : c.files) EXPECT_GT(fs::file_size(f), 1000u) << f;
    }
    std::vector<std::string> deep_names;
    for (const auto& e : fs::directory_iterator(deep)) deep_names.push_back(e.path().filename());
    EXPECT_EQ(deep_names, std::vector<std::string>{"a.pdf"});
    std::vector<std::string> written = {std::string(200, 'd'), std::string(249, 'p') + "-2.png",
                                        std::string(249, 'p') + "-3.png", png,
                                        std::string(251, 'x') + ".pdf"};
    EXPECT_EQ(names(), written);

    std::vector<std::string> before = names();
    fs::path too_long = dir / (std::string(252, 'x') + ".pdf");
    LimitedRun run = draw({"-o", too_long.string()});
    EXPECT_EQ(run.status, EXIT_NOT_WRITTEN) << run.err;
    EXPECT_NE(run.err.find(too_long.string() + ": cannot be written: File name too long"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(names(), before);
}

// A signal that ends a long PNG run (Ctrl-C, kill, hang-up, Ctrl-\, a
// broken pipe ...) removes the run's new files, leaves the old pages as they
// were, and the status tells the signal.  A signal the run was started with
// ignored (nohup) stays ignored and the run goes on to the end.
TEST_F(OutputFiles, SignalThatEndsTheRunLeavesNoNewFile) {
    std::string designs;
    for (int k = 0; k < 67; ++k)
        designs += fixture("channel_two_designs.txt");  // 201 designs, 200 pages
    write_bytes(report, designs);
    old_file("out.png", "old page 1", fs::perms(0644));
    old_file("out-2.png", "old page 2", fs::perms(0644));
    const std::vector<std::string> before = names();

    // Starts the run with the signal's default action, or ignored; waits
    // until it has made some files of its own, sends the signal and returns
    // the status of its end.
    auto signalled_run = [&](int sig, bool ignored, std::size_t new_files) {
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_RDWR);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            dup2(null, 0);
            dup2(null, 1);
            dup2(e, 2);
            struct rlimit none = {0, 0};
            setrlimit(RLIMIT_CORE, &none);
            signal(sig, ignored ? SIG_IGN : SIG_DFL);
            sigset_t all;
            sigemptyset(&all);
            sigprocmask(SIG_SETMASK, &all, nullptr);
            execl(program.c_str(), program.c_str(), report.c_str(), "-o", (dir / "out.png").c_str(),
                  "--dpi", "70", static_cast<char*>(nullptr));
            _exit(125);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        bool sent = false;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "signal " << sig << ": the run did not end";
                break;
            }
            std::error_code ec;
            std::size_t now = 0;
            for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
                 it.increment(ec))
                ++now;
            if (!sent && now >= before.size() + new_files) {
                kill(pid, sig);
                sent = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(sent) << "signal " << sig << ": the run ended before it made " << new_files
                          << " files";
        return status;
    };

    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, SIGXCPU}) {
        int status = signalled_run(sig, false, 3);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
            << "signal " << sig << ", status " << status << "\n"
            << read_bytes(err);
        EXPECT_EQ(names(), before) << "signal " << sig;
        EXPECT_EQ(read_bytes(dir / "out.png"), "old page 1") << "signal " << sig;
        EXPECT_EQ(read_bytes(dir / "out-2.png"), "old page 2") << "signal " << sig;
    }

    // 30 pages: long enough to be seen under way.
    designs.clear();
    for (int k = 0; k < 10; ++k) designs += fixture("channel_two_designs.txt");
    write_bytes(report, designs);
    int status = signalled_run(SIGHUP, true, 1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_DRAWN) << status << "\n"
                                                                        << read_bytes(err);
    std::vector<std::string> pages = {"out.png"};
    for (int k = 2; k <= 30; ++k) pages.push_back("out-" + std::to_string(k) + ".png");
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(names(), pages);
    EXPECT_TRUE(read_bytes(dir / "out.png").starts_with("\x89PNG"));
}

class CommitAll : public ScratchDir {
protected:
    // New files for the names, written and closed, ready to take them.
    void ready(OutputFile* files, const std::vector<std::string>& leaves) {
        for (std::size_t k = 0; k < leaves.size(); ++k) {
            ASSERT_TRUE(output_open(files[k], (dir / leaves[k]).string())) << files[k].error;
            std::string bytes = "new " + leaves[k];
            ASSERT_TRUE(output_write(files[k], reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size()));
            ASSERT_TRUE(output_close(files[k])) << files[k].error;
        }
    }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename());
        std::sort(n.begin(), n.end());
        return n;
    }
};

// A page whose old file became a directory while the pages were drawn stops
// every page, the ones before it included, and leaves nothing new; any user
// can plant that fault.  A page's name that is a link to an earlier page's
// file is replaced once more, as the link says.
TEST_F(CommitAll, EveryPageOrNone) {
    write_bytes(dir / "out.svg", "old 1");
    write_bytes(dir / "out-2.svg", "old 2");
    OutputFile files[3];
    ASSERT_NO_FATAL_FAILURE(ready(files, {"out.svg", "out-2.svg", "out-3.svg"}));
    fs::remove(dir / "out-2.svg");
    fs::create_directory(dir / "out-2.svg");
    write_bytes(dir / "out-2.svg" / "keep", "keep");
    std::size_t failed = 0;
    EXPECT_FALSE(output_commit_all(files, 3, failed));
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(files[1].error, "it is a directory, and only a regular file is replaced");
    EXPECT_EQ(read_bytes(dir / "out.svg"), "old 1");
    EXPECT_EQ(read_bytes(dir / "out-2.svg" / "keep"), "keep");
    EXPECT_EQ(names(), (std::vector<std::string>{"out-2.svg", "out.svg"}));

    fs::remove_all(dir / "out-2.svg");
    fs::create_symlink("out.svg", dir / "out-2.svg");
    ASSERT_NO_FATAL_FAILURE(ready(files, {"out.svg", "out-2.svg", "out-3.svg"}));
    EXPECT_TRUE(output_commit_all(files, 3, failed)) << files[failed].error;
    EXPECT_EQ(read_bytes(dir / "out.svg"), "new out-2.svg");
    EXPECT_TRUE(fs::is_symlink(dir / "out-2.svg"));
    EXPECT_EQ(read_bytes(dir / "out-3.svg"), "new out-3.svg");
    EXPECT_EQ(names(), (std::vector<std::string>{"out-2.svg", "out-3.svg", "out.svg"}));
}

}  // namespace
