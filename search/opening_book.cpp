#include "search/opening_book.h"

namespace korvi {

// No compiled-in book yet: every position is out of book.
bool probe_book(Position&, int&) { return false; }

}  // namespace korvi
