#pragma once
// A new, empty folder of its own under the tests' temporary folder (TMPDIR,
// which the build points at its own scratch folder).

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace korvi::test {

inline std::filesystem::path make_scratch_dir(const std::string& prefix) {
    std::string path = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + path);
    return path;
}

}  // namespace korvi::test
