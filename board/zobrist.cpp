#include "board/zobrist.h"

#include "board/position.h"
#include "board/random.h"

namespace korvi {
namespace {

constexpr uint64_t next_key(Taus88Rng& rng) {
    const uint64_t high = random_next(rng);
    return (high << 32) | random_next(rng);
}

// Fill order (5837 keys from 11674 draws): squares by contents then vertex,
// prisoners by colour then count, then the pass counts.
constexpr ZobristKeys generate_keys() {
    ZobristKeys keys{};
    Taus88Rng rng = taus88_from_seed(5489);
    for (auto& contents : keys.square)
        for (auto& key : contents) key = next_key(rng);
    for (auto& colour : keys.prisoners)
        for (auto& key : colour) key = next_key(rng);
    for (auto& key : keys.passes) key = next_key(rng);
    return keys;
}

}  // namespace

extern constexpr ZobristKeys zobrist_keys = generate_keys();

uint64_t compute_ko_hash(const Board& board) {
    uint64_t hash = kHashStart;
    for (int v = 0; v < board.vertex_count; ++v) {
        const int contents = board.square[v];
        if (contents != kOffBoard) hash ^= zobrist_square[contents][v];
    }
    return hash;
}

uint64_t compute_full_hash(PlayoutPosition& position) {
    // The square terms of both hashes are the same, start value included.
    uint64_t hash = compute_ko_hash(position);
    hash ^= prisoner_key(kBlack, position.prisoners[kBlack]);
    hash ^= prisoner_key(kWhite, position.prisoners[kWhite]);
    if (position.to_move == kBlack) hash ^= kSideToMoveKey;
    position.hash = hash;
    return hash;
}

void reset_board_and_hashes(PlayoutPosition& position, int size) {
    reset_board(position, size);
    compute_full_hash(position);
    position.ko_hash = compute_ko_hash(position);
}

}  // namespace korvi
