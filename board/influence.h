#pragma once
// Influence maps: which points each colour controls. Stone values (+128
// black, -128 white) are spread by five dilation passes and the borders then
// worn away by a number of erosion passes. Stones the playouts judge dead are
// taken off first. One value per padded vertex (off-board entries are 0):
// positive black, negative white, 0 nobody.

#include <cstdint>
#include <vector>

#include "board/board.h"

namespace korvi {

using InfluenceMap = std::vector<int32_t>;

constexpr int kWideErosions = 21;
constexpr int kNarrowErosions = 10;

// Copy of `board` in which only `square` changes: a black stone goes when its
// black-ownership share of the recorded playouts is below 0.2 (also when no
// playout is recorded), a white stone when the share is above 0.8. Strings,
// liberties and counts of the copy are stale and must not be read. Reads the
// ownership statistics (each point over whole playouts) without a lock.
Board board_without_dead(const Board& board);

// Five dilations, then `erosions` erosion passes, over `board` as it stands.
InfluenceMap influence_map(const Board& board, int erosions);

InfluenceMap wide_influence(const Board& board);    // dead stones off, 21 erosions
InfluenceMap narrow_influence(const Board& board);  // dead stones off, 10 erosions

// The map on standard error, top row first, two characters a point: "X "/"O "
// for a stone in its own colour's area, "w "/"b " for a black/white stone
// in the other colour's area, "x "/"o " for controlled empty points, ". " for
// nobody's points. `board` gives the stones (the real position, not the
// dead-stone copy).
void print_influence(const Board& board, const InfluenceMap& map);

}  // namespace korvi
