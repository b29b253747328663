#pragma once

#include "board/board.h"

namespace korvi {

// If the defender (`colour`, the board's side to move) extends at `vertex`,
// can the attacker catch the string by repeated ataris? Reads on private
// copies; the caller's board is never changed. Outside callers pass depth 0.
// Where both liberties are equally open the attacker tries both, and the
// string counts as caught only if both catch it; more than five such
// branchings give up (false). An atari that would put a stone on a point
// closed in by defender stones while capturing nothing is not a move the
// attacker has. False for a vertex that is not empty or that only attacker
// stones and the edge surround. Reentrant.
bool ladder_read(const Board& board, int colour, int vertex, int depth);

}  // namespace korvi
