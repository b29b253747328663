#pragma once

#include <vector>

#include "board/position.h"
#include "network/scored_move.h"

namespace korvi {

// The eight-symmetry evaluation of the position (empty off 19x19), and its
// ten most probable moves on standard error, best first, one per line:
// vertex text, a blank, the probability in percent with two decimals and
// "%". Equal probabilities keep vertex order. The position is not changed.
std::vector<ScoredMove> predict_run(const PlayoutPosition& position);

}  // namespace korvi
