#include <gtest/gtest.h>

#include <set>

#include "board/pattern12.h"
#include "data/feature_weights.h"
#include "tactics_fixture.h"

namespace korvi {
namespace {

Board empty_board(int size, int to_move = kBlack) {
    Board board;
    reset_board(board, size);
    board.to_move = to_move;
    return board;
}

TEST(Pattern12Test, OpenBoardAndEdges) {
    const Board board = empty_board(19);
    EXPECT_EQ(pattern12_code(board, vertex_at(board, 9, 9)), 0xAAAAAA);
    // Second line: the point two steps towards the edge is read as the
    // off-board ring (3); first line: three neighbours and that point are off.
    EXPECT_EQ(pattern12_code(board, vertex_at(board, 9, 1)), 0xAAAAAB);
    EXPECT_EQ(pattern12_code(board, vertex_at(board, 9, 17)), 0xAAAAAB);
    EXPECT_EQ(pattern12_code(board, vertex_at(board, 0, 9)), 0xAAAAFF);
    EXPECT_EQ(pattern12_code(board, vertex_at(board, 18, 9)), 0xAAAAFF);
}

// One stone in each ring of the twelve points pins the field layout: the
// canonical code puts it in the highest field of its kind.
TEST(Pattern12Test, SingleStoneFieldLayout) {
    struct Case {
        int dx, dy;
        int32_t own_code, opponent_code;  // black stone with black / white to move
    };
    const Case cases[] = {
        {0, -2, 0x2AAAAA, 0x6AAAAA}, {2, 0, 0x2AAAAA, 0x6AAAAA}, {0, 2, 0x2AAAAA, 0x6AAAAA},
        {-1, -1, 0x8AAAAA, 0x9AAAAA}, {1, 1, 0x8AAAAA, 0x9AAAAA}, {-1, 0, 0xA2AAAA, 0xA6AAAA},
        {0, 1, 0xA2AAAA, 0xA6AAAA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Board board = empty_board(9);
        const int v = vertex_at(board, 4, 4);
        place_stone_fast(board, kBlack, vertex_at(board, 4 + c.dx, 4 + c.dy));
        board.to_move = kBlack;
        EXPECT_EQ(pattern12_code(board, v), c.own_code);
        board.to_move = kWhite;
        EXPECT_EQ(pattern12_code(board, v), c.opponent_code);
    }
}

// A lopsided corner shape (no symmetry of its own) put into each corner in
// each of the eight orientations gives one code.
TEST(Pattern12Test, CornerShapeInvariantUnderSymmetry) {
    struct Stone {
        int x, y, colour;
    };
    const Stone shape[] = {{2, 1, kBlack}, {1, 3, kWhite}, {0, 2, kWhite}, {3, 2, kBlack}};
    const int n = 9;
    std::set<int32_t> codes;
    for (int s = 0; s < 8; ++s) {
        auto map = [&](int x, int y) {
            const int a = (s & 4) ? y : x;
            const int b = (s & 4) ? x : y;
            return std::pair<int, int>{(s & 1) ? n - 1 - a : a, (s & 2) ? n - 1 - b : b};
        };
        Board board = empty_board(n);
        for (const Stone& st : shape) {
            const auto [x, y] = map(st.x, st.y);
            place_stone_fast(board, st.colour, vertex_at(board, x, y));
        }
        const auto [cx, cy] = map(1, 1);
        codes.insert(pattern12_code(board, vertex_at(board, cx, cy)));
    }
    ASSERT_EQ(codes.size(), 1u);
    const int32_t code = *codes.begin();
    EXPECT_NE(code, pattern12_code(empty_board(n), vertex_at(empty_board(n), 1, 1)));
    EXPECT_EQ(pattern12_canonical(code), code);
}

TEST(Pattern12Test, ReversedColoursWithOtherSideToMove) {
    const std::vector<std::string> rows = {
        ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
        ". . . O X . . . .", ". . X * . O . . .", ". . . . O . . . .",
        ". . . X . . . . .", ". . . . . . . . .", ". . . . . . . . .",
    };
    std::vector<std::string> swapped = rows;
    for (std::string& row : swapped) {
        for (char& ch : row) ch = ch == 'X' ? 'O' : ch == 'O' ? 'X' : ch;
    }
    const Board black = test::board_from_rows(rows, kBlack);
    const Board white = test::board_from_rows(swapped, kWhite);
    const int v = test::find_mark(black, test::parse_rows(rows), '*');
    const int32_t code = pattern12_code(black, v);
    EXPECT_EQ(pattern12_code(white, v), code);
    // ...and differs when only the side to move changes.
    Board other = black;
    other.to_move = kWhite;
    EXPECT_NE(pattern12_code(other, v), code);
}

TEST(Pattern12Test, PassCodeAndCompiledTableKeysAreCanonical) {
    EXPECT_EQ(kPassPatternCode, 0xFFFFFF);
    EXPECT_EQ(pattern12_canonical(kPassPatternCode), kPassPatternCode);
    ASSERT_GT(pattern_table_size, 0);
    std::set<int32_t> seen;
    for (int i = 0; i < pattern_table_size; ++i) {
        SCOPED_TRACE(testing::Message() << std::hex << pattern_key_table[i]);
        EXPECT_EQ(pattern12_canonical(pattern_key_table[i]), pattern_key_table[i]);
        EXPECT_TRUE(seen.insert(pattern_key_table[i]).second) << "duplicate code";
    }
}

// On a real middle-game position turned and mirrored as a whole, every
// empty point keeps its code, and every code is its own canonical form.
TEST(Pattern12Test, RealPositionUnderBoardSymmetries) {
    const Position original = test::replay_real_game(120);
    ASSERT_EQ(original.move_number, 120u);
    const int n = original.board_size;
    for (int s = 1; s < 8; ++s) {
        auto map = [&](int x, int y) {
            const int a = (s & 4) ? y : x;
            const int b = (s & 4) ? x : y;
            return std::pair<int, int>{(s & 1) ? n - 1 - a : a, (s & 2) ? n - 1 - b : b};
        };
        Board turned = empty_board(n, original.to_move);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int contents = original.square[vertex_at(original, x, y)];
                const auto [tx, ty] = map(x, y);
                if (contents <= kWhite) place_stone_fast(turned, contents, vertex_at(turned, tx, ty));
            }
        }
        int compared = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int v = vertex_at(original, x, y);
                if (original.square[v] != kEmpty) continue;
                const auto [tx, ty] = map(x, y);
                const int32_t code = pattern12_code(original, v);
                ASSERT_EQ(pattern12_code(turned, vertex_at(turned, tx, ty)), code)
                    << "symmetry " << s << " at " << vertex_text(original, v);
                ASSERT_EQ(pattern12_canonical(code), code);
                ++compared;
            }
        }
        EXPECT_GT(compared, 200);
    }
}

}  // namespace
}  // namespace korvi
