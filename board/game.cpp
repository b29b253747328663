#include "board/game.h"

#include "board/colour_word.h"
#include "board/zobrist.h"

namespace korvi {

namespace {

constexpr int32_t kDefaultMainTime = 60000;  // ten minutes
constexpr int32_t kDefaultByoStones = 25;
constexpr int32_t kDefaultMovesExpected = 19 * 19 / 5;

Position& current(Game& game) { return game; }

void restart_history(Game& game) { game.history.assign(1, current(game)); }

// Column of a lower-case letter, skipping i; upper-case letters land beyond
// every board. -1 for anything that is not an ASCII letter, and for i.
int column_from_letter(char letter) {
    if (letter >= 'a' && letter <= 'h') return letter - 'a';
    if (letter >= 'j' && letter <= 'z') return letter - 'a' - 1;
    if (letter >= 'A' && letter <= 'Z') return kMaxBoardSize + (letter - 'A');
    return -1;
}

// Decimal row from position 1 on; saturates far above every board so that
// no text can overflow it.
int row_from_text(const std::string& text) {
    int row = 0;
    for (size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        row = row * 10 + (text[i] - '0');
        if (row > 1000) return 1000;
    }
    return row;
}


// The handicap stones are the start position: white moves first and undo
// cannot take them back, so a controller's board and ours stay the same.
// The count is set before the anchor: the start that undo returns to keeps it.
void finish_handicap(Game& game, int n) {
    game.to_move = kWhite;
    game.handicap = n;
    game_anchor_history(game);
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

// One stone where `choose` says. With black stones only and at most half the
// board filled, any empty point is legal: the first one stands in for a
// choice that is no empty point.
void place_chosen_stone(Game& game, const HandicapStoneChooser& choose) {
    int move = choose(game);
    if (move < 0 || game.square[move] != kEmpty) move = first_empty_point(game);
    game_play(game, kBlack, move);
}

}  // namespace

void game_construct(Game& game) {
    game.history.clear();
    Clock& clock = game.clock;
    clock.main_time = kDefaultMainTime;
    clock.byo_time = 0;
    clock.byo_stones = kDefaultByoStones;
    clock.byo_periods = 0;
    clock.moves_expected = kDefaultMovesExpected;
    clock_reset(clock);
    timestamp_now(clock.start[0]);
    timestamp_now(clock.start[1]);
}

void init_game(Game& game, int size) {
    init_position(game, size, kDefaultKomi);
    restart_history(game);
    clock_reset(game.clock);
    game.clock.moves_expected = size * size / 5;
}

void game_clear(Game& game) {
    reset_board_and_hashes(game, game.board_size);
    game.move_number = 0;
    game.passes = 0;
    game.handicap = 0;
    game.ko_vertex = 0;
    game.last_move = 0;
    game.prev_last_move = 0;
    game.ko_hash_history.assign(1, game.ko_hash);
    game.hash_history.assign(1, game.hash);
    restart_history(game);
    clock_reset(game.clock);
}

void game_play(Game& game, int colour, int vertex) {
    if (vertex < 0) {
        position_pass(game);
        if (vertex == kResign) game.last_move = kResign;
    } else {
        position_play(game, colour, vertex);
    }
    game_history_resize(game, game.move_number);
    game.history.push_back(current(game));
}

void game_play_current(Game& game, int vertex) { game_play(game, game.to_move, vertex); }

void game_history_resize(Game& game, size_t n) { game.history.resize(n); }

bool game_step_forward(Game& game) {
    const uint64_t next = game.move_number + 1;
    if (next >= game.history.size()) return false;
    current(game) = game.history[next];
    return true;
}

bool game_step_back(Game& game) {
    if (game.move_number == 0 || game.move_number > game.history.size()) return false;
    current(game) = game.history[game.move_number - 1];
    return true;
}

void game_anchor_history(Game& game) {
    game.move_number = 0;
    restart_history(game);
}

bool game_play_text(Game& game, const std::string& colour_text, const std::string& vertex_text) {
    const int colour = colour_from_word(colour_text);
    if (colour < 0) return false;
    if (vertex_text.size() < 2 || vertex_text[1] < '0' || vertex_text[1] > '9') return false;
    const int x = column_from_letter(vertex_text[0]);
    if (x < 0) return false;
    const int y = row_from_text(vertex_text) - 1;
    const int size = game.board_size;
    if (x >= size || y < 0 || y >= size) return false;
    const int vertex = vertex_at(game, x, y);
    if (game.square[vertex] != kEmpty) return false;
    game_play(game, colour, vertex);
    return true;
}

bool game_place_handicap(Game& game, int n) {
    const int size = game.board_size;
    if (n < 2 || n > 9) return false;
    if (size <= 6) return false;
    if ((size % 2 == 0 || size == 7) && n >= 5) return false;

    const int low = size > 12 ? 3 : 2;
    const int high = size - 1 - low;
    const int mid = size / 2;
    struct Point {
        int x, y;
    };
    Point points[9];
    int count = 0;
    points[count++] = {high, high};
    points[count++] = {low, low};
    if (n >= 3) points[count++] = {low, high};
    if (n >= 4) points[count++] = {high, low};
    if (n >= 5 && n % 2 == 1) points[count++] = {mid, mid};
    if (n >= 6) {
        points[count++] = {high, mid};
        points[count++] = {low, mid};
    }
    if (n >= 8) {
        points[count++] = {mid, high};
        points[count++] = {mid, low};
    }

    // All or nothing: a stone on a target point would otherwise leave a
    // half-placed handicap behind.
    for (int i = 0; i < count; ++i) {
        if (game.square[vertex_at(game, points[i].x, points[i].y)] != kEmpty) return false;
    }
    for (int i = 0; i < count; ++i) {
        game_play(game, kBlack, vertex_at(game, points[i].x, points[i].y));
    }
    finish_handicap(game, n);
    return true;
}

bool game_board_empty(const Game& game) {
    for (int x = 0; x < game.board_size; ++x) {
        for (int y = 0; y < game.board_size; ++y) {
            if (game.square[vertex_at(game, x, y)] != kEmpty) return false;
        }
    }
    return true;
}

bool game_place_free_handicap(Game& game, int n, const HandicapStoneChooser& choose) {
    if (!game_board_empty(game)) return false;
    if (n < 2 || n > game.board_size * game.board_size / 2) return false;

    // Built on a copy and swapped in at the end, so that a choice that fails
    // part way leaves no half-placed handicap behind.
    Game next = game;
    int placed = 0;
    const int star = n < 9 ? n : 9;
    if (game_place_handicap(next, star)) placed = star;
    placed += place_grid_stones(next, n - placed);
    for (; placed < n; ++placed) place_chosen_stone(next, choose);

    finish_handicap(next, n);
    game = std::move(next);
    return true;
}

bool game_set_free_handicap(Game& game, const std::vector<std::string>& vertices) {
    if (!game_board_empty(game)) return false;
    // Every vertex is tried on a copy first: one that is off the board,
    // occupied or named twice (occupied by then) refuses the whole list, and
    // so does one that takes the last liberty of its own string (with black
    // stones only nothing is captured, so the string itself would go).
    Game next = game;
    for (const std::string& vertex : vertices) {
        if (!game_play_text(next, "black", vertex) || next.square[next.last_move] != kBlack) {
            return false;
        }
    }
    if (vertices.empty()) return true;
    // White is to move already, after black's stones: the hash agrees.
    finish_handicap(next, static_cast<int>(vertices.size()));
    game = std::move(next);
    return true;
}

}  // namespace korvi
