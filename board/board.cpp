/*
 * Sets up the padded board, copies the part of it in use, and turns points, strings and whole
 * positions into text. reset_board lays down what the other functions build on: the ring of
 * off-board points, the direction offsets, the empty list with its index, and the no-string entry.
 * Strings are read through string_id to a root and from there along next_stone. The text functions
 * only read the board, and they share vertex_at and column_letter, so move names and the printed
 * diagram agree.
 */
#include "board/board.h"

#include <cinttypes>
#include <cstring>

#include "board/log.h"
#include "board/position.h"

namespace korvi {

// The string arrays of ordinary vertices, apart from string_id, are left unset: while string_id
// says kNoString, nothing leads to them. Size 9 gives a width of 11 and 121 vertices.
void reset_board(Board& board, int size) {
    const int width = size + 2;
    board.board_size = size;
    board.vertex_count = width * width;
    board.to_move = kBlack;
    board.prisoners[kBlack] = board.prisoners[kWhite] = 0;
    board.stones_on_board[kBlack] = board.stones_on_board[kWhite] = 0;
    board.empty_count = 0;

    // Opposite directions are two apart in dir4, and dir8[i] is -dir8[7 - i]. Code that relies on
    // either pairing breaks if the order changes.
    const int32_t dir4[4] = {-width, 1, width, -1};
    const int32_t dir8[8] = {-width - 1, -width, -width + 1, -1, 1, width - 1, width, width + 1};
    for (int i = 0; i < 4; ++i) board.dir4[i] = dir4[i];
    for (int i = 0; i < 8; ++i) board.dir8[i] = dir8[i];

    // Every vertex starts off-board and the loop below opens the interior, which leaves the ring
    // in place. A step from an interior point in any direction therefore lands inside the arrays
    // without a bounds test.
    for (int v = 0; v < board.vertex_count; ++v) {
        board.square[v] = kOffBoard;
        board.neighbour_counts[v] = 0;
        board.string_id[v] = kNoString;
    }

    // Column by column, so the empty list starts (0,0), (0,1), ... An
    // off-board neighbour counts as one black and one white (0x111 minus the
    // empty bit), an on-board one as empty (0x100).
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            const int v = vertex_at(board, x, y);
            board.square[v] = kEmpty;
            // empty_list and empty_index are inverses: empty_list[empty_index[v]] == v for each
            // empty v. The index must be stored before the count goes up.
            board.empty_index[v] = static_cast<uint16_t>(board.empty_count);
            board.empty_list[board.empty_count++] = static_cast<uint16_t>(v);
            const bool x_edge = x == 0 || x == size - 1;
            const bool y_edge = y == 0 || y == size - 1;
            // Each axis adds its two neighbours. An inner point gets 0x400, a side point 0x311, a
            // corner 0x222. Two black neighbours in a corner bring the black count to 2 + 2 = 4,
            // which sets the bit surround_mask tests, so edges need no special case. This takes
            // one off-board side per axis at most, so size must be at least 2.
            board.neighbour_counts[v] =
                static_cast<uint16_t>((x_edge ? 0x111 : 0x200) + (y_edge ? 0x111 : 0x200));
        }
    }

    // Empty and ring points have this entry as their string, so liberties_at can look them up
    // without a branch. Its list is a ring of one.
    board.next_stone[kNoString] = kNoString;
    board.string_id[kNoString] = kNoString;
    board.string_liberties[kNoString] = kNoStringLiberties;
}

// The two boards must be distinct objects, as memcpy does not allow overlap. Entries of `to` past
// the copied range may be stale and must not be read.
void copy_board_in_use(Board& to, const Board& from) {
    // A field added to Board must be copied here too.
    static_assert(sizeof(Board) == sizeof(Board::square) + 1 + sizeof(Board::next_stone) +
                                       sizeof(Board::string_id) + sizeof(Board::string_liberties) +
                                       sizeof(Board::string_stones) +
                                       sizeof(Board::neighbour_counts) + sizeof(Board::dir4) +
                                       sizeof(Board::dir8) + sizeof(Board::prisoners) +
                                       sizeof(Board::stones_on_board) +
                                       sizeof(Board::capture_points) + sizeof(Board::empty_list) +
                                       sizeof(Board::empty_index) + 4 * sizeof(int32_t),
                  "copy_board_in_use does not know every field of Board");
    const size_t n = static_cast<size_t>(from.vertex_count);
    std::memcpy(to.square, from.square, n);
    std::memcpy(to.next_stone, from.next_stone, n * sizeof(uint16_t));
    std::memcpy(to.string_id, from.string_id, n * sizeof(uint16_t));
    std::memcpy(to.string_liberties, from.string_liberties, n * sizeof(uint16_t));
    std::memcpy(to.string_stones, from.string_stones, n * sizeof(uint16_t));
    // Entry 729 lies past the first n on every size, even 25, where n is 729 and the last vertex
    // 728, so it is copied by itself.
    to.next_stone[kNoString] = from.next_stone[kNoString];
    to.string_id[kNoString] = from.string_id[kNoString];
    to.string_liberties[kNoString] = from.string_liberties[kNoString];
    to.string_stones[kNoString] = from.string_stones[kNoString];
    std::memcpy(to.neighbour_counts, from.neighbour_counts, n * sizeof(uint16_t));
    std::memcpy(to.dir4, from.dir4, sizeof from.dir4);
    std::memcpy(to.dir8, from.dir8, sizeof from.dir8);
    std::memcpy(to.prisoners, from.prisoners, sizeof from.prisoners);
    std::memcpy(to.stones_on_board, from.stones_on_board, sizeof from.stones_on_board);
    to.capture_points = from.capture_points;
    // Only the first empty_count entries mean anything: an empty 9x9 board copies 81 of the 729.
    std::memcpy(to.empty_list, from.empty_list,
                static_cast<size_t>(from.empty_count) * sizeof(uint16_t));
    std::memcpy(to.empty_index, from.empty_index, n * sizeof(uint16_t));
    to.empty_count = from.empty_count;
    to.to_move = from.to_move;
    to.vertex_count = from.vertex_count;
    to.board_size = from.board_size;
}

// Column 7 is 'h', 8 is 'j', 24 is 'z', 25 is 'A' and 49 is 'Z'; anything outside 0 to 49 gives
// '?'.
char column_letter(int x) {
    if (x < 0) return '?';
    if (x < 8) return static_cast<char>('a' + x);
    if (x < 25) return static_cast<char>('a' + x + 1);
    // Wider boards do not exist; the upper-case run keeps the skip of 'I'.
    const int upper = x - 25;
    if (upper < 8) return static_cast<char>('A' + upper);
    if (upper < 25) return static_cast<char>('A' + upper + 1);
    return '?';
}

std::string vertex_text(const Board& board, int vertex) {
    // Pass and resign are negative, so they have to be tested before the range check turns them
    // into "error".
    if (vertex == kPass) return "pass";
    if (vertex == kResign) return "resign";
    // Off-board vertices (the ring, and 0 after a position is initialised)
    // have no name; naming them would print a column before 'a' or a row 0.
    if (vertex < 0 || vertex >= board.vertex_count || board.square[vertex] == kOffBoard)
        return "error";
    const auto [x, y] = vertex_to_coords(board, vertex);
    return column_letter(x) + std::to_string(y + 1);
}

// The vertex must hold a stone. For an empty point the root would be kNoString, which is not a
// vertex.
std::vector<int> collect_string_vertices(const Board& board, int vertex) {
    const int root = board.string_id[vertex];
    std::vector<int> stones;
    stones.reserve(board.string_stones[root]);
    int s = root;
    // The list is circular with no end mark, so the walk stops on returning to the root. Testing
    // after the step lets a lone stone, whose link is itself, be collected once.
    do {
        stones.push_back(s);
        s = board.next_stone[s];
    } while (s != root);
    return stones;
}

std::string occupied_list_text(const Board& board) {
    std::string text;
    for (int x = 0; x < board.board_size; ++x) {
        for (int y = 0; y < board.board_size; ++y) {
            const int v = vertex_at(board, x, y);
            if (board.square[v] != kBlack && board.square[v] != kWhite) continue;
            if (!text.empty()) text += ' ';
            text += vertex_text(board, v);
        }
    }
    return text;
}

namespace {

// Star points: only on odd sizes above 8, the nine points on lines L, N/2, F.
bool is_star_point(int size, int x, int y) {
    if (size % 2 == 0 || size <= 8) return false;
    const int low = size > 12 ? 3 : 2;
    const int mid = size / 2;
    const int high = size - 1 - low;
    const auto on_line = [&](int c) { return c == low || c == mid || c == high; };
    return on_line(x) && on_line(y);
}

char point_char(const Board& board, int x, int y) {
    switch (board.square[vertex_at(board, x, y)]) {
        case kBlack: return 'X';
        case kWhite: return 'O';
        default: return is_star_point(board.board_size, x, y) ? '+' : '.';
    }
}

// Two characters per column, matching a point and the blank after it in the grid; the three blanks
// printed before it match the row number and its separator.
void print_column_letters(int size) {
    for (int x = 0; x < size; ++x) log_printf("%c ", column_letter(x));
}

}  // namespace

void display_position(const PlayoutPosition& position) {
    const int size = position.board_size;
    log_printf("\nPasses: %d            Black (X) Prisoners: %d\n", position.passes,
               position.prisoners[kBlack]);
    log_printf(position.to_move == kBlack ? "Black (X) to move" : "White (O) to move");
    log_printf("    White (O) Prisoners: %d\n", position.prisoners[kWhite]);

    log_printf("\n   ");
    print_column_letters(size);
    log_printf("\n");

    // The last move is framed by parentheses that take the place of the
    // blanks around it, so the grid keeps its width.
    for (int y = size - 1; y >= 0; --y) {
        log_printf("%2d", y + 1);
        // Column 0 has no point before it to print the opening parenthesis, so the separator after
        // the row number does it. A last move of kPass equals no vertex, and no parentheses
        // appear.
        log_printf(position.last_move == vertex_at(position, 0, y) ? "(" : " ");
        for (int x = 0; x < size; ++x) {
            const int v = vertex_at(position, x, y);
            log_printf("%c", point_char(position, x, y));
            // With the last move on c3, the blank after b3 becomes "(" and the one after c3
            // becomes ")". The edge test comes before the look at v + 1, which is a ring point
            // there.
            if (position.last_move == v) {
                log_printf(")");
            } else if (x == size - 1) {
                log_printf(" ");
            } else if (position.last_move == v + 1) {
                log_printf("(");
            } else {
                log_printf(" ");
            }
        }
        log_printf("%2d\n", y + 1);
    }

    log_printf("   ");
    print_column_letters(size);
    log_printf("\n\n");
    log_printf("Hash: %" PRIX64 " Ko-Hash: %" PRIX64 "\n\n", position.hash, position.ko_hash);
}

}  // namespace korvi
