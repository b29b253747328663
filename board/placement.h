#pragma once
// The routines that change a Board after its reset: stone placement with
// captures and merges, string removal and passes.
//
// Two placement routines share one set of mechanics:
//   place_stone_hashed  real moves and the search's descent: keeps both
//                       hashes and the move bookkeeping of the position;
//   place_stone_fast    playouts, ladder reading, benchmarks: board only.
// Neither tests legality (ko, superko, turn order): callers pass an empty
// interior point and a colour 0 or 1. A move that leaves its own string
// without liberties (suicide) removes that string, credited to nobody.
// Nothing here allocates, throws or reports.

#include <cstdint>

#include "board/board.h"
#include "board/position.h"

namespace korvi {

// Plays colour at vertex with hashes, ko point, passes, last moves, move
// number and side to move. -1 (pass) and -2 (resign) go to quick_pass.
// Playing the colour not on move leaves the side to move as it was.
void place_stone_hashed(PlayoutPosition& position, int colour, int vertex);

// Board mechanics only; returns the captured stone's vertex when the move
// captured exactly one stone and all four neighbours of vertex are opponent
// stones or off-board (a possible ko), else -1. Side to move, hashes, ko
// point and move bookkeeping are the caller's.
int place_stone_fast(Board& board, int colour, int vertex);

// Merges string `absorb` into string `keep` (both roots of one colour):
// stone and liberty counts, ids and the spliced stone ring.
void join_strings(Board& board, int keep, int absorb);

// Takes the one stone at vertex off the board (a record's setup clearing a
// point) with both hashes; the rest of its string stays. No prisoners, no
// move bookkeeping.
void remove_stone_hashed(PlayoutPosition& position, int vertex);

// Removes the string through the stone at vertex and returns its size.
// Changes no hash and credits no prisoners.
int lift_captured_string(Board& board, int vertex);

// Plays for the side to move and returns vertex (never -2). A stone leaves
// hash and ko_hash stale; a pass is quick_pass, so the two agree on it.
int quick_play(PlayoutPosition& position, int vertex);

// A pass with its hash changes, without history. Keeps the ko point.
void quick_pass(PlayoutPosition& position);

}  // namespace korvi
