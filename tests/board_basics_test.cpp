/*
 * Pins down the board's reset state, vertex text, printed display and hash keys, mostly against
 * literal values. Nearly every position comes from fresh_position. The display tests compare what
 * is printed to stderr with a text built from the same position, so only the grid rows are written
 * out by hand. The hashing tests replay the random generator to fix the order in which the key
 * tables are filled.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "board/board.h"
#include "board/position.h"
#include "board/random.h"
#include "board/zobrist.h"
#include "tests/board_invariants.h"

namespace korvi {
namespace {

using testing::board_invariant_violation;
using testing::position_invariant_violation;

// Value-initialised first, so that a field the reset does not set is zero. ko_vertex gets -1
// because 0 is itself a vertex index, that of a border point.
PlayoutPosition fresh_position(int size) {
    PlayoutPosition p{};
    reset_board_and_hashes(p, size);
    p.ko_vertex = -1;
    return p;
}

TEST(BoardReset, InvariantsHoldOnEverySize) {
    for (int size = 2; size <= kMaxBoardSize; ++size) {
        SCOPED_TRACE(size);
        PlayoutPosition p = fresh_position(size);
        EXPECT_EQ(position_invariant_violation(p), "");
        EXPECT_EQ(p.empty_count, size * size);
        // One ring of border points surrounds the board, so 19x19 has 21 * 21 = 441 vertices.
        EXPECT_EQ(p.vertex_count, (size + 2) * (size + 2));
        EXPECT_EQ(p.to_move, kBlack);
    }
}

TEST(BoardReset, LayoutOf19x19) {
    Board b;
    reset_board(b, 19);
    EXPECT_EQ(b.empty_list[0], vertex_at(b, 0, 0));
    EXPECT_EQ(b.empty_list[1], vertex_at(b, 0, 1));
    EXPECT_EQ(b.empty_list[19], vertex_at(b, 1, 0));
    // The first hex digit equals the number of neighbours on the board (2 in a corner, 3 on an
    // edge, 4 inside); each of the other two equals the number off it (2, 1, 0).
    EXPECT_EQ(b.neighbour_counts[vertex_at(b, 0, 0)], 0x222);
    EXPECT_EQ(b.neighbour_counts[vertex_at(b, 18, 18)], 0x222);
    EXPECT_EQ(b.neighbour_counts[vertex_at(b, 0, 7)], 0x311);
    EXPECT_EQ(b.neighbour_counts[vertex_at(b, 7, 18)], 0x311);
    EXPECT_EQ(b.neighbour_counts[vertex_at(b, 9, 9)], 0x400);
    EXPECT_EQ(b.string_liberties[kNoString], 0x4000);
    // One line of the layout is 21 vertices long, 19 points and a border point at either end, so a
    // straight step across lines is 21 and a diagonal one 20 or 22.
    EXPECT_EQ(b.dir4[0], -21);
    EXPECT_EQ(b.dir8[7], 22);
}

TEST(BoardReset, ShrinkingLeavesNoStaleOnBoardPoints) {
    // A 25x25 board reset to 5x5 must not keep empty points of the old size.
    PlayoutPosition p = fresh_position(25);
    // The same object is reset again on purpose: a new one would hold no leftovers to find.
    reset_board_and_hashes(p, 5);
    EXPECT_EQ(board_invariant_violation(p), "");
    EXPECT_EQ(p.empty_count, 25);
}

TEST(VertexText, Conversions) {
    struct Case {
        int size, x, y;
        const char* text;
    };
    // The row number is y + 1, and the column letters leave out "i", so x = 8 is "j" and x = 15 is
    // "q".
    const Case cases[] = {
        {19, 0, 0, "a1"},   {19, 7, 0, "h1"},   {19, 8, 18, "j19"}, {19, 18, 18, "t19"},
        {19, 3, 3, "d4"},   {19, 15, 15, "q16"}, {9, 8, 8, "j9"},   {25, 24, 24, "z25"},
        {25, 8, 0, "j1"},   {2, 1, 1, "b2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Board b;
        reset_board(b, c.size);
        const int v = vertex_at(b, c.x, c.y);
        EXPECT_EQ(vertex_text(b, v), c.text);
        EXPECT_EQ(vertex_to_coords(b, v), std::make_pair(c.x, c.y));
    }

    Board b;
    reset_board(b, 19);
    // The first line of 21 vertices is all border and the next one starts with a border point,
    // which makes 22 the first point on the board.
    EXPECT_EQ(vertex_at(b, 0, 0), 22);
    EXPECT_EQ(vertex_to_coords(b, 22), std::make_pair(0, 0));
    EXPECT_EQ(vertex_text(b, kPass), "pass");
    EXPECT_EQ(vertex_text(b, kResign), "resign");
    // -3 is neither pass nor resign, and vertex_count (441 here) is the first index past the end.
    EXPECT_EQ(vertex_text(b, -3), "error");
    EXPECT_EQ(vertex_text(b, b.vertex_count), "error");
    EXPECT_EQ(vertex_text(b, 5000), "error");
    // Off-board ring points (0 is the last move of a fresh position).
    EXPECT_EQ(vertex_text(b, 0), "error");
    // 21 and 41 are the two ends of the first line that holds points, and 42 starts the line after
    // it.
    EXPECT_EQ(vertex_text(b, 21), "error");
    EXPECT_EQ(vertex_text(b, 41), "error");
    EXPECT_EQ(vertex_text(b, 42), "error");
}

TEST(VertexText, ColumnLettersSkipI) {
    std::string letters;
    for (int x = 0; x < 25; ++x) letters += column_letter(x);
    EXPECT_EQ(letters, "abcdefghjklmnopqrstuvwxyz");
    // The 25 small letters run out at x = 24, so 25 starts again at "A"; the capitals leave out
    // "I" as well, which makes 33 = 25 + 8 a "J".
    EXPECT_EQ(column_letter(25), 'A');
    EXPECT_EQ(column_letter(33), 'J');
}

// Expected display text of a board given as rows from the top, with the
// last move at (lx, ly) or none.
std::string expected_display(const PlayoutPosition& p, const std::string& grid) {
    // The counts, side to move and hashes are read from p, so p must not change between printing
    // it and building this text. The grid must end in a newline, as the letter line follows it
    // directly.
    const int n = p.board_size;
    std::string s = "\nPasses: " + std::to_string(p.passes) +
                    "            Black (X) Prisoners: " + std::to_string(p.prisoners[0]) + "\n";
    s += p.to_move == kBlack ? "Black (X) to move" : "White (O) to move";
    s += "    White (O) Prisoners: " + std::to_string(p.prisoners[1]) + "\n";
    std::string letters;
    for (int x = 0; x < n; ++x) letters += std::string(1, column_letter(x)) + " ";
    s += "\n   " + letters + "\n";
    s += grid;
    s += "   " + letters + "\n\n";
    // Two hashes of at most 16 digits and the fixed text need 51 bytes with the terminator.
    char hashes[80];
    std::snprintf(hashes, sizeof hashes, "Hash: %" PRIX64 " Ko-Hash: %" PRIX64 "\n\n", p.hash,
                  p.ko_hash);
    return s + hashes;
}

// GoogleTest allows one stderr capture at a time, so each capture is ended here before the next
// can begin.
std::string captured_display(const PlayoutPosition& p) {
    ::testing::internal::CaptureStderr();
    display_position(p);
    return ::testing::internal::GetCapturedStderr();
}

TEST(Display, EmptyNineByNineShowsStarPoints) {
    PlayoutPosition p = fresh_position(9);
    const std::string grid =
        " 9 . . . . . . . . .  9\n"
        " 8 . . . . . . . . .  8\n"
        " 7 . . + . + . + . .  7\n"
        " 6 . . . . . . . . .  6\n"
        " 5 . . + . + . + . .  5\n"
        " 4 . . . . . . . . .  4\n"
        " 3 . . + . + . + . .  3\n"
        " 2 . . . . . . . . .  2\n"
        " 1 . . . . . . . . .  1\n";
    EXPECT_EQ(captured_display(p), expected_display(p, grid));
}

TEST(Display, LastMoveIsFramedAndGridKeepsItsWidth) {
    // Display reads only the contents, so stones are set directly here.
    PlayoutPosition p = fresh_position(9);
    // Writing squares directly need not update the hashes; the expected text prints the same
    // stored fields, so the comparison does not depend on it.
    p.square[vertex_at(p, 4, 4)] = kBlack;
    p.square[vertex_at(p, 0, 2)] = kWhite;
    p.square[vertex_at(p, 8, 0)] = kBlack;
    p.to_move = kWhite;
    p.passes = 1;
    p.prisoners[0] = 3;
    p.prisoners[1] = 12;

    struct Case {
        int lx, ly;
        const char *row5, *row3, *row1;
    };
    // The brackets take the place of the blanks on both sides of the stone, so the row keeps its
    // length. The cases cover the middle, the first column, where the blank after the row number
    // is used, and the last column.
    const Case cases[] = {
        {4, 4, " 5 . . + .(X). + . .  5\n", " 3 O . + . + . + . .  3\n", " 1 . . . . . . . . X  1\n"},
        {0, 2, " 5 . . + . X . + . .  5\n", " 3(O). + . + . + . .  3\n", " 1 . . . . . . . . X  1\n"},
        {8, 0, " 5 . . + . X . + . .  5\n", " 3 O . + . + . + . .  3\n", " 1 . . . . . . . .(X) 1\n"},
    };
    for (const Case& c : cases) {
        p.last_move = vertex_at(p, c.lx, c.ly);
        const std::string grid = std::string(" 9 . . . . . . . . .  9\n") +
                                 " 8 . . . . . . . . .  8\n" +
                                 " 7 . . + . + . + . .  7\n" +
                                 " 6 . . . . . . . . .  6\n" + c.row5 +
                                 " 4 . . . . . . . . .  4\n" + c.row3 +
                                 " 2 . . . . . . . . .  2\n" + c.row1;
        EXPECT_EQ(captured_display(p), expected_display(p, grid));
    }
}

TEST(Display, StarPointsOnlyOnOddSizesAboveEight) {
    // 7 is odd but too small; 8, 10 and 12 are even and have no middle line.
    for (int size : {7, 8, 10, 12}) {
        PlayoutPosition p = fresh_position(size);
        EXPECT_EQ(captured_display(p).find('+'), std::string::npos) << size;
    }
    // 13x13 and up put the corner stars on the fourth line.
    PlayoutPosition p = fresh_position(13);
    const std::string text = captured_display(p);
    // The stars sit at indices 3, 6 and 9, hence rows 4, 7 and 10. A two-digit row number fills
    // the width that a single digit pads with a blank.
    EXPECT_NE(text.find("10 . . . + . . + . . + . . . 10\n"), std::string::npos);
    EXPECT_NE(text.find(" 7 . . . + . . + . . + . . .  7\n"), std::string::npos);
    // 11x11 still uses the third line: indices 2, 5 and 8.
    PlayoutPosition p11 = fresh_position(11);
    EXPECT_NE(captured_display(p11).find(" 3 . . + . . + . . + . .  3\n"), std::string::npos);
}

TEST(Hashing, CheckValuesOfTheEmpty19x19Board) {
    PlayoutPosition p = fresh_position(19);
    // A change to the key order, the seed or the terms of either hash shows up here.
    EXPECT_EQ(p.hash, 0x792F9903A20977ECULL);
    EXPECT_EQ(p.ko_hash, 0x15D007FEE8E91047ULL);
}

TEST(Hashing, KeysAreDrawnInTableOrderFromSeed5489) {
    Taus88Rng rng = taus88_from_seed(5489);
    auto next_key = [&] {
        // Drawing the high half in its own statement fixes the order of the two draws; within one
        // expression it would be unspecified.
        const uint64_t high = random_next(rng);
        return (high << 32) | random_next(rng);
    };
    EXPECT_EQ(zobrist_square[0][0], next_key());
    EXPECT_EQ(zobrist_square[0][1], next_key());
    // Starts at 2 because two keys are already drawn. Each loop uses up the rest of its table, so
    // the next draw must be the first key of the following one.
    for (int i = 2; i < 4 * kMaxVertices; ++i) next_key();
    EXPECT_EQ(zobrist_prisoners[0][0], next_key());
    for (int i = 1; i < 2 * kPrisonerKeys; ++i) next_key();
    // No pass key has been drawn yet, so this loop starts at 0.
    for (int i = 0; i < kMaxPassCount; ++i) next_key();
    EXPECT_EQ(zobrist_passes[4], next_key());
}

TEST(Hashing, FullHashTermsAndPrisonerWrap) {
    PlayoutPosition p = fresh_position(9);
    const uint64_t start = p.hash;
    // Black to move contributes kSideToMoveKey, so giving White the turn takes it out again by a
    // second XOR. No pass term appears because it is 0 for no passes.
    EXPECT_EQ(start, p.ko_hash ^ prisoner_key(0, 0) ^ prisoner_key(1, 0) ^ kSideToMoveKey);

    p.to_move = kWhite;
    // This call also stores its result in p.hash, which the next check relies on, so the order of
    // the two matters.
    EXPECT_EQ(compute_full_hash(p), start ^ kSideToMoveKey);
    EXPECT_EQ(p.hash, start ^ kSideToMoveKey);
    EXPECT_EQ(p.ko_hash, compute_ko_hash(p));

    // Counts past the table wrap instead of reading beyond it.
    EXPECT_EQ(prisoner_key(kWhite, kPrisonerKeys), zobrist_prisoners[1][0]);
    EXPECT_EQ(prisoner_key(kBlack, 3 * kPrisonerKeys + 5), zobrist_prisoners[0][5]);
    EXPECT_EQ(pass_hash_term(0), 0u);
    // Entry 0 is part of the term; the same form for a count of 0 would XOR entry 0 with itself
    // and give 0.
    EXPECT_EQ(pass_hash_term(3), zobrist_passes[0] ^ zobrist_passes[3]);
}

}  // namespace
}  // namespace korvi
