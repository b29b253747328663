#include <cstddef>

#include "board/random.h"
#include "network/network.h"

namespace korvi {

std::vector<ScoredMove> evaluate_position(NeuralNetwork& net, const PlayoutPosition& position,
                                         int mode) {
    if (position.board_size != kNetBoardSize) return {};
    if (mode != 2) {
        InputPlanes planes{};
        input_planes(position, planes);
        const int symmetry = static_cast<int>(random_below(random_instance(), kSymmetryCount));
        return forward_symmetry(net, position, planes, symmetry);
    }
    return evaluate_symmetries(net, position, kSymmetryCount);
}

std::vector<ScoredMove> evaluate_symmetries(NeuralNetwork& net, const PlayoutPosition& position,
                                            int count) {
    if (position.board_size != kNetBoardSize) return {};
    count = count < 1 ? 1 : count > kSymmetryCount ? kSymmetryCount : count;
    const int first =
        count == kSymmetryCount ? 0 : static_cast<int>(random_below(random_instance(), kSymmetryCount));
    InputPlanes planes{};
    input_planes(position, planes);
    std::vector<ScoredMove> result = forward_symmetry(net, position, planes, first);
    for (int i = 1; i < count; ++i) {
        const std::vector<ScoredMove> pass =
            forward_symmetry(net, position, planes, (first + i) % kSymmetryCount);
        for (size_t k = 0; k < result.size(); ++k) result[k].prior += pass[k].prior;
    }
    const float scale = 1.0f / static_cast<float>(count);
    if (count > 1) {
        for (ScoredMove& move : result) move.prior *= scale;
    }
    return result;
}

}  // namespace korvi
