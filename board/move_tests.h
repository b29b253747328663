#pragma once
// Read-only questions about a candidate move at an empty interior point v.
// Some of them adjust counts on the board temporarily and restore them, so
// the board must not be read by another thread during a call.

#include <cstdint>
#include <vector>

#include "board/board.h"
#include "board/position.h"

namespace korvi {

bool suicide_test(Board& board, int vertex, int colour);
bool ends_in_atari_test(Board& board, int colour, int vertex);  // self-atari, suicide included
bool eye_shape_test(const Board& board, int colour, int vertex);
// Empty points in list order without the ko point and suicides, then -1 (pass).
std::vector<int> legal_moves(PlayoutPosition& position, int colour);
// Low 32 bits: liberties of colour's string after colour plays v; high 32
// bits: the same for the opponent. 0 means suicide.
uint64_t trial_move(Board& board, int colour, int vertex);

}  // namespace korvi
