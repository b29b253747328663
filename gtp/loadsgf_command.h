#pragma once
// loadsgf FILE [MOVES]: the game of a record, replayed along its main line.

#include <cstdint>

namespace korvi {

struct GtpCall;

// Larger records are refused unread.
inline constexpr int64_t kMaxRecordBytes = 16 << 20;

// Game 0 of the file after at most MOVES main-line moves (999 when the count
// is missing or unreadable, 0 for the setup position) replaces the whole
// game: position, history and a default clock. Only regular files are read,
// so a FIFO or a terminal cannot block the command stream. Any failure
// answers "cannot load file: " and the reason, with the game as it was.
void gtp_loadsgf(GtpCall& call);

}  // namespace korvi
