// Whole files read and written, and a fresh folder for the files of one
// test, removed after it: shared by the tests of plot-report and of the
// class kit.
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

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class ScratchDir : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process in the name: runs of the tests from other checkouts
        // on the same machine keep to folders of their own.
        dir = std::filesystem::temp_directory_path() /
              ("kt_tests_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the bytes into a file of the folder and returns its path.
    std::string place(const std::string& name, const std::string& bytes) {
        write_bytes(dir / name, bytes);
        return (dir / name).string();
    }
};
