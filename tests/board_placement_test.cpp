/*
 * Plays moves on small drawn boards and checks what they leave behind: stones, prisoners, ko
 * point, string roots and liberties, hashes and histories. Captures and suicides run through both
 * position_play and place_stone_fast from the same start, and the two boards must come out
 * identical. The invariant checker recomputes the bookkeeping from the stones, so the tests spell
 * out only what is special to their case. Where a routine leaves the hash stale on purpose, the
 * board check is used instead of the position check. The last test plays random games to compare a
 * partial board copy with a whole one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "board/placement.h"
#include "board/playout_policy.h"
#include "board/position.h"
#include "board/random.h"
#include "board/zobrist.h"
#include "tests/board_fixture.h"
#include "tests/board_invariants.h"

namespace korvi {
namespace {

using testing::board_rows;
using testing::point;
using testing::position_from_rows;
using testing::position_invariant_violation;
using testing::rows;

// One move on a drawn position and what it must leave behind.
struct CaptureCase {
    const char* name;
    std::vector<std::string> before;
    int colour;
    const char* move;
    std::vector<std::string> after;
    // Compared with the absolute count after the move, which works because drawing the fixture
    // captures nothing.
    int prisoners;       // credited to the mover
    const char* ko;      // expected ko point, nullptr for none
};

// A ko point arises only when exactly one stone is captured and the capturing stone has neither an
// empty nor an own neighbour, so that the captured point is its single liberty. The cases break
// one condition at a time: c2 with open points beside it, two single stones taken at once, a
// two-stone string, an own stone next to the move. The corner and edge cases show that the border
// counts as closed: white a3 has only three neighbours, takes a4 and gets its ko there.
TEST(Placement, CapturesAndKoPoint) {
    const CaptureCase cases[] = {
        {"single capture, mover touches empty points: no ko",
         {". . . . .",
          ". . X . .",
          ". X O X .",
          ". . . . .",
          ". . . . ."},
         kBlack, "c2",
         {". . . . .",
          ". . X . .",
          ". X . X .",
          ". . X . .",
          ". . . . ."},
         1, nullptr},
        {"single capture from a surrounded point: ko",
         {". . . . .",
          ". X O . .",
          "X O . O .",
          ". X O . .",
          ". . . . ."},
         kBlack, "c3",
         {". . . . .",
          ". X O . .",
          "X . X O .",
          ". X O . .",
          ". . . . ."},
         1, "b3"},
        {"two single stones from a surrounded point: no ko",
         {". . . . .",
          ". X O X .",
          "X O . O X",
          ". X O X .",
          ". . . . ."},
         kBlack, "c3",
         {". . . . .",
          ". X O X .",
          "X . X . X",
          ". X O X .",
          ". . . . ."},
         2, nullptr},
        {"two-stone string: no ko",
         {". X . . .",
          "X O O X .",
          ". X X . .",
          ". . . . .",
          ". . . . ."},
         kBlack, "c5",
         {". X X . .",
          "X . . X .",
          ". X X . .",
          ". . . . .",
          ". . . . ."},
         2, nullptr},
        {"single capture next to an own stone: no ko",
         {". . . . .",
          ". . X . .",
          ". X O X .",
          ". X . . .",
          ". . X . ."},
         kBlack, "c2",
         {". . . . .",
          ". . X . .",
          ". X . X .",
          ". X X . .",
          ". . X . ."},
         1, nullptr},
        {"corner ko for white",
         {"X O . .",
          ". X . .",
          "X . . .",
          ". . . ."},
         kWhite, "a3",
         {". O . .",
          "O X . .",
          "X . . .",
          ". . . ."},
         1, "a4"},
        {"edge ko",
         {". . . . .",
          ". . . . .",
          ". O X . .",
          "O X . X .",
          ". O X . ."},
         kWhite, "c2",
         {". . . . .",
          ". . . . .",
          ". O X . .",
          "O . O X .",
          ". O X . ."},
         1, "b2"},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = position_from_rows(c.before, c.colour);
        const int move = point(p, c.move);
        const int before_opponent_prisoners = p.prisoners[1 - c.colour];
        // Must be copied before either routine moves: board_difference also compares stale
        // entries, so both boards have to start from the same bytes.
        Board fast = p;
        const int fast_ko = place_stone_fast(fast, c.colour, move);
        position_play(p, c.colour, move);

        EXPECT_EQ(board_rows(p), rows(c.after));
        EXPECT_EQ(p.prisoners[c.colour], c.prisoners);
        EXPECT_EQ(p.prisoners[1 - c.colour], before_opponent_prisoners);
        // After a stone, -1 stands for no ko, both in ko_vertex and in the value place_stone_fast
        // returns.
        const int ko = c.ko ? point(p, c.ko) : -1;
        EXPECT_EQ(p.ko_vertex, ko);
        EXPECT_EQ(fast_ko, ko);
        EXPECT_EQ(position_invariant_violation(p), "");
        EXPECT_EQ(testing::board_difference(p, fast), "");
    }
}

TEST(Placement, SecondCaseIsAKoUntilAStoneIsPlayedElsewhere) {
    Position p = position_from_rows({". . . . .",
                                     ". X O . .",
                                     "X O . O .",
                                     ". X O . .",
                                     ". . . . ."});
    position_play(p, kBlack, point(p, "c3"));
    ASSERT_EQ(p.ko_vertex, point(p, "b3"));
    // A pass does not lift the ko, a stone elsewhere does. That is why black plays e5 before white
    // retakes at b3.
    position_pass(p);
    EXPECT_EQ(p.ko_vertex, point(p, "b3"));
    position_play(p, kBlack, point(p, "e5"));
    EXPECT_EQ(p.ko_vertex, -1);
    // The retake itself is allowed at this level and is again a ko capture.
    position_play(p, kWhite, point(p, "b3"));
    EXPECT_EQ(p.ko_vertex, point(p, "c3"));
    EXPECT_EQ(position_invariant_violation(p), "");
}

TEST(Placement, MergeKeepsTheLargerStringsRoot) {
    Position p = position_from_rows({". . . . . . .",
                                     ". . . . . . .",
                                     ". . . . . . .",
                                     "X X X . X X X",
                                     ". . . . . . X",
                                     ". . . . . . X",
                                     ". . . . . . ."});
    // The roots are read before the move, because joining rewrites the string_id of the smaller
    // string and its old root could no longer be looked up through a4.
    const int larger_root = p.string_id[point(p, "g2")];
    const int smaller_root = p.string_id[point(p, "a4")];
    ASSERT_EQ(p.string_stones[larger_root], 5);
    ASSERT_EQ(p.string_stones[smaller_root], 3);

    position_play(p, kBlack, point(p, "d4"));
    // Asked through a4, a stone of the former smaller string, yet the list begins at the root: the
    // walk starts there and not at the stone given. The nine stones are 3 + 5 and the new one.
    const std::vector<int> stones = collect_string_vertices(p, point(p, "a4"));
    EXPECT_EQ(stones.size(), 9u);
    EXPECT_EQ(stones.front(), larger_root);
    for (int s : stones) EXPECT_EQ(p.string_id[s], larger_root);
    EXPECT_EQ(p.string_stones[larger_root], 9);
    // Row 5 gives 7 liberties, row 3 six (g3 is a stone); g3 and g2 add f2
    // and g1, their f3 is already counted.
    EXPECT_EQ(p.string_liberties[larger_root], 7 + 6 + 2);
    EXPECT_EQ(position_invariant_violation(p), "");
}

// With one stone on either side no neighbour string is larger than the new stone's own, so the
// vertex just played becomes the root and a3 and c3 are renamed to it.
TEST(Placement, MergeOfEqualStringsKeepsTheNewStonesString) {
    Position p = position_from_rows({". . . . .",
                                     ". . . . .",
                                     "X . X . .",
                                     ". . . . .",
                                     ". . . . ."});
    const int move = point(p, "b3");
    position_play(p, kBlack, move);
    EXPECT_EQ(p.string_id[point(p, "a3")], move);
    EXPECT_EQ(p.string_id[point(p, "c3")], move);
    EXPECT_EQ(p.string_stones[move], 3);
    EXPECT_EQ(position_invariant_violation(p), "");
}

// The removed stones must leave no trace in the hashes. The expected position is drawn from the
// `after` rows with white on move, since black's suicide still uses up the turn, and both hashes
// must equal those computed afresh for that drawing. In the second case four stones go: a2, b2, b1
// and the new one on a1.
TEST(Placement, SuicideRemovesTheStringAndCreditsNobody) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        const char* move;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"single stone in the corner",
         {". . . . .",
          ". . . . .",
          ". . . . .",
          "O . . . .",
          ". O . . ."},
         "a1",
         {". . . . .",
          ". . . . .",
          ". . . . .",
          "O . . . .",
          ". O . . ."}},
        {"fills the last liberty of its own string",
         {". . . . .",
          ". . . . .",
          "O O . . .",
          "X X O . .",
          ". X O . ."},
         "a1",
         {". . . . .",
          ". . . . .",
          "O O . . .",
          ". . O . .",
          ". . O . ."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = position_from_rows(c.before);
        const Position expected = position_from_rows(c.after, kWhite);
        Board fast = p;
        place_stone_fast(fast, kBlack, point(p, c.move));
        position_play(p, kBlack, point(p, c.move));

        EXPECT_EQ(board_rows(p), rows(c.after));
        // Neither side gains prisoners, not even the opponent whose stones surround the string.
        EXPECT_EQ(p.prisoners[kBlack], 0);
        EXPECT_EQ(p.prisoners[kWhite], 0);
        EXPECT_EQ(p.ko_vertex, -1);
        EXPECT_EQ(p.ko_hash, expected.ko_hash);
        EXPECT_EQ(p.hash, expected.hash);
        EXPECT_EQ(p.to_move, kWhite);
        EXPECT_EQ(position_invariant_violation(p), "");
        EXPECT_EQ(testing::board_difference(p, fast), "");
    }
}

TEST(Placement, FastPathRemovesASurroundedStoneThatCapturesNothing) {
    // Callers must not play it, but if one does no string without liberties
    // stays behind.
    Position p = position_from_rows({". O .",
                                     "O . O",
                                     ". O ."});
    Board b = p;
    // No ko point is reported, although exactly one stone was removed.
    EXPECT_EQ(place_stone_fast(b, kBlack, point(b, "b2")), -1);
    // Only the drawing is compared with the untouched board. board_difference would also demand
    // the same order of the empty list, which this test does not ask for.
    EXPECT_EQ(board_rows(b), board_rows(p));
    EXPECT_EQ(testing::board_invariant_violation(b), "");
}

// The string is b3, c3 and c2, and it still has liberties: the routine lifts whatever string it is
// given and returns the stone count. The caller has to bring hash and prisoners up to date, so the
// position check, which recomputes the hash, would not hold here.
TEST(Placement, LiftCapturedStringChangesNoHashOrPrisoners) {
    Position p = position_from_rows({". . . .",
                                     ". X X .",
                                     ". . X .",
                                     ". . . ."});
    const uint64_t hash = p.hash;
    EXPECT_EQ(lift_captured_string(p, point(p, "c3")), 3);
    EXPECT_EQ(p.hash, hash);
    EXPECT_EQ(p.prisoners[0] + p.prisoners[1], 0);
    EXPECT_EQ(p.empty_count, 16);
    EXPECT_EQ(testing::board_invariant_violation(p), "");
}

// Every pass flips the side-to-move key and swaps the term of the old pass count for that of the
// new one. After two passes the side key has cancelled out and the terms of 0 and 2 remain.
TEST(Placement, PassHashTermsAndSideToMove) {
    Position p;
    init_position(p, 9, 7.5f);
    const uint64_t start = p.hash;

    position_pass(p);
    EXPECT_EQ(p.hash, start ^ kSideToMoveKey ^ zobrist_passes[0] ^ zobrist_passes[1]);
    position_pass(p);
    EXPECT_EQ(p.hash, start ^ zobrist_passes[0] ^ zobrist_passes[2]);
    position_pass(p);
    position_pass(p);
    EXPECT_EQ(p.passes, 4);
    const uint64_t at_four = p.hash;
    EXPECT_EQ(at_four, start ^ zobrist_passes[0] ^ zobrist_passes[4]);
    position_pass(p);
    EXPECT_EQ(p.passes, 4);
    // The count stops at 4, so a fifth pass leaves the pass term alone and only the side to move
    // changes.
    EXPECT_EQ(p.hash, at_four ^ kSideToMoveKey);
    EXPECT_EQ(p.last_move, kPass);
    EXPECT_EQ(position_invariant_violation(p), "");

    // A stone clears the pass term.
    position_play(p, p.to_move, point(p, "e5"));
    EXPECT_EQ(p.passes, 0);
    EXPECT_EQ(position_invariant_violation(p), "");

    // The colour not on move: the side to move (and its key) stays.
    const int on_move = p.to_move;
    const uint64_t before = p.hash;
    position_play(p, 1 - on_move, point(p, "c3"));
    EXPECT_EQ(p.to_move, on_move);
    // Empty points carry a key of their own, so a new stone takes the empty key out and puts the
    // stone key in. No side key appears, because the player on move has not changed.
    EXPECT_EQ(p.hash, before ^ zobrist_square[kEmpty][point(p, "c3")] ^
                          zobrist_square[1 - on_move][point(p, "c3")]);
    EXPECT_EQ(position_invariant_violation(p), "");
}

TEST(Placement, ResignIsPlayedAsAPass) {
    Position p;
    init_position(p, 9, 7.5f);
    position_play(p, kBlack, point(p, "e5"));
    // After the resignation this vertex must have moved on to prev_last_move, just as for an
    // ordinary pass.
    const int before = p.last_move;
    position_play(p, kWhite, kResign);
    EXPECT_EQ(p.last_move, kPass);
    EXPECT_EQ(p.prev_last_move, before);
    EXPECT_EQ(p.passes, 1);
    EXPECT_EQ(p.move_number, 2u);
    EXPECT_EQ(position_invariant_violation(p), "");
}

// quick_play updates the stones, the ko point and to_move but not the hash, so even the side key
// is missing after a stone. Passes do change the hash.
TEST(Placement, QuickPlayKeepsStoneHashesStaleAndPassesAsQuickPass) {
    Position ko = position_from_rows({". . . . .",
                                      ". X O . .",
                                      "X O . O .",
                                      ". X O . .",
                                      ". . . . ."});
    PlayoutPosition p = ko;
    const uint64_t hash = p.hash;
    EXPECT_EQ(quick_play(p, point(p, "c3")), point(p, "c3"));
    EXPECT_EQ(p.ko_vertex, point(p, "b3"));
    EXPECT_EQ(p.hash, hash);
    EXPECT_EQ(p.to_move, kWhite);
    EXPECT_EQ(p.last_move, point(p, "c3"));
    // Copied after the capture, so both positions carry the same stale hash and any later
    // difference can only come from the passes.
    PlayoutPosition passed = p;
    for (int i = 0; i < 5; ++i) {
        quick_play(p, kPass);
        quick_pass(passed);
    }
    EXPECT_EQ(p.passes, 4);
    EXPECT_EQ(p.ko_vertex, point(p, "b3"));
    // One stone and five passes: move_number goes on counting where `passes` stops at 4.
    EXPECT_EQ(p.move_number, 6u);
    EXPECT_EQ(p.hash, passed.hash);
    EXPECT_NE(p.hash, hash);
    // Only the board is checked, since the stale hash would fail the position check.
    EXPECT_EQ(testing::board_invariant_violation(p), "");
}

TEST(Positions, InitAndHistories) {
    Position p;
    init_position(p, 19, 7.5f);
    ASSERT_EQ(p.hash_history.size(), 1u);
    ASSERT_EQ(p.ko_hash_history.size(), 1u);
    // Pins the hash of the empty 19x19 board. A change to the key tables or to what goes into the
    // full hash shows up here, even if incremental and recomputed hashes still agree with each
    // other.
    EXPECT_EQ(p.hash_history[0], 0x792F9903A20977ECULL);
    EXPECT_EQ(p.ko_hash_history[0], p.ko_hash);
    // A fresh position has 0 here, not the -1 that follows a stone. Vertex 0 lies on the border,
    // so it never matches a point, and the invariant checker looks only at values above 0.
    EXPECT_EQ(p.ko_vertex, 0);
    EXPECT_EQ(p.last_move, 0);
    EXPECT_EQ(p.komi, 7.5f);
    EXPECT_EQ(position_invariant_violation(p), "");

    // Passes and a resignation are mixed in because they too must append to both histories: after
    // k moves there are k + 1 entries, the first being the start position.
    const int moves[] = {point(p, "d4"), kPass, point(p, "q16"), point(p, "d5"), kPass, kResign};
    int k = 0;
    for (int m : moves) {
        position_play(p, p.to_move, m);
        ++k;
        ASSERT_EQ(p.hash_history.size(), static_cast<size_t>(k + 1));
        ASSERT_EQ(p.ko_hash_history.size(), static_cast<size_t>(k + 1));
        EXPECT_EQ(p.hash_history.back(), p.hash);
        EXPECT_EQ(p.ko_hash_history.back(), p.ko_hash);
    }
    EXPECT_EQ(p.move_number, 6u);

    // Re-initialising starts the histories afresh.
    init_position(p, 9, 6.5f);
    EXPECT_EQ(p.hash_history.size(), 1u);
    EXPECT_EQ(p.move_number, 0u);
}

TEST(Positions, CopiesAndMoves) {
    Position p;
    init_position(p, 9, 7.5f);
    position_play(p, kBlack, point(p, "e5"));
    position_play(p, kWhite, point(p, "c3"));

    // The histories must be copied deeply. With two moves played they hold 3 entries; the move on
    // the copy makes 4 there and leaves 3 here.
    Position copy = p;
    EXPECT_EQ(copy.hash_history, p.hash_history);
    position_play(copy, kBlack, point(p, "g7"));
    EXPECT_EQ(p.hash_history.size(), 3u);  // the original is untouched
    EXPECT_EQ(p.square[point(p, "g7")], kEmpty);

    Position moved = std::move(copy);
    EXPECT_EQ(moved.hash_history.size(), 4u);
    // Reading the moved-from object is intended: a std::vector that has been move-constructed from
    // is guaranteed to be empty.
    EXPECT_TRUE(copy.hash_history.empty());     // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(copy.ko_hash_history.empty());  // NOLINT(bugprone-use-after-move)

    p = moved;
    EXPECT_EQ(p.hash, moved.hash);
    EXPECT_EQ(p.hash_history, moved.hash_history);

    // Default construction alone gives zeroes and no history entry, not a playable board;
    // init_position has to set the size and the first entry.
    const Position zero;
    EXPECT_EQ(zero.hash, 0u);
    EXPECT_EQ(zero.board_size, 0);
    EXPECT_TRUE(zero.hash_history.empty());
}

// A ko taken and retaken brings back the stones of two moves before; a
// capture that makes new stones does not.
TEST(Positions, RepeatsEarlierPositionSeesTheStonesOfTheWholeHistory) {
    // Call the drawn stones S. The history runs S, S with black c2, S with white b2, then S with
    // black c2 again, so the third move is the first to repeat anything.
    Position p = position_from_rows({". . . . .",
                                     ". . . . .",
                                     ". X O . .",
                                     "X . . O .",
                                     ". X O . ."});
    EXPECT_FALSE(repeats_earlier_position(p));
    position_play(p, kBlack, point(p, "c2"));
    EXPECT_FALSE(repeats_earlier_position(p));
    position_play(p, kWhite, point(p, "b2"));  // takes c2
    ASSERT_EQ(p.square[point(p, "c2")], kEmpty);
    EXPECT_FALSE(repeats_earlier_position(p));
    position_play(p, kBlack, point(p, "c2"));  // takes b2 back
    ASSERT_EQ(p.square[point(p, "b2")], kEmpty);
    EXPECT_TRUE(repeats_earlier_position(p));
    // Stones alone count: a pass leaves them as they were.
    position_play(p, kWhite, point(p, "e5"));
    EXPECT_FALSE(repeats_earlier_position(p));
    position_pass(p);
    // The stones after the pass equal those of the entry just before it, so a pass always counts
    // as a repetition here.
    EXPECT_TRUE(repeats_earlier_position(p));
}

TEST(BoardText, OccupiedListAndStringVertices) {
    Position p;
    init_position(p, 19, 7.5f);
    EXPECT_EQ(occupied_list_text(p), "");
    // Coordinates start at 0 and the letter i is skipped: column 15 is q, and row 15 prints as 16.
    position_play(p, kBlack, vertex_at(p, 15, 15));
    position_play(p, kWhite, vertex_at(p, 3, 3));
    // q16 was played first, so the text does not follow the order of play.
    EXPECT_EQ(occupied_list_text(p), "d4 q16");
    position_play(p, kBlack, vertex_at(p, 3, 4));
    EXPECT_EQ(occupied_list_text(p), "d4 d5 q16");

    position_play(p, kBlack, vertex_at(p, 15, 16));
    position_play(p, kBlack, vertex_at(p, 15, 14));
    const std::vector<int> stones = collect_string_vertices(p, vertex_at(p, 15, 14));
    EXPECT_EQ(stones.size(), 3u);
    EXPECT_EQ(stones.front(), p.string_id[vertex_at(p, 15, 14)]);
    // Only the root's place at the front is fixed, so the rest is sorted before comparing.
    // Vertices grow with the row: with 21 entries per row the three stones are 331, 352 and 373.
    std::vector<int> sorted = stones;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{vertex_at(p, 15, 14), vertex_at(p, 15, 15),
                                        vertex_at(p, 15, 16)}));
}

// Everything a board of this size uses, byte for byte.
std::vector<uint16_t> in_use(const Board& b) {
    const int n = b.vertex_count;
    std::vector<uint16_t> out;
    for (int v = 0; v < n; ++v) {
        out.insert(out.end(), {b.square[v], b.next_stone[v], b.string_id[v],
                               b.string_liberties[v], b.string_stones[v],
                               b.neighbour_counts[v], b.empty_index[v]});
    }
    // Only the first empty_count entries mean anything; what lies behind them may differ between
    // two equal boards.
    out.insert(out.end(), b.empty_list, b.empty_list + b.empty_count);
    // The no-string entry has index 729, just past the 27 x 27 vertices of the largest board, so
    // the loop above never reaches it although the board mechanics rely on it.
    out.insert(out.end(), {b.next_stone[kNoString], b.string_id[kNoString],
                           b.string_liberties[kNoString], b.string_stones[kNoString]});
    // The 32-bit fields are split into a low and a high half, so no bits are lost in the 16-bit
    // list.
    for (int32_t x : {b.empty_count, b.to_move, b.vertex_count, b.board_size, b.prisoners[0],
                      b.prisoners[1], b.stones_on_board[0], b.stones_on_board[1]})
        out.insert(out.end(), {static_cast<uint16_t>(x), static_cast<uint16_t>(x >> 16)});
    // Negative steps wrap around: -21 becomes 65515. Equal steps stay equal, which is all the
    // comparison needs.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint16_t>(b.dir4[i]));
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint16_t>(b.dir8[i]));
    return out;
}

TEST(BoardCopy, CopyInUsePlaysOnLikeAWholeCopy) {
    // Into garbage and into a bigger board: the copy must hold the same
    // position as a whole copy, and stay the same through the same moves,
    // captures included.
    Taus88Rng rng = taus88_from_seed(31);
    for (int size : {2, 5, 9, 19, 25}) {
        SCOPED_TRACE(size);
        // Zeroed first: the reset leaves entries that no string uses
        // unwritten, and they are compared too.
        Board from;
        std::memset(static_cast<void*>(&from), 0, sizeof from);
        reset_board(from, size);
        for (int move = 0; move < size * size; ++move) {
            const int v = from.empty_list[random_below(rng, from.empty_count)];
            // Moves the policy rejects are skipped, but the turn still passes to the other colour.
            // Note the argument orders: vertex before colour here, colour before vertex in
            // place_stone_fast.
            if (!playout_self_atari(from, v, from.to_move)) place_stone_fast(from, from.to_move, v);
            from.to_move = 1 - from.to_move;
            // Leaves before the next draw, which would otherwise pick from an empty list.
            if (from.empty_count == 0) break;
        }
        Board garbage;
        // Any field in use that the copy fails to write keeps this pattern and shows up in the
        // comparison.
        std::memset(static_cast<void*>(&garbage), 0xa5, sizeof garbage);
        Board bigger;
        // The second target holds a valid but wider board, so its old borders, steps and empty
        // list must all be replaced.
        reset_board(bigger, 25);
        for (Board* to : {&garbage, &bigger}) {
            copy_board_in_use(*to, from);
            // Taken afresh for each target, because the playout below changes it and `from` has to
            // stay as it was.
            Board whole = from;
            EXPECT_EQ(testing::board_invariant_violation(*to), "");
            ASSERT_EQ(in_use(*to), in_use(whole));
            for (int move = 0; move < 40 && whole.empty_count > 0; ++move) {
                // The move is drawn from the whole copy and played on both boards. The assertion
                // below keeps them equal, so the point is empty on the other one too.
                const int v = whole.empty_list[random_below(rng, whole.empty_count)];
                const int c = move % 2;
                if (playout_self_atari(whole, v, c)) continue;
                place_stone_fast(whole, c, v);
                place_stone_fast(*to, c, v);
                // Compared after every stone, so a failure names the first move at which the
                // boards part.
                ASSERT_EQ(in_use(*to), in_use(whole)) << "move " << move;
            }
            EXPECT_EQ(testing::board_invariant_violation(*to), "");
        }
    }
}

}  // namespace
}  // namespace korvi
