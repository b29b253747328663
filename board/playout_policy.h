#pragma once
// The playout move policy: one fast, randomised move for the side to move.
//
// Tactical phase, when the opponent has just placed a stone: captures
// offered by the previous move (`capture_points`), escapes and counter
// captures of own strings in atari next to the last stone (an extension is
// no escape when it is a self-atari or a ladder that the attacker wins),
// and the eight points around it that are neither self-ataris nor such a
// ladder; each is weighted by its 3x3 pattern entry and liberty factors and
// one is drawn by roulette. Random phase otherwise: a few walks from random
// points of the empty list, each taking the first acceptable point (never a
// self-atari of more than five stones), weighted by the same table.
//
// Scratch lives in the position (`candidates`, `roulette`, and
// `capture_points`, which carries an unrescuable string's liberty over to the
// opponent's next move), so the policy never allocates.

#include "board/pattern3x3.h"
#include "board/position.h"
#include "board/random.h"

namespace korvi {

// kScoring is for the playouts of the dead-stone count: its random phase
// also refuses a self-atari that leaves an enemy string next to it in atari
// when the enemy can capture and live (a seki's shared liberty), while it
// keeps the throw-ins that kill a small eye space; and its tactical phase
// first takes the vital point of a three-point eye space that the last
// stone leaves (the owner's fill of a squared four), sacrifice or not.
enum class PlayoutRules { kSearch, kScoring };

// Chooses and plays one move (place_stone_fast and the move bookkeeping; the
// hashes are not updated). Returns the vertex, or -1 for a pass.
int play_playout_move(PlayoutPosition& position, Taus88Rng& rng,
                      const PlayoutPatternTables& tables,
                      PlayoutRules rules = PlayoutRules::kSearch);

// The same with this thread's generator and the process-wide tables.
int play_playout_move(PlayoutPosition& position);

// The two steps of the tactical phase, for a position whose last move is a
// stone of the opponent of the side to move. The first fills `candidates`
// (capture points carried over, escapes and counter-captures of own strings
// in atari next to the last stone, then the non-self-atari points around
// it; duplicates kept, at most kPlayoutScratch) and returns their number;
// it empties `capture_points` and pushes the liberty of each own string that
// can neither escape nor capture. An extension is no escape when it is a
// self-atari, or when it keeps exactly two liberties, captures nothing and
// `ladder_read` finds it caught; such a point is left out of the points
// around the last stone too. Both PlayoutRules share this phase. The
// second weights the first `count` candidates (ko point skipped) by `table`
// (the side to move's pattern table), liberty factors and the far-move
// factor, keeps those above 255 in `roulette` with running totals, and
// returns their number and the total.
int playout_tactical_candidates(PlayoutPosition& position);
int playout_tactical_roulette(PlayoutPosition& position, int count, const uint16_t* table,
                              uint32_t& total);

// Acceptance test of the random phase for the empty interior point `vertex`:
// refuses the ko point, an own eye of the side to move, a point whose four
// neighbours are all opponent stones (or off-board) unless it captures, a
// suicide, and a self-atari, except with `allow_self_atari` one that leaves
// at most five stones in atari (throw-ins and the sacrifices that kill).
bool playout_move_ok(const PlayoutPosition& position, int colour, int vertex,
                     bool allow_self_atari);

// Would `colour` at the empty interior point `vertex` leave its own string
// with at most one liberty (suicide included)? Captures count as escapes.
bool playout_self_atari(const Board& board, int vertex, int colour);

// Is the empty interior point `vertex` an own eye of `colour`: four
// neighbours of the colour or off-board, and no opponent diagonal when a
// diagonal is off-board, at most one otherwise.
bool playout_own_eye(const Board& board, int colour, int vertex);

}  // namespace korvi
