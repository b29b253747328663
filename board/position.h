#pragma once
// Positions: a Board with what is needed to play on it (hashes, komi, ko,
// move bookkeeping, playout scratch), and a Position that adds the hash
// histories for the superko test. Positions are values: the search, the
// playouts and the tools work on copies; only the Game owns the real one.

#include <cstdint>
#include <vector>

#include "board/board.h"

namespace korvi {

// The tactical phase of the playout policy can offer up to 32 candidates.
constexpr int kPlayoutScratch = 32;

struct RouletteEntry {
    int32_t vertex;
    int32_t cumulative_weight;
};

// What a playout copies and plays on. Trivially copyable: copies are block moves.
struct PlayoutPosition : Board {
    uint64_t hash;     // full position hash (stones, prisoners, side, passes)
    uint64_t ko_hash;  // stones only, for positional superko
    float komi;
    int32_t handicap;  // scoring adds it to the komi
    int32_t passes;    // consecutive passes, 0..4
    int32_t ko_vertex; // banned single-stone ko retake, -1 none (0 after init: off-board)
    uint64_t move_number;
    int32_t last_move;       // vertex, -1 pass, -2 resign; 0 after init
    int32_t prev_last_move;
    int32_t candidates[kPlayoutScratch];
    RouletteEntry roulette[kPlayoutScratch];
};

// A position with its history of hashes since initialisation (oldest first,
// current last): the element of the game history and of the record tree.
struct Position : PlayoutPosition {
    std::vector<uint64_t> ko_hash_history;
    std::vector<uint64_t> hash_history;

    // Every field zero, empty histories (a history entry made by resizing).
    Position() : PlayoutPosition() {}
};

// Fresh position of size N with the given komi; both histories hold its hashes.
void init_position(Position& position, int size, float komi);

// Plays colour at vertex (-1/-2 pass) with hashes and appends both hashes.
// A resign is recorded as a pass; the game layer marks it as resign.
void position_play(Position& position, int colour, int vertex);

// Takes the stone at vertex off the board (setup), clears the ko ban, then
// both new hashes appended to the histories. Move number and side to move
// stay.
void position_remove_stone(Position& position, int vertex);

// Positional superko: the stones just reached (the newest history entry)
// already stood on the board earlier in the game or the descent. The stones
// alone count, so a pass always "repeats": callers test moves only.
bool repeats_earlier_position(const Position& position);

// A pass (quick_pass), then both new hashes appended to the histories.
void position_pass(Position& position);
// Forgets the consecutive passes (a cleanup phase starts counting afresh):
// the hash and its last history entry lose the pass term with them. Never
// write `passes` directly on a position whose hash is used.
void position_clear_passes(Position& position);

}  // namespace korvi
