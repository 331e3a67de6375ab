// Shared pieces of the plot-report tests: the fixtures and a scratch
// directory per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string fixture(const std::string& name) {
    return read_bytes(std::filesystem::path(PLOT_FIXTURES) / name);
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fresh directory for the files of one test, removed after it.
class ScratchDir : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process in the name: runs of the tests from other checkouts
        // on the same machine keep to folders of their own.
        dir = std::filesystem::temp_directory_path() /
              ("plot_tests_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Copies a fixture into the directory and returns its path there.
    std::string place(const std::string& name, const std::string& as = "") {
        std::filesystem::path p = dir / (as.empty() ? name : as);
        write_bytes(p, fixture(name));
        return p.string();
    }
};
