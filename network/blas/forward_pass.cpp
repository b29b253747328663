#include "network/blas/forward_pass.h"

#include <cblas.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "network/symmetry.h"
#include "network/weights.h"

namespace korvi {

namespace {

constexpr int N = kNetBoardSize;
constexpr int P = kNetPoints;

// One row (19 values) of a plane shifted by dx, zero where x + dx leaves the board.
inline void shifted_row(const float* src, int dx, float* dst) {
    if (dx >= 0) {
        std::memcpy(dst, src + dx, sizeof(float) * (N - dx));
        std::fill(dst + N - dx, dst + N, 0.0f);
    } else {
        std::fill(dst, dst - dx, 0.0f);
        std::memcpy(dst - dx, src, sizeof(float) * (N + dx));
    }
}

// exp for x <= 0, branch-free so the ELU sweep vectorises. Range reduction by
// ln 2 in two parts and a degree-6 polynomial (float accuracy, a few ulp);
// below -87 the result flushes towards 0, where ELU is -1 anyway.
inline float exp_nonpositive(float x) {
    x = std::max(x, -87.0f);
    const float round_magic = 12582912.0f;  // 1.5 * 2^23: adding it rounds to an integer
    const float n = (x * 1.44269504f + round_magic) - round_magic;
    float r = x - n * 0.693359375f;
    r = r + n * 2.12194440e-4f;
    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const float e = p * r * r + r + 1.0f;
    const int32_t bits = (static_cast<int32_t>(n) + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return e * scale;
}

struct Scratch {
    std::vector<float> a = std::vector<float>(size_t(kFilters) * P);
    std::vector<float> b = std::vector<float>(size_t(kFilters) * P);
    std::vector<float> columns = std::vector<float>(size_t(kColumnRows3) * P);
};

}  // namespace

void bias_elu(float* plane, int n, float bias) {
    for (int i = 0; i < n; ++i) {
        const float v = plane[i] + bias;
        const float negative = exp_nonpositive(std::min(v, 0.0f)) - 1.0f;
        plane[i] = v > 0.0f ? v : negative;
    }
}

void im2col(const float* in, int channels, int k, float* columns) {
    const int r = k / 2;
    float* dst = columns;
    for (int c = 0; c < channels; ++c) {
        const float* plane = in + size_t(c) * P;
        for (int ky = 0; ky < k; ++ky) {
            const int dy = ky - r;
            for (int kx = 0; kx < k; ++kx, dst += P) {
                const int dx = kx - r;
                for (int y = 0; y < N; ++y) {
                    const int sy = y + dy;
                    if (sy < 0 || sy >= N)
                        std::fill(dst + y * N, dst + y * N + N, 0.0f);
                    else
                        shifted_row(plane + sy * N, dx, dst + y * N);
                }
            }
        }
    }
}

void im2col_3x3(const float* in, float* columns) { im2col(in, kFilters, 3, columns); }

void conv_layer(const float* in, int channels, int outputs, int k, const float* filters,
                const float* biases, float* out, float* columns) {
    const int depth = channels * k * k;
    im2col(in, channels, k, columns);
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, outputs, P, depth, 1.0f, filters,
                depth, columns, P, 0.0f, out, P);
    for (int o = 0; o < outputs; ++o) bias_elu(out + size_t(o) * P, P, biases[o]);
}

void conv3x3_layer(const float* in, const float* filters, const float* biases, float* out,
                   float* columns) {
    conv_layer(in, kFilters, kFilters, 3, filters, biases, out, columns);
}

void forward_pass(const float* weights, const float* input, float* output) {
    thread_local Scratch scratch;
    float* a = scratch.a.data();
    float* b = scratch.b.data();
    float* columns = scratch.columns.data();

    const LayerShape first = layer_shape(0);
    conv_layer(input, first.channels, first.outputs, first.filter_size, layer_filters(weights, 0),
               layer_biases(weights, 0), a, columns);
    for (int layer = 1; layer < kLayerCount - 1; ++layer) {
        conv3x3_layer(a, layer_filters(weights, layer), layer_biases(weights, layer), b, columns);
        std::swap(a, b);
    }
    const LayerShape last = layer_shape(kLayerCount - 1);
    conv_layer(a, last.channels, last.outputs, last.filter_size,
               layer_filters(weights, kLayerCount - 1), layer_biases(weights, kLayerCount - 1),
               output, columns);
}

}  // namespace korvi
