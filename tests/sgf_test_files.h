#pragma once
// Scratch files named after the running test (for the record reader and
// the tools that read records), and the fixture folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace korvi::sgf_test {

inline std::string fixture(const std::string& name) {
    return std::string(KORVI_SOURCE_DIR) + "/tests/data/sgf/" + name;
}

// The temporary folder's path for a file named after the running test:
// korvi_<suite>_<test><suffix>.
inline std::filesystem::path scratch_path(const std::string& suffix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("korvi_") + info->test_suite_name() + "_" + info->name() + suffix;
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / name;
}

// An empty scratch folder named after the running test; its path ends in '/'.
inline std::string scratch_folder() {
    const std::filesystem::path path = scratch_path("");
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string() + "/";
}

// Writes bytes to the test's scratch file; returns its path.
inline std::string write_temp_file(const std::string& bytes, const std::string& suffix = ".sgf") {
    const std::filesystem::path path = scratch_path(suffix);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace korvi::sgf_test
