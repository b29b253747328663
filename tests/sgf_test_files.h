#pragma once
// Scratch files for the record reader's tests, and the fixture folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace korvi::sgf_test {

inline std::string fixture(const std::string& name) {
    return std::string(KORVI_SOURCE_DIR) + "/tests/data/sgf/" + name;
}

// Writes bytes to a file named after the running test, in the system's
// temporary folder; returns its path.
inline std::string write_temp_file(const std::string& bytes, const std::string& suffix = ".sgf") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("korvi_") + info->test_suite_name() + "_" + info->name() + suffix;
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace korvi::sgf_test
