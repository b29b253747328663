// The processor forward pass against a direct evaluation of the convolution
// rule: out[o][y][x] = bias[o] + sum w[o][c][ky][kx] * in[c][y+ky-r][x+kx-r],
// zero outside the board, then ELU.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/direct_convolution.h"
#include "network/blas/forward_pass.h"
#include "network/network.h"
#include "network/symmetry.h"
#include "network/weights.h"

namespace korvi {
namespace {

using testing::random_values;

TEST(NetworkForward, LayersMatchDirectConvolution) {
    init_network();  // one BLAS thread, as in the engine
    // Small odd sizes on both filter widths, asymmetric random filters so a
    // flipped or transposed filter index shows.
    struct Case { int channels, outputs, k; };
    const Case cases[] = {{3, 5, 3}, {2, 4, 5}, {24, 7, 5}, {128, 3, 3}};
    unsigned seed = 1;
    for (const Case& c : cases) {
        const auto in = random_values(size_t(c.channels) * kNetPoints, 1.0f, seed++);
        const auto w = random_values(size_t(c.outputs) * c.channels * c.k * c.k, 0.5f, seed++);
        const auto bias = random_values(c.outputs, 0.5f, seed++);
        std::vector<float> columns(size_t(c.channels) * c.k * c.k * kNetPoints);
        std::vector<float> out(size_t(c.outputs) * kNetPoints);
        conv_layer(in.data(), c.channels, c.outputs, c.k, w.data(), bias.data(), out.data(),
                   columns.data());
        const auto expected = testing::direct_layer(in, c.channels, c.outputs, c.k, w.data(), bias.data());
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], expected[i], 2e-5f * (1.0f + std::fabs(expected[i])))
                << "channels=" << c.channels << " k=" << c.k << " index " << i;
    }
}

TEST(NetworkForward, EluIsExactAtZeroAndAccurateBelow) {
    std::vector<float> values;
    for (float v = -100.0f; v < 5.0f; v += 0.37f) values.push_back(v);
    values.push_back(0.0f);
    values.push_back(-1e-8f);
    std::vector<float> out = values;
    bias_elu(out.data(), static_cast<int>(out.size()), 0.0f);
    for (size_t i = 0; i < values.size(); ++i) {
        const double expected = values[i] > 0 ? values[i] : std::expm1(double(values[i]));
        EXPECT_NEAR(out[i], expected, 2e-7 * (1.0 + std::fabs(expected))) << values[i];
    }
    EXPECT_EQ(out[values.size() - 2], 0.0f);
}

TEST(NetworkForward, WholeNetworkMatchesDirectConvolution) {
    init_network();
    // All fourteen layers on random weights scaled to keep activations in a
    // useful range, on a sparse 0/1 input like real planes.
    std::vector<float> weights(kNetworkWeightCount);
    std::mt19937 generator(7);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const LayerShape s = layer_shape(layer);
        const float scale = 1.7f / std::sqrt(float(s.channels * s.filter_size * s.filter_size));
        std::uniform_real_distribution<float> uniform(-scale, scale);
        float* w = weights.data() + layer_offset(layer);
        for (size_t i = 0; i < layer_weight_count(layer) + s.outputs; ++i) w[i] = uniform(generator);
    }
    std::vector<float> input(size_t(kInputPlanes) * kNetPoints);
    std::bernoulli_distribution bit(0.3);
    for (float& v : input) v = bit(generator) ? 1.0f : 0.0f;

    std::vector<float> output(size_t(kOutputPlanes) * kNetPoints);
    forward_pass(weights.data(), input.data(), output.data());

    std::vector<float> act = input;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const LayerShape s = layer_shape(layer);
        act = testing::direct_layer(act, s.channels, s.outputs, s.filter_size,
                          layer_filters(weights.data(), layer), layer_biases(weights.data(), layer));
    }
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_NEAR(output[i], act[i], 1e-4f * (1.0f + std::fabs(act[i]))) << "index " << i;

    // A second pass reuses the thread's buffers and must not see the first.
    std::vector<float> again(output.size());
    forward_pass(weights.data(), input.data(), again.data());
    EXPECT_EQ(again, output);
}

}  // namespace
}  // namespace korvi
