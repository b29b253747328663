#pragma once
// 3x3 neighbourhood codes and the two playout weight tables built from them.
//
// A code packs the eight neighbours of an empty point v (2 bits each, the
// Board's contents 0 black, 1 white, 2 empty, 3 off-board) and an atari flag
// for each orthogonal neighbour, W the row width N + 2:
//
//     NW  N  NE        bits 14-15  12-13  10-11       atari: N 19
//     W   v  E              8-9     .      6-7               W 18, E 17
//     SW  S  SE             4-5    2-3     0-1               S 16
//
//   NW = v-W-1, N = v-W, NE = v-W+1, W = v-1, E = v+1, SW = v+W-1, S = v+W,
//   SE = v+W+1.
//
// Keys of the compiled-in list are canonical (the smallest of the eight
// symmetric codes) with colours relative to the side to move (0 own, 1
// opponent); table 0 (black to move) is indexed by the raw code, table 1 by
// the code with black and white exchanged. Weights are fixed point: 256 is
// 1.0, and 256 is also the weight of every code not in the list.

#include <cstdint>
#include <vector>

#include "board/board.h"

namespace korvi {

constexpr int kPattern3x3Codes = 1 << 20;
constexpr int kPattern3x3Unit = 256;  // fixed-point weight 1.0

// Flag bits of the four orthogonal neighbours.
constexpr int kAtariSouth = 1 << 16;
constexpr int kAtariEast = 1 << 17;
constexpr int kAtariWest = 1 << 18;
constexpr int kAtariNorth = 1 << 19;

// Code of the point v. v must not lie on the off-board ring. Inline: the
// playout computes one per candidate.
inline int pattern3x3_code(const Board& board, int v) {
    const int w = board.board_size + 2;
    const uint8_t* sq = board.square;
    int code = sq[v + w + 1] | (sq[v + w] << 2) | (sq[v + w - 1] << 4) | (sq[v + 1] << 6) |
               (sq[v - 1] << 8) | (sq[v - w + 1] << 10) | (sq[v - w] << 12) |
               (sq[v - w - 1] << 14);
    // Empty and off-board points map to the no-string sentinel, far above 1.
    const uint16_t* libs = board.string_liberties;
    const uint16_t* id = board.string_id;
    code |= (libs[id[v + w]] == 1) << 16;
    code |= (libs[id[v + 1]] == 1) << 17;
    code |= (libs[id[v - 1]] == 1) << 18;
    code |= (libs[id[v - w]] == 1) << 19;
    return code;
}

// The code with black and white exchanged in all eight colour fields; the
// atari flags stay.
inline int pattern3x3_colour_swap(int code) {
    // A field whose high bit is clear (0 or 1) has its low bit flipped.
    return code ^ static_cast<int>((~static_cast<unsigned>(code) >> 1) & 0x5555u);
}

// The code seen under symmetry s (0..7, 0 the identity): colours and atari
// flags move with their points. Accepts any 20-bit value.
int pattern3x3_transform(int code, int symmetry);

// Smallest of the eight transformed codes.
int pattern3x3_canonical(int code);

struct PlayoutPatternTables {
    // [0] read when black is to move, [1] when white is; 2^20 entries each.
    // Entries lie in [0, 32767], read as unsigned by the playout.
    std::vector<int16_t> pattern3x3_table[2];
};

// Sizes both tables and fills every code from the compiled-in list
// (data/playout_patterns.h).
void build_playout_pattern_tables(PlayoutPatternTables& tables);

// Fills the tables from an explicit list of count (canonical key, weight)
// pairs; the first pair of a key wins. The compiled-in build goes through
// here, and so can tools that try other weights.
void build_playout_pattern_tables(PlayoutPatternTables& tables, const int32_t* keys,
                                  const float* values, int count);

// The process-wide tables, built on the first call (start-up makes it; a
// first call from several threads at once builds them once).
const PlayoutPatternTables& playout_tables_instance();

// Installs newly built tables as the process-wide ones and frees the old.
// Only while no playout runs (nothing guards readers).
void replace_playout_tables(PlayoutPatternTables* tables);

// Frees the storage of both tables.
void playout_tables_destroy(PlayoutPatternTables& tables);

}  // namespace korvi
