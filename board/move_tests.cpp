#include "board/move_tests.h"

#include "board/placement.h"

namespace korvi {

namespace {

// Counts distinct liberties other than `excluded` into `found` (at most
// two kept); returns true once a second one turns up.
struct LibertyCollector {
    int excluded;
    int found[2];
    int count = 0;

    bool add(int point) {
        if (point == excluded) return false;
        for (int i = 0; i < count; ++i)
            if (found[i] == point) return false;
        found[count++] = point;
        return count >= 2;
    }
};

}  // namespace

bool suicide_test(Board& board, int vertex, int colour) {
    // Answered from the neighbour and liberty counts alone; the board is
    // only read.
    if (empty_neighbours(board, vertex) > 0) return false;
    for (int d = 0; d < 4; ++d) {
        const int n = vertex + board.dir4[d];
        const int contents = board.square[n];
        if (contents == colour) {
            // Another liberty besides this point keeps the joined string alive.
            if (liberties_at(board, n) >= 2) return false;
        } else if (contents == 1 - colour) {
            // This point is its last liberty: the move captures.
            if (liberties_at(board, n) <= 1) return false;
        }
    }
    return true;
}

bool ends_in_atari_test(Board& board, int colour, int vertex) {
    if (empty_neighbours(board, vertex) >= 2) return false;
    for (int d = 0; d < 4; ++d) {
        const int n = vertex + board.dir4[d];
        const int contents = board.square[n];
        if (contents == 1 - colour && liberties_at(board, n) <= 1) return false;
        if (contents == colour && liberties_at(board, n) >= 3) return false;
    }
    // No own neighbour and at most one empty one: the rest are opponent
    // stones that the move does not capture.
    if (((board.neighbour_counts[vertex] >> (4 * colour)) & 0x7) == 0) return true;

    LibertyCollector libs{vertex, {0, 0}};
    for (int d = 0; d < 4; ++d) {
        const int n = vertex + board.dir4[d];
        if (board.square[n] == kEmpty && libs.add(n)) return false;
    }
    for (int d = 0; d < 4; ++d) {
        const int n = vertex + board.dir4[d];
        // A one-liberty neighbour string has only this point: it adds nothing.
        if (board.square[n] != colour || liberties_at(board, n) != 2) continue;
        int s = n;
        do {
            for (int e = 0; e < 4; ++e) {
                const int p = s + board.dir4[e];
                if (board.square[p] == kEmpty && libs.add(p)) return false;
            }
            s = board.next_stone[s];
        } while (s != n);
    }
    return true;
}

bool eye_shape_test(const Board& board, int colour, int vertex) {
    if ((board.neighbour_counts[vertex] & surround_mask[colour]) == 0) return false;
    const int diagonals[4] = {board.dir8[0], board.dir8[2], board.dir8[5], board.dir8[7]};
    int opponent = 0;
    int off_board = 0;
    for (int offset : diagonals) {
        const int contents = board.square[vertex + offset];
        if (contents == 1 - colour) ++opponent;
        else if (contents == kOffBoard) ++off_board;
    }
    // In the centre one opponent diagonal can still be captured or ignored;
    // on the edge or in the corner any one breaks the eye.
    return off_board == 0 ? opponent <= 1 : opponent == 0;
}

std::vector<int> legal_moves(PlayoutPosition& position, int colour) {
    std::vector<int> moves;
    moves.reserve(position.empty_count + 1);
    for (int i = 0; i < position.empty_count; ++i) {
        const int v = position.empty_list[i];
        if (v == position.ko_vertex || suicide_test(position, v, colour)) continue;
        moves.push_back(v);
    }
    moves.push_back(kPass);
    return moves;
}

namespace {

uint32_t liberties_after(Board& board, int colour, int vertex) {
    if (empty_neighbours(board, vertex) == 0 && suicide_test(board, vertex, colour)) return 0;
    Board copy = board;
    place_stone_fast(copy, colour, vertex);
    return liberties_at(copy, vertex);
}

}  // namespace

uint64_t trial_move(Board& board, int colour, int vertex) {
    const uint64_t own = liberties_after(board, colour, vertex);
    const uint64_t opponent = liberties_after(board, 1 - colour, vertex);
    return own | (opponent << 32);
}

}  // namespace korvi
