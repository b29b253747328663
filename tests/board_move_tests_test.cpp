/*
 * Checks the yes/no move predicates, the legal move list and the liberty look-ahead on small drawn
 * boards. The predicates are table driven: run_cases draws a board, keeps a copy, asks about one
 * point and then requires the board to match the copy, so a routine that plays stones and takes
 * them back must also restore the order of the empty list. trial_move goes through the same steps
 * in a loop of its own, because it answers with two numbers. legal_moves is checked for its size,
 * its closing pass entry and the points that ko and suicide take out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/move_tests.h"
#include "board/placement.h"
#include "tests/board_fixture.h"
#include "tests/board_invariants.h"

namespace korvi {
namespace {

using testing::board_difference;
using testing::point;
using testing::position_from_rows;

// `colour` is the side the question is asked for, not the side on move. run_cases draws its boards
// with the fixture's default, black to move, so in the white cases the predicate has to go by its
// argument and not by to_move.
struct MoveCase {
    const char* name;
    std::vector<std::string> board;
    int colour;
    const char* move;
    bool expected;
};

// Runs `test` on every case and checks that the board is left as it was.
template <typename Test>
void run_cases(const std::vector<MoveCase>& cases, Test test) {
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = position_from_rows(c.board);
        const Position before = p;
        EXPECT_EQ(test(p, c.colour, point(p, c.move)), c.expected);
        // Works because `before` is a copy of the same board: stale array entries are compared as
        // well. The ko point, the hashes and to_move are outside this comparison.
        EXPECT_EQ(board_difference(p, before), "");
    }
}

// A move counts as suicide when it has no empty neighbour, captures nothing and joins no own
// string with a liberty to spare. In the sixth case black a1 joins a2, b2 and b1, whose one
// liberty was a1 itself, so nothing is left; in the seventh b3 is empty, the string keeps that
// liberty and the answer turns to false.
TEST(MoveTests, Suicide) {
    const std::vector<MoveCase> cases = {
        {"four opponent stones with spare liberties",
         {". . . . .",
          ". . O . .",
          ". O . O .",
          ". . O . .",
          ". . . . ."},
         kBlack, "c3", true},
        {"same point, one opponent stone in atari: captures",
         {". . . . .",
          ". X O . .",
          "X O . O .",
          ". X O . .",
          ". . . . ."},
         kBlack, "c3", false},
        {"same point for the surrounding colour: an eye fill",
         {". . . . .",
          ". . O . .",
          ". O . O .",
          ". . O . .",
          ". . . . ."},
         kWhite, "c3", false},
        {"an empty neighbour",
         {". . . . .",
          ". . O . .",
          ". O . . .",
          ". . O . .",
          ". . . . ."},
         kBlack, "c3", false},
        {"corner between two opponent stones",
         {". . . . .",
          ". . . . .",
          ". . . . .",
          "O . . . .",
          ". O . . ."},
         kBlack, "a1", true},
        {"fills the last liberty of the only own neighbour string",
         {". . . . .",
          ". . . . .",
          "O O . . .",
          "X X O . .",
          ". X O . ."},
         kBlack, "a1", true},
        {"fills one liberty of an own string that has another",
         {". . . . .",
          ". . . . .",
          "O . . . .",
          "X X O . .",
          ". X O . ."},
         kBlack, "a1", false},
        {"own string in atari but the opponent string in atari too",
         {". . . . .",
          ". . . . .",
          "X O . . .",
          ". X O . .",
          "X O . . ."},
         kWhite, "a2", false},
    };
    // suicide_test takes the vertex before the colour, the other two predicates the colour first.
    // Both are plain ints, so the compiler accepts them swapped.
    run_cases(cases, [](Position& p, int colour, int v) { return suicide_test(p, v, colour); });
}

// True means the move leaves its own string with one liberty or none, as long as it captures
// nothing. The capture case answers false although the black stone on c3 then has b3 as its single
// liberty; TrialMove counts exactly 1 for the same move on the same board. In the joining cases
// shared liberties decide: d3 and d4 have c3 and d5, so a stone on c3 leaves d5 alone, unless b3
// is empty and adds a second.
TEST(MoveTests, EndsInAtari) {
    const std::vector<MoveCase> cases = {
        {"two empty neighbours",
         {". . . . .",
          ". . O . .",
          ". O . . .",
          ". . . . .",
          ". . . . ."},
         kBlack, "c3", false},
        {"one empty neighbour, opponent stones around",
         {". . . . .",
          ". . O . .",
          ". O . O .",
          ". . . . .",
          ". . . . ."},
         kBlack, "c3", true},
        {"captures",
         {". . . . .",
          ". X O . .",
          "X O . O .",
          ". X O . .",
          ". . . . ."},
         kBlack, "c3", false},
        {"suicide counts as self-atari",
         {". . . . .",
          ". . O . .",
          ". O . O .",
          ". . O . .",
          ". . . . ."},
         kBlack, "c3", true},
        {"joins a string with three liberties",
         {". . . . .",
          ". . O . .",
          ". O . X .",
          ". . O . .",
          ". . . . ."},
         kBlack, "c3", false},
        {"joins a two-liberty string: one liberty left",
         {". . . . .",
          ". . O X O",
          ". O . X O",
          ". . O O .",
          ". . . . ."},
         kBlack, "c3", true},
        {"joins a two-liberty string whose other liberty differs from the empty neighbour",
         {". . . . .",
          ". . O X O",
          ". . . X O",
          ". . O O .",
          ". . . . ."},
         kBlack, "c3", false},
        {"the empty neighbour is the other liberty of the joined string",
         {". . . . .",
          ". . . O .",
          ". O . X O",
          ". . O . .",
          ". . . . ."},
         kBlack, "c3", false},
        {"corner point next to the edge with one empty neighbour",
         {". . . . .",
          ". . . . .",
          ". . . . .",
          ". . . . .",
          ". O . . ."},
         kBlack, "a1", true},
        {"joins a two-liberty string on the edge: one liberty left",
         {". . . . .",
          ". . . . .",
          "O O . . .",
          "X . O . .",
          ". O . . ."},
         kBlack, "b2", true},
    };
    run_cases(cases,
              [](Position& p, int colour, int v) { return ends_in_atari_test(p, colour, v); });
}

// The four neighbours, or those on the board at an edge, must be stones of the asked colour. In
// the centre one opponent diagonal is tolerated and two spoil the eye; on the first line and in
// the corner a single one is enough to spoil it.
TEST(MoveTests, EyeShape) {
    const std::vector<MoveCase> cases = {
        {"centre, clean diagonals",
         {". . . . .",
          ". . X . .",
          ". X . X .",
          ". . X . .",
          ". . . . ."},
         kBlack, "c3", true},
        {"centre, one opponent diagonal",
         {". . . . .",
          ". O X . .",
          ". X . X .",
          ". . X . .",
          ". . . . ."},
         kBlack, "c3", true},
        {"centre, two opponent diagonals",
         {". . . . .",
          ". O X . .",
          ". X . X .",
          ". . X O .",
          ". . . . ."},
         kBlack, "c3", false},
        {"centre, one neighbour missing",
         {". . . . .",
          ". . X . .",
          ". X . X .",
          ". . . . .",
          ". . . . ."},
         kBlack, "c3", false},
        {"centre, asked for the other colour",
         {". . . . .",
          ". . X . .",
          ". X . X .",
          ". . X . .",
          ". . . . ."},
         kWhite, "c3", false},
        {"first line, clean",
         {". . . . .",
          "X . . . .",
          ". X . . .",
          "X . . . .",
          ". . . . ."},
         kBlack, "a3", true},
        {"first line, one opponent diagonal",
         {". . . . .",
          "X O . . .",
          ". X . . .",
          "X . . . .",
          ". . . . ."},
         kBlack, "a3", false},
        {"corner, clean",
         {". . . . .",
          ". . . . .",
          ". . . . .",
          "O . . . .",
          ". O . . ."},
         kWhite, "a1", true},
        {"corner, opponent on the diagonal",
         {". . . . .",
          ". . . . .",
          ". . . . .",
          "O X . . .",
          ". O . . ."},
         kWhite, "a1", false},
    };
    run_cases(cases, [](Position& p, int colour, int v) { return eye_shape_test(p, colour, v); });
}

// 19 x 19 = 361 points plus the pass give 362. init_position leaves ko_vertex at 0, which is a
// border vertex, so the ko rule takes no point out here.
TEST(MoveTests, LegalMovesOnTheEmptyBoard) {
    Position p;
    init_position(p, 19, 7.5f);
    for (int colour : {kBlack, kWhite}) {
        const std::vector<int> moves = legal_moves(p, colour);
        ASSERT_EQ(moves.size(), 362u);
        EXPECT_EQ(moves.back(), kPass);
        EXPECT_EQ(moves.front(), vertex_at(p, 0, 0));
    }
}

// Black c3 takes b3 and is left with that one liberty, which makes b3 the ko point. The white
// stones around e1 and d2 have other liberties, so black captures nothing there.
TEST(MoveTests, LegalMovesSkipKoAndSuicide) {
    Position p = position_from_rows({". . . . .",
                                     ". X O . .",
                                     "X O . O .",
                                     ". X O . O",
                                     ". . . O ."});
    position_play(p, kBlack, point(p, "c3"));
    ASSERT_EQ(p.ko_vertex, point(p, "b3"));
    const auto contains = [](const std::vector<int>& moves, int v) {
        return std::find(moves.begin(), moves.end(), v) != moves.end();
    };
    const std::vector<int> white = legal_moves(p, kWhite);
    const std::vector<int> black = legal_moves(p, kBlack);
    // The ko point is skipped whichever colour asks.
    EXPECT_FALSE(contains(white, point(p, "b3")));
    EXPECT_FALSE(contains(black, point(p, "b3")));
    // e1 and d2 are suicide for black only.
    EXPECT_FALSE(contains(black, point(p, "e1")));
    EXPECT_FALSE(contains(black, point(p, "d2")));
    EXPECT_TRUE(contains(white, point(p, "e1")));
    EXPECT_TRUE(contains(white, point(p, "d2")));
    // One stone came and one went, so 16 points are empty as in the drawing: 15 without the ko
    // point, plus the pass, is 16.
    EXPECT_EQ(white.size(), static_cast<size_t>(p.empty_count));      // ko out, pass in
    // 16 empty points less b3, e1 and d2 leave 13, and the pass makes 14.
    EXPECT_EQ(black.size(), static_cast<size_t>(p.empty_count - 2));  // ko, e1, d2 out
    EXPECT_EQ(white.back(), kPass);

    // After a stone elsewhere the ko point is playable again.
    position_play(p, kWhite, point(p, "e5"));
    // By now b3 is ringed by four black stones. Filling an own eye is still a legal move, so
    // legal_moves must not filter it out.
    EXPECT_TRUE(contains(legal_moves(p, kBlack), point(p, "b3")));
}

// trial_move reports how many liberties a string through the point would have, once if `colour`
// played there and once if the opponent did. In the ko case white on c3 would join b3, c4, d3 and
// c2 and share c5, d4, e3, d2 and c1, hence 5; black would capture b3 and have that point only,
// hence 1.
TEST(MoveTests, TrialMove) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int colour;
        const char* move;
        // Both counts come back in one 64-bit value, `own` in the low 32 bits and `opponent` in
        // the high 32 bits. A count of 0 means suicide for that side.
        uint32_t own, opponent;
    };
    const Case cases[] = {
        {"empty corner",
         {". . . . .",
          ". . . . .",
          ". . . . .",
          ". . . . .",
          ". . . . ."},
         kBlack, "a1", 2, 2},
        {"ko capture gives the capturer one liberty; the opponent would join",
         {". . . . .",
          ". X O . .",
          "X O . O .",
          ". X O . .",
          ". . . . ."},
         kBlack, "c3", 1, 5},
        {"suicide for one side only",
         {". . . . .",
          ". . . . .",
          ". . . . .",
          "O . . . .",
          ". O . . ."},
         kBlack, "a1", 0, 3},
        {"merging into a larger string",
         {". . . . .",
          ". . . . .",
          ". X . . .",
          ". . . . .",
          ". . . . ."},
         kBlack, "b2", 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = position_from_rows(c.board);
        const Position before = p;
        const uint64_t result = trial_move(p, c.colour, point(p, c.move));
        EXPECT_EQ(static_cast<uint32_t>(result), c.own);
        EXPECT_EQ(static_cast<uint32_t>(result >> 32), c.opponent);
        EXPECT_EQ(board_difference(p, before), "");
    }
}

}  // namespace
}  // namespace korvi
