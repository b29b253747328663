#include <cstddef>
#include <random>

#include "network/network.h"

namespace korvi {

namespace {

int random_symmetry() {
    thread_local std::minstd_rand generator(std::random_device{}());
    return static_cast<int>(generator() % kSymmetryCount);
}

}  // namespace

std::vector<ScoredMove> scored_empty_points(const PlayoutPosition& position,
                                            const float* probabilities, int symmetry) {
    const int16_t* back = symmetry_table().point[kInverseSymmetry[symmetry]];
    const int width = position.board_size + 2;
    std::vector<ScoredMove> result;
    result.reserve(position.empty_count);
    for (int i = 0; i < kNetPoints; ++i) {
        const int x = i % kNetBoardSize;
        const int y = i / kNetBoardSize;
        const int vertex = width * (y + 1) + x + 1;
        if (position.square[vertex] == kEmpty) result.push_back({probabilities[back[i]], vertex});
    }
    return result;
}

std::vector<ScoredMove> evaluate_position(NeuralNetwork& net, const PlayoutPosition& position,
                                         int mode) {
    if (position.board_size != kNetBoardSize) return {};
    InputPlanes planes{};
    input_planes(position, planes);
    if (mode != 2) return forward_symmetry(net, position, planes, random_symmetry());

    std::vector<ScoredMove> result = forward_symmetry(net, position, planes, 0);
    for (int s = 1; s < kSymmetryCount; ++s) {
        const std::vector<ScoredMove> pass = forward_symmetry(net, position, planes, s);
        for (size_t k = 0; k < result.size(); ++k) result[k].prior += pass[k].prior;
    }
    for (ScoredMove& move : result) move.prior *= 0.125f;
    return result;
}

}  // namespace korvi
