#pragma once
// Random playouts to the end of the game, their area score, the points each
// colour played first (for the search's all-moves-as-first statistics) and
// the ownership counts they feed.

#include <cstdint>

#include "board/playout_policy.h"
#include "board/position.h"

namespace korvi {

constexpr int kAmafHorizon = 30;  // playout moves that count for first play
constexpr int kPlayedWords = (kMaxVertices + 63) / 64;  // 12

struct PlayoutResult {
    uint8_t valid;      // 1 once run_playout has filled it
    float score_ratio;  // score / N^2
    float score;        // black area - white area - (komi + handicap)
    // Bit v (bit v % 64 of word v / 64) set when that colour played vertex v
    // first among the first kAmafHorizon playout moves.
    uint64_t black_played[kPlayedWords];
    uint64_t white_played[kPlayedWords];
};

// valid = 0 and both bit sets empty; the scores are left as they were.
void playout_result_clear(PlayoutResult& result);

inline bool playout_played(const uint64_t* played, int vertex) {
    return (played[vertex >> 6] >> (vertex & 63)) & 1;
}

// Plays `position` to the end (two passes, or the move cap 2N^2; with
// `early_stop` also when one side leads by N^2/3 stones), scores it, fills
// `result` (cleared by the caller) and adds the end state to the
// process-wide ownership statistics. The position is left at the end.
// `rules` picks the move policy's variant (board/playout_policy.h).
void run_playout(PlayoutResult& result, PlayoutPosition& position, bool early_stop,
                 PlayoutRules rules = PlayoutRules::kSearch);

// komi + handicap in whole stones for the mercy rule: truncated toward zero
// and saturated at +-kMaxVertices, so that any finite komi (GTP accepts them
// all) converts without overflow; past the board every value acts alike.
int compensation_stones(float compensation);

// Black area minus white area minus (komi + handicap), counting stones and
// the empty points surrounded by one colour only.
float playout_area_score(const PlayoutPosition& position);

// Share of n playouts (no early stop) from copies of `position` won by its
// side to move, a draw counting half; the mean score goes to `mean_score`
// when given. n >= 1.
float mc_estimate(const PlayoutPosition& position, int n, float* mean_score = nullptr);

}  // namespace korvi
