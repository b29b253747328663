#pragma once
// Names of the position files that genesplit writes and genetune reads:
// prefix + game number (from 1) + ".sgf". Each prefix ends in a backslash,
// so on a system whose paths use it the files sit in the folders win, loss
// and draw; elsewhere the backslash is part of a name in the working folder.
// Both tools take the names from here, so they always agree.

#include <cstdint>
#include <string>

namespace korvi {

inline constexpr const char* kWinPrefix = "win\\";
inline constexpr const char* kLossPrefix = "loss\\";
inline constexpr const char* kDrawPrefix = "draw\\";

// A position file is one short record; anything larger is not one of ours
// and is not read.
inline constexpr int64_t kMaxPositionFileBytes = 16 << 20;

// directory ("" for the working folder, else ending in '/') + prefix +
// number + ".sgf".
inline std::string position_file_name(const std::string& directory, const char* prefix, int number) {
    return directory + prefix + std::to_string(number) + ".sgf";
}

}  // namespace korvi
