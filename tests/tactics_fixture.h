#pragma once
// Small text boards for the tactics tests. Rows are given top row first
// (y = N-1), the way the board is printed; blanks are ignored.
//   X O   black and white stones
//   x o   black and white stones; the last one of these read is the last move
//   .     empty point
//   * a b c ...  empty points the test looks up by letter

#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/placement.h"
#include "board/position.h"

namespace korvi::test {

struct TextBoard {
    std::vector<std::string> rows;  // blanks removed
    int size() const { return static_cast<int>(rows.size()); }
};

inline TextBoard parse_rows(const std::vector<std::string>& rows) {
    TextBoard t;
    for (const std::string& row : rows) {
        std::string compact;
        for (char ch : row) {
            if (ch != ' ') compact += ch;
        }
        t.rows.push_back(compact);
    }
    return t;
}

// Vertex of the first point holding `mark`, -1 when there is none.
inline int find_mark(const Board& board, const TextBoard& t, char mark) {
    const int n = t.size();
    for (int r = 0; r < n; ++r) {
        for (int x = 0; x < n; ++x) {
            if (t.rows[r][x] == mark) return vertex_at(board, x, n - 1 - r);
        }
    }
    return -1;
}

// Places the stones with the fast placement (no hashes) and returns the
// vertex of the last 'x'/'o' stone read (top to bottom, left to right), or -1.
inline int place_stones(Board& board, const TextBoard& t) {
    const int n = t.size();
    int last = -1;
    for (int r = 0; r < n; ++r) {
        for (int x = 0; x < n; ++x) {
            const char ch = t.rows[r][x];
            const int v = vertex_at(board, x, n - 1 - r);
            if (ch == 'X' || ch == 'x') place_stone_fast(board, kBlack, v);
            if (ch == 'O' || ch == 'o') place_stone_fast(board, kWhite, v);
            if (ch == 'x' || ch == 'o') last = v;
        }
    }
    return last;
}

inline Board board_from_rows(const std::vector<std::string>& rows, int to_move = kBlack) {
    const TextBoard t = parse_rows(rows);
    Board board;
    reset_board(board, t.size());
    place_stones(board, t);
    board.to_move = to_move;
    return board;
}

// A fresh position with the stones placed; last_move is the marked stone,
// prev_last_move none; the ko point stays as a fresh position has it.
inline Position position_from_rows(const std::vector<std::string>& rows, int to_move = kBlack) {
    const TextBoard t = parse_rows(rows);
    Position position;
    init_position(position, t.size(), 7.5f);
    position.last_move = place_stones(position, t);
    position.prev_last_move = -1;
    position.to_move = to_move;
    return position;
}

// Raw bytes of a board, to show that a reader left it exactly as it was.
inline std::vector<unsigned char> board_bytes(const Board& board) {
    std::vector<unsigned char> bytes(sizeof(Board));
    std::memcpy(bytes.data(), &board, sizeof(Board));
    return bytes;
}

// The opening of the first game of games/tygem-2009-01 (SGF points, black first).
inline const char* const kRealGame =
    "qdddpqdqfccfdbpoqoppqpoqqnpnpmqqprrqqrqmqlrrorrmrnrlrpnqplqkpkqjnrnomnom"
    "pjsospsmsrsnrkrjnmonnkkpdodlipfpfogogpeofnenlplqlomrmpmqjrjqirkoknjnjokm"
    "lniqjphqkqkrgqhrepdpemdndmeqcmhpchfmgnhoelccgmrssqinncbnfedhdidgcigdfdgc"
    "cbfbebgbbcbddccdacfggejcefghidkblcjdiehfhgig";

// The position after the first `moves` moves (at most 130); stops early, and
// then `position.move_number` shows it, at a move onto an occupied point.
inline Position replay_real_game(int moves) {
    Position position;
    init_position(position, 19, 6.5f);
    const std::string text = kRealGame;
    for (int i = 0; i < moves && 2 * i + 1 < static_cast<int>(text.size()); ++i) {
        const int x = text[2 * i] - 'a';
        const int y = 18 - (text[2 * i + 1] - 'a');
        const int v = vertex_at(position, x, y);
        if (position.square[v] != kEmpty) break;
        position_play(position, i % 2 == 0 ? kBlack : kWhite, v);
    }
    return position;
}

}  // namespace korvi::test
