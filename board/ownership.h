#pragma once
// Per-point ownership counts over all playouts since the last reset, shared
// by every search thread. The playout adds one finished playout at a time
// under `lock`; the influence maps and move features read the counters
// while playouts run, so every counter is atomic and readers load them
// relaxed (a reader may see one playout's update half applied, which only
// moves a ratio by one playout).

#include <atomic>
#include <cstdint>

#include "board/board.h"
#include "board/spin_guard.h"

namespace korvi {

struct OwnershipStats {
    // Playouts in which vertex v ended black-owned (a black stone or a black
    // own eye). Guarded by `lock` for writing.
    std::atomic<int64_t> black_owned[kMaxVertices];
    // Playouts in which v's end state matched the winner: black-owned in a
    // black win, not black-owned in a white win (off-board points included).
    std::atomic<int64_t> winner_owned[kMaxVertices];
    std::atomic<int64_t> playouts;
    std::atomic<int64_t> black_wins;
    // Taken only by writers (SpinGuard); readers never wait.
    SpinLockByte lock;
};

// The process-wide statistics, all zero at first, made on first use (safe
// from any thread).
OwnershipStats& ownership_stats_instance();

// Zeroes every counter. Only while no playout runs.
void ownership_reset(OwnershipStats& stats);

// Adds one finished playout: owned[v] is 1 when v ended black-owned, 0
// otherwise, for all kMaxVertices vertices. Takes the lock once.
void ownership_add_playout(OwnershipStats& stats, const uint8_t* owned, bool black_won);

// Relaxed readers, for callers outside a playout.
inline int64_t ownership_black_owned(const OwnershipStats& stats, int v) {
    return stats.black_owned[v].load(std::memory_order_relaxed);
}
inline int64_t ownership_winner_owned(const OwnershipStats& stats, int v) {
    return stats.winner_owned[v].load(std::memory_order_relaxed);
}
inline int64_t ownership_playouts(const OwnershipStats& stats) {
    return stats.playouts.load(std::memory_order_relaxed);
}
inline int64_t ownership_black_wins(const OwnershipStats& stats) {
    return stats.black_wins.load(std::memory_order_relaxed);
}

}  // namespace korvi
