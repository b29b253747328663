#pragma once
// What every back end shares around its forward pass: laying out the input
// planes through a symmetry, and turning the output probabilities into the
// result list. Not for the search: it knows only network/network.h.

#include <vector>

#include "network/network.h"

namespace korvi {

// The network input of one pass: 24 x 361 floats, plane p
// at point i = y * 19 + x is 1 when bit symmetry_point(symmetry, x, y) of
// planes[p] is set, else 0.
void planes_to_input(const InputPlanes& planes, int symmetry, float* input);

// The result of one pass: probabilities (361, network
// point order) read back through kInverseSymmetry[symmetry] for every empty
// point of the 19x19 position, in increasing vertex order.
std::vector<ScoredMove> scored_empty_points(const PlayoutPosition& position,
                                            const float* probabilities, int symmetry);

}  // namespace korvi
