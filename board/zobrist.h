#pragma once
// Zobrist keys and the two position hashes.
//
//   ko_hash = kHashStart ^ square key of every on-board vertex's contents
//             (empty points contribute their empty key)
//   hash    = the same square terms
//             ^ prisoner key of black's and of white's capture count
//             ^ kSideToMoveKey when black is to move
//             ^ (passes key[0] ^ passes key[p]) when p > 0 consecutive passes
//
// ko_hash names the stones alone (positional superko); hash names the whole
// position (transposition table). The opening book's canonical keys were
// made from exactly these tables, so keys, order and generator state must
// stay bit for bit as they are.
//
// The keys are drawn at compile time from a taus88 generator seeded with
// 5489: nothing needs initialising at start-up, and every reader, on any
// thread and at any point of static initialisation, sees the final tables.

#include <cstdint>

#include "board/board.h"

namespace korvi {

struct PlayoutPosition;

constexpr uint64_t kHashStart = 0x1234567887654321ULL;
constexpr uint64_t kSideToMoveKey = 0xABCDABCDABCDABCDULL;
constexpr int kPrisonerKeys = 1458;
constexpr int kMaxPassCount = 4;

struct ZobristKeys {
    uint64_t square[4][kMaxVertices];        // contents (0..3), vertex
    uint64_t prisoners[2][kPrisonerKeys];    // colour, capture count mod 1458
    uint64_t passes[kMaxPassCount + 1];      // consecutive passes 0..4
};

extern const ZobristKeys zobrist_keys;

inline constexpr const uint64_t (&zobrist_square)[4][kMaxVertices] = zobrist_keys.square;
inline constexpr const uint64_t (&zobrist_prisoners)[2][kPrisonerKeys] = zobrist_keys.prisoners;
inline constexpr const uint64_t (&zobrist_passes)[kMaxPassCount + 1] = zobrist_keys.passes;

// Capture counts wrap around the table: a game of thousands of ko retakes
// must not read past it, and no count of a real game reaches 1458.
inline uint64_t prisoner_key(int colour, int32_t count) {
    return zobrist_prisoners[colour][static_cast<uint32_t>(count) % kPrisonerKeys];
}

// The pass term of `hash`: absent at 0 passes.
inline uint64_t pass_hash_term(int passes) {
    return passes > 0 ? zobrist_passes[0] ^ zobrist_passes[passes] : 0;
}

// ko_hash recomputed from the squares.
uint64_t compute_ko_hash(const Board& board);

// Square terms, both prisoner keys and the side key; stores the result in
// position.hash and returns it. Adds no pass term: callers use it only where
// passes is 0 (reset, game clear).
uint64_t compute_full_hash(PlayoutPosition& position);

// reset_board, then both hashes from scratch. Leaves the other fields of the
// PlayoutPosition (komi, passes, ko point, move bookkeeping) to the caller.
void reset_board_and_hashes(PlayoutPosition& position, int size);

}  // namespace korvi
