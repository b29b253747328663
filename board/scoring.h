#pragma once
// Scoring a position: the simple area count, the dead-stone estimate by
// playouts, the score after removing dead stones, and the text of the
// final_status_list reply. All read the position and leave it unchanged.

#include <bitset>
#include <string>

#include "board/position.h"

namespace korvi {

// Point sets indexed by padded vertex number.
using PointSet = std::bitset<kMaxVertices>;

// Black stones and empty points with four black-or-edge neighbours (and not
// four white-or-edge ones), minus `compensation`, minus the same for white.
float count_simple_area(const PlayoutPosition& position, float compensation);

// The start of one dead-stone playout: a copy of the position with its
// passes and move count cleared (so that a finished game still plays on),
// `to_move` to move, and no last move, ko ban or pending capture: only the
// stones, komi and handicap of the position matter.
PlayoutPosition dead_stone_start(const PlayoutPosition& position, int to_move);

// Points whose colour survives in at most 127 of 256 playouts (no early
// stop, half of them with each side to move) from dead_stone_start copies,
// drawn from a generator seeded by the stones: one board, one answer.
// Empty points that most playouts fill are marked too; callers look at
// stones only. The playouts add to the ownership statistics like any other.
PointSet dead_stone_mask(const PlayoutPosition& position);

// The colour's stones and every empty point joined to one of them through
// empty points.
PointSet reachable_area(const PlayoutPosition& position, int colour);

// Points reachable by black only minus points reachable by white only
// (dame and seki count for nobody) after removing the stones of
// dead_stone_mask, minus komi and handicap.
float score_after_dead_removal(const PlayoutPosition& position);

// One line per string whose dead-stone mark differs from `list_alive`: its
// stones' vertex texts from the root along the stone list, separated by
// blanks; lines sorted as byte strings and joined with "\n". Empty when no
// string qualifies.
std::string final_status_text(const PlayoutPosition& position, bool list_alive);

}  // namespace korvi
