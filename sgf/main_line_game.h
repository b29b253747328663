#pragma once
// A record's main line as a Game: what loadsgf and genesplit play on.
//
// The game starts from the root's position (setup stones included) as its
// anchored start, move 0, with the default clock of a new game; the root's
// own move is not played. Along first children, each node's move of the
// colour expected next is played and the expected colour flips; a node
// without one (a second move of the same colour, a node of comments) is
// passed over. A node below the root with setup (AB, AW, AE or PL) starts
// the game afresh from its own position, anchored like the root's, with the
// side to move that its setup left.
//
// The Game is built apart from any other: a caller replaces its own game
// with it only once it is returned, so a failure anywhere leaves the
// caller's game as it was.

#include <string>

#include "board/game.h"
#include "sgf/record_node.h"

namespace korvi {

// The game after at most move_count nodes below the root (0: the setup
// position; fewer when the main line is shorter). A move that is off the
// game's board (a node whose SZ changed the size counts as such) or on an
// occupied point raises SgfError(kSgfErrorMove).
Game position_after_main_line(const GameRecordNode& root, int move_count);

// Game 0 of the file, loaded and replayed up to move_count main-line nodes.
// Raises every SgfError of the reader; nothing is changed on failure.
Game load_game_for_play(const std::string& file_name, int move_count);

}  // namespace korvi
