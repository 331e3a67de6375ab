// The report handed to the page at each close: the programs of the web
// edition are linked with -Wl,--wrap=close, so that every close() of theirs
// comes here.  A file that was open for writing is handed over (by its path,
// to program_pre.js, which reads its whole bytes) once it is closed; files
// read and anything that is not a regular file are closed alone.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

extern "C" int __real_close(int fd);

// clang-format off
EM_JS(void, kt_file_closed, (const char* path), {
    ktFileClosed(UTF8ToString(path));
});
// clang-format on

extern "C" int __wrap_close(int fd) {
    char link[32];
    char path[512];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    int flags = fcntl(fd, F_GETFL);
    struct stat st;
    bool written = n > 0 && n < static_cast<ssize_t>(sizeof path - 1) && flags >= 0 &&
                   (flags & O_ACCMODE) != O_RDONLY && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    int result = __real_close(fd);
    if (written) {
        path[n] = '\0';
        kt_file_closed(path);
    }
    return result;
}
