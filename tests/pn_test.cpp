#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/game.h"
#include "board_fixture.h"
#include "gtp/gtp_dispatch.h"
#include "tools/pn.h"

namespace korvi {
namespace {

using testing::point;
using testing::position_from_rows;

constexpr int kTestIterations = 400;

ProofResult search_string(const Position& position, const std::string& stone,
                          int iterations = kTestIterations) {
    LifeSearch search;
    search.problem = position;
    search.walk = position;
    return pn_search_group(search, point(position, stone), iterations);
}

bool lives(const ProofResult& r) { return r.proof == 0; }
bool dies(const ProofResult& r) { return r.disproof == 0; }

TEST(ProofNumberSearch, TwoEyesLiveWithoutSearching) {
    const Position p = position_from_rows({". X . X O . .",
                                           "X X X X O . .",
                                           "O O O O O . .",
                                           ". . . . . . .",
                                           ". . . . . . .",
                                           ". . . . . . .",
                                           ". . . . . . ."},
                                          kWhite);
    const ProofResult r = search_string(p, "b7");
    EXPECT_TRUE(lives(r));
    EXPECT_EQ(r.iterations, 0);
}

TEST(ProofNumberSearch, OneEyeInAtariDiesAtTheFirstExpansion) {
    const Position p = position_from_rows({"X . X O .",
                                           "X X X O .",
                                           "O O O O .",
                                           ". . . . .",
                                           ". . . . ."},
                                          kWhite);
    const ProofResult r = search_string(p, "a5");
    EXPECT_TRUE(dies(r));
    EXPECT_EQ(r.iterations, 1);
}

// Three points on the edge: whoever plays the middle decides.
TEST(ProofNumberSearch, StraightThreeLivesOrDiesByTheSideToMove) {
    const std::vector<std::string> rows = {". . . X O .",
                                           "X X X X O .",
                                           "O O O O O .",
                                           ". . . . . .",
                                           ". . . . . .",
                                           ". . . . . ."};
    EXPECT_TRUE(lives(search_string(position_from_rows(rows, kBlack), "a5")));
    EXPECT_TRUE(dies(search_string(position_from_rows(rows, kWhite), "a5")));
}

TEST(ProofNumberSearch, UnsettledStringStopsAtTheCap) {
    Position p;
    init_position(p, 9, 7.5f);
    position_play(p, kBlack, point(p, "e5"));
    position_play(p, kWhite, point(p, "c3"));
    position_play(p, kBlack, point(p, "e6"));
    const ProofResult r = search_string(p, "e5", 30);
    EXPECT_FALSE(lives(r) || dies(r));
    EXPECT_EQ(r.iterations, 30);
}

TEST(ProofNumberSearch, LinkedStringsAreSearchedOnce) {
    // Two black strings sharing the liberties b3 and c2 are one group, a lone
    // stone is never searched, and the white wall is a group of its own.
    Game game;
    game_construct(game);
    init_game(game, 5);
    static_cast<Position&>(game) = position_from_rows({". . . . .",
                                                       ". . . O O",
                                                       "X X . O .",
                                                       ". . X . X",
                                                       ". . X . ."});
    const std::vector<ProofResult> results = pn_scan_board(game, 50);
    EXPECT_EQ(results.size(), 2u);

    std::vector<int> strings;
    linked_strings(game, strings, point(game, "a3"));
    EXPECT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0], game.string_id[point(game, "a3")]);

    game_clear(game);
    EXPECT_TRUE(pn_scan_board(game).empty());
}

TEST(ProofNumberSearch, NeighbourLists) {
    const Position p = position_from_rows({". . . . .",
                                           ". O O . .",
                                           ". X X O .",
                                           ". . X . .",
                                           ". . . . ."});
    const std::vector<int> stones = {point(p, "b3"), point(p, "c3")};
    std::vector<int> expected = stones;
    for (const char* v : {"b2", "a3"}) expected.push_back(point(p, v));
    EXPECT_EQ(add_empty_neighbours(p, stones), expected);

    // White strings of at most three liberties next to the list: b4-c4
    // (four liberties) is not weak, d3 (three) is.
    EXPECT_EQ(weak_neighbour_stones(p, stones), std::vector<int>{point(p, "d3")});
    EXPECT_TRUE(weak_neighbour_stones(p, {}).empty());
}

TEST(ProofNumberSearch, CommandRepliesAndKeepsTheGame) {
    Game game;
    game_construct(game);
    init_game(game, 9);
    ASSERT_TRUE(game_play_text(game, "b", "c3"));
    ASSERT_TRUE(game_play_text(game, "w", "g7"));
    const uint64_t hash = game.hash;
    ::testing::internal::CaptureStdout();
    gtp_execute(game, "pn");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "= \n\n");
    EXPECT_EQ(game.hash, hash);
}

}  // namespace
}  // namespace korvi
