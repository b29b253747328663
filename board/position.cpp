/*
 * Moves a position forward while its two hash histories follow: a change of stones or a pass
 * updates the board and hashes first, then appends one entry to each history.
 */
#include "board/position.h"

#include "board/placement.h"
#include "board/zobrist.h"

namespace korvi {

namespace {

void record_hashes(Position& position) {
    position.ko_hash_history.push_back(position.ko_hash);
    position.hash_history.push_back(position.hash);
}

}  // namespace

void init_position(Position& position, int size, float komi) {
    reset_board_and_hashes(position, size);
    position.move_number = 0;
    position.ko_vertex = 0;  // off-board: bans nothing
    position.komi = komi;
    position.last_move = 0;
    position.prev_last_move = 0;
    position.handicap = 0;
    position.passes = 0;
    position.ko_hash_history.clear();
    position.hash_history.clear();
    position.ko_hash = compute_ko_hash(position);
    // The full hash includes the pass count, so the fields above are reset before it is computed.
    compute_full_hash(position);
    record_hashes(position);
}

void position_play(Position& position, int colour, int vertex) {
    if (vertex < 0) {
        position_pass(position);
        return;
    }
    place_stone_hashed(position, colour, vertex);
    record_hashes(position);
}

void position_remove_stone(Position& position, int vertex) {
    remove_stone_hashed(position, vertex);
    position.ko_vertex = -1;  // a ban belongs to the position before the setup
    record_hashes(position);
}

void position_pass(Position& position) {
    quick_pass(position);
    record_hashes(position);
}

bool repeats_earlier_position(const Position& position) {
    const auto& history = position.ko_hash_history;
    if (history.size() < 2) return false;
    // The post-decrement skips the newest entry, which would match itself: with four entries the
    // loop tests 2, 1, 0.
    for (size_t i = history.size() - 1; i-- > 0;) {
        if (history[i] == position.ko_hash) return true;
    }
    return false;
}

void position_clear_passes(Position& position) {
    // XOR cancels the term of the old count, so this must precede the reset.
    position.hash ^= pass_hash_term(position.passes);
    position.passes = 0;
    // Overwriting instead of appending keeps both histories the same length; the stones, and so
    // ko_hash, are unchanged.
    if (!position.hash_history.empty()) position.hash_history.back() = position.hash;
}

}  // namespace korvi
