/*
 * Checks the game record kept around a board: playing, stepping back and forward, passes, moves
 * given as text, fixed and free handicaps, and the histories of positions and hashes. A game is
 * constructed, initialised to a size and then changed through calls that either succeed or refuse
 * and leave it as it was. The history holds one position per move with the start at index 0, and
 * each position carries its own list of hashes. Refusals are tested by looking at the stones, and
 * often at the hash, the history and the handicap count, after the call.
 */
#include "board/game.h"

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board/board.h"
#include "board_invariants.h"

namespace korvi {
namespace {

// The order matters: the members are zeroed, game_construct runs on that, and only then does
// init_game set up a board of the wanted size.
Game new_game(int size) {
    Game game{};
    game_construct(game);
    init_game(game, size);
    return game;
}

int at(const Game& game, int x, int y) { return game.square[vertex_at(game, x, y)]; }

// Every stone on the board as (x, y, colour).
std::set<std::tuple<int, int, int>> stones(const Game& game) {
    // A set makes comparisons independent of scan order, and including the colour means a stone of
    // the wrong side fails as surely as a missing one.
    std::set<std::tuple<int, int, int>> out;
    for (int y = 0; y < game.board_size; ++y) {
        for (int x = 0; x < game.board_size; ++x) {
            if (at(game, x, y) != kEmpty) out.insert({x, y, at(game, x, y)});
        }
    }
    return out;
}

TEST(Game, InitAndClear) {
    Game game = new_game(9);
    EXPECT_EQ(game.board_size, 9);
    EXPECT_FLOAT_EQ(game.komi, 7.5f);
    // The expected move counts here and for 19x19 below agree with a fifth of the points, rounded
    // down: 81 / 5 gives 16 and 361 / 5 gives 72.
    EXPECT_EQ(game.clock.moves_expected, 16);
    ASSERT_EQ(game.history.size(), 1u);
    EXPECT_EQ(game.history[0].hash, game.hash);

    // A komi other than the default shows the difference between the two resets: game_clear keeps
    // 0.5 and the board size, while init_game at the end brings back 7.5.
    game.komi = 0.5f;
    ASSERT_TRUE(game_play_text(game, "b", "e5"));
    ASSERT_TRUE(game_play_text(game, "w", "c3"));
    game.clock.remaining[0] = 5;
    game_clear(game);
    EXPECT_EQ(game.board_size, 9);
    EXPECT_FLOAT_EQ(game.komi, 0.5f);
    EXPECT_EQ(game.clock.moves_expected, 16);
    EXPECT_EQ(game.clock.remaining[0], 60000);
    EXPECT_EQ(game.move_number, 0u);
    EXPECT_TRUE(stones(game).empty());
    EXPECT_EQ(game.to_move, kBlack);
    EXPECT_EQ(game.hash, new_game(9).hash);
    EXPECT_EQ(game.history.size(), 1u);
    // The hash lists start with the empty board's own hash and are not empty after a clear, just
    // as the position history keeps one entry.
    EXPECT_EQ(game.hash_history, std::vector<uint64_t>{game.hash});
    EXPECT_EQ(game.ko_hash_history, std::vector<uint64_t>{game.ko_hash});
    EXPECT_FALSE(game_step_back(game));

    init_game(game, 19);
    EXPECT_FLOAT_EQ(game.komi, 7.5f);
    EXPECT_EQ(game.clock.moves_expected, 72);
}

TEST(Game, PlayUndoRedoAndHistory) {
    Game game = new_game(19);
    EXPECT_FALSE(game_step_back(game));
    EXPECT_FALSE(game_step_forward(game));

    ASSERT_TRUE(game_play_text(game, "b", "d4"));
    const uint64_t after_d4 = game.hash;
    ASSERT_TRUE(game_play_text(game, "w", "q16"));
    // Two moves give three entries because the start position is one of them.
    EXPECT_EQ(game.history.size(), 3u);
    EXPECT_EQ(game.move_number, 2u);

    ASSERT_TRUE(game_step_back(game));
    EXPECT_EQ(game.move_number, 1u);
    EXPECT_EQ(game.hash, after_d4);
    EXPECT_EQ(at(game, 15, 15), kEmpty);
    EXPECT_EQ(game.history.size(), 3u);  // the redo tail stays

    ASSERT_TRUE(game_step_forward(game));
    EXPECT_EQ(at(game, 15, 15), kWhite);
    EXPECT_FALSE(game_step_forward(game));

    ASSERT_TRUE(game_step_back(game));
    ASSERT_TRUE(game_play_text(game, "w", "c3"));
    EXPECT_EQ(game.history.size(), 3u);  // the redo tail was replaced
    EXPECT_EQ(at(game, 15, 15), kEmpty);
    // Entry n is the position after n moves, so the new second move must sit at index 2, where q16
    // was before.
    EXPECT_EQ(game.history[2].hash, game.hash);
    EXPECT_FALSE(game_step_forward(game));

    ASSERT_TRUE(game_step_back(game));
    ASSERT_TRUE(game_step_back(game));
    EXPECT_EQ(game.move_number, 0u);
    EXPECT_TRUE(stones(game).empty());
    EXPECT_FALSE(game_step_back(game));
}

TEST(Game, PassAndResign) {
    Game game = new_game(9);
    game_play_current(game, kPass);
    EXPECT_EQ(game.passes, 1);
    EXPECT_EQ(game.to_move, kWhite);
    // A resignation is recorded like a pass: it raises the pass count to 2 and adds a history
    // entry that can be told apart by its last_move.
    game_play(game, kWhite, kResign);
    EXPECT_EQ(game.last_move, kResign);
    EXPECT_EQ(game.passes, 2);
    EXPECT_EQ(game.history.size(), 3u);
    EXPECT_EQ(game.history[2].last_move, kResign);
}

// A cleanup phase forgets the passes: the hash must name the position it now
// is (the stones, the side, no pass) and the next move must keep it so.
TEST(Game, ClearingPassesKeepsTheHashExact) {
    Game game = new_game(9);
    game_play_current(game, vertex_at(game, 4, 4));
    const uint64_t before_passes = game.hash;
    game_play_current(game, kPass);
    game_play_current(game, kPass);
    position_clear_passes(game);
    EXPECT_EQ(game.passes, 0);
    EXPECT_EQ(testing::position_invariant_violation(game), "");
    EXPECT_EQ(game.hash, before_passes);  // two side flips cancel
    // The newest entry of the hash list must follow the correction too, or the list would end in a
    // hash that no longer names the current position.
    EXPECT_EQ(game.hash_history.back(), game.hash);
    // One more move is played because an error left in the hash would be carried into the next
    // position, where the invariant check can find it.
    game_play_current(game, vertex_at(game, 2, 2));
    EXPECT_EQ(testing::position_invariant_violation(game), "");
}

TEST(Game, PlayTextCases) {
    struct Case {
        const char* colour;
        const char* vertex;
        bool played;
        int x, y;
    };
    // Columns skip the letter i, so j is 8 and t is 18, the last on this board. Text after the row
    // number is ignored and leading zeros are accepted, but capitals are refused and the colour
    // must match as a whole word. 4294967300 is 2^32 + 4, which would pass for row 4 if cut to 32
    // bits. The byte \xe4 is negative where char is signed, and its literal is split so that the 4
    // is not read as part of the escape.
    const Case cases[] = {
        {"b", "d4", true, 3, 3},       {"black", "t1", true, 18, 0},
        {"w", "d19", true, 3, 18},     {"white", "a1", true, 0, 0},
        {"b", "j10", true, 8, 9},      {"b", "d4x", true, 3, 3},
        {"b", "d04", true, 3, 3},      {"b", "d0", false, 0, 0},
        {"b", "d20", false, 0, 0},     {"b", "i5", false, 0, 0},
        {"b", "d", false, 0, 0},       {"b", "", false, 0, 0},
        {"b", "4d", false, 0, 0},      {"b", "dd", false, 0, 0},
        {"b", "u1", false, 0, 0},      {"b", "D4", false, 0, 0},
        {"b", "d-4", false, 0, 0},     {"b", "d99999999999", false, 0, 0},
        {"b", "d4294967300", false, 0, 0}, {"b", "\xe4" "4", false, 0, 0},
        {"B", "d4", false, 0, 0},      {"x", "d4", false, 0, 0},
        {"", "d4", false, 0, 0},       {"blackish", "d4", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + " " + c.vertex);
        Game game = new_game(19);
        const uint64_t hash = game.hash;
        EXPECT_EQ(game_play_text(game, c.colour, c.vertex), c.played);
        if (c.played) {
            const int colour = c.colour[0] == 'b' ? kBlack : kWhite;
            EXPECT_EQ(stones(game), (std::set<std::tuple<int, int, int>>{{c.x, c.y, colour}}));
            EXPECT_EQ(game.history.size(), 2u);
        } else {
            EXPECT_EQ(game.hash, hash);
            EXPECT_TRUE(stones(game).empty());
            EXPECT_EQ(game.history.size(), 1u);
        }
    }
}

TEST(Game, PlayTextRefusesOccupiedPointsAndOffBoardColumns) {
    Game game = new_game(9);
    ASSERT_TRUE(game_play_text(game, "b", "e5"));
    // A full copy, used at the end to show that later moves in one game do not reach the history
    // of the other.
    const Game before = game;
    EXPECT_FALSE(game_play_text(game, "w", "e5"));
    EXPECT_FALSE(game_play_text(game, "b", "e5"));
    EXPECT_FALSE(game_play_text(game, "w", "k1"));   // column 9 on a 9x9 board
    EXPECT_FALSE(game_play_text(game, "w", "a10"));
    EXPECT_TRUE(game_play_text(game, "w", "j9"));    // the last column and row
    EXPECT_EQ(game.history.size(), 3u);
    EXPECT_EQ(before.history.size(), 2u);
}

using Points = std::set<std::pair<int, int>>;

// The colour is checked here because it is dropped from the result; otherwise a white stone could
// pass for a handicap stone.
Points black_points(const Game& game) {
    Points out;
    for (const auto& [x, y, colour] : stones(game)) {
        EXPECT_EQ(colour, kBlack);
        out.insert({x, y});
    }
    return out;
}

TEST(Game, FixedHandicapLayouts) {
    // Star lines: L (low), F (far), M (middle) for 19x19, 9x9 and 7x7.
    struct Layout {
        int size, low, far, mid, max_stones;
    };
    const Layout layouts[] = {{19, 3, 15, 9, 9}, {9, 2, 6, 4, 9}, {7, 2, 4, 3, 4}};
    for (const Layout& l : layouts) {
        const int L = l.low, F = l.far, M = l.mid;
        // The first four stones go in this order, corner by corner. Odd counts from 5 up add the
        // middle point, 6 and more add the two side points on the middle row, 8 and 9 the two on
        // the middle column. So 7 is 4 + 1 + 2, and 8 leaves the middle empty.
        const std::vector<std::pair<int, int>> order = {{F, F}, {L, L}, {L, F}, {F, L}};
        for (int n = 2; n <= 9; ++n) {
            SCOPED_TRACE(std::to_string(l.size) + "x" + std::to_string(l.size) + " handicap " +
                         std::to_string(n));
            Game game = new_game(l.size);
            if (n > l.max_stones) {
                EXPECT_FALSE(game_place_handicap(game, n));
                EXPECT_TRUE(stones(game).empty());
                continue;
            }
            Points expected(order.begin(), order.begin() + std::min(n, 4));
            if (n >= 5 && n % 2 == 1) expected.insert({M, M});
            if (n >= 6) expected.insert({{F, M}, {L, M}});
            if (n >= 8) expected.insert({{M, F}, {M, L}});
            // Tests the expectation itself, so a slip in the rules above is not mistaken for a
            // wrong layout.
            ASSERT_EQ(expected.size(), static_cast<size_t>(n));
            ASSERT_TRUE(game_place_handicap(game, n));
            EXPECT_EQ(black_points(game), expected);
            EXPECT_EQ(game.to_move, kWhite);
            // Handicap stones are not moves: they become part of the start position, which is why
            // the history has one entry and there is nothing to step back to.
            EXPECT_EQ(game.move_number, 0u);
            EXPECT_EQ(game.handicap, n);
            ASSERT_EQ(game.history.size(), 1u);
            EXPECT_EQ(game.history[0].hash, game.hash);
            EXPECT_FALSE(game_step_back(game));
        }
    }
}

// The same layouts written out as plain points, so they do not rest on the star lines and rules
// used in the test above.
TEST(Game, FixedHandicapNineOn19AndFiveOn9) {
    Game big = new_game(19);
    ASSERT_TRUE(game_place_handicap(big, 9));
    Points nine;
    for (int x : {3, 9, 15})
        for (int y : {3, 9, 15}) nine.insert({x, y});
    EXPECT_EQ(black_points(big), nine);

    Game small = new_game(9);
    ASSERT_TRUE(game_place_handicap(small, 5));
    EXPECT_EQ(black_points(small), (Points{{6, 6}, {2, 2}, {2, 6}, {6, 2}, {4, 4}}));
}

TEST(Game, FixedHandicapRefusals) {
    // Covers counts below 2 and above 9 as well as counts too large for the board. Size 10 is
    // refused with 5 here but accepted with 4 below, so the limit depends on the count and not on
    // the size alone.
    const std::pair<int, int> refused[] = {{19, 1}, {19, 0}, {19, -3}, {19, 10}, {10, 5},
                                           {8, 6},  {7, 5},  {6, 2},   {2, 2},   {3, 4}};
    for (const auto& [size, n] : refused) {
        SCOPED_TRACE(std::to_string(size) + "x" + std::to_string(size) + " handicap " +
                     std::to_string(n));
        Game game = new_game(size);
        EXPECT_FALSE(game_place_handicap(game, n));
        EXPECT_TRUE(stones(game).empty());
        EXPECT_EQ(game.to_move, kBlack);
        EXPECT_EQ(game.handicap, 0);
    }
    Game ten = new_game(10);
    EXPECT_TRUE(game_place_handicap(ten, 4));
}

TEST(Game, HandicapOnAnOccupiedStarPointChangesNothing) {
    Game game = new_game(19);
    ASSERT_TRUE(game_play_text(game, "w", "q16"));  // (15, 15): the first star point
    const uint64_t hash = game.hash;
    // The occupied point must be noticed before anything is kept: no stone may stay behind, and
    // the earlier move and its history must survive.
    EXPECT_FALSE(game_place_handicap(game, 4));
    EXPECT_EQ(game.hash, hash);
    EXPECT_EQ(stones(game).size(), 1u);
    EXPECT_EQ(game.move_number, 1u);
    EXPECT_EQ(game.history.size(), 2u);
    EXPECT_EQ(game.handicap, 0);

    // A stone away from the star points stays; the handicap goes around it.
    Game other = new_game(19);
    ASSERT_TRUE(game_play_text(other, "w", "a1"));
    ASSERT_TRUE(game_place_handicap(other, 2));
    EXPECT_EQ(stones(other).size(), 3u);
    EXPECT_EQ(at(other, 0, 0), kWhite);
}

// 13x13 with 11 stones: the nine star points, no grid stage, two chosen
// stones. A choice that is no empty point must still give a stone, or the
// reply would list fewer stones than the handicap it set.
TEST(Game, FreeHandicapFallsBackToTheFirstEmptyPoint) {
    Points nine;
    for (int x : {3, 6, 9})
        for (int y : {3, 6, 9}) nine.insert({x, y});
    // This point already holds a handicap stone when the choice is asked for, so it stands for a
    // choice on an occupied point.
    const int star = vertex_at(new_game(13), 9, 9);
    for (const int choice : {kPass, kResign, star}) {
        SCOPED_TRACE(choice);
        Game game = new_game(13);
        int calls = 0;
        ASSERT_TRUE(game_place_free_handicap(game, 11, [&](Game&) {
            ++calls;
            return choice;
        }));
        // Eleven stones less the nine star points leave two, with one call for each. Both answers
        // are unusable, so the stones go to the first empty points, (0, 0) and then (0, 1).
        EXPECT_EQ(calls, 2);
        Points expected = nine;
        expected.insert({{0, 0}, {0, 1}});
        EXPECT_EQ(black_points(game), expected);
        EXPECT_EQ(game.handicap, 11);
        EXPECT_EQ(game.to_move, kWhite);
        EXPECT_EQ(game.history.size(), 1u);
        EXPECT_FALSE(game_step_back(game));
    }
}

TEST(Game, FreeHandicapRefusalsChangeNothing) {
    // Throws if it is ever called, which shows that a refusal comes before any choice is asked
    // for. The return type is spelled out because a body that only throws would be deduced as
    // void.
    const auto never = [](Game&) -> int { throw std::runtime_error("no choice"); };
    for (const auto& [size, n] : {std::pair{9, 1}, {9, 41}, {2, 3}, {19, -2}}) {
        SCOPED_TRACE(std::to_string(size) + "x" + std::to_string(size) + " handicap " +
                     std::to_string(n));
        Game game = new_game(size);
        EXPECT_FALSE(game_place_free_handicap(game, n, never));
        EXPECT_TRUE(stones(game).empty());
        EXPECT_EQ(game.handicap, 0);
    }
    Game played = new_game(9);
    ASSERT_TRUE(game_play_text(played, "w", "a1"));
    // Unlike the fixed handicap, which accepted a stone on a1 above, both free handicap calls
    // refuse a board that already has one.
    EXPECT_FALSE(game_place_free_handicap(played, 2, never));
    EXPECT_FALSE(game_set_free_handicap(played, {"c3", "g7"}));
    EXPECT_EQ(stones(played).size(), 1u);
    EXPECT_EQ(played.move_number, 1u);

    // A choice that fails part way: the star points placed on the copy go too.
    Game game = new_game(13);
    EXPECT_THROW(game_place_free_handicap(game, 11, never), std::runtime_error);
    EXPECT_TRUE(stones(game).empty());
    EXPECT_EQ(game.history.size(), 1u);
    EXPECT_EQ(game.to_move, kBlack);
}

TEST(Game, AnchorKeepsHashHistories) {
    Game game = new_game(9);
    ASSERT_TRUE(game_play_text(game, "b", "e5"));
    ASSERT_TRUE(game_play_text(game, "w", "c3"));
    game_anchor_history(game);
    EXPECT_EQ(game.move_number, 0u);
    EXPECT_EQ(game.history.size(), 1u);
    // The start and two moves make three hashes. They outlast the anchor, so earlier positions can
    // still be recognised although they can no longer be stepped back to, and the one remaining
    // history entry carries the same list.
    EXPECT_EQ(game.hash_history.size(), 3u);
    EXPECT_EQ(game.history[0].hash_history.size(), 3u);
}

TEST(Game, HistoryResize) {
    Game game = new_game(9);
    // Growing from one entry to four appends blank positions with hash 0 and no hash list, unlike
    // the entry of a real start position. Shrinking drops entries from the end.
    game_history_resize(game, 4);
    ASSERT_EQ(game.history.size(), 4u);
    EXPECT_EQ(game.history[3].hash, 0u);
    EXPECT_TRUE(game.history[3].hash_history.empty());
    game_history_resize(game, 1);
    EXPECT_EQ(game.history.size(), 1u);
}

}  // namespace
}  // namespace korvi
