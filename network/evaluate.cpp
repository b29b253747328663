#include <cstddef>

#include "board/random.h"
#include "network/network.h"

namespace korvi {

std::vector<ScoredMove> evaluate_position(NeuralNetwork& net, const PlayoutPosition& position,
                                         int mode) {
    if (position.board_size != kNetBoardSize) return {};
    InputPlanes planes{};
    input_planes(position, planes);
    if (mode != 2) {
        const int symmetry = static_cast<int>(random_below(random_instance(), kSymmetryCount));
        return forward_symmetry(net, position, planes, symmetry);
    }

    std::vector<ScoredMove> result = forward_symmetry(net, position, planes, 0);
    for (int s = 1; s < kSymmetryCount; ++s) {
        const std::vector<ScoredMove> pass = forward_symmetry(net, position, planes, s);
        for (size_t k = 0; k < result.size(); ++k) result[k].prior += pass[k].prior;
    }
    for (ScoredMove& move : result) move.prior *= 0.125f;
    return result;
}

}  // namespace korvi
