#include "board/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace korvi {
namespace {

using testing::point;
using testing::position_from_rows;

// Black owns columns a-d with eyes at b8 and b2, white e-i with eyes at g8
// and h3. The white string b4-b6 sits in black's area with one liberty, c5:
// black's only playable point captures it, and white can play nowhere (its
// own eyes, black's eyes, and c5, a suicide), whatever the generator draws.
const std::vector<std::string> kDeadStoneRows = {
    "XXXXOOOOO",
    "X.XXOO.OO",
    "XXXXOOOOO",
    "XOXXOOOOO",
    "XO.XOOOOO",
    "XOXXOOOOO",
    "XXXXOOO.O",
    "X.XXOOOOO",
    "XXXXOOOOO",
};

std::string ring_text(const Position& p, const char* stone) {
    std::string line;
    for (int v : collect_string_vertices(p, point(p, stone))) {
        if (!line.empty()) line += ' ';
        line += vertex_text(p, v);
    }
    return line;
}

TEST(Scoring, EmptyBoardIsMinusKomi) {
    Position p;
    init_position(p, 19, 7.5f);
    EXPECT_FLOAT_EQ(count_simple_area(p, 7.5f), -7.5f);
    EXPECT_FLOAT_EQ(score_after_dead_removal(p), -7.5f);
    EXPECT_EQ(final_status_text(p, true), "");
    EXPECT_EQ(final_status_text(p, false), "");
    p.handicap = 2;
    EXPECT_FLOAT_EQ(score_after_dead_removal(p), -9.5f);
}

TEST(Scoring, BlackOnlyBoardIsTheWholeBoardMinusKomi) {
    // Two eyes keep every stone alive; white can play nowhere.
    Position p = position_from_rows({"XXXXX",
                                     "X.XXX",
                                     "XXXXX",
                                     "XXX.X",
                                     "XXXXX"});
    EXPECT_FLOAT_EQ(count_simple_area(p, 7.5f), 25.0f - 7.5f);
    EXPECT_EQ(dead_stone_mask(p).count(), 0u);
    EXPECT_FLOAT_EQ(score_after_dead_removal(p), 25.0f - 7.5f);
    p.handicap = 3;
    EXPECT_FLOAT_EQ(score_after_dead_removal(p), 25.0f - 10.5f);
}

TEST(Scoring, DeadStonesAreRemovedBeforeCounting) {
    Position p = position_from_rows(kDeadStoneRows);
    const PointSet dead = dead_stone_mask(p);
    for (int v = 0; v < p.vertex_count; ++v) {
        if (p.square[v] > kWhite) continue;
        const bool inside = p.square[v] == kWhite && vertex_to_coords(p, v).first == 1;
        EXPECT_EQ(dead.test(v), inside) << vertex_text(p, v);
    }

    // Simple count: 30 black stones and two eyes, 46 white stones and two
    // eyes; c5 touches the white string and counts for nobody.
    EXPECT_FLOAT_EQ(count_simple_area(p, 7.5f), 32.0f - 7.5f - 48.0f);
    // With b4-b6 removed black reaches all 36 points of its side.
    EXPECT_FLOAT_EQ(score_after_dead_removal(p), 36.0f - 45.0f - 7.5f);
    // The position itself is untouched.
    EXPECT_EQ(p.square[point(p, "b5")], kWhite);
}

TEST(Scoring, ReachableAreaStopsAtTheOtherColour) {
    Position p = position_from_rows({". X O .",
                                     ". X O .",
                                     "X X O O",
                                     ". . O ."});
    const PointSet black = reachable_area(p, kBlack);
    const PointSet white = reachable_area(p, kWhite);
    for (const char* v : {"a4", "a3", "b4", "a2", "a1", "b1"}) EXPECT_TRUE(black.test(point(p, v)));
    for (const char* v : {"d4", "d3", "d1"}) EXPECT_FALSE(black.test(point(p, v))) << v;
    for (const char* v : {"d4", "d3", "d1", "c1"}) EXPECT_TRUE(white.test(point(p, v))) << v;
    // b1 touches both colours, and white reaches a1 through it: both dame.
    EXPECT_TRUE(white.test(point(p, "b1")));
    EXPECT_TRUE(white.test(point(p, "a1")));
    EXPECT_FALSE(white.test(point(p, "a2")));
    EXPECT_EQ(black.count() + white.count(), 16u + 2u);
}

TEST(Scoring, StatusTextListsEachStringOnceFromItsRoot) {
    Position p = position_from_rows(kDeadStoneRows);
    // The dead three-stone string: one line, its ring from the root.
    const std::string dead = ring_text(p, "b5");
    EXPECT_EQ(std::count(dead.begin(), dead.end(), ' '), 2);
    EXPECT_EQ(final_status_text(p, false), dead);

    // Alive: the two big strings, sorted as byte strings.
    std::vector<std::string> alive = {ring_text(p, "a1"), ring_text(p, "e1")};
    std::sort(alive.begin(), alive.end());
    EXPECT_EQ(final_status_text(p, true), alive[0] + "\n" + alive[1]);
}

// Stones judged on a board where the game ended: the two passes, a move
// count past the playouts' cap (2N^2) and the other side to move must not
// change the estimate. On the first board white's b5 cannot be saved (a5 is
// a suicide for white); on the second, b5 alone in black's open side, its
// survival is close to even in playouts, so only the sameness is tested.
TEST(Scoring, DeadStonesOfAFinishedGameDoNotDependOnHowItEnded) {
    const std::vector<std::string> settled = {
        "....XO...",
        "....XO...",
        "....XO...",
        "XX..XO...",
        ".OX.XO...",
        "XX..XO...",
        "....XO...",
        "....XO...",
        "....XO...",
    };
    const std::vector<std::string> open_side = {
        "....X.O..",
        "....X.O..",
        "....X.O..",
        "....X.O..",
        ".OX.X.O..",
        "....X.O..",
        "....X.O..",
        "....X.O..",
        "....X.O..",
    };
    struct Variant {
        const char* name;
        void (*change)(Position&);
    };
    const Variant variants[] = {
        {"two passes", [](Position& p) { position_pass(p); position_pass(p); }},
        {"two passes, other side", [](Position& p) { position_pass(p); }},
        {"past the move cap", [](Position& p) { p.move_number = 2 * 9 * 9 + 5; }},
        {"other side to move", [](Position& p) { p.to_move = 1 - p.to_move; }},
    };
    for (const auto* rows : {&settled, &open_side}) {
        const Position before = position_from_rows(*rows, kBlack, 0.0f);
        const PointSet mask = dead_stone_mask(before);
        const float score = score_after_dead_removal(before);
        EXPECT_EQ(dead_stone_mask(before), mask) << "asked twice";
        for (const Variant& variant : variants) {
            Position after = before;
            variant.change(after);
            EXPECT_EQ(dead_stone_mask(after), mask) << variant.name;
            EXPECT_FLOAT_EQ(score_after_dead_removal(after), score) << variant.name;
            EXPECT_EQ(final_status_text(after, false), final_status_text(before, false))
                << variant.name;
        }
    }

    Position p = position_from_rows(settled, kWhite, 0.0f);
    position_pass(p);
    position_pass(p);
    EXPECT_EQ(final_status_text(p, false), "b5");
    // Without b5, black has all of a-e (45 points) and white f-j (36); with it
    // black would lead by 6 only (b5 white's, a5 nobody's).
    EXPECT_FLOAT_EQ(score_after_dead_removal(p), 9.0f);
}

// Where one side's only moves are self-ataris that put an enemy string in
// atari too: in a seki (the shape of a lost 19x19 game, top right: black's
// ten stones f9-j5 against white's h9 and j8-j7, sharing g9 and h7) the
// enemy captures and lives, so both sides' strings stand; after a throw-in
// into a two-point eye, or into a bent three whose vital point is taken,
// the enemy captures and still dies, so the white ring is dead. The rest of
// each board is settled: black's side has two eyes, white's bottom many.
TEST(Scoring, SekiStandsWhileThrowInsStillKill) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        const char* ring;  // the one dead string, a white ring, through this stone
        float score;       // komi 0
    };
    const Case cases[] = {
        {"seki in the corner",
         {".O.OOX.O.",
          "OOOOOXXXO",
          ".O.OOOX.O",
          "OOOOOOXXX",
          ".O.O.OXOX",
          "OOOOOOOOO",
          ".O.O.O.O.",
          "OOOOOOOOO",
          ".O.O.O.O."},
         nullptr,
         // Black: its 10 stones; g9 and h7 touch both colours; white the
         // other 69 points (j9 included).
         10.0f - 69.0f},
        {"two-point eye",
         {"XXXXXXXXX",
          "X.XXXXX.X",
          "XXOOOOXXX",
          "XXO..OXXX",
          "XXOOOOXXX",
          "XXXXXXXXX",
          "OOOOOOOOO",
          "O.OOO.OOO",
          "OOOOOOOOO"},
         "c5",
         54.0f - 27.0f},
        {"bent three with its vital point taken",
         {"X.XXXXX.X",
          "XXOOOOXXX",
          "XXO.XOXXX",
          "XXOO.OXXX",
          "XXXOOOXXX",
          "XXXXXXXXX",
          "OOOOOOOOO",
          "O.OOO.OOO",
          "OOOOOOOOO"},
         "c8",
         54.0f - 27.0f},
    };
    for (const Case& c : cases) {
        const Position p = position_from_rows(c.rows, kBlack, 0.0f);
        EXPECT_EQ(final_status_text(p, false), c.ring ? ring_text(p, c.ring) : "") << c.name;
        EXPECT_FLOAT_EQ(score_after_dead_removal(p), c.score) << c.name;
    }
}

// A squared four is dead whoever moves first: the owner's first fill leaves
// a bent three whose middle point kills, and a stone thrown in dies only
// after the owner's threat to capture it is answered. With a second eye the
// same group lives. The first board is the end of a 9x9 match game that the
// count once gave to Black by 10.5 (the referee: W+28.5).
TEST(Scoring, SquaredFourDiesUnlessTheGroupHasAnotherEye) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        const char* group;  // a stone of the black group in question
        bool dead;
        float score;  // komi 0
    };
    // Two top rows over Black's wall round the top right corner and a
    // living White everywhere else.
    const auto white_below = [](std::vector<std::string> rows) {
        for (const char* row : {"OOOOOOXXX", "OOOOOOOOO", ".O.O.O.O.", "OOOOOOOOO",
                                "O.O.O.O.O", "OOOOOOOOO", ".O.O.O.O."})
            rows.push_back(row);
        return rows;
    };
    const Case cases[] = {
        {"match game",
         {"..X.OXXXX",
          "XXXOOOX..",
          ".X.XOXX..",
          "X..XOOXXX",
          "XX.XOXOXX",
          "XXXXO.OOX",
          "X.XO.OOXX",
          "OXO.O.OXO",
          ".XOO..OOO"},
         "j9",
         true,
         // W+29.5 at komi 7.5.
         -22.0f},
        {"squared four alone", white_below({"OOOOOOX..", "O.OOOOX.."}),
         "g9",
         true,
         -81.0f},
        {"squared four and a second eye", white_below({"OOOOX.X..", "O.OOXXX.."}),
         "g9",
         false,
         13.0f - 68.0f},
    };
    for (const Case& c : cases) {
        const Position p = position_from_rows(c.rows, kWhite, 0.0f);
        const std::string dead = final_status_text(p, false);
        EXPECT_EQ(dead.find(c.group) != std::string::npos, c.dead) << c.name << ": " << dead;
        EXPECT_FLOAT_EQ(score_after_dead_removal(p), c.score) << c.name;
    }
}

}  // namespace
}  // namespace korvi
