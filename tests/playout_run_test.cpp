/*
 * Plays whole playouts on boards of many sizes and checks how they end, what they score and what
 * they add to the ownership statistics. A test builds a start position, copies it into a
 * PlayoutPosition, clears a PlayoutResult and hands both to run_playout, which plays on that copy
 * in place and fills in the result. The generator behind random_instance() and the statistics
 * behind ownership_stats_instance() are shared between the tests. Tests that compare ownership
 * counts therefore reset the statistics first, and some tests seed the generator to make their
 * playouts repeatable.
 */
#include "board/playout.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "board/ownership.h"
#include "board/playout_policy.h"
#include "board/random.h"
#include "board_fixture.h"
#include "board_invariants.h"

namespace korvi {
namespace {

using testing::point;
using testing::position_from_rows;

// Takes the same start through two routes: move by move with play_playout_move, so the board can
// be checked after every move, then in one run_playout call. Both must end on two passes or on
// 2N^2 moves, which is 8 moves for size 2 and 162 for size 9.
TEST(PlayoutRun, RandomPlayoutsOnEverySizeEndWithTheBoardIntact) {
    Taus88Rng rng = taus88_from_seed(2024);
    random_instance() = taus88_from_seed(2025);  // run_playout draws from it
    const PlayoutPatternTables& tables = playout_tables_instance();
    for (int size = 2; size <= kMaxBoardSize; ++size) {
        for (int game = 0; game < 3; ++game) {
            Position start;
            init_position(start, size, 7.5f);
            PlayoutPosition p = start;
            const int cap = 2 * size * size;
            int moves = 0;
            while (p.passes <= 1 && static_cast<int>(p.move_number) < cap) {
                const int mover = p.to_move;
                const int move = play_playout_move(p, rng, tables);
                ++moves;
                // A fatal assertion, because further moves on a board whose bookkeeping is already
                // broken would only bury the first bad move under later failures.
                ASSERT_EQ(testing::board_invariant_violation(p), "")
                    << "size " << size << " move " << moves;
                ASSERT_EQ(p.to_move, 1 - mover);
                ASSERT_EQ(p.last_move, move);
                // A ko forbids retaking on the point just captured, so that point has to be empty;
                // -1 stands for no ko.
                ASSERT_TRUE(p.ko_vertex == -1 || p.square[p.ko_vertex] == kEmpty);
                // The policy never commits suicide: the stone stays.
                if (move >= 0) {
                    ASSERT_EQ(p.square[move], mover);
                }
            }
            // The move count is tested before each move and grows by one per move, so a game
            // without two passes stops on the cap exactly and never beyond it.
            EXPECT_TRUE(p.passes >= 2 || static_cast<int>(p.move_number) == cap) << size;

            // run_playout ends the same way and leaves the position at its end.
            PlayoutPosition q = start;
            PlayoutResult result{};
            playout_result_clear(result);
            run_playout(result, q, false);
            EXPECT_EQ(result.valid, 1);
            EXPECT_TRUE(q.passes >= 2 || static_cast<int>(q.move_number) == cap) << size;
            EXPECT_EQ(testing::board_invariant_violation(q), "") << size;
            EXPECT_FLOAT_EQ(result.score, playout_area_score(q));
            // The ratio is the score per board point: -7.5 on a 4x4 board would give -7.5 / 16 =
            // -0.46875.
            EXPECT_FLOAT_EQ(result.score_ratio, result.score / (size * size));
        }
    }
}

TEST(PlayoutRun, FinishedPositionsAreScoredWithoutAMove) {
    Position base = position_from_rows({". X O .",
                                        ". X O .",
                                        ". X O .",
                                        ". X O ."});
    struct Case {
        int passes;
        uint64_t move_number;
    };
    // Two cases end by passes, at the limit of 2 and above it, and two by move number, at the cap
    // and above it. The last one has a single pass, so there the move number alone has to end the
    // playout.
    const Case cases[] = {{2, 0}, {4, 0}, {0, 32}, {1, 40}};  // 2N^2 = 32
    for (const Case& c : cases) {
        PlayoutPosition p = base;
        p.passes = c.passes;
        p.move_number = c.move_number;
        PlayoutResult result{};
        playout_result_clear(result);
        run_playout(result, p, false);
        // Even a pass would raise the move number, so an unchanged value shows that nothing was
        // played at all.
        EXPECT_EQ(p.move_number, c.move_number) << "passes " << c.passes;
        EXPECT_EQ(p.stones_on_board[kBlack], 4);
        EXPECT_EQ(p.stones_on_board[kWhite], 4);
        // The empty outer columns count for neither side: their points touch other empty points,
        // so they are not eyes.
        EXPECT_FLOAT_EQ(result.score, -7.5f);  // 4 - 4 - komi
    }
}

// The two boards sit on either side of the limit of 81 / 3 = 27. With 33 black stones the lead is
// 33 - 0 - 6 = 27 and the playout stops; with 32 it is 26 and play goes on.
TEST(PlayoutRun, EarlyStopAtAThirdOfTheBoard) {
    // 9x9, komi 7.5: the playout stops before a move once |B - W - 6| >= 27.
    const std::vector<std::string> lead_27 = {
        ".........", ".........", ".........", ".........", ".........",
        "XXXXXX...", "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX"};  // 33 black stones
    Position p = position_from_rows(lead_27);
    ASSERT_EQ(p.stones_on_board[kBlack], 33);
    PlayoutResult result{};
    playout_result_clear(result);
    // run_playout changes the position it is given, so each run gets a fresh copy and p stays as
    // the reference for the move number.
    PlayoutPosition stopped = p;
    run_playout(result, stopped, true);
    EXPECT_EQ(stopped.move_number, p.move_number);

    // Without early_stop it plays on, and so it does with one stone fewer.
    PlayoutPosition unstopped = p;
    playout_result_clear(result);
    run_playout(result, unstopped, false);
    EXPECT_GT(unstopped.move_number, p.move_number);
    PlayoutPosition q = position_from_rows({".........", ".........", ".........",
                                            ".........", ".........", "XXXXX....",
                                            "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX"});
    ASSERT_EQ(q.stones_on_board[kBlack], 32);
    const uint64_t before = q.move_number;
    playout_result_clear(result);
    run_playout(result, q, true);
    EXPECT_GT(q.move_number, before);
}

TEST(PlayoutRun, FirstPlaySetsAreDisjointAndWithinTheHorizon) {
    random_instance() = taus88_from_seed(77);
    for (int size : {5, 9, 19}) {
        for (int i = 0; i < 20; ++i) {
            Position start;
            init_position(start, size, 7.5f);
            PlayoutPosition p = start;
            PlayoutResult result{};
            playout_result_clear(result);
            run_playout(result, p, false);
            int bits = 0;
            for (int w = 0; w < kPlayedWords; ++w) {
                // The played sets are bitmaps indexed by vertex, one per colour. A point may be
                // recorded for one colour only, even if both colours play there in the course of a
                // playout.
                EXPECT_EQ(result.black_played[w] & result.white_played[w], 0u);
                bits += __builtin_popcountll(result.black_played[w]) +
                        __builtin_popcountll(result.white_played[w]);
            }
            // The horizon limits both colours together, which is why the bits of the two sets are
            // added up before the comparison.
            EXPECT_LE(bits, kAmafHorizon);
            EXPECT_GT(bits, 0);
            // Runs over all vertices, including the border around the playing area, so a bit set
            // outside the board is caught too. The start position will do for the lookup because
            // the border does not change during play.
            for (int v = 0; v < kMaxVertices; ++v)
                if (playout_played(result.black_played, v) ||
                    playout_played(result.white_played, v)) {
                    EXPECT_NE(start.square[v], kOffBoard);
                }
        }
    }
}

TEST(PlayoutRun, DrawIsHalfAWinAndOwnershipCountsEveryPlayout) {
    // Equal areas with komi 0, already finished: every playout scores 0.
    Position p = position_from_rows({". X O .",
                                     ". X O .",
                                     ". X O .",
                                     ". X O ."},
                                    kBlack, 0.0f);
    // Marks the position as finished, so every playout scores the board as it stands: 4 - 4 - 0 =
    // 0.
    p.passes = 2;
    OwnershipStats& stats = ownership_stats_instance();
    ownership_reset(stats);
    // Starts away from 0 so that reading 0 afterwards shows that mc_estimate wrote the mean.
    float mean = 1.0f;
    EXPECT_FLOAT_EQ(mc_estimate(p, 64, &mean), 0.5f);
    EXPECT_FLOAT_EQ(mean, 0.0f);
    // A draw is worth one half to either side, so changing the side to move must leave the
    // estimate at 0.5.
    p.to_move = kWhite;
    EXPECT_FLOAT_EQ(mc_estimate(p, 16), 0.5f);

    PlayoutResult result{};
    playout_result_clear(result);
    PlayoutPosition copy = p;
    run_playout(result, copy, false);
    EXPECT_EQ(result.score, 0.0f);
    EXPECT_EQ(result.score_ratio, 0.0f);

    const int64_t playouts = ownership_playouts(stats);
    const int64_t black_wins = ownership_black_wins(stats);
    // 64 and 16 playouts from the two estimates plus the single run_playout call make 81.
    EXPECT_EQ(playouts, 81);
    EXPECT_GE(black_wins, 1);  // the winner of a draw is drawn at random
    EXPECT_LE(black_wins, 80);
    for (int y = 0; y < 4; ++y) {
        // Column b is black, column c white and column a empty. A black stone agrees with the
        // winner when black wins, a white stone in all other playouts: with 40 black wins, b would
        // read 40 and c 41.
        const int b = vertex_at(p, 1, y), w = vertex_at(p, 2, y), e = vertex_at(p, 0, y);
        EXPECT_EQ(ownership_black_owned(stats, b), playouts);
        EXPECT_EQ(ownership_winner_owned(stats, b), black_wins);
        EXPECT_EQ(ownership_black_owned(stats, w), 0);
        EXPECT_EQ(ownership_winner_owned(stats, w), playouts - black_wins);
        EXPECT_EQ(ownership_black_owned(stats, e), 0);  // empty, not an eye
    }
    // Off-board points are never black-owned: they match every white win.
    EXPECT_EQ(ownership_black_owned(stats, 0), 0);
    EXPECT_EQ(ownership_winner_owned(stats, 0), playouts - black_wins);
    EXPECT_EQ(ownership_winner_owned(stats, kMaxVertices - 1), playouts - black_wins);
    ownership_reset(stats);
    EXPECT_EQ(ownership_playouts(stats), 0);
}

TEST(PlayoutRun, BlackEyeWithTwoWhiteDiagonalsIsAreaButNotOwned) {
    // c3 has four black neighbours but white stones on two diagonals: it
    // counts as black area yet is not black-owned.
    Position p = position_from_rows({". . . . .",
                                     ". O X . .",
                                     ". X . X .",
                                     ". . X O .",
                                     ". . . . ."});
    p.passes = 2;
    OwnershipStats& stats = ownership_stats_instance();
    ownership_reset(stats);
    PlayoutResult result{};
    playout_result_clear(result);
    PlayoutPosition copy = p;
    run_playout(result, copy, false);
    // Black has four stones and c3, white has the two stones on b4 and d2, so the score is -4.5.
    EXPECT_FLOAT_EQ(result.score, 5.0f - 2.0f - 7.5f);
    EXPECT_EQ(ownership_black_owned(stats, point(p, "c3")), 0);
    // Just one playout was run, so a point that black owns reads 1.
    EXPECT_EQ(ownership_black_owned(stats, point(p, "c4")), 1);
    ownership_reset(stats);
}

TEST(PlayoutRun, CornerGroupWithAFalseLookingEyeSurvives) {
    // Black's corner group lives: b7 takes white's b8 whenever black likes,
    // and white can play neither b7 nor a9. Filling a9 first, a point that
    // looks like a false eye (b8 is white), puts all eleven stones in atari
    // and white takes them at b7; the playouts must not do that. Either side
    // may start.
    const std::vector<std::string> corner = {". X X O O . . . .",
                                             "X O X X O . . . .",
                                             "X . X O O . . . .",
                                             "X X O O . . . . .",
                                             "X O O . . . . . .",
                                             "O O . . . . . . .",
                                             ". . . . . . . . .",
                                             ". . . . . . . . .",
                                             ". . . . . . . . ."};
    constexpr int kPlayouts = 400;
    for (int to_move : {kBlack, kWhite}) {
        const Position start = position_from_rows(corner, to_move);
        // Reseeding for each side to move keeps the two loss counts repeatable and independent of
        // the tests run before.
        random_instance() = taus88_from_seed(17 + to_move);
        int lost = 0;
        for (int i = 0; i < kPlayouts; ++i) {
            PlayoutPosition p = start;
            PlayoutResult result{};
            playout_result_clear(result);
            run_playout(result, p, false);
            // The ten black stones form two strings, one through a8 and one through c8, that would
            // join only at a9. Both are looked at, and a playout that loses both still counts
            // once.
            lost += p.square[point(p, "a8")] != kBlack || p.square[point(p, "c8")] != kBlack;
        }
        // The moves are random, so a few losses are tolerated: at most 4 of 400 for each side to
        // move.
        EXPECT_LE(lost, kPlayouts / 100) << "lost " << lost << " of " << kPlayouts
                                         << ", " << (to_move == kBlack ? "black" : "white")
                                         << " to move";
    }
    ownership_reset(ownership_stats_instance());
}

TEST(PlayoutRun, BothSidesWithoutAPointPassTwice) {
    // Every empty point is a white eye and walled in for black.
    Position p = position_from_rows({". O .", "O . O", ". O ."});
    PlayoutResult result{};
    playout_result_clear(result);
    PlayoutPosition copy = p;
    run_playout(result, copy, false);
    EXPECT_EQ(copy.passes, 2);
    // The two passes count as moves, so the move number goes up by exactly 2.
    EXPECT_EQ(copy.move_number, p.move_number + 2);
    // White's four stones and five eyes cover all nine points, and komi brings the score to -16.5.
    EXPECT_FLOAT_EQ(result.score, -9.0f - 7.5f);
    EXPECT_EQ(result.black_played[0] | result.white_played[0], 0u);
}

TEST(PlayoutRun, ConcurrentPlayoutsCountEveryOneInTheOwnershipStatistics) {
    // Four threads play on their own copies while a fifth reads the
    // statistics; no update may be lost (the counts come out exact).
    OwnershipStats& stats = ownership_stats_instance();
    ownership_reset(stats);
    // Fetches the shared pattern tables once before any thread starts, so their first use does not
    // fall inside the concurrent part.
    playout_tables_instance();
    Position start;
    init_position(start, 9, 7.5f);
    constexpr int kThreads = 4, kEach = 40;
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized; each thread writes only its own slot, so
    // the counters need no lock. They are summed after the join.
    std::vector<int> black_wins(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            PlayoutResult result{};
            for (int i = 0; i < kEach; ++i) {
                PlayoutPosition p = start;
                playout_result_clear(result);
                run_playout(result, p, false);
                black_wins[t] += result.score > 0;
            }
        });
    int64_t seen = 0;
    // The test's own thread is the reader. The loop ends only when all 4 * 40 = 160 playouts have
    // been counted, so a lost update would keep it running. Readings taken meanwhile may lag but
    // must never go backwards.
    while (seen < kThreads * kEach) {
        const int64_t now = ownership_playouts(stats);
        EXPECT_GE(now, seen);
        EXPECT_LE(ownership_black_owned(stats, vertex_at(start, 4, 4)), kThreads * kEach);
        seen = now;
        std::this_thread::yield();
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(ownership_playouts(stats), kThreads * kEach);
    int wins = 0;
    for (int w : black_wins) wins += w;
    EXPECT_EQ(ownership_black_wins(stats), wins);  // komi 7.5: no draws
    // Off-board vertices match exactly the white wins.
    EXPECT_EQ(ownership_winner_owned(stats, 0), kThreads * kEach - wins);
    ownership_reset(stats);
}

}  // namespace
}  // namespace korvi
