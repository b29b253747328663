// Long random games through every placement path, checked after each move.
//
// Moves are drawn as a GTP `play` allows them: any empty point (suicides and
// ko retakes included), passes, and now and then the colour not on move.
// After every move: all board invariants, both hashes against their
// recomputation, the histories, and the same moves played with
// place_stone_fast (a bare board) and quick_play (a playout position) give
// the same board.

#include <gtest/gtest.h>

#include <algorithm>

#include "board/placement.h"
#include "board/position.h"
#include "board/random.h"
#include "tests/board_invariants.h"

namespace korvi {
namespace {

using testing::board_difference;
using testing::position_invariant_violation;

struct RandomGameStats {
    int captures = 0;
    int suicides = 0;
    int ko_captures = 0;
    int ko_retakes = 0;
    int max_prisoners = 0;
};

RandomGameStats play_random_game(int size, int moves, int32_t seed) {
    RandomGameStats stats;
    Taus88Rng rng = taus88_from_seed(seed);
    Position p;
    init_position(p, size, 7.5f);
    Board fast = p;
    PlayoutPosition quick = p;

    for (int i = 0; i < moves; ++i) {
        const bool pass = random_below(rng, 20) == 0 || p.empty_count == 0;
        const int colour = random_below(rng, 8) == 0 ? 1 - p.to_move : p.to_move;
        int v = pass ? kPass : p.empty_list[random_below(rng, p.empty_count)];
        // Random points rarely hit the ko point: retake it half the time.
        if (!pass && p.ko_vertex > 0 && random_below(rng, 2) == 0) v = p.ko_vertex;
        const int ko_before = p.ko_vertex;
        const int stones_before = p.stones_on_board[colour];
        const int prisoners_before = p.prisoners[colour];
        const size_t history_before = p.hash_history.size();

        position_play(p, colour, v);
        if (!pass) place_stone_fast(fast, colour, v);
        // A pass flips the side to move whoever passes; a stone sets it.
        if (!pass) quick.to_move = colour;
        quick_play(quick, v);

        if (!pass) {
            if (v == ko_before) ++stats.ko_retakes;
            if (p.ko_vertex > 0) ++stats.ko_captures;
            if (p.prisoners[colour] > prisoners_before) ++stats.captures;
            if (p.stones_on_board[colour] <= stones_before) ++stats.suicides;
        }
        stats.max_prisoners = std::max({stats.max_prisoners, p.prisoners[0], p.prisoners[1]});

        const std::string violation = position_invariant_violation(p);
        if (!violation.empty()) {
            ADD_FAILURE() << "size " << size << " move " << i << ": " << violation;
            return stats;
        }
        const std::string fast_difference = board_difference(p, fast);
        const std::string quick_difference = board_difference(p, quick);
        if (!fast_difference.empty() || !quick_difference.empty()) {
            ADD_FAILURE() << "size " << size << " move " << i << ": place_stone_fast differs in '"
                          << fast_difference << "', quick_play in '" << quick_difference << "'";
            return stats;
        }
        if (quick.ko_vertex != p.ko_vertex || quick.passes != p.passes ||
            quick.to_move != p.to_move || quick.last_move != p.last_move) {
            ADD_FAILURE() << "size " << size << " move " << i << ": quick_play bookkeeping differs: ko " << quick.ko_vertex << "/" << p.ko_vertex << " passes " << quick.passes << "/" << p.passes << " to_move " << quick.to_move << "/" << p.to_move << " last " << quick.last_move << "/" << p.last_move;
            return stats;
        }
        if (p.hash_history.size() != history_before + 1 || p.hash_history.back() != p.hash ||
            p.ko_hash_history.size() != history_before + 1 ||
            p.ko_hash_history.back() != p.ko_hash) {
            ADD_FAILURE() << "size " << size << " move " << i << ": histories out of step";
            return stats;
        }
    }
    return stats;
}

TEST(BoardProperty, RandomGamesKeepEveryInvariant) {
    struct Case {
        int size, moves;
    };
    const Case cases[] = {{2, 20000}, {3, 20000}, {9, 20000}, {19, 10000}, {25, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const RandomGameStats stats = play_random_game(c.size, c.moves, 1000 + c.size);
        // The sequences must actually reach the interesting paths.
        EXPECT_GT(stats.captures, 10);
        EXPECT_GT(stats.suicides, 10);
        // No single-stone ko fits on 2x2.
        if (c.size > 2) {
            EXPECT_GT(stats.ko_captures, 10);
            EXPECT_GT(stats.ko_retakes, 10);
        }
    }
}

TEST(BoardProperty, PrisonerCountsPastTheKeyTableWrap) {
    // Enough captures on a tiny board that both prisoner counts pass 1458:
    // the hash keeps matching its recomputation and nothing reads past the
    // key table.
    const RandomGameStats stats = play_random_game(3, 40000, 7);
    EXPECT_GT(stats.max_prisoners, kPrisonerKeys);
}

}  // namespace
}  // namespace korvi
