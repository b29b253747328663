#pragma once
// The incremental Go board: point contents, strings as circular stone lists
// with stone and liberty counts, per-point neighbour counts and the list of
// empty points.
//
// Points live on a padded one-dimensional array with one ring of off-board
// points. For a board of size N a row is N + 2 points wide:
//
//      0   1   2  ...  N+1          <- off-board ring (row above row 1)
//    N+2  [a1] [b1] ...  2N+3       <- row 1 (y = 0), printed at the bottom
//    ...
//   vertex(x, y) = (y + 1) * (N + 2) + x + 1,  x = column, y = row, 0-based.
//
// At most 27 * 27 = 729 vertices; 729 itself is the "no string" id. Pass is
// -1 and resign -2.
//
// Contract: nothing here checks legality or turn order. The placement
// routines (placement.h) take an empty interior point and a colour 0 or 1;
// callers guarantee both. A Board is a plain value: copy it freely, but one
// thread owns a copy at a time.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvi {

constexpr int kMaxBoardSize = 25;
constexpr int kMaxVertices = (kMaxBoardSize + 2) * (kMaxBoardSize + 2);  // 729
constexpr int kNoString = kMaxVertices;                                   // 729
// Liberty count of the no-string entry: large, so that empty and off-board
// neighbours never look short of liberties.
constexpr uint16_t kNoStringLiberties = 0x4000;
constexpr int kPass = -1;
constexpr int kResign = -2;

// Point contents and colours.
constexpr int kBlack = 0;
constexpr int kWhite = 1;
constexpr int kEmpty = 2;
constexpr int kOffBoard = 3;

// neighbour_counts: all four neighbours of colour c (or off-board).
constexpr uint16_t surround_mask[2] = {0x4, 0x40};

// Fixed-capacity list: scratch that must never allocate inside a playout.
template <typename T, int Capacity>
struct FixedList {
    T items[Capacity];
    int count = 0;

    void push_back(T v) {
        if (count < Capacity) items[count++] = v;
    }
    void clear() { count = 0; }
    int size() const { return count; }
    bool empty() const { return count == 0; }
    T& operator[](int i) { return items[i]; }
    const T& operator[](int i) const { return items[i]; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
};

struct Board {
    uint8_t square[kMaxVertices];             // contents of each vertex
    uint16_t next_stone[kMaxVertices + 1];    // circular list of a string's stones
    uint16_t string_id[kMaxVertices + 1];     // root of the string; 729 for none
    uint16_t string_liberties[kMaxVertices + 1];  // by root; [729] is a large sentinel
    uint16_t string_stones[kMaxVertices + 1];     // by root
    // Bits 0-3 black neighbours, 4-7 white, 8-11 empty; off-board counts as
    // one black and one white neighbour.
    uint16_t neighbour_counts[kMaxVertices];
    int32_t dir4[4];  // -(N+2), +1, +(N+2), -1
    int32_t dir8[8];  // -(N+3), -(N+2), -(N+1), -1, +1, +(N+1), +(N+2), +(N+3)
    int32_t prisoners[2];        // stones captured by black, by white
    int32_t stones_on_board[2];
    // Playout scratch (the playout policy fills and empties it every move; at
    // most one entry per neighbouring string is pushed per move).
    FixedList<int32_t, 16> capture_points;
    uint16_t empty_list[kMaxVertices];   // first empty_count entries valid
    uint16_t empty_index[kMaxVertices];  // position of each empty point in empty_list
    int32_t empty_count;
    int32_t to_move;
    int32_t vertex_count;  // (N+2)^2
    int32_t board_size;    // N
};

struct PlayoutPosition;

// Empty board of size N (2..25; 3 is also used by the pattern builder), black to move.
void reset_board(Board& board, int size);

// Copies into `to` what `from` uses: its vertex_count points of every array,
// the no-string entries, the valid part of the empty list and the scalars.
// The rest of `to` is left as it was. Much cheaper than a whole copy on the
// small boards, for the scratch copies that tactical readers play on.
void copy_board_in_use(Board& to, const Board& from);

inline int vertex_at(const Board& board, int x, int y) {
    return (y + 1) * (board.board_size + 2) + x + 1;
}

inline std::pair<int, int> vertex_to_coords(const Board& board, int vertex) {
    const int w = board.board_size + 2;
    return {vertex % w - 1, vertex / w - 1};
}

// Empty points among the four neighbours of `vertex`, from its counts.
inline int empty_neighbours(const Board& board, int vertex) {
    return (board.neighbour_counts[vertex] >> 8) & 7;
}

// Liberties of the string through the stone at `vertex`.
inline int liberties_at(const Board& board, int vertex) {
    return board.string_liberties[board.string_id[vertex]];
}

// "pass", "resign", "error" for other negatives, out-of-range and off-board
// vertices, otherwise column letter (skipping i) and row number, e.g. "q16".
std::string vertex_text(const Board& board, int vertex);

// The string through stone v, root first.
std::vector<int> collect_string_vertices(const Board& board, int vertex);

// Vertex texts of all stones, column by column, separated by blanks.
std::string occupied_list_text(const Board& board);

// Prints the position (board, prisoners, side to move, hashes) on standard error.
void display_position(const PlayoutPosition& position);

// Column letter of column x as the board shows it ('a'..'h', 'j'..'z', then 'A'.. skipping 'I').
char column_letter(int x);

}  // namespace korvi
