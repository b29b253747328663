#pragma once
// Shape of the policy network and the layout of its weights.
//
// Fourteen convolution layers over the 19x19 board, stride 1, zero padding,
// bias and ELU after every layer (the last one too):
//   layer 0: 5x5, 24 -> 128;  layers 1..12: 3x3, 128 -> 128;  layer 13: 3x3, 128 -> 3.
// The weights are one array of floats, layer after layer, each layer's
// filters [output][input][ky][kx] followed by its biases [output]:
// 1,851,395 floats (7,405,580 bytes) in all.

#include <cstddef>
#include <cstdint>

namespace korvi {

constexpr int kInputPlanes = 24;
constexpr int kFilters = 128;
constexpr int kOutputPlanes = 3;
constexpr int kLayerCount = 14;

struct LayerShape {
    int channels;     // input planes
    int outputs;      // output planes
    int filter_size;  // 5 or 3
};

constexpr LayerShape layer_shape(int layer) {
    return layer == 0                ? LayerShape{kInputPlanes, kFilters, 5}
           : layer == kLayerCount - 1 ? LayerShape{kFilters, kOutputPlanes, 3}
                                      : LayerShape{kFilters, kFilters, 3};
}

constexpr size_t layer_weight_count(int layer) {
    const LayerShape s = layer_shape(layer);
    return size_t(s.outputs) * s.channels * s.filter_size * s.filter_size;
}

// Offset in floats of a layer's filters; its biases follow them.
constexpr size_t layer_offset(int layer) {
    size_t offset = 0;
    for (int l = 0; l < layer; ++l) offset += layer_weight_count(l) + layer_shape(l).outputs;
    return offset;
}

constexpr size_t kNetworkWeightCount = layer_offset(kLayerCount);
static_assert(kNetworkWeightCount == 1851395, "weights layout changed");

inline const float* layer_filters(const float* weights, int layer) {
    return weights + layer_offset(layer);
}
inline const float* layer_biases(const float* weights, int layer) {
    return weights + layer_offset(layer) + layer_weight_count(layer);
}

// The compiled-in trained network (kNetworkWeightCount floats, read-only,
// shared by every thread).
const float* network_weights();

// True when the build found no trained weights file and embedded zeros
// (every prior is then uniform).
bool network_weights_are_placeholder();

}  // namespace korvi
