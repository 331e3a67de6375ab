// Runs the real plot-report in a child process under limits: address space,
// file size, a wall clock, and optionally another user.  Reports its status,
// how long it took, the most memory it held and what it wrote on standard
// error.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "plot_test_util.h"

// The sanitisers reserve terabytes of address space and run several times
// slower: under them the memory limit is left off and the time stretched.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool UNDER_SANITISER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool UNDER_SANITISER = true;
#else
inline constexpr bool UNDER_SANITISER = false;
#endif
#else
inline constexpr bool UNDER_SANITISER = false;
#endif

struct RunLimits {
    double seconds = 2;                  // wall clock the run must keep to
    long megabytes = 200;                // address space of the child
    long file_bytes = -1;                // largest file it may write; -1 no limit
    uid_t uid = static_cast<uid_t>(-1);  // run as this user (another one as root only)
    std::filesystem::path cwd{};         // working directory, when given
};

struct LimitedRun {
    int status = -1;         // exit status, or -1 when ended by a signal
    int signal = 0;          // the signal that ended it
    bool timed_out = false;  // killed at the hard deadline
    double seconds = 0;      // wall clock
    // Processor time of the run (user and system): what a time bound on the
    // program's own work is measured by, the same on a busy machine as on
    // an idle one, where the wall clock also counts the others' turns.
    double cpu_seconds = 0;
    long max_rss_kb = 0;  // most memory held
    std::string err;      // standard error
};

// The time a run may take under this build: the limit, or five times it
// under the sanitisers.
inline double allowed_seconds(const RunLimits& limits) {
    return UNDER_SANITISER ? 5 * limits.seconds : limits.seconds;
}

inline LimitedRun run_limited(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& err_file, const RunLimits& limits = {}) {
    LimitedRun run;
    // A run as another user must reach the leak checker's suppressions,
    // which may lie in a home it cannot enter: a copy beside err_file.
    std::string leak_options;
    const char* options = std::getenv("LSAN_OPTIONS");
    const bool other_user = limits.uid != static_cast<uid_t>(-1) && limits.uid != geteuid();
    if (other_user && options != nullptr) {
        leak_options = options;
        const std::string key = "suppressions=";
        std::size_t at = leak_options.find(key);
        if (at != std::string::npos) {
            std::size_t from = at + key.size(), to = leak_options.find(':', from);
            if (to == std::string::npos) to = leak_options.size();
            std::filesystem::path copy = err_file.parent_path() / "lsan.supp";
            std::error_code ec;
            std::filesystem::copy_file(leak_options.substr(from, to - from), copy,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::permissions(copy, std::filesystem::perms(0644), ec);
            leak_options.replace(from, to - from, copy.string());
        }
    }
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (null < 0 || err < 0) _exit(120);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err, 2);
        if (!limits.cwd.empty() && chdir(limits.cwd.c_str()) != 0) _exit(121);
        if (!UNDER_SANITISER && limits.megabytes > 0) {
            rlim_t bytes = static_cast<rlim_t>(limits.megabytes) << 20;
            struct rlimit as = {bytes, bytes};
            if (setrlimit(RLIMIT_AS, &as) != 0) _exit(122);
        }
        if (limits.file_bytes >= 0) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
            struct rlimit fs = {static_cast<rlim_t>(limits.file_bytes),
                                static_cast<rlim_t>(limits.file_bytes)};
            if (setrlimit(RLIMIT_FSIZE, &fs) != 0) _exit(123);
        }
        umask(022);
        if (!leak_options.empty()) setenv("LSAN_OPTIONS", leak_options.c_str(), 1);
        if (other_user) {
            if (setgroups(0, nullptr) != 0 || setgid(limits.uid) != 0 || setuid(limits.uid) != 0)
                _exit(124);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(125);
    }
    if (pid < 0) return run;
    // A hard deadline well past the limit, so that a runaway run ends the
    // test instead of the machine.
    const auto deadline = start + std::chrono::duration<double>(10 * allowed_seconds(limits) + 5);
    int status = 0;
    struct rusage usage = {};
    for (;;) {
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            run.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.max_rss_kb = usage.ru_maxrss;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.err = read_bytes(err_file);
    return run;
}
