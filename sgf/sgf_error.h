#pragma once
// The one failure type of the record reader. Every refusal (a file that
// cannot be opened, a record that is not Go, an unsupported size, a bad
// point, a stone on an occupied point, a setup that leaves a string without
// liberties, a record too large to hold) is raised
// as an SgfError carrying a fixed message, so callers can catch exactly the
// reader's failures and show the message as it is.

#include <stdexcept>
#include <string>

namespace korvi {

struct SgfError : std::runtime_error {
    explicit SgfError(const std::string& message) : std::runtime_error(message) {}
};

// Fixed message texts; callers and tests compare against these.
inline constexpr const char* kSgfErrorOpening = "Error opening file";
inline constexpr const char* kSgfErrorPoint = "Illegal SGF move";
inline constexpr const char* kSgfErrorMove = "Illegal move";
inline constexpr const char* kSgfErrorSetup = "Illegal setup: a string without liberties";
inline constexpr const char* kSgfErrorNotGo = "SGF Game is not a Go game";
inline constexpr const char* kSgfErrorSize = "Board size not supported.";
inline constexpr const char* kSgfErrorKomi = "Illegal komi";
inline constexpr const char* kSgfErrorHandicap = "Illegal handicap";
inline constexpr const char* kSgfErrorNoGame = "SGF game not found";
inline constexpr const char* kSgfErrorIncomplete = "Incomplete SGF game";
inline constexpr const char* kSgfErrorTooLarge = "SGF record too large";

}  // namespace korvi
