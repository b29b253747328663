#pragma once
// Per-point ownership counts over all playouts since the last reset, fed by
// every search thread. Each thread adds its playouts to counts of its own (a
// shard, claimed on its first playout and handed to a later thread when it
// ends), so playouts on different threads never meet; a reader sums the
// shards. The influence maps and move features read while playouts run:
// `ownership_point` gives one point's counts over whole playouts only, the
// single-counter readers may see a playout half added (a ratio moves by one
// playout at most).

#include <atomic>
#include <cstdint>

#include "board/board.h"
#include "board/spin_guard.h"

namespace korvi {

// Counts of one group of playouts. Written by one thread at a time; `version`
// is odd while a playout is being added, so a reader can tell a whole one.
struct alignas(64) OwnershipCounts {
    std::atomic<uint32_t> version{0};
    // Vertices below `limit` have counters; every playout so far had the
    // others off its board, so they are black-owned in none and match the
    // winner in every white win. Playouts on small boards touch few counters.
    std::atomic<int32_t> limit{0};
    // In the line of `version`: a reader of one point fetches three lines.
    std::atomic<int64_t> playouts{0};
    std::atomic<int64_t> black_wins{0};
    // Playouts in which vertex v ended black-owned (a black stone or a black
    // own eye).
    std::atomic<int64_t> black_owned[kMaxVertices];
    // Playouts in which v's end state matched the winner: black-owned in a
    // black win, not black-owned in a white win (off-board points included).
    std::atomic<int64_t> winner_owned[kMaxVertices];
};

// A thread's own counts; `claimed` while a live thread writes to them.
struct OwnershipShard : OwnershipCounts {
    std::atomic<bool> claimed{false};
};

// The statistics: its own counts (written under `lock`, by threads that find
// every shard taken; they keep every vertex) plus the shards, made as threads
// first add a playout and never freed.
struct OwnershipStats : OwnershipCounts {
    static constexpr int kMaxShards = 256;
    SpinLockByte lock{0};
    std::atomic<int> shard_count{0};
    std::atomic<OwnershipShard*> shards[kMaxShards] = {};
};

// The process-wide statistics, all zero at first, made on first use (safe
// from any thread).
OwnershipStats& ownership_stats_instance();

// Zeroes every counter. Only while no playout runs.
void ownership_reset(OwnershipStats& stats);

// Adds one finished playout: owned[v] is 1 when v ended black-owned, 0
// otherwise, for all kMaxVertices vertices, of which the first
// `vertex_count` may be 1 (the playout's board). Into the calling thread's
// shard.
void ownership_add_playout(OwnershipStats& stats, const uint8_t* owned, bool black_won,
                           int vertex_count = kMaxVertices);

// One point's counts, all four over the same whole playouts.
struct OwnershipPoint {
    int64_t playouts;
    int64_t black_wins;
    int64_t black_owned;
    int64_t winner_owned;
};
OwnershipPoint ownership_point(const OwnershipStats& stats, int v);

// Single counters, summed over the shards without waiting for a playout
// being added; for callers outside a playout.
int64_t ownership_black_owned(const OwnershipStats& stats, int v);
int64_t ownership_winner_owned(const OwnershipStats& stats, int v);
int64_t ownership_playouts(const OwnershipStats& stats);
int64_t ownership_black_wins(const OwnershipStats& stats);

}  // namespace korvi
