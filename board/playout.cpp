/*
 * Plays a position out with the playout policy, scores the end and records who played where first.
 * run_playout consumes the position it is given and also draws on a shared random generator and
 * adds to shared ownership statistics. mc_estimate repeats it on fresh copies and turns the
 * black-based scores into a win share for the side to move.
 */
#include "board/playout.h"

#include <cstring>

#include "board/ownership.h"
#include "board/pattern3x3.h"
#include "board/playout_policy.h"
#include "board/random.h"
#include "board/scoring.h"

namespace korvi {

void playout_result_clear(PlayoutResult& result) {
    result.valid = 0;
    std::memset(result.black_played, 0, sizeof result.black_played);
    std::memset(result.white_played, 0, sizeof result.white_played);
}

float playout_area_score(const PlayoutPosition& pos) {
    return count_simple_area(pos, static_cast<float>(pos.handicap) + pos.komi);
}

// Range checks come before the cast, since converting an out-of-range float to int is undefined.
// In range, 7.5 gives 7 and -0.5 gives 0.
int compensation_stones(float compensation) {
    if (compensation >= kMaxVertices) return kMaxVertices;
    if (compensation > -kMaxVertices) return static_cast<int>(compensation);
    return -kMaxVertices;  // also NaN
}

void run_playout(PlayoutResult& result, PlayoutPosition& pos, bool early_stop, PlayoutRules rules) {
    const int n = pos.board_size;
    const int cap = 2 * n * n;
    const int mercy = n * n / 3;
    Taus88Rng& rng = random_instance();
    const PlayoutPatternTables& tables = playout_tables_instance();
    const int compensation = compensation_stones(pos.komi + static_cast<float>(pos.handicap));

    // 1-4. Moves until two passes, the move cap or, with early_stop, a lead
    // of a third of the board in stones.
    int played = 0;
    // The cap is compared with the position's own move number, so earlier moves count too. A
    // position already at the cap, or with two passes, is scored as it stands.
    if (pos.passes <= 1 && static_cast<int32_t>(pos.move_number) < cap) {
        do {
            if (early_stop) {
                // On 9x9 with compensation 7, mercy is 27: Black stops the playout when 33 stones
                // ahead (33 - 7 + 1 = 27), White when 21 ahead.
                const int d = pos.stones_on_board[kBlack] - pos.stones_on_board[kWhite] -
                              compensation + 1;
                if (d >= mercy || -d >= mercy) break;
            }
            const int mover = pos.to_move;
            const int move = play_playout_move(pos, rng, tables, rules);
            if (move >= 0 && played < kAmafHorizon) {
                uint64_t* mine = mover == kBlack ? result.black_played : result.white_played;
                const uint64_t* theirs =
                    mover == kBlack ? result.white_played : result.black_played;
                // A point the other colour took first stays theirs, even if it is captured and
                // replayed. Vertex 70 is bit 6 of word 1.
                if (!playout_played(theirs, move)) mine[move >> 6] |= uint64_t{1} << (move & 63);
            }
            // Passes use up the horizon too, although they set no bit.
            ++played;
        } while (pos.passes <= 1 && static_cast<int32_t>(pos.move_number) < cap);
    }

    // Score, ownership, result.
    const float score = playout_area_score(pos);
    bool black_won;
    if (score > 0.0f) {
        black_won = true;
    } else if (score < 0.0f) {
        black_won = false;
    } else {
        // The coin toss settles only the winner passed to the ownership statistics; the stored
        // score stays 0, which mc_estimate counts as half a win.
        black_won = random_below(rng, 2) == 0;
    }
    // A black-owned point: a black stone, or an empty point that is a black
    // own eye (black area with two white diagonals is not owned).
    uint8_t owned[kMaxVertices] = {};
    for (int v = 0; v < pos.vertex_count; ++v) {
        const int sq = pos.square[v];
        owned[v] = sq == kBlack || (sq == kEmpty && playout_own_eye(pos, kBlack, v));
    }
    ownership_add_playout(ownership_stats_instance(), owned, black_won, pos.vertex_count);

    result.valid = 1;
    result.score = score;
    result.score_ratio = score / static_cast<float>(n * n);
}

float mc_estimate(const PlayoutPosition& position, int n, float* mean_score) {
    float wins = 0.0f, total = 0.0f;
    PlayoutResult result{};
    for (int i = 0; i < n; ++i) {
        PlayoutPosition copy = position;
        // Needed each round because run_playout only adds bits to the played sets.
        playout_result_clear(result);
        run_playout(result, copy, false);
        if (result.score_ratio != 0.0f) {
            if (result.score_ratio > 0.0f) wins += 1.0f;
        } else {
            wins += 0.5f;
        }
        total += result.score;
    }
    if (mean_score != nullptr) *mean_score = total / static_cast<float>(n);
    const float share = wins / static_cast<float>(n);
    // Wins were counted for Black, so a share of 0.3 becomes 0.7 with White to move; the mean
    // score is not flipped.
    return position.to_move == kBlack ? share : 1.0f - share;
}

}  // namespace korvi
