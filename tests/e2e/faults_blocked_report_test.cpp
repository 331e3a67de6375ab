// A report that keeps the program waiting: a FIFO as the report, whose open
// waits for a reader, and channel's report on a standard output that is a
// pipe nobody empties, whose write waits for room.  The break key, SIGTERM
// and a hang-up end such a wait as they end a prompt, within a second: the
// status, "^C" where the cursor stood, the terminal given back and the
// sections that were closed before, byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "harness/program_run.h"

namespace {

using namespace runs;
using Clock = std::chrono::steady_clock;

enum class Event { break_key, sigterm, hangup };

const char* event_name(Event e) {
    switch (e) {
    case Event::break_key: return "break_key";
    case Event::sigterm: return "sigterm";
    case Event::hangup: return "hangup";
    }
    return "";
}

// Everything there is to read now on a descriptor opened without waiting.
std::string drain(int fd) {
    std::string got;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return got;
        }
    }
}

// The program waits: the cursor at the start of the row, nothing drawn for a
// while, and the program still running.
void expect_waiting(ProgramRun& r, int row) {
    ASSERT_TRUE(pty_wait_until(r.s, [&](const PtySession& x) {
        return pty_cursor(x) == ScreenPos{1, row};
    })) << pty_screen_text(r.s);
    pty_settle(r.s, 300, 1000);
    ASSERT_EQ(pty_status(r.s), "running");
    ASSERT_EQ(pty_cursor(r.s), (ScreenPos{1, row})) << pty_screen_text(r.s);
    ASSERT_FALSE(pty_screen_contains(r.s, "wybierz opcje")) << pty_screen_text(r.s);
}

// Makes the event happen and checks how the run ended: within a second, with
// the status of the event, "^C" at the cursor for the break key, and (but
// after a hang-up) the terminal given back.
void end_the_wait(ProgramRun& r, Event e, int row) {
    auto sent = Clock::now();
    switch (e) {
    case Event::break_key: r.type("\x03"); break;
    case Event::sigterm: ASSERT_TRUE(pty_signal(r.s, SIGTERM)); break;
    case Event::hangup: pty_hangup(r.s); break;
    }
    ASSERT_TRUE(pty_wait_exit(r.s, 1000)) << "still running a second after " << event_name(e);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    EXPECT_LT(took.count(), 1000);
    // The wait looks at the file now and then, it does not spin.
    const rusage& u = r.s.usage;
    long cpu_ms = (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000L +
                  (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
    EXPECT_LT(cpu_ms, 100) << "CPU time of the whole run, a wait of at least 300 ms included";
    switch (e) {
    case Event::break_key:
        EXPECT_EQ(pty_status(r.s), "exit 255");
        EXPECT_EQ(pty_row(r.s, row), "^C") << pty_screen_text(r.s);
        EXPECT_EQ(pty_cursor(r.s), (ScreenPos{1, row + 1}));
        break;
    case Event::sigterm: EXPECT_EQ(pty_status(r.s), "signal 15"); break;
    case Event::hangup:
        // The SIGHUP the session leader gets for it.
        EXPECT_EQ(pty_status(r.s), "signal 1");
        break;
    }
    if (e != Event::hangup) r.expect_given_back();
}

// --- A FIFO as the report -----------------------------------------------

struct FifoCase {
    std::string label;
    Prog prog;
    bool after_sections;  // false: waiting at the start, to create the report
    Event event;
};

std::ostream& operator<<(std::ostream& os, const FifoCase& c) { return os << c.label; }

std::vector<FifoCase> fifo_cases() {
    std::vector<FifoCase> v;
    for (Prog p : {Prog::channel, Prog::bend})
        for (bool after : {false, true})
            for (Event e : {Event::break_key, Event::sigterm, Event::hangup})
                v.push_back({std::string(prog_name(p)) + (after ? "_next_section_" : "_create_") +
                                 event_name(e),
                             p, after, e});
    return v;
}

struct FifoReport : ::testing::TestWithParam<FifoCase> {};

TEST_P(FifoReport, WaitingForAReaderGivesWay) {
    const FifoCase& c = GetParam();
    ProgramRun r(c.prog);
    ASSERT_NO_FATAL_FAILURE(r.start());
    r.name = "ff";
    const std::string fifo = pty_file_path(r.s, r.report_file());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // The row the cursor waits on: below the report-name prompt, or below the
    // last answer before the section.
    int row = r.name_prompt_end().row + 1;
    if (c.after_sections) {
        // A reader while the sections go in; it takes them and leaves.
        int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        r.type_line(r.name);
        ASSERT_NO_FATAL_FAILURE(r.wait_menu());
        ASSERT_NO_FATAL_FAILURE(r.closed_sections());
        EXPECT_EQ(drain(reader), closed_report(c.prog));
        close(reader);
        // Option d up to its first section, which now finds no reader.
        r.type_line("d");
        if (c.prog == Prog::channel) {
            ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "Nazwisko studenta:   "));
            r.type_line("Jan");
            row = 2;
        } else {
            ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "promien minimalny  rm=  "));
            r.type_line("100");
            r.type_line("600");
            row = 3;
        }
    } else {
        r.type_line(r.name);
    }
    ASSERT_NO_FATAL_FAILURE(expect_waiting(r, row));
    ASSERT_NO_FATAL_FAILURE(end_the_wait(r, c.event, row));
    EXPECT_EQ(pty_stdout(r.s), "");
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(pty_files(r.s), std::vector<std::string>{r.report_file()});
}

INSTANTIATE_TEST_SUITE_P(Faults, FifoReport, ::testing::ValuesIn(fifo_cases()),
                         [](const ::testing::TestParamInfo<FifoCase>& i) { return i.param.label; });

// --- channel's report on a pipe nobody empties --------------------------

std::ostream& operator<<(std::ostream& os, Event e) { return os << event_name(e); }

// Standard output is a pipe whose read end the test holds.  The first data
// section goes through; then the test fills the pipe to the last page, and
// the second section's first write must wait.
struct FullPipe : ::testing::TestWithParam<Event> {
    int pipe_fd[2] = {-1, -1};

    void SetUp() override {
        ASSERT_EQ(pipe2(pipe_fd, O_CLOEXEC), 0);
        ASSERT_EQ(fcntl(pipe_fd[0], F_SETFL, O_NONBLOCK), 0);
    }
    void TearDown() override {
        for (int fd : pipe_fd)
            if (fd >= 0) close(fd);
    }
    // Whole pages while the pipe has room for one: no write waits, and at
    // the end every page of the pipe is taken.  The write end is shared with
    // the program, so it is not made non-blocking.
    std::string fill() {
        const std::string page(static_cast<size_t>(sysconf(_SC_PAGESIZE)), 'x');
        std::string written;
        for (;;) {
            pollfd room{pipe_fd[1], POLLOUT, 0};
            if (poll(&room, 1, 0) != 1) return written;
            if (write(pipe_fd[1], page.data(), page.size()) != static_cast<ssize_t>(page.size()))
                return written + "?";
            written += page;
        }
    }
};

TEST_P(FullPipe, WaitingForRoomGivesWay) {
    ProgramRun r(Prog::channel);
    PtyOptions o;
    int out = pipe_fd[1];
    o.before_exec = [out] { return dup2(out, STDOUT_FILENO) < 0 ? errno : 0; };
    ASSERT_NO_FATAL_FAILURE(r.start_with_report("", std::move(o)));
    ASSERT_NO_FATAL_FAILURE(r.data());
    EXPECT_EQ(drain(pipe_fd[0]), CHANNEL_DATA_SECTION);
    const std::string filler = fill();
    ASSERT_FALSE(filler.empty());
    // A second data section: its bytes go out once the ten numbers are in.
    r.type_line("d");
    ASSERT_NO_FATAL_FAILURE(r.wait_row(1, "Nazwisko studenta:   "));
    r.type_line("Jan Kowalski");
    for (const std::string& v : CHANNEL_DATA) r.type_line(v);
    ASSERT_NO_FATAL_FAILURE(expect_waiting(r, 12));
    ASSERT_NO_FATAL_FAILURE(end_the_wait(r, GetParam(), 12));
    // Nothing of the open section reached the pipe.
    EXPECT_EQ(drain(pipe_fd[0]), filler);
}

INSTANTIATE_TEST_SUITE_P(Faults, FullPipe, ::testing::Values(Event::break_key, Event::sigterm),
                         [](const ::testing::TestParamInfo<Event>& i) {
                             return std::string(event_name(i.param));
                         });

}  // namespace
