// Failures of the report file made to happen for real: a full disk, the file
// removed or replaced by a directory while the program runs, a read-only file
// for an ordinary user, too few file descriptors, a name in a missing
// directory.  Each ends through the fatal stop with its code; the sections
// closed before stay in the file byte for byte, and the terminal is given back.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness/program_run.h"

namespace {

using namespace runs;

// The ordinary user a read-only file holds back: nobody when the tests run
// as root (for whom a file's mode counts for nothing), else the user himself.
constexpr uid_t NOBODY = 65534;
bool as_root() { return geteuid() == 0; }

enum class Fault {
    full_disk,    // the report is a symbolic link to /dev/full
    removed,      // the report is deleted
    directory,    // a directory stands under the report's name
    read_only,    // the report is read-only and the program runs as an ordinary user
    few_fds,      // the limit of open files leaves no descriptor for the report
    missing_dir,  // the name leads through a directory that does not exist
    not_a_dir,    // the name leads through an ordinary file
};

// When the fault is made: at the report-name prompt, before the name is
// typed, or at the menu once earlier sections are closed.
enum class When {
    at_start,
    after_sections,  // channel: a data section; bend: option d and a whole layout
    after_data,      // channel and bend: option d only
};

// What is typed after the fault to reach the failing file operation.
enum class Trigger { none, data, results };

struct FileCase {
    const char* label;
    Prog prog;
    Fault fault;
    When when;
    Trigger trigger;
    int code;
};

std::ostream& operator<<(std::ostream& os, const FileCase& c) { return os << c.label; }

const FileCase FILE_CASES[] = {
    // The disk is full from the start: creating writes nothing, the first
    // section cannot be stored.
    {"channel_full_disk_first_data_section", Prog::channel, Fault::full_disk, When::at_start,
     Trigger::data, 101},
    {"bend_full_disk_first_section_of_d", Prog::bend, Fault::full_disk, When::at_start,
     Trigger::data, 101},
    // The disk fills once sections are in the file: they survive.
    {"channel_full_disk_after_a_section", Prog::channel, Fault::full_disk, When::after_sections,
     Trigger::data, 101},
    {"channel_full_disk_at_the_results", Prog::channel, Fault::full_disk, When::after_data,
     Trigger::results, 101},
    {"bend_full_disk_after_a_layout", Prog::bend, Fault::full_disk, When::after_sections,
     Trigger::data, 101},
    {"bend_full_disk_at_the_first_part", Prog::bend, Fault::full_disk, When::after_data,
     Trigger::results, 101},
    // The file removed since it was created: file not found at the next section.
    {"channel_removed", Prog::channel, Fault::removed, When::after_sections, Trigger::data, 2},
    {"channel_removed_before_the_results", Prog::channel, Fault::removed, When::after_data,
     Trigger::results, 2},
    {"bend_removed", Prog::bend, Fault::removed, When::after_sections, Trigger::data, 2},
    {"bend_removed_before_the_parts", Prog::bend, Fault::removed, When::after_data,
     Trigger::results, 2},
    // A directory: access denied, at creation and at a section.
    {"channel_directory_at_create", Prog::channel, Fault::directory, When::at_start, Trigger::none,
     5},
    {"bend_directory_at_create", Prog::bend, Fault::directory, When::at_start, Trigger::none, 5},
    {"channel_directory_in_its_place", Prog::channel, Fault::directory, When::after_sections,
     Trigger::data, 5},
    {"bend_directory_in_its_place", Prog::bend, Fault::directory, When::after_sections,
     Trigger::data, 5},
    // Read-only for the user the program runs as.
    {"channel_read_only_at_create", Prog::channel, Fault::read_only, When::at_start, Trigger::none,
     5},
    {"bend_read_only_at_create", Prog::bend, Fault::read_only, When::at_start, Trigger::none, 5},
    {"channel_made_read_only", Prog::channel, Fault::read_only, When::after_sections, Trigger::data,
     5},
    {"bend_made_read_only", Prog::bend, Fault::read_only, When::after_sections, Trigger::data, 5},
    // Too many open files.
    {"channel_no_descriptor_at_create", Prog::channel, Fault::few_fds, When::at_start,
     Trigger::none, 4},
    {"bend_no_descriptor_at_create", Prog::bend, Fault::few_fds, When::at_start, Trigger::none, 4},
    {"channel_no_descriptor_at_a_section", Prog::channel, Fault::few_fds, When::after_sections,
     Trigger::data, 4},
    {"bend_no_descriptor_at_a_section", Prog::bend, Fault::few_fds, When::after_sections,
     Trigger::data, 4},
    // Path not found.
    {"channel_missing_directory", Prog::channel, Fault::missing_dir, When::at_start, Trigger::none,
     3},
    {"bend_missing_directory", Prog::bend, Fault::missing_dir, When::at_start, Trigger::none, 3},
    {"channel_path_through_a_file", Prog::channel, Fault::not_a_dir, When::at_start, Trigger::none,
     3},
    {"bend_path_through_a_file", Prog::bend, Fault::not_a_dir, When::at_start, Trigger::none, 3},
};

// The name typed at the prompt.
std::string name_for(const FileCase& c) {
    switch (c.fault) {
    case Fault::missing_dir: return "nodir/r";
    case Fault::not_a_dir: return "f/r";
    default: return c.prog == Prog::channel ? "rep" : "luk1";
    }
}

// The ordinary file that a path through a file leads through.
std::string plain_file_for(const FileCase& c) { return c.prog == Prog::channel ? "f" : "c:f"; }

// Where the link of the full disk pointed while the earlier sections went in.
const char KEPT[] = "kept";
const char EARLIER_RUN[] = "an earlier run\r\n";

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// The lowest descriptor the program does not hold: the one its next open
// would get.
int lowest_free_fd(pid_t pid) {
    std::vector<bool> used;
    std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        size_t fd = std::stoul(e.path().filename().string());
        if (fd >= used.size()) used.resize(fd + 1);
        used[fd] = true;
    }
    size_t fd = 0;
    while (fd < used.size() && used[fd]) ++fd;
    return static_cast<int>(fd);
}

struct ReportFileFault : ::testing::TestWithParam<FileCase> {
    const FileCase& c = GetParam();
    ProgramRun r{c.prog};

    std::string path(const std::string& name) const { return pty_file_path(r.s, name); }

    // Before the name is typed.
    void prepare() {
        const std::string report = path(r.report_file());
        switch (c.fault) {
        case Fault::full_disk:
            // From the start the name leads to the full disk, or first to an
            // ordinary file that takes the earlier sections.
            ASSERT_EQ(symlink(c.when == When::at_start ? "/dev/full" : KEPT, report.c_str()), 0);
            break;
        case Fault::directory:
            if (c.when == When::at_start) {
                ASSERT_EQ(mkdir(report.c_str(), 0755), 0);
            }
            break;
        case Fault::read_only:
            // The working directory is the user's own: only the file's mode
            // stands in the way.
            if (as_root()) {
                ASSERT_EQ(chown(r.s.workdir.c_str(), NOBODY, NOBODY), 0);
            }
            if (c.when == When::at_start) {
                write_file(report, EARLIER_RUN);
                if (as_root()) {
                    ASSERT_EQ(chown(report.c_str(), NOBODY, NOBODY), 0);
                }
                ASSERT_EQ(chmod(report.c_str(), 0444), 0);
            }
            break;
        case Fault::few_fds:
            if (c.when == When::at_start) {
                ASSERT_NO_FATAL_FAILURE(set_fd_limit());
            }
            break;
        case Fault::not_a_dir: write_file(path(plain_file_for(c)), "x"); break;
        default: break;
        }
    }

    void set_fd_limit() {
        rlimit lim{};
        ASSERT_EQ(prlimit(r.s.pid, RLIMIT_NOFILE, nullptr, &lim), 0);
        lim.rlim_cur = static_cast<rlim_t>(lowest_free_fd(r.s.pid));
        ASSERT_EQ(prlimit(r.s.pid, RLIMIT_NOFILE, &lim, nullptr), 0);
    }

    // At the menu, the earlier sections closed.
    void make_fault() {
        const std::string report = path(r.report_file());
        switch (c.fault) {
        case Fault::full_disk: {
            // The name now leads to the full disk; the next section reopens
            // the file by its name.
            std::string tmp = path("link.tmp");
            ASSERT_EQ(symlink("/dev/full", tmp.c_str()), 0);
            ASSERT_EQ(rename(tmp.c_str(), report.c_str()), 0);
            break;
        }
        case Fault::removed: ASSERT_EQ(unlink(report.c_str()), 0); break;
        case Fault::directory:
            ASSERT_EQ(unlink(report.c_str()), 0);
            ASSERT_EQ(mkdir(report.c_str(), 0755), 0);
            break;
        case Fault::read_only: ASSERT_EQ(chmod(report.c_str(), 0444), 0); break;
        case Fault::few_fds: ASSERT_NO_FATAL_FAILURE(set_fd_limit()); break;
        default: FAIL() << "no such fault at the menu";
        }
    }

    // Types what reaches the failing operation.  The program may end half
    // way; the rest of the keys then stay unread.
    void trigger() {
        switch (c.trigger) {
        case Trigger::none: break;
        case Trigger::data:
            r.type_line("d");
            if (c.prog == Prog::channel) {
                ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "Nazwisko studenta:   "));
                std::string keys = "Jan Kowalski\r";
                for (const std::string& v : CHANNEL_DATA) keys += v + "\r";
                pty_type(r.s, keys);
            } else {
                ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "promien minimalny  rm=  "));
                pty_type(r.s, "100\r600\r");
            }
            break;
        case Trigger::results: pty_type(r.s, "o\r"); break;
        }
    }

    // The bytes of the sections closed before the fault.
    std::string closed() const {
        switch (c.when) {
        case When::at_start: return "";
        case When::after_sections: return closed_report(r.prog);
        case When::after_data:
            return c.prog == Prog::channel ? CHANNEL_DATA_SECTION : bend_data_sections();
        }
        return "";
    }

    void expect_files_left() {
        const std::string report = r.report_file();
        const std::string report_path = path(report);
        struct stat st {};
        switch (c.fault) {
        case Fault::full_disk: {
            char target[64] = {};
            ASSERT_GT(readlink(report_path.c_str(), target, sizeof target - 1), 0);
            EXPECT_STREQ(target, "/dev/full");
            if (c.when == When::at_start) {
                EXPECT_EQ(pty_files(r.s), std::vector<std::string>{report});
            } else {
                EXPECT_EQ(pty_read_file(r.s, KEPT).value_or("<none>"), closed());
            }
            break;
        }
        case Fault::removed:
            // Not made again by the section that failed.
            EXPECT_EQ(pty_files(r.s), std::vector<std::string>{});
            break;
        case Fault::directory: {
            ASSERT_EQ(stat(report_path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_TRUE(std::filesystem::is_empty(report_path));
            break;
        }
        case Fault::read_only:
            EXPECT_EQ(r.report(), c.when == When::at_start ? EARLIER_RUN : closed());
            ASSERT_EQ(stat(report_path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0444u);
            break;
        case Fault::few_fds:
            if (c.when == When::at_start) {
                EXPECT_EQ(pty_files(r.s), std::vector<std::string>{});  // not even created
            } else {
                EXPECT_EQ(r.report(), closed());
            }
            break;
        case Fault::missing_dir: EXPECT_EQ(pty_files(r.s), std::vector<std::string>{}); break;
        case Fault::not_a_dir:
            EXPECT_EQ(pty_files(r.s), std::vector<std::string>{plain_file_for(c)});
            EXPECT_EQ(pty_read_file(r.s, plain_file_for(c)), "x");
            break;
        }
    }
};

TEST_P(ReportFileFault, EndsWithItsCodeAndKeepsTheClosedSections) {
    PtyOptions o;
    if (c.fault == Fault::read_only && as_root()) {
        o.reachable_copy = true;  // nobody cannot always reach the build folder
        o.before_exec = [] {
            if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)
                return errno;
            return 0;
        };
    }
    ASSERT_NO_FATAL_FAILURE(r.start(std::move(o)));
    r.name = name_for(c);
    ASSERT_NO_FATAL_FAILURE(prepare());
    if (c.when == When::at_start) {
        pty_type_line(r.s, r.name);
    } else {
        r.type_line(r.name);
        ASSERT_NO_FATAL_FAILURE(r.wait_menu());
        if (c.when == When::after_sections) {
            ASSERT_NO_FATAL_FAILURE(r.closed_sections());
        } else {
            ASSERT_NO_FATAL_FAILURE(r.data());
        }
        ASSERT_EQ(r.report(), closed());
        ASSERT_NO_FATAL_FAILURE(make_fault());
    }
    ASSERT_NO_FATAL_FAILURE(trigger());
    ASSERT_NO_FATAL_FAILURE(r.expect_fatal(c.code));
    expect_files_left();
}

INSTANTIATE_TEST_SUITE_P(Faults, ReportFileFault, ::testing::ValuesIn(FILE_CASES),
                         [](const ::testing::TestParamInfo<FileCase>& i) {
                             return std::string(i.param.label);
                         });

// With an empty name channel writes its sections to standard output, and a
// failing standard output is a failing report: a full disk gives 101, a pipe
// nobody reads passes its error on as it is (EPIPE, 32).  The message itself
// cannot be written there either; the status tells the code.
struct StdoutCase {
    const char* label;
    int (*redirect)();  // run in the child: makes standard output fail
    int code;
};

std::ostream& operator<<(std::ostream& os, const StdoutCase& c) { return os << c.label; }

int stdout_to_full_disk() {
    int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) return errno;
    close(fd);
    return 0;
}

int stdout_to_closed_pipe() {
    int p[2];
    if (pipe(p) != 0) return errno;
    close(p[0]);
    if (dup2(p[1], STDOUT_FILENO) < 0) return errno;
    close(p[1]);
    return 0;
}

const StdoutCase STDOUT_CASES[] = {
    {"full_disk", stdout_to_full_disk, 101},
    {"pipe_without_reader", stdout_to_closed_pipe, EPIPE},
};

struct StandardOutputReport : ::testing::TestWithParam<StdoutCase> {};

TEST_P(StandardOutputReport, FailsLikeAFile) {
    const StdoutCase& c = GetParam();
    ProgramRun r(Prog::channel);
    PtyOptions o;
    o.before_exec = c.redirect;
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("", std::move(o)));
    pty_type(r.s, "d\rJan Kowalski\r");
    for (const std::string& v : CHANNEL_DATA) pty_type_line(r.s, v);
    ASSERT_NO_FATAL_FAILURE(r.wait_exit());
    EXPECT_EQ(pty_status(r.s), "exit " + std::to_string(c.code));
    EXPECT_EQ(pty_stdout(r.s), "");
    EXPECT_EQ(pty_files(r.s), std::vector<std::string>{});
    r.expect_given_back();
}

INSTANTIATE_TEST_SUITE_P(Faults, StandardOutputReport, ::testing::ValuesIn(STDOUT_CASES),
                         [](const ::testing::TestParamInfo<StdoutCase>& i) {
                             return std::string(i.param.label);
                         });

}  // namespace
