/*
 * Maps point letters to a vertex, settling the two pass forms before any letter is checked.
 */
#include "sgf/sgf_point.h"

#include "sgf/sgf_error.h"

namespace korvi {

namespace {

// 0..51 for a letter, -1 otherwise.
int letter_value(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 26;
    return -1;
}

}  // namespace

int sgf_point_to_vertex(const Board& board, std::string_view text) {
    const int size = board.board_size;
    if (text.empty()) return kPass;
    // Index 19 lies off every board below 20x20, so "tt" hides no point there.
    if (size < 20 && text.substr(0, 2) == "tt") return kPass;
    if (text.size() < 2) throw SgfError(kSgfErrorPoint);
    const int x = letter_value(text[0]);
    const int row_from_top = letter_value(text[1]);
    if (x < 0 || x >= size || row_from_top < 0 || row_from_top >= size) throw SgfError(kSgfErrorPoint);
    // Rows count from the top but y from the bottom: "dp" on 19x19 is x 3, row 15, so y = 18 - 15
    // = 3.
    return vertex_at(board, x, size - 1 - row_from_top);
}

int sgf_text_to_vertex(const GameRecordNode& node, std::string_view text) {
    return sgf_point_to_vertex(node.position, text);
}

}  // namespace korvi
