// The programs' files as the page meets them.  The programs of the web
// edition are linked with -Wl,--wrap=open (web/CMakeLists.txt), so that
// every open comes here first, and this file sets the report's hooks
// (report/report_file.h):
//
// - open: the programs name their files in code page 852, the bytes the
//   student typed; the page's file system (Emscripten's, in memory) names
//   files with text, read from UTF-8.  Each name is turned from code page
//   852 into UTF-8 on its way in, so that the file is called what the student
//   typed (c:łuk.txt), for the file system and for the page alike.  A file
//   opened to be emptied (O_TRUNC) is said to the page's glue, which then
//   hands it over afresh.
// - a report created: a report file is handed to the page by its path, still
//   empty (web/program_pre.js reads the bytes new since it was last handed);
//   a report that is no file of the page (an empty name: the screen; a
//   device such as /dev/tty) is said to the page, which keeps nothing of it.
// - a section closed: the report file is handed to the page again, with the
//   section in it; anything that is not a regular file is not.  A long
//   stretch of work without a wait for a key (a pasted session) lets the page
//   run here now and then: it draws, and it takes the break key.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>

#include "report/report_file.h"
#include "runtime/cp852.h"

extern "C" int __real_open(const char* path, int flags, ...);

// clang-format off
EM_JS(void, kt_file_closed, (const char* path), {
    ktFileClosed(UTF8ToString(path));
});

EM_JS(void, kt_file_emptied, (const char* path), {
    ktFileEmptied(UTF8ToString(path));
});

EM_JS(void, kt_report_unkept, (const char* name, int on_screen), {
    ktReportUnkept(UTF8ToString(name), on_screen !== 0);
});

// True once the program has run for a while without a wait for a key.
EM_JS(int, kt_page_due, (), {
    return ktPageDue() ? 1 : 0;
});

// Suspends the program (Asyncify) until the page has had its turn.
EM_JS(void, kt_let_page_run, (), {
    return ktLetPageRun();
});
// clang-format on

namespace {

// The longest path taken, in UTF-8: every byte of code page 852 is at most
// three bytes of UTF-8.
constexpr int PATH_MAX_BYTES = 1024;

// The path in UTF-8 into out; false when it does not fit.
bool utf8_path(const char* path, char (&out)[PATH_MAX_BYTES]) {
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
        char32_t c = *p < 128 ? static_cast<char32_t>(*p) : CP852_HIGH[*p - 128];
        if (n + 4 >= PATH_MAX_BYTES) return false;
        n += unicode_to_utf8(c, out + n);
    }
    out[n] = '\0';
    return true;
}

// The page's devices whose bytes go to its terminal.
bool on_terminal(int fd) {
    struct stat st, dev;
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    for (const char* name : {"/dev/tty", "/dev/stdout", "/dev/stderr"}) {
        if (stat(name, &dev) == 0 && dev.st_rdev == st.st_rdev) return true;
    }
    return false;
}

}  // namespace

extern "C" int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    char name[PATH_MAX_BYTES];
    if (!utf8_path(path, name)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = __real_open(name, flags, mode);
    if (fd >= 0 && (flags & O_TRUNC)) kt_file_emptied(name);
    return fd;
}

namespace {

// The report's full path in UTF-8, as found when the report was created, a
// regular file: every close of a section hands the same file, and finding
// the path anew (realpath reads every folder on the way) and looking at the
// file again would cost each close two walks of the file system, where
// nothing but the program itself changes the file.
struct HandedPath {
    char name[REPORT_NAME_MAX + 1];  // the report's name as the program has it
    char path[PATH_MAX];
    bool known;
};
HandedPath handed{};

bool same_name(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// The report file by its full path in UTF-8, to the page; false when the
// report is no regular file of the page's.  fresh: the path is found anew
// (at the report's creation), not taken from the one found before.
bool hand_to_page(const ReportFile& report, bool fresh) {
    if (fresh || !handed.known || !same_name(handed.name, report.name)) {
        char name[PATH_MAX_BYTES];
        struct stat st;
        handed.known = false;
        if (!utf8_path(report.name, name) || !realpath(name, handed.path)) return false;
        if (stat(handed.path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
        int n = 0;
        for (; report.name[n]; ++n) handed.name[n] = report.name[n];
        handed.name[n] = '\0';
        handed.known = true;
    }
    kt_file_closed(handed.path);
    return true;
}

void report_created(const ReportFile& report) {
    struct stat st;
    if (report.to_stdout) {
        kt_report_unkept("", 1);
    } else if (fstat(report.fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        char text[PATH_MAX_BYTES];
        kt_report_unkept(utf8_path(report.name, text) ? text : "", on_terminal(report.fd) ? 1 : 0);
    } else {
        hand_to_page(report, true);
    }
}

void report_closed(const ReportFile& report) {
    if (hand_to_page(report, false) && kt_page_due()) kt_let_page_run();
}

// Set before main runs.
[[maybe_unused]] const bool HOOKED =
    (report_created_hook = report_created, report_closed_hook = report_closed, true);

}  // namespace
