#pragma once
// Twelve-point pattern code: the eight neighbours of a candidate point and the
// four points two steps away in line, two bits each, seen from the side to
// move (0 own, 1 opponent, 2 empty, 3 off-board) and reduced over the eight
// symmetries of the square to the smallest code. The layout is part of the
// compiled-in weight tables and must not change:
//
//            (0,-2)                      bits 23-22
//     (-1,-1) (0,-1) (+1,-1)             21-20 19-18 17-16
//  (-2,0) (-1,0)  v  (+1,0) (+2,0)       15-14 13-12   11-10  9-8
//     (-1,+1) (0,+1) (+1,+1)             7-6   5-4   3-2
//            (0,+2)                      1-0
//
// dy = +1 is the next row (vertex + N + 2), dx = +1 the next column.

#include <cstdint>

#include "board/board.h"

namespace korvi {

// The pass's code; no point can have it as its canonical code except a
// board of off-board points, which does not exist.
constexpr int32_t kPassPatternCode = 0xFFFFFF;

// Canonical code of the empty interior point `vertex` for board.to_move.
// A point two steps away whose in-between neighbour is off-board counts as
// off-board without being read (the board has one off-board ring only).
int32_t pattern12_code(const Board& board, int vertex);

// Smallest code over the eight symmetries of a 24-bit code in the layout
// above (the identity for codes that are already canonical, and for the pass).
int32_t pattern12_canonical(int32_t code);

}  // namespace korvi
