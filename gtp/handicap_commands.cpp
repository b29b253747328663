#include "gtp/handicap_commands.h"

#include <string>

#include "board/board.h"
#include "board/game.h"
#include "gtp/gtp_call.h"
#include "search/search_driver.h"
#include "search/tree_search.h"

namespace korvi {

namespace {

bool board_empty(const Board& board) {
    for (int x = 0; x < board.board_size; ++x) {
        for (int y = 0; y < board.board_size; ++y) {
            if (board.square[vertex_at(board, x, y)] != kEmpty) return false;
        }
    }
    return true;
}

void require_empty_board(const Game& game) {
    if (!board_empty(game)) throw GtpError(kBoardNotEmpty);
}

// A missing or unreadable count is 0, which every caller refuses.
int count_or_zero(GtpCall& call) {
    int n = 0;
    if (!(call.args >> n)) n = 0;
    return n;
}

bool point_and_neighbours_empty(const Board& board, int x, int y) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            // The border around the board reads as not empty.
            if (board.square[vertex_at(board, x + dx, y + dy)] != kEmpty) return false;
        }
    }
    return true;
}

// Stones on a grid of points whose whole 3x3 neighbourhood is free, from
// coarse to fine. Returns the number placed (at most `wanted`).
int place_grid_stones(Game& game, int wanted) {
    const int size = game.board_size;
    const int low = size >= 13 ? 3 : 2;
    const int high = size - 1 - low;
    int placed = 0;
    for (int d = (high - size / 2) / 2; d > 2; d /= 2) {
        for (int x = low; x <= high; x += d) {
            for (int y = low; y <= high; y += d) {
                if (placed == wanted) return placed;
                if (point_and_neighbours_empty(game, x, y)) {
                    game_play(game, kBlack, vertex_at(game, x, y));
                    ++placed;
                }
            }
        }
    }
    return placed;
}

int first_empty_point(const Board& board) {
    for (int x = 0; x < board.board_size; ++x) {
        for (int y = 0; y < board.board_size; ++y) {
            const int v = vertex_at(board, x, y);
            if (board.square[v] == kEmpty) return v;
        }
    }
    return kPass;
}

// One stone where a search for black (not passing) would play. When the
// search offers no point (a pass or a resignation), the first empty point
// takes the stone, so that the count always comes out exact: with black
// stones only and at most half the board filled, any empty point is legal.
void place_searched_stone(Game& game) {
    int move;
    {
        TreeSearch search(&game);
        move = search_move(search, kBlack, kAvoidPass);
    }
    if (move < 0 || game.square[move] != kEmpty) move = first_empty_point(game);
    game_play(game, kBlack, move);
}

}  // namespace

void gtp_fixed_handicap(GtpCall& call) {
    require_empty_board(call.game);
    const int n = count_or_zero(call);
    if (!game_place_handicap(call.game, n)) throw GtpError(kBadHandicapCount);
    gtp_ok(call, occupied_list_text(call.game));
}

void gtp_place_free_handicap(GtpCall& call) {
    Game& game = call.game;
    require_empty_board(game);
    const int n = count_or_zero(call);
    if (n < 2 || n > game.board_size * game.board_size / 2) throw GtpError(kBadHandicapCount);

    // Built on a copy and swapped in at the end, so that a search that fails
    // part way leaves no half-placed handicap behind.
    Game next = game;
    // 1. Star points, when the board takes that many.
    int placed = 0;
    const int star = n < 9 ? n : 9;
    if (game_place_handicap(next, star)) placed = star;
    // 2. Free grid points, 3. searched moves for whatever is still missing.
    placed += place_grid_stones(next, n - placed);
    for (; placed < n; ++placed) place_searched_stone(next);

    next.to_move = kWhite;
    next.handicap = n;
    game_anchor_history(next);
    game = std::move(next);
    gtp_ok(call, occupied_list_text(game));
}

void gtp_set_free_handicap(GtpCall& call) {
    Game& game = call.game;
    require_empty_board(game);
    // Every vertex is tried on a copy first: one that is off the board,
    // occupied or named twice (occupied by then) refuses the whole list, and
    // so does one that takes the last liberty of its own string (with black
    // stones only nothing is captured, so the string itself would go).
    Game next = game;
    int placed = 0;
    std::string vertex;
    while (call.args >> vertex) {
        if (!game_play_text(next, "black", vertex) || next.square[next.last_move] != kBlack) {
            throw GtpError("illegal move");
        }
        ++placed;
    }
    // The stones are the start position, as with the other handicap
    // commands: white moves first and undo cannot take them back, so the
    // controller's board and ours stay the same.
    if (placed > 0) {
        next.to_move = kWhite;  // already, after black's stones: the hash agrees
        next.handicap = placed;
        game_anchor_history(next);
        game = std::move(next);
    }
    gtp_ok(call);
}

}  // namespace korvi
