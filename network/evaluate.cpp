/*
 * Evaluates a 19x19 position by one network pass or by the mean of several passes under different
 * symmetries. The input planes are built once per evaluation and reused by every pass. Each pass
 * goes through timed_pass, which feeds a running average of pass times shared by all threads.
 */
#include <atomic>
#include <chrono>
#include <cstddef>

#include "board/random.h"
#include "network/network.h"

namespace korvi {

namespace {

// Smoothed over the passes of every thread; lost updates between threads
// only slow the smoothing down.
std::atomic<int64_t> recent_pass_us{0};

std::vector<ScoredMove> timed_pass(NeuralNetwork& net, const PlayoutPosition& position,
                                   const InputPlanes& planes, int symmetry) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<ScoredMove> moves = forward_symmetry(net, position, planes, symmetry);
    const int64_t us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    const int64_t old = recent_pass_us.load(std::memory_order_relaxed);
    // The first sample is taken as it is; later ones move the average by an eighth of the
    // difference, so 800 followed by a 1600 pass gives 900. Integer division drops differences
    // smaller than 8.
    recent_pass_us.store(old <= 0 ? us : old + (us - old) / 8, std::memory_order_relaxed);
    return moves;
}

}  // namespace

int64_t network_pass_recent_us() { return recent_pass_us.load(std::memory_order_relaxed); }

std::vector<ScoredMove> evaluate_position(NeuralNetwork& net, const PlayoutPosition& position,
                                         int mode) {
    if (position.board_size != kNetBoardSize) return {};
    // Every mode other than 2 takes the single random pass.
    if (mode != 2) {
        InputPlanes planes{};
        input_planes(position, planes);
        const int symmetry = static_cast<int>(random_below(random_instance(), kSymmetryCount));
        return timed_pass(net, position, planes, symmetry);
    }
    return evaluate_symmetries(net, position, kSymmetryCount);
}

std::vector<ScoredMove> evaluate_symmetries(NeuralNetwork& net, const PlayoutPosition& position,
                                            int count) {
    if (position.board_size != kNetBoardSize) return {};
    count = count < 1 ? 1 : count > kSymmetryCount ? kSymmetryCount : count;
    // A full set covers every symmetry whatever the start, so no random number is drawn for it. A
    // smaller count takes consecutive symmetries with wrap-around: with eight of them, first = 6
    // and count = 3 gives 6, 7, 0.
    const int first =
        count == kSymmetryCount ? 0 : static_cast<int>(random_below(random_instance(), kSymmetryCount));
    InputPlanes planes{};
    input_planes(position, planes);
    std::vector<ScoredMove> result = timed_pass(net, position, planes, first);
    for (int i = 1; i < count; ++i) {
        const std::vector<ScoredMove> pass =
            timed_pass(net, position, planes, (first + i) % kSymmetryCount);
        // Adding by index relies on every pass listing the same empty points in the same order.
        for (size_t k = 0; k < result.size(); ++k) result[k].prior += pass[k].prior;
    }
    const float scale = 1.0f / static_cast<float>(count);
    if (count > 1) {
        for (ScoredMove& move : result) move.prior *= scale;
    }
    return result;
}

}  // namespace korvi
