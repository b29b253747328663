#pragma once
// Small ASCII positions for board tests. Rows are drawn from the top (row N)
// down, one character per point: 'X' black, 'O' white, '.' or '+' empty;
// blanks are ignored, so rows may be spaced for reading:
//
//     Position p = position_from_rows({". X O .",
//                                      "X O . O",
//                                      ". X O .",
//                                      ". . . ."});
//     position_play(p, kBlack, point(p, "c3"));
//     EXPECT_EQ(board_rows(p), rows({...}));

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/placement.h"
#include "board/position.h"
#include "board/zobrist.h"

namespace korvi::testing {

inline std::vector<std::string> rows(const std::vector<std::string>& drawn) {
    std::vector<std::string> out;
    for (const std::string& row : drawn) {
        std::string compact;
        for (char c : row)
            if (c != ' ') compact += c == '+' ? '.' : c;
        out.push_back(compact);
    }
    return out;
}

// The board drawn as rows from the top, in the fixture alphabet.
inline std::vector<std::string> board_rows(const Board& b) {
    std::vector<std::string> out;
    for (int y = b.board_size - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < b.board_size; ++x) {
            const int sq = b.square[vertex_at(b, x, y)];
            row += sq == kBlack ? 'X' : sq == kWhite ? 'O' : '.';
        }
        out.push_back(row);
    }
    return out;
}

// Vertex of a text such as "c3" (columns skip 'i').
inline int point(const Board& b, const std::string& text) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    const int x = letter < 'i' ? letter - 'a' : letter - 'a' - 1;
    const int y = std::stoi(text.substr(1)) - 1;
    return vertex_at(b, x, y);
}

// A fresh position holding the drawn stones, `to_move` on move, no ko, no
// passes and one history entry. Black stones go down first, then white: in a
// position where every string has a liberty nothing is captured on the way,
// and the helper fails the test if the board differs from the drawing.
inline Position position_from_rows(const std::vector<std::string>& drawn, int to_move = kBlack,
                                   float komi = 7.5f) {
    const std::vector<std::string> grid = rows(drawn);
    const int size = static_cast<int>(grid.size());
    Position p;
    init_position(p, size, komi);
    for (int colour : {kBlack, kWhite}) {
        for (int r = 0; r < size; ++r) {
            EXPECT_EQ(static_cast<int>(grid[r].size()), size) << "fixture row " << r;
            for (int x = 0; x < size && x < static_cast<int>(grid[r].size()); ++x) {
                const char c = grid[r][x];
                if ((c == 'X' && colour == kBlack) || (c == 'O' && colour == kWhite))
                    place_stone_fast(p, colour, vertex_at(p, x, size - 1 - r));
            }
        }
    }
    EXPECT_EQ(board_rows(p), grid) << "fixture is not a legal position";
    p.to_move = to_move;
    p.ko_vertex = -1;
    p.ko_hash = compute_ko_hash(p);
    compute_full_hash(p);
    p.ko_hash_history.assign(1, p.ko_hash);
    p.hash_history.assign(1, p.hash);
    return p;
}

}  // namespace korvi::testing
