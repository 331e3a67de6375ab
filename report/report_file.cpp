#include "report/report_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "console/console.h"
#include "console/terminal.h"
#include "runtime/fatal_stop.h"

int report_error_code(int err, bool at_create) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return at_create ? 3 : 2;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 101;
    case EIO:
        return 162;
    default:
        return err;
    }
}

namespace {

[[noreturn]] void fail(int err, bool at_create, const void* where) {
    fatal_stop_at(report_error_code(err, at_create), where);
}

int open_retrying(const char* name, int flags, mode_t mode = 0) {
    int fd;
    do fd = open(name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes the buffered text; a file system that stores fewer bytes than given
// is a disk write error.
void write_buffer(ReportFile& report, const void* where) {
    int fd = report.to_stdout ? STDOUT_FILENO : report.fd;
    const unsigned char* p = report.buf;
    int left = report.used;
    report.used = 0;
    while (left > 0) {
        ssize_t w = write(fd, p, static_cast<size_t>(left));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) fail(errno, false, where);
        if (w == 0) fatal_stop_at(101, where);
        p += w;
        left -= static_cast<int>(w);
    }
}

}  // namespace

[[gnu::noinline]] void create_report(ReportFile& report, std::string_view name, Console* console) {
    const void* where = __builtin_return_address(0);
    size_t n = name.size() < REPORT_NAME_MAX ? name.size() : REPORT_NAME_MAX;
    for (size_t i = 0; i < n; ++i) report.name[i] = name[i];
    report.name[n] = '\0';
    report.used = 0;
    report.fd = -1;
    report.state = ReportState::held;
    report.to_stdout = n == 0;
    report.console = nullptr;
    if (report.to_stdout) {
        if (console && terminal_is_stdout()) report.console = console;
        return;
    }
    int fd = open_retrying(report.name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) fail(errno, true, where);
    if (close(fd) != 0) fail(errno, true, where);
    report.fd = open_retrying(report.name, O_RDONLY);
    if (report.fd < 0) fail(errno, true, where);
}

[[gnu::noinline]] void open_section(ReportFile& report) {
    const void* where = __builtin_return_address(0);
    report.used = 0;
    report.state = ReportState::open;
    if (report.to_stdout) return;
    if (report.fd >= 0) {
        close(report.fd);  // the handle held since the report was created
        report.fd = -1;
    }
    report.fd = open_retrying(report.name, O_WRONLY | O_APPEND);
    if (report.fd < 0) fail(errno, false, where);
}

[[gnu::noinline]] void write_text(ReportFile& report, std::string_view text) {
    const void* where = __builtin_return_address(0);
    if (report.console) {
        write_text(*report.console, text);
        return;
    }
    for (char c : text) {
        if (report.used == REPORT_BUFFER) write_buffer(report, where);
        report.buf[report.used++] = static_cast<unsigned char>(c);
    }
}

[[gnu::noinline]] void close_section(ReportFile& report) {
    const void* where = __builtin_return_address(0);
    write_buffer(report, where);
    report.state = ReportState::closed;
    if (report.to_stdout) return;
    int fd = report.fd;
    report.fd = -1;
    if (close(fd) != 0) fail(errno, false, where);
}
