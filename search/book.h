#pragma once
// The opening book: positions of real 19x19 games keyed by a hash that is the
// same for all eight symmetric versions of a position, each with how often it
// occurred (data/book_data.h). During the first 30 moves the search driver
// asks book_probe first and plays its answer without searching.

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "board/position.h"

namespace korvi {

using BookMap = std::unordered_map<uint64_t, int32_t>;

// The last move number at which the book is consulted (moves 0..29).
constexpr uint64_t kBookLastMoveNumber = 29;

// Symmetry-independent hash: for each of the eight symmetries of the square,
// kHashStart ^ the square key of every on-board point's contents at its
// image, ^ both prisoner keys, ^ kSideToMoveKey when black is to move; the
// smallest of the eight. Unlike PlayoutPosition::hash it has no pass and no
// ko term, so the same stones reached by different move orders meet.
uint64_t canonical_hash(const PlayoutPosition& position);

// The compiled-in book, filled from compiled_book_records() by a static
// initialiser before main and read-only afterwards.
extern const BookMap book_data;
BookMap init_book_data();

// One 32-bit draw from a random generator; injectable so tests can pick it.
using BookDraw = std::function<uint32_t()>;

// A book move for colour, or none. Only while position.move_number is at most
// kBookLastMoveNumber; then it plays every legal non-pass move on a copy, looks
// the resulting canonical hash up in `book` and draws exactly once (also when
// nothing is found). With hits it prints "%d book moves, %d total positions"
// on standard error and picks a hit with probability count / total. Position
// is not changed; the answer is never a pass.
std::optional<int> book_probe(const PlayoutPosition& position, int colour, const BookDraw& draw,
                              const BookMap& book = book_data);

}  // namespace korvi
