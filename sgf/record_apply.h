#pragma once
// Positions of a record tree: each node's position is its parent's after the
// node's own move, then the node's setup properties.
//
// Per node, whatever the order in the text, and with the first value of a
// property unless noted:
//   GM  anything but "1" refuses the record (kSgfErrorNotGo);
//   SZ  an integer 2..25 starts an empty board of that size, komi 7.5
//       (kSgfErrorSize otherwise, rectangular "w:h" sizes included);
//   KM  a finite number restarts the board with that komi, keeping the
//       handicap (kSgfErrorKomi otherwise);
//   HA  a number 0..size*size, stored truncated (kSgfErrorHandicap otherwise);
//   AE  every value: the point is emptied (an empty point stays so); the
//       rest of the stone's string stays on the board;
//   AB, AW  every value, after AE, black then white stones, played as moves:
//       the move counter advances and the turn passes; a stone that captures
//       or leaves its own string without liberties refuses the record
//       (kSgfErrorSetup), since a setup names every stone it leaves;
//   PL  "B" or "W" sets the side to move; other values change nothing.
// A child's move is the "B" or "W" of the colour to move at its parent; a
// move of the other colour is not played. So SZ or KM below the root
// restarts from an empty board, and the root's own move is never played.
//
// A failure stops at the failing property: nodes already done keep their
// positions, the rest keep what they had.

#include "sgf/record_node.h"

namespace korvi {

// Board size of a record whose root has no SZ.
constexpr int kDefaultRecordSize = 19;

// Applies node's properties to its position (a root without SZ starts from
// an empty board of kDefaultRecordSize), then computes every child's
// position, depth first, without recursion.
void apply_node_properties(GameRecordNode& node);

// The node's "B" (colour 0) or "W" (colour 1) move decoded on the node's own
// board; 0 when it has none; -1 for a pass.
int node_move_for_colour(const GameRecordNode& node, int colour);

// Plays colour at vertex (-1 or -2: a pass) on the node's position. A stone
// on a point that is off the board or not empty raises
// SgfError(kSgfErrorMove); a position past kMaxPositionPlays plays raises
// SgfError(kSgfErrorTooLarge). No other legality test (ko, suicide).
void play_into_node(GameRecordNode& node, int colour, int vertex);

}  // namespace korvi
