// Runs a program and reports the peak of its resident size.
//
//   peak_rss REPORT PROGRAM [ARGUMENT...]
//
// The program runs as a child, in this session and on this terminal; when it
// has ended its peak resident size in KiB (ru_maxrss) is written into the
// file REPORT, and this launcher ends with the program's status.
//
// The peak a child reports also counts the memory of the process it was
// forked from, up to its exec.  This launcher is that process: small, and
// linked with the C library only, so that what it adds stays below any
// program's own peak.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int put_decimal(char* out, long v) {
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 2;
    int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 2;
    char text[32];
    int n = put_decimal(text, usage.ru_maxrss);
    text[n++] = '\n';
    bool written = write(fd, text, static_cast<size_t>(n)) == n;
    close(fd);
    if (!written) return 2;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}
