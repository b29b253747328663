/*
 * Places stones, records made-up playouts in the shared ownership statistics and checks the
 * influence that follows. The two are linked because the share of playouts in which black owns a
 * point decides whether the stone there counts as dead. With no playout recorded, a black stone
 * gives no influence while a white one does, so a test that needs a live black stone calls
 * record_playouts before asking for a map. Black influence is positive, white negative. The print
 * test skips all this and fills its map by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "board/influence.h"
#include "board/ownership.h"
#include "tactics_fixture.h"

namespace korvi {
namespace {

// Records `owned` (black-owned points) for `count` playouts, all black wins.
void record_playouts(const std::vector<int>& owned, int count) {
    // Sized by kMaxVertices rather than by a board, so the marks cover vertices of whatever board
    // size the caller uses.
    std::vector<uint8_t> marks(kMaxVertices, 0);
    for (int v : owned) marks[v] = 1;
    // Playouts add to those already recorded, so several calls with different lists build up
    // fractional shares: a point's share is the number of playouts that listed it divided by the
    // total.
    for (int i = 0; i < count; ++i) ownership_add_playout(ownership_stats_instance(), marks.data(), true);
}

// The map's non-zero values by (dx, dy) from `centre`; everything else must be 0.
std::map<std::pair<int, int>, int> nonzero_around(const Board& board, const InfluenceMap& map,
                                                  int cx, int cy) {
    std::map<std::pair<int, int>, int> out;
    // Visits the off-board ring too, so a stray value there is not silently skipped.
    for (int v = 0; v < board.vertex_count; ++v) {
        if (map[v] == 0) continue;
        const auto [x, y] = vertex_to_coords(board, v);
        out[{x - cx, y - cy}] = map[v];
    }
    return out;
}

// The statistics are one instance shared by the tests in this process. They are cleared before
// each test so that leftover playouts cannot change which stones count as dead, and again
// afterwards so that nothing leaks into whatever runs next.
class InfluenceTest : public testing::Test {
protected:
    void SetUp() override { ownership_reset(ownership_stats_instance()); }
    void TearDown() override { ownership_reset(ownership_stats_instance()); }
};

TEST_F(InfluenceTest, EmptyBoardIsAllZero) {
    Board board;
    reset_board(board, 9);
    for (int32_t value : wide_influence(board)) EXPECT_EQ(value, 0);
    for (int32_t value : influence_map(board, 0)) EXPECT_EQ(value, 0);
}

TEST_F(InfluenceTest, SingleLiveStoneWideAndNarrow) {
    Board board;
    reset_board(board, 19);
    const int centre = vertex_at(board, 9, 9);
    place_stone_fast(board, kBlack, centre);
    // Gives the centre a share of 1.0. Without this playout the black stone would count as dead
    // and the map would be all zero.
    record_playouts({centre}, 1);

    std::map<std::pair<int, int>, int> wide_expected;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            wide_expected[{dx, dy}] = (dx == 0 && dy == 0) ? 144 : (dx == 0 || dy == 0) ? 12 : 5;
        }
    }
    EXPECT_EQ(nonzero_around(board, wide_influence(board), 9, 9), wide_expected);

    std::map<std::pair<int, int>, int> narrow_expected;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const int ax = std::abs(dx), ay = std::abs(dy);
            // Drops the four corners of the 5x5 square, where ax + ay is 4. That leaves 25 - 4 =
            // 21 points: the stone, 4 neighbours, 4 diagonals, 4 straight two-step points and 8
            // knight's moves.
            if (ax + ay > 3) continue;
            if (ax + ay == 0) narrow_expected[{dx, dy}] = 144;
            else if (ax + ay == 1) narrow_expected[{dx, dy}] = 14;
            else if (ax == 1 && ay == 1) narrow_expected[{dx, dy}] = 12;
            else if (ax + ay == 2) narrow_expected[{dx, dy}] = 9;
            else narrow_expected[{dx, dy}] = 4;  // knight's moves
        }
    }
    ASSERT_EQ(narrow_expected.size(), 21u);
    EXPECT_EQ(nonzero_around(board, narrow_influence(board), 9, 9), narrow_expected);
}

TEST_F(InfluenceTest, WhiteStoneSpreadsNegativeAndEdgesIgnoreTheRing) {
    Board board;
    reset_board(board, 19);
    // A white stone stays without any playout; in the corner only the
    // on-board neighbours are counted.
    place_stone_fast(board, kWhite, vertex_at(board, 0, 0));
    const InfluenceMap map = wide_influence(board);
    EXPECT_LT(map[vertex_at(board, 0, 0)], 0);
    EXPECT_LT(map[vertex_at(board, 1, 0)], 0);
    EXPECT_LT(map[vertex_at(board, 1, 1)], 0);
    // With a single white stone on the board no vertex may turn positive, and the ring must stay
    // at exactly zero.
    for (int v = 0; v < board.vertex_count; ++v) {
        if (board.square[v] == kOffBoard) {
            EXPECT_EQ(map[v], 0);
        }
        EXPECT_LE(map[v], 0);
    }
}

// Both limits are strict: black is dead below 0.2 and white above 0.8, so a stone exactly on its
// limit survives.
TEST_F(InfluenceTest, DeadStonesFromOwnershipShares) {
    Board board;
    reset_board(board, 9);
    const int black_low = vertex_at(board, 1, 1);   // share 0.1: dead
    const int black_edge = vertex_at(board, 3, 1);  // share exactly 0.2: stays
    const int white_edge = vertex_at(board, 5, 1);  // share exactly 0.8: stays
    const int white_high = vertex_at(board, 7, 1);  // share 0.9: dead
    for (int v : {black_low, black_edge}) place_stone_fast(board, kBlack, v);
    for (int v : {white_edge, white_high}) place_stone_fast(board, kWhite, v);

    // With no playout recorded every black stone is dead, every white one alive.
    Board none = board_without_dead(board);
    // White cannot disturb this zero: the nearest live stone, white_edge at (5, 1), is two steps
    // from black_edge at (3, 1), and wide influence reaches one.
    for (int v : {black_low, black_edge}) EXPECT_EQ(wide_influence(board)[v], 0);
    EXPECT_EQ(none.square[black_low], kEmpty);
    EXPECT_EQ(none.square[black_edge], kEmpty);
    EXPECT_EQ(none.square[white_edge], kWhite);
    EXPECT_EQ(none.square[white_high], kWhite);

    // Ten playouts in all: black_low is listed in 1, black_edge in 1 + 1 = 2, white_edge in 1 + 1
    // + 6 = 8 and white_high in 1 + 1 + 6 + 1 = 9. The empty list raises only the total.
    record_playouts({black_low, black_edge, white_edge, white_high}, 1);
    record_playouts({black_edge, white_edge, white_high}, 1);
    record_playouts({white_edge, white_high}, 6);
    record_playouts({white_high}, 1);
    record_playouts({}, 1);
    ASSERT_EQ(ownership_playouts(ownership_stats_instance()), 10);
    const Board judged = board_without_dead(board);
    EXPECT_EQ(judged.square[black_low], kEmpty);
    EXPECT_EQ(judged.square[black_edge], kBlack);
    EXPECT_EQ(judged.square[white_edge], kWhite);
    EXPECT_EQ(judged.square[white_high], kEmpty);
    // Only the contents change on the copy.
    EXPECT_EQ(judged.string_id[black_low], board.string_id[black_low]);
}

TEST_F(InfluenceTest, PrintFormat) {
    const std::vector<std::string> rows = {
        "X . X . X",
        ". . . . .",
        "O . O . O",
        ". . . . .",
        ". . . . .",
    };
    const Board board = test::board_from_rows(rows);
    InfluenceMap map(board.vertex_count, 0);
    // Each colour of point with a positive, a negative and a zero value.
    for (int y : {4, 2, 0}) {
        map[vertex_at(board, 0, y)] = 7;
        map[vertex_at(board, 2, y)] = -7;
    }
    testing::internal::CaptureStderr();
    print_influence(board, map);
    const std::string text = testing::internal::GetCapturedStderr();
    // A stone prints as its capital letter when the sign agrees with its colour; otherwise black
    // becomes b and white w. Empty points print x or o by sign. Zero prints a dot even on a stone,
    // as in column 4, and each row ends with a blank.
    EXPECT_EQ(text,
              "X . b . . \n"
              ". . . . . \n"
              "w . O . . \n"
              ". . . . . \n"
              "x . o . . \n");
}

}  // namespace
}  // namespace korvi
