#pragma once
// SGF point text: two letters, column first, then the row counted from the
// top; "a".."z" are 0..25 and "A".."Z" 26..51. Only the first two characters
// count ("ab:cd" reads as "ab").
//
// An empty text is a pass on every size, and "tt" is a pass below 20x20; on
// 20x20 and larger "tt" is the point in column 20, row 20 from the top.

#include <string_view>

#include "board/board.h"
#include "sgf/record_node.h"

namespace korvi {

// Vertex on the given board, -1 for a pass. A column or row outside the
// board, a one-letter text or a non-letter raises SgfError(kSgfErrorPoint).
int sgf_point_to_vertex(const Board& board, std::string_view text);

// The same on the node's own board.
int sgf_text_to_vertex(const GameRecordNode& node, std::string_view text);

}  // namespace korvi
