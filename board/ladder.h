#pragma once

#include "board/board.h"

namespace korvi {

// If the defender (`colour`, the board's side to move) extends at `vertex`,
// can the attacker catch the string by repeated ataris? Reads on private
// copies; the caller's board is never changed. Outside callers pass depth 0.
bool ladder_read(const Board& board, int colour, int vertex, int depth);

}  // namespace korvi
