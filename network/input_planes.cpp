/*
 * Translates a position into the bit planes the network reads, seen from the side to move. One
 * sweep over the points sets the stone, liberty, ladder and komi planes, using trial moves on a
 * private board for the empty points. The ko point and the last two moves are added afterwards
 * from the position itself.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "board/ladder.h"
#include "board/move_tests.h"
#include "network/network.h"

namespace korvi {

namespace {

// Liberty count 1, 2, 3, 4+ -> offset 0..3 within a group of four planes.
inline int liberty_offset(uint32_t liberties) { return static_cast<int>(std::min<uint32_t>(liberties, 4)) - 1; }

// Plane 19: does the point save an own string in atari only into a working ladder?
bool ladder_point(Board& board, int own, int vertex) {
    // Two empty neighbours are required before the ladder is read; the earlier tests reject points
    // that touch no own string in atari or fail the atari test.
    int empty_neighbours = 0;
    bool in_atari_neighbour = false;
    for (int d = 0; d < 4; ++d) {
        const int n = vertex + board.dir4[d];
        if (board.square[n] == kEmpty) ++empty_neighbours;
        if (!in_atari_neighbour && board.square[n] == own &&
            board.string_liberties[board.string_id[n]] <= 1)
            in_atari_neighbour = true;
    }
    if (!in_atari_neighbour) return false;
    if (ends_in_atari_test(board, own, vertex)) return false;
    if (empty_neighbours != 2) return false;
    return ladder_read(board, own, vertex, 0);
}

void set_point(const Board& board, BitPlane& plane, int vertex) {
    const auto [x, y] = vertex_to_coords(board, vertex);
    plane_set(plane, y * kNetBoardSize + x);
}

}  // namespace

void input_planes(const PlayoutPosition& position, InputPlanes& planes) {
    // The move tests adjust counts on the board while they look; they get a
    // private copy so the caller's position stays untouched and shareable.
    Board board = position;
    const int own = board.to_move;
    const int opponent = 1 - own;
    const bool komi_plane = std::fabs(position.komi) > 0.5f && position.handicap == 0;
    const int size = board.board_size;

    for (int y = 0; y < kNetBoardSize; ++y) {
        for (int x = 0; x < kNetBoardSize; ++x) {
            const int bit = y * kNetBoardSize + x;
            // The board array has a border one point wide, so on 19x19 a row is 21 long: point (0,
            // 0) is vertex 22 and bit 0, point (18, 18) is vertex 418 and bit 360.
            const int vertex = (y + 1) * (size + 2) + x + 1;
            const int colour = board.square[vertex];
            if (colour == kEmpty) {
                plane_set(planes[0], bit);
                // One call returns both counts, own liberties in the low 32 bits and the
                // opponent's in the high 32. Counts of 2 and 5 set planes 12 and 18. A zero count
                // sets no plane, which also keeps liberty_offset from returning -1.
                const uint64_t trial = trial_move(board, own, vertex);
                const uint32_t own_liberties = static_cast<uint32_t>(trial);
                const uint32_t opponent_liberties = static_cast<uint32_t>(trial >> 32);
                if (own_liberties > 0) plane_set(planes[11 + liberty_offset(own_liberties)], bit);
                if (opponent_liberties > 0)
                    plane_set(planes[15 + liberty_offset(opponent_liberties)], bit);
                if (ladder_point(board, own, vertex)) plane_set(planes[19], bit);
            } else if (colour == own || colour == opponent) {
                const uint32_t liberties = board.string_liberties[board.string_id[vertex]];
                if (liberties > 0) {
                    const bool mine = colour == own;
                    plane_set(planes[mine ? 1 : 2], bit);
                    plane_set(planes[(mine ? 3 : 7) + liberty_offset(liberties)], bit);
                }
                if (colour == kWhite && komi_plane) plane_set(planes[23], bit);
            }
        }
    }
    // Vertex 0 lies on the border, so only positive values name a point. The earlier move is
    // recorded only when the last one is.
    if (position.last_move > 0) {
        set_point(board, planes[21], position.last_move);
        if (position.prev_last_move > 0) set_point(board, planes[22], position.prev_last_move);
    }
    if (position.ko_vertex > 0) set_point(board, planes[20], position.ko_vertex);
}

}  // namespace korvi
