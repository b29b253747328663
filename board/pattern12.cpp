#include "board/pattern12.h"

#include <array>

namespace korvi {
namespace {

struct Offset {
    int dx;
    int dy;
};

// Field order of the code, highest bits first (point-index order).
constexpr Offset kLayout[12] = {
    {0, -2}, {-1, -1}, {0, -1}, {1, -1}, {-2, 0}, {-1, 0},
    {1, 0},  {2, 0},   {-1, 1}, {0, 1},  {1, 1},  {0, 2},
};

constexpr Offset transform(int symmetry, Offset o) {
    switch (symmetry) {
        case 0: return {o.dx, o.dy};
        case 1: return {-o.dy, o.dx};   // rotation by 90 degrees
        case 2: return {-o.dx, -o.dy};  // 180
        case 3: return {o.dy, -o.dx};   // 270
        case 4: return {-o.dx, o.dy};   // mirror in the column
        case 5: return {o.dx, -o.dy};   // mirror in the row
        case 6: return {o.dy, o.dx};    // main diagonal
        default: return {-o.dy, -o.dx}; // other diagonal
    }
}

constexpr int layout_index(Offset o) {
    for (int i = 0; i < 12; ++i) {
        if (kLayout[i].dx == o.dx && kLayout[i].dy == o.dy) return i;
    }
    return -1;
}

// source[s][i]: which field of the identity layout lands in field i under
// symmetry s. The eight symmetries form a group, so whether a symmetry or its
// inverse is applied does not change the set of codes and hence the minimum.
using SourceTable = std::array<std::array<int, 12>, 8>;

constexpr SourceTable make_source_table() {
    SourceTable t{};
    for (int s = 0; s < 8; ++s) {
        for (int i = 0; i < 12; ++i) t[s][i] = layout_index(transform(s, kLayout[i]));
    }
    return t;
}

constexpr SourceTable kSource = make_source_table();

int32_t canonical_from_values(const std::array<int, 12>& values) {
    int32_t best = 0x7FFFFFFF;
    for (int s = 0; s < 8; ++s) {
        int32_t code = 0;
        for (int i = 0; i < 12; ++i) code = (code << 2) | values[kSource[s][i]];
        if (code < best) best = code;
    }
    return best;
}

}  // namespace

int32_t pattern12_code(const Board& board, int vertex) {
    const int row = board.board_size + 2;
    // Colours as seen by the side to move: own 0, opponent 1.
    const int own = board.to_move;
    auto relative = [own](int contents) {
        return (contents <= kWhite && own == kWhite) ? 1 - contents : contents;
    };
    std::array<int, 12> values{};
    for (int i = 0; i < 12; ++i) {
        const Offset o = kLayout[i];
        if (o.dx == 2 || o.dx == -2 || o.dy == 2 || o.dy == -2) {
            const int between = vertex + o.dx / 2 + (o.dy / 2) * row;
            if (board.square[between] == kOffBoard) {
                values[i] = kOffBoard;
                continue;
            }
        }
        values[i] = relative(board.square[vertex + o.dx + o.dy * row]);
    }
    return canonical_from_values(values);
}

int32_t pattern12_canonical(int32_t code) {
    std::array<int, 12> values{};
    for (int i = 0; i < 12; ++i) values[i] = (code >> (22 - 2 * i)) & 3;
    return canonical_from_values(values);
}

}  // namespace korvi
