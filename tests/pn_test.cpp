/*
 * Checks the proof-number search that decides whether a group lives or dies, from the score of a
 * single leaf up to the scan of a whole board and the GTP command. Search cases draw a position as
 * rows, top row first, run search_string on one stone and read the verdict from two numbers. Scan
 * cases need a full Game, so they construct and initialise one before they put a drawn board into
 * its Position part. Iteration counts are compared exactly where it matters how soon a search
 * stops.
 */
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

// Any stone of the group can name it. Both boards of the search start from the same position, and
// iterations caps the number of expansions, so a result may come back undecided.
ProofResult search_string(const Position& position, const std::string& stone,
                          int iterations = kTestIterations) {
    LifeSearch search;
    search.problem = position;
    search.walk = position;
    return pn_search_group(search, point(position, stone), iterations);
}

// A proof number of 0 means life is proved, a disproof number of 0 that it is refuted. While
// neither is 0 the group is unsettled, so !lives(r) does not imply dies(r).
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
    // The eyes at a7 and c7 settle the root itself, so nothing is expanded even though white is to
    // move.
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
    // Black's only liberty is b5. White plays there and captures the whole string, so expanding
    // the root once is enough.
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
    // Black at b6 splits the space into eyes at a6 and c6. White at b6 leaves no room for two
    // eyes. The rows are the same in both searches; only the side to move differs.
    EXPECT_TRUE(lives(search_string(position_from_rows(rows, kBlack), "a5")));
    EXPECT_TRUE(dies(search_string(position_from_rows(rows, kWhite), "a5")));
}

// Leaves are scored on their parent's position: the move being tried makes
// an eye only when it is the string's own, and a large tree gives the leaf a
// search of its own position (after the move).
TEST(ProofNumberSearch, LeafScoresSeeTheMoveBeingTried) {
    const std::vector<std::string> rows = {". . . X O .",
                                           "X X X X O .",
                                           "O O O O O .",
                                           ". . . . . .",
                                           ". . . . . .",
                                           ". . . . . ."};
    struct Case {
        int to_move;
        const char* move;
        int32_t budget;
        bool proved;
        bool disproved;
    } cases[] = {
        {kBlack, "b6", 0, true, false},       // two eyes at once
        {kWhite, "b6", 0, false, false},      // white's stone spoils both
        {kBlack, "a6", 0, false, false},      // no eye yet: (2, liberties)
        {kBlack, "a6", 100000, false, true},  // white then kills at b6
        {kBlack, "b6", 100000, true, false},
    };
    for (const Case& c : cases) {
        Position p = position_from_rows(rows, c.to_move);
        ProofNode node;
        // The colour passed in is that of the string being judged, read from a5, and not that of
        // the side to move. The two differ in the case where white plays b6.
        evaluate_proof_leaf(node, p, point(p, c.move), p.square[point(p, "a5")], point(p, "a5"), c.budget);
        EXPECT_TRUE(node.evaluated);
        EXPECT_EQ(node.proof == 0, c.proved) << c.move << " budget " << c.budget;
        EXPECT_EQ(node.disproof == 0, c.disproved) << c.move << " budget " << c.budget;
        if (!c.proved && !c.disproved && c.budget == 0) {
            // Without a budget an undecided leaf gets 2 for the proof and the string's liberties
            // for the disproof. Those are a6, b6 and c6, counted before the move: after black a6
            // only two would be left.
            EXPECT_EQ(node.proof, 2);
            EXPECT_EQ(node.disproof, 3);
        }
    }
}

TEST(ProofNumberSearch, ProgressAndVariationLines) {
    Game game;
    game_construct(game);
    init_game(game, 7);
    // Assigns only the Position part of the game; whatever else the Game holds stays as init_game
    // left it. The order matters, since a later init_game would replace the drawn board.
    static_cast<Position&>(game) = position_from_rows({". X . X O . .",
                                                       "X X X X O . .",
                                                       "O O O O O . .",
                                                       ". . . . . . .",
                                                       ". . . . . . .",
                                                       ". . . . . . .",
                                                       ". . . . . . ."},
                                                      kWhite);
    ::testing::internal::CaptureStderr();
    const std::vector<ProofResult> results = pn_scan_board(game, 3);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(results.size(), 2u);
    // White's wall comes first in the scan (column a, bottom up) and stops
    // at the cap; black's two eyes are settled without an expansion.
    EXPECT_EQ(log.substr(0, log.find("P: ")), "Scanning group a5\n");
    // Shows that the cap of 3 applies to each group separately: white's wall uses up its three
    // iterations, and black's group is still scanned and reported with 0.
    EXPECT_NE(log.find("Iter: 3 PV: "), std::string::npos);
    EXPECT_NE(log.find("Scanning group a6\nP: 0 D: 10000000 Iter: 0 PV: \nMarking b6 as seen\n"),
              std::string::npos)
        << log;
}

TEST(ProofNumberSearch, UnsettledStringStopsAtTheCap) {
    Position p;
    init_position(p, 9, 7.5f);
    position_play(p, kBlack, point(p, "e5"));
    position_play(p, kWhite, point(p, "c3"));
    position_play(p, kBlack, point(p, "e6"));
    // Two stones on an open board are far from settled, so 30 expansions prove nothing and the
    // search must use up its whole allowance.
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
    // The two results are the linked black pair and the white wall. The pair a3-b3 and c2-c1 has
    // b2 and c3 as common liberties, while the single stone at e2 adds no result.
    const std::vector<ProofResult> results = pn_scan_board(game, 50);
    EXPECT_EQ(results.size(), 2u);

    std::vector<int> strings;
    linked_strings(game, strings, point(game, "a3"));
    EXPECT_EQ(strings.size(), 2u);
    // The list starts with the string of the stone asked about, followed by the strings linked to
    // it.
    EXPECT_EQ(strings[0], game.string_id[point(game, "a3")]);

    // With no stones on the board there is no group to scan, so the result is an empty list and
    // not an error.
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
    // The vectors are compared element by element, so order counts: the given stones come first,
    // then the empty points, b2 before a3. c3 adds nothing, as its neighbours are all occupied.
    for (const char* v : {"b2", "a3"}) expected.push_back(point(p, v));
    EXPECT_EQ(add_empty_neighbours(p, stones), expected);

    // White strings of at most three liberties next to the list: b4-c4
    // (four liberties) is not weak, d3 (three) is.
    EXPECT_EQ(weak_neighbour_stones(p, stones), std::vector<int>{point(p, "d3")});
    // An empty list has no neighbours, so nothing is returned although weak strings exist on the
    // board.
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
    // A bare success reply: the equals sign, no text, and the blank line that ends a GTP response.
    // Progress lines go to stderr and must not mix with it.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "= \n\n");
    // The search may try out moves, but the game must come back with the same position hash.
    EXPECT_EQ(game.hash, hash);
}

}  // namespace
}  // namespace korvi
