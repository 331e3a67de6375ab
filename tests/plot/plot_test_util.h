// Shared pieces of the plot-report tests: the fixtures, copied into a
// scratch folder per test (harness/scratch.h).
#pragma once

#include <filesystem>
#include <string>

#include "harness/scratch.h"
#include "harness/messages_in.h"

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
