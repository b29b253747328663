/*
 * Lays board planes out in network order through a symmetry's point table, then reads the
 * probabilities back through the inverse symmetry's table, so each one returns to the board point
 * it was computed for.
 */
#include "network/backend.h"

#include <cstddef>

namespace korvi {

void planes_to_input(const InputPlanes& planes, int symmetry, float* input) {
    const int16_t* take = symmetry_table().point[symmetry];
    for (int p = 0; p < kNetInputPlanes; ++p) {
        float* plane = input + size_t(p) * kNetPoints;
        for (int i = 0; i < kNetPoints; ++i) plane[i] = plane_test(planes[p], take[i]) ? 1.0f : 0.0f;
    }
}

std::vector<ScoredMove> scored_empty_points(const PlayoutPosition& position,
                                            const float* probabilities, int symmetry) {
    const int16_t* back = symmetry_table().point[kInverseSymmetry[symmetry]];
    const int width = position.board_size + 2;
    std::vector<ScoredMove> result;
    result.reserve(position.empty_count);
    for (int i = 0; i < kNetPoints; ++i) {
        const int x = i % kNetBoardSize;
        const int y = i / kNetBoardSize;
        // The two extra columns make a 19x19 row 21 wide: i = 20 is x 1, y 1, so vertex 21 * 2 + 1
        // + 1 = 44.
        const int vertex = width * (y + 1) + x + 1;
        if (position.square[vertex] == kEmpty) result.push_back({probabilities[back[i]], vertex});
    }
    return result;
}

}  // namespace korvi
