#pragma once
// A Game as SGF record text, in the point letters the reader uses, so that
// what is written reads back into the same positions (genesplit writes its
// position files with it; genetune reads them back).
//
//   (;GM[1]FF[4]RU[Chinese]SZ[9]KM[7.5]PB[Korvi 0.7.0]PW[Human]RE[B+12.5]
//   HA[2]AB[cc][gg]
//   ;W[ee];B[dc]...)
//
// Ten moves a line. The start position (history entry 0) is written as
// setup stones: black as AB, white as AW, the position's handicap as HA
// (when not 0), and PL when
// the side to move differs from what the reader derives from the setup
// stones (it plays them as moves). A pass is "tt" below 20x20 and an empty
// value from 20x20 on, where the reader takes "tt" for a point.

#include <string>

#include "board/game.h"

namespace korvi {

// Point text of vertex on the game's board: "tt" for a pass or resign below
// 20x20 and "" from 20x20 on; "error" for any other negative vertex and for
// vertices off the board.
std::string vertex_to_sgf_text(const Game& game, int vertex);

// The record of the game's whole history (redo tail included) with the
// result from the dead-stone score of its current position. The game is not
// changed; the score costs 256 playouts.
std::string write_game_record(const Game& game);

}  // namespace korvi
