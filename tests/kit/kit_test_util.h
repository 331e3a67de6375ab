// Shared pieces of the class kit's tests: a run of class-kit with its
// output, errors and exit status (the scratch folder: harness/scratch.h).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/scratch.h"
#include "harness/messages_in.h"

namespace kit_test {

using ::MessagesIn;

// The teacher's guide's base row: channel's and bend's data of its worked
// example, as a class file's one row without a student.
inline const std::string BASE =
    "student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\r\n"
    ",350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\r\n";

// The report's bytes with the first `from` made `to` (a fault planted).
inline std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
    std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

inline bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct Run {
    int status = -1;
    std::string out, err;
    double seconds = 0;
};

// Runs a program with the arguments in the folder, standard output and
// error into files there.
inline Run run(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& cwd) {
    Run r;
    auto out = cwd / ".out", err = cwd / ".err";
    auto start = std::chrono::steady_clock::now();
    std::fflush(nullptr);  // nothing of the test's own output twice through the child
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(127);
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_bytes(out);
    r.err = read_bytes(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

inline Run class_kit(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
    return run(KIT_CLASS_KIT, args, cwd);
}

}  // namespace kit_test
