/*
 * Asks ladder_read whether a string that extends at a given point is still caught, and checks that
 * the board passed in comes back byte for byte the same. A table of drawn positions supplies the
 * known answers; it is read once as drawn and once with the colours exchanged. The random games
 * have no known answers, so they check only that the reader returns and leaves the board alone. In
 * the drawings X is black, O is white and the top row has the highest y.
 */
#include <gtest/gtest.h>

#include "board/ladder.h"
#include "board/move_tests.h"
#include "board/random.h"
#include "tactics_fixture.h"

namespace korvi {
namespace {

using test::board_bytes;
using test::find_mark;
using test::parse_rows;

// One drawn position with its answer. The depth is handed to ladder_read as the starting depth, so
// a high value tests the point where reading gives up; caught is the result expected from that
// call.
struct LadderCase {
    const char* name;
    std::vector<std::string> rows;  // '*' is where the defender (black, to move) extends
    int depth;
    bool caught;
};

// Black defends in every fixture.
const std::vector<std::string> kPlainLadder = {
    ". . . . . . . . . . . . .",  // 12
    ". . . . . . . . . . . . .",
    ". . . . . . . . . . . . .",  // 10
    ". . . . . . . . . . . . .",
    ". . . . . . . . . . . . .",
    ". . . . . . . . . . . . .",
    ". . . . . . . . . . . . .",
    ". . . . . . . . . . . . .",
    ". . . . . . . . . * O . .",  // 4
    ". . . . . . . . O X O . .",
    ". . . . . . . . . O . . .",
    ". . . . . . . . . . . . .",
    ". . . . . . . . . . . . .",  // 0
};

// The rows run from the top down while y counts from the bottom, and the blanks between points
// double the column. On the 13-row ladder (4, 10) is rows[2][8]. The rows come in by value, so the
// shared drawing keeps its contents. Nothing checks the range of x and y.
std::vector<std::string> with_stone(std::vector<std::string> rows, int x, int y, char stone) {
    rows[rows.size() - 1 - y][2 * x] = stone;
    return rows;
}

// Must stay below kPlainLadder, which is copied while this table is initialised. Some drawings
// appear twice with only the depth changed: the plain ladder is caught from depth 0 but not from
// 6, and the position where both ataris catch is caught from 0 but not from 5. The string that
// stays in atari is still caught from 5, as its answer needs no branching.
const LadderCase kLadderCases[] = {
    {"plain ladder to the corner is caught", kPlainLadder, 0, true},
    {"ladder breaker on the path", with_stone(kPlainLadder, 4, 10, 'X'), 0, false},
    {"defender stone far from the path changes nothing", with_stone(kPlainLadder, 11, 11, 'X'), 0,
     true},
    {"the attacker's stone at the breaker's place helps it", with_stone(kPlainLadder, 4, 10, 'O'),
     0, true},
    {"extension captures an attacker string in atari",
     {
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". O . X . . . . .",
         "O X * O X . . . .",
         ". O . X . . . . .",
     },
     0, false},
    {"extension reaches three liberties",
     {
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . * . . . .",
         ". . . O X O . . .",
         ". . . . O . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
     },
     0, false},
    {"extension stays in atari",
     {
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         "* O . . . . . . .",
         "X O . . . . . . .",
     },
     0, true},
    {"equal counts, both ataris catch",
     {
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         "O . . . . . . . .",
         ". . . . . . . . .",
         "* . O . . . . . .",
         "X O . . . . . . .",
     },
     0, true},
    {"equal counts, one atari lets the string out",
     {
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . O . . . .",
         ". . . O X * . . .",
     },
     0, false},
    // Both liberties are closed in by black; white's stone on the corner
    // point would capture nothing with no liberty of its own, so that atari
    // does not exist and the ladder cannot work.
    {"attacker choice onto a surrounded point fails",
     {
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". O . . . . . . .",
         "X . O . . . . . .",
         ". * X O . . . . .",
     },
     0, false},
    {"depth 5 still reads",
     {
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         "* O . . . . . . .",
         "X O . . . . . . .",
     },
     5, true},
    {"depth 6 gives up", kPlainLadder, 6, false},
    {"branching below the depth limit gives up",
     {
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         ". . . . . . . . .",
         "O . . . . . . . .",
         ". . . . . . . . .",
         "* . O . . . . . .",
         "X O . . . . . . .",
     },
     5, false},
};

TEST(LadderTest, FixturesAndCallerBoardUntouched) {
    for (const LadderCase& c : kLadderCases) {
        SCOPED_TRACE(c.name);
        const Board board = test::board_from_rows(c.rows, kBlack);
        const int vertex = find_mark(board, parse_rows(c.rows), '*');
        // Comes out negative if a drawing has no '*'. The assertion below then ends the whole
        // test, whereas a wrong answer from the reader lets the remaining cases run.
        ASSERT_GE(vertex, 0);
        // Snapshot of the whole board, so a change in its internal lists or counters shows up as
        // well as a moved stone.
        const auto before = board_bytes(board);
        EXPECT_EQ(ladder_read(board, kBlack, vertex, c.depth), c.caught);
        EXPECT_EQ(board_bytes(board), before);
    }
}

// Swapping the colours (white defends, white to move) reads the same.
TEST(LadderTest, ColourSwappedFixturesReadTheSame) {
    for (const LadderCase& c : kLadderCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> swapped = c.rows;
        for (std::string& row : swapped) {
            // Both colours are exchanged in one pass. Replacing X by O first and then O by X would
            // leave stones of one colour only. Blanks, dots and the '*' pass through unchanged.
            for (char& ch : row) ch = ch == 'X' ? 'O' : ch == 'O' ? 'X' : ch;
        }
        const Board board = test::board_from_rows(swapped, kWhite);
        const int vertex = find_mark(board, parse_rows(swapped), '*');
        EXPECT_EQ(ladder_read(board, kWhite, vertex, c.depth), c.caught);
    }
}

// Random games on small boards, with the reader asked at every empty point
// for both colours along the way: it must terminate, leave the board as it
// was and (under the sanitizers) never touch memory it should not, whatever
// the shape, including eyes, kos and points inside the opponent's groups.
TEST(LadderTest, RandomPositionsAnyEmptyPoint) {
    // The fixed seed makes each run play the same games, so a failure can be repeated.
    Taus88Rng rng = taus88_from_seed(20261231);
    for (int game = 0; game < 12; ++game) {
        const int size = game % 2 == 0 ? 7 : 9;
        Position position;
        init_position(position, size, 7.5f);
        // Captures reopen points, so a game can outlast the number of points; this limit ends it
        // after at most 98 moves on 7x7 or 162 on 9x9.
        for (int move = 0; move < size * size * 2; ++move) {
            std::vector<int> moves = legal_moves(position, position.to_move);
            // Relies on legal_moves putting the pass last. If that order changed, this would drop
            // a real move and let passes into the game.
            moves.pop_back();  // no passes: fill the board
            // Only the pass was left. Stopping here also keeps random_below from being asked for a
            // number below zero choices.
            if (moves.empty()) break;
            const int v = moves[random_below(rng, static_cast<uint32_t>(moves.size()))];
            position_play(position, position.to_move, v);
            // Probes after moves 0, 5, 10 and so on, which samples both thin and crowded positions
            // without reading at every move.
            if (move % 5 != 0) continue;
            for (int colour : {kBlack, kWhite}) {
                // Works on a copy, because setting to_move on the position itself would disturb
                // the turn order of the running game.
                Board board = position;
                board.to_move = colour;
                const auto before = board_bytes(board);
                // Takes points straight from the list of the board being read, so the walk itself
                // depends on ladder_read leaving that list alone. Points where the colour may not
                // legally play are included.
                for (int i = 0; i < board.empty_count; ++i) {
                    ladder_read(board, colour, board.empty_list[i], 0);
                }
                // Compared once per colour after all points have been read, so a failure tells
                // that some read changed the board but not which one.
                ASSERT_EQ(board_bytes(board), before);
            }
        }
    }
}

}  // namespace
}  // namespace korvi
