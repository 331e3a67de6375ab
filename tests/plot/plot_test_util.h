// Shared pieces of the plot-report tests: the fixtures, copied into a
// scratch folder per test (harness/scratch.h).
#pragma once

#include <filesystem>
#include <string>

#include "harness/scratch.h"
#include "messages/messages.h"

// The messages (and the drawings' words) in the language of a locale while
// the object lives, as plot-report reads LC_ALL; English (C) after.  The
// tests run under C otherwise.
struct MessagesIn {
    explicit MessagesIn(const char* locale) {
        setenv("LC_ALL", locale, 1);
        messages_start(PLOT_LOCALEDIR);
    }
    ~MessagesIn() {
        setenv("LC_ALL", "C", 1);
        messages_start(PLOT_LOCALEDIR);
    }
    MessagesIn(const MessagesIn&) = delete;
    MessagesIn& operator=(const MessagesIn&) = delete;
};

inline std::string fixture(const std::string& name) {
    return read_bytes(std::filesystem::path(PLOT_FIXTURES) / name);
}

// Copies a fixture into the folder (under another name, as) and returns its
// path there.
inline std::string place_fixture(const std::filesystem::path& dir, const std::string& name,
                                 const std::string& as = "") {
    std::filesystem::path p = dir / (as.empty() ? name : as);
    write_bytes(p, fixture(name));
    return p.string();
}
