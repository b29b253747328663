#pragma once
// The processor forward pass: each layer is one cblas_sgemm of the layer's
// filters (outputs x channels*k*k, read in place from the weights array) by
// a column matrix unrolled from the activations (channels*k*k x 361), then
// bias and ELU in one sweep. Activations are planes of 361 floats, point
// y * 19 + x.

namespace korvi {

constexpr int kColumnRows3 = 128 * 9;   // 1152
constexpr int kColumnRows5 = 24 * 25;   // 600

// Zero-padded column matrix of a k x k filter (k = 3 or 5, unchecked) over `channels` planes:
// row c*k*k + ky*k + kx, column y*19 + x holds in[c][y+ky-k/2][x+kx-k/2].
void im2col(const float* in, int channels, int k, float* columns);
void im2col_3x3(const float* in, float* columns);  // 128 planes

// out[o][i] = ELU(bias[o] + sum filters[o][c][ky][kx] * in[c][...]) for one layer.
// columns needs channels*k*k*361 floats of scratch. Inputs and outputs must not overlap.
void conv_layer(const float* in, int channels, int outputs, int k, const float* filters,
                const float* biases, float* out, float* columns);
// The 128 -> 128 3x3 layer.
void conv3x3_layer(const float* in, const float* filters, const float* biases, float* out,
                   float* columns);

// v = ELU(v + bias) over one plane of n values; ELU(x) = x for x > 0, else exp(x) - 1.
void bias_elu(float* plane, int n, float bias);

// The whole network: input 24 x 361 floats, output 3 x 361 floats (after the
// last ELU, before the softmax), weights in the layout of network/weights.h.
// Uses buffers of the calling thread, kept and reused between calls.
void forward_pass(const float* weights, const float* input, float* output);

}  // namespace korvi
