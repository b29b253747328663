#pragma once
// The opening book as the search driver sees it.

#include "board/position.h"

namespace korvi {

// A book move for the side to move of `position`, or false when the book has
// none. The driver asks only during the first 30 moves.
bool probe_book(Position& position, int& vertex);

}  // namespace korvi
