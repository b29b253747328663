#pragma once
// genesplit: won and lost positions for genetune from a collection of games.
//
// Each game is walked back from 16 moves before the end of its main line in
// steps of 7; the first position that the search judges clearly won or
// clearly lost for the side to move ends the walk, and the game up to there
// is written as a record (sgf/sgf_writer.h) to win\N.sgf or loss\N.sgf
// (tools/position_files.h), N the game's number from 1. Close positions
// skip the game; positions judged beyond doubt (or answered from the book,
// which leaves the winrate 0) move the walk 7 moves further back.
//
// The collection is read one game at a time, so its size costs nothing.

#include <functional>
#include <string>

namespace korvi {

struct Game;

enum class SplitDecision {
    kWin,    // 0.66 < t < 0.9
    kLoss,   // 0.1 < t < 0.34
    kSkip,   // 0.34 < t < 0.5 or 0.5 < t < 0.66
    kNone,   // anything else, 0.34, 0.5 and 0.66 included: go further back
};

constexpr int kSplitTailMoves = 16;
constexpr int kSplitStep = 7;

// The decision for a winrate t of the side to move (single precision).
SplitDecision genesplit_decision(float t);

// The winrate of the side to move as genesplit judges it: one search with
// the avoid-pass flag (its chosen move is not played).
float search_winrate(Game& game);

using PositionJudge = std::function<float(Game& game)>;

// Runs over the collection, writing into `directory` ("" or ending in '/').
// Raises the reader's failure (a file that cannot be opened or holds no
// complete game, a game that does not load, with the game's number); files
// already written stay.
void genesplit_run(const std::string& file_name, const std::string& directory = "",
                   const PositionJudge& judge = search_winrate);

}  // namespace korvi
