// The report file (report/report_file.h) through open, poll, write, close and
// stat, so that a slow file never blocks the break key and each failure's errno
// becomes the exit code.
#include "report/report_file.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "console/terminal.h"
#include "runtime/fatal_stop.h"

void (*report_created_hook)(const ReportFile& report) = nullptr;
void (*report_closed_hook)(const ReportFile& report) = nullptr;

int report_error_code(int err, bool at_create) {
    switch (err) {
    case ENOENT:
    case ENOTDIR: return at_create ? 3 : 2;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;
    case ENOSPC:
    case EDQUOT: return 101;
    case EIO: return 162;
    default: return err;
    }
}

namespace {

// How long one wait for a file that is not ready lasts before the break key
// and the stop signals are looked at again.
constexpr unsigned WAIT_STEP_MS = 50;

// A failure is located at the return address of the report's operation
// (create_report, open_section ...), taken on the failure's path alone: it
// is the same wherever in the function it is taken, and in the web edition
// each taking costs a stack trace of the JavaScript engine.
[[noreturn]] void fail(int err, bool at_create, const void* where) {
    fatal_stop_at(report_error_code(err, at_create), where);
}

// The break key or a stop signal ends the run here as at a prompt.
void give_way(const ReportFile& report) {
    if (!report.console) return;
    console_flush(*report.console);
    console_check_signals(*report.console);
}

bool is_fifo(const char* name) {
    struct stat st {};
    return stat(name, &st) == 0 && S_ISFIFO(st.st_mode);
}

// Opens the report file by its name; -1 with errno on failure.  The open
// itself never waits: a FIFO opened for writing before anyone reads it is
// tried again every moment until a reader comes, so that the wait gives way.
// The file is then used as any other, its writes blocking.
int open_report(const ReportFile& report, int flags, mode_t mode = 0) {
    for (;;) {
        give_way(report);
        int fd = open(report.name, flags | O_CLOEXEC | O_NONBLOCK, mode);
        if (fd >= 0) {
            int fl = fcntl(fd, F_GETFL);
            if (fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
                int err = errno;
                close(fd);
                errno = err;
                return -1;
            }
            return fd;
        }
        if (errno == EINTR) continue;
        if (errno != ENXIO) return -1;
        if (!is_fifo(report.name)) {  // a device that is not there
            errno = ENXIO;
            return -1;
        }
        terminal_pause_ms(WAIT_STEP_MS);
    }
}

// Writes the buffered text; a file system that stores fewer bytes than given
// is a disk write error.  Each write waits first until the file takes bytes,
// a moment at a time, so that a pipe nobody empties gives way too.  Gives 0,
// or the fatal code of the failure, which the caller stops with at its own
// place.
int write_buffer(ReportFile& report) {
    int fd = report.to_stdout ? STDOUT_FILENO : report.fd;
    const unsigned char* p = report.buf;
    int left = report.used;
    report.used = 0;
    while (left > 0) {
        give_way(report);
        pollfd ready{fd, POLLOUT, 0};
        int r = poll(&ready, 1, static_cast<int>(WAIT_STEP_MS));
        if (r == 0 || (r < 0 && errno == EINTR)) continue;
        // Ready, or poll cannot tell: the write says what is wrong.
        ssize_t w = write(fd, p, static_cast<size_t>(left));
        if (w < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (w < 0) return report_error_code(errno, false);
        if (w == 0) return 101;
        p += w;
        left -= static_cast<int>(w);
    }
    return 0;
}

}  // namespace

[[gnu::noinline]] void create_report(ReportFile& report, std::string_view name, Console* console) {
    size_t n = name.size() < REPORT_NAME_MAX ? name.size() : REPORT_NAME_MAX;
    for (size_t i = 0; i < n; ++i) report.name[i] = name[i];
    report.name[n] = '\0';
    report.used = 0;
    report.fd = -1;
    report.to_stdout = n == 0;
    report.console = console;
    report.to_console = report.to_stdout && console && terminal_is_stdout();
    if (!report.to_stdout) {
        int fd = open_report(report, O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0) fail(errno, true, __builtin_return_address(0));
        if (close(fd) != 0) fail(errno, true, __builtin_return_address(0));
        report.fd = open_report(report, O_RDONLY);
        if (report.fd < 0) fail(errno, true, __builtin_return_address(0));
    }
    if (report_created_hook) report_created_hook(report);
}

[[gnu::noinline]] void open_section(ReportFile& report) {
    report.used = 0;
    if (report.to_stdout) return;
    if (report.fd >= 0) {
        close(report.fd);  // the handle held since the report was created
        report.fd = -1;
    }
    report.fd = open_report(report, O_WRONLY | O_APPEND);
    if (report.fd < 0) fail(errno, false, __builtin_return_address(0));
}

[[gnu::noinline]] void write_text(ReportFile& report, std::string_view text) {
    if (report.to_console) {
        write_text(*report.console, text);
        return;
    }
    for (char c : text) {
        if (report.used == REPORT_BUFFER) {
            if (int code = write_buffer(report)) fatal_stop_at(code, __builtin_return_address(0));
        }
        report.buf[report.used++] = static_cast<unsigned char>(c);
    }
}

[[gnu::noinline]] void close_section(ReportFile& report) {
    if (int code = write_buffer(report)) fatal_stop_at(code, __builtin_return_address(0));
    if (report.to_stdout) return;
    int fd = report.fd;
    report.fd = -1;
    if (close(fd) != 0) fail(errno, false, __builtin_return_address(0));
    if (report_closed_hook) report_closed_hook(report);
}
