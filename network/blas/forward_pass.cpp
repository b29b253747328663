/*
 * Runs the network on the processor by turning each convolution into one matrix product.
 * conv_layer unrolls the activation planes through im2col, multiplies them by the filters and then
 * finishes each output plane with bias_elu. forward_pass chains the layers, alternating between
 * two activation buffers. The working memory is thread-local, so concurrent calls share no scratch
 * space.
 */
#include "network/blas/forward_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "network/blas/blas_library.h"
#include "network/symmetry.h"
#include "network/weights.h"

namespace korvi {

namespace {

constexpr int N = kNetBoardSize;
constexpr int P = kNetPoints;

// exp for x <= 0, branch-free so the ELU sweep vectorises: range reduction
// by ln 2 in two parts and a degree-6 polynomial (float accuracy, a few ulp).
// Below -87 the result stays near 0, where ELU is -1 anyway.
#if defined(__SSE2__)
inline __m128 exp_nonpositive(__m128 x) {
    // At -87 the product with 1.4427 is about -125.5, so n is no lower than -126 and the exponent
    // field built below stays at 1 or more. Without the clamp, very negative inputs would push the
    // field below zero and into the sign bit.
    x = _mm_max_ps(x, _mm_set1_ps(-87.0f));
    const __m128 n = _mm_cvtepi32_ps(_mm_cvtps_epi32(_mm_mul_ps(x, _mm_set1_ps(1.44269504f))));
    // The first constant has few significant bits, so n times it is exact; the second puts back
    // the difference, since 0.693359375 - 0.000212194 is ln 2. A single rounded constant would
    // lose accuracy in r when n is large.
    __m128 r = _mm_sub_ps(x, _mm_mul_ps(n, _mm_set1_ps(0.693359375f)));
    r = _mm_add_ps(r, _mm_mul_ps(n, _mm_set1_ps(2.12194440e-4f)));
    __m128 p = _mm_set1_ps(1.9875691500e-4f);
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(1.3981999507e-3f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(8.3334519073e-3f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(4.1665795894e-2f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(1.6666665459e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(5.0000001201e-1f));
    const __m128 e = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(p, r), r), r), _mm_set1_ps(1.0f));
    // Adding n to the exponent bias 127 and shifting by 23 builds the float 2^n. For x = -1, n is
    // -1 and r about -0.307, so e is about 0.736, the scale is 0.5 and the product is 0.368.
    const __m128i scale =
        _mm_slli_epi32(_mm_add_epi32(_mm_cvtps_epi32(n), _mm_set1_epi32(127)), 23);
    return _mm_mul_ps(e, _mm_castsi128_ps(scale));
}
#endif

// Copies the planes into a zero-bordered buffer (the border of width r is
// never written, so it stays zero), so every column-matrix row is a run of
// fixed-length copies without edge tests.
template <int K>
void im2col_fixed(const float* in, int channels, float* columns, float* padded) {
    constexpr int R = K / 2;
    constexpr int W = N + 2 * R;
    float* dst = columns;
    for (int c = 0; c < channels; ++c) {
        const float* plane = in + size_t(c) * P;
        // Each channel overwrites the whole interior, so nothing of the previous plane survives.
        // For K = 3 a row is 21 wide and point (0, 0) lands at index 22; the copy for ky = kx = 0
        // and y = 0 then starts at index 0, which is border.
        for (int y = 0; y < N; ++y) std::memcpy(padded + (y + R) * W + R, plane + y * N, sizeof(float) * N);
        for (int ky = 0; ky < K; ++ky)
            for (int kx = 0; kx < K; ++kx, dst += P)
                for (int y = 0; y < N; ++y)
                    std::memcpy(dst + y * N, padded + (y + ky) * W + kx, sizeof(float) * N);
    }
}

// Buffers for one thread's pass. The column buffer is sized for 1152 rows of a 128-plane 3x3
// layer, which also covers the 600 rows of the 24-plane 5x5 input layer.
struct Scratch {
    std::vector<float> a = std::vector<float>(size_t(kFilters) * P);
    std::vector<float> b = std::vector<float>(size_t(kFilters) * P);
    std::vector<float> columns = std::vector<float>(size_t(kColumnRows3) * P);
};

// Zero-bordered planes for im2col, one per filter size, per thread.
float* padded_plane(int k) {
    thread_local std::vector<float> padded3(size_t(N + 2) * (N + 2), 0.0f);
    thread_local std::vector<float> padded5(size_t(N + 4) * (N + 4), 0.0f);
    return k == 3 ? padded3.data() : padded5.data();
}

#if defined(__x86_64__)
// The same sweep eight lanes wide, for processors that have AVX2 (checked
// once at run time; the build itself targets plain x86-64). Multiplies and
// adds stay separate, so both widths give the same values.
__attribute__((target("avx2"))) int bias_elu_avx2(float* plane, int n, float bias) {
    const __m256 b = _mm256_set1_ps(bias);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 v = _mm256_add_ps(_mm256_loadu_ps(plane + i), b);
        __m256 x = _mm256_max_ps(_mm256_min_ps(v, zero), _mm256_set1_ps(-87.0f));
        const __m256i rounded = _mm256_cvtps_epi32(_mm256_mul_ps(x, _mm256_set1_ps(1.44269504f)));
        const __m256 k = _mm256_cvtepi32_ps(rounded);
        __m256 r = _mm256_sub_ps(x, _mm256_mul_ps(k, _mm256_set1_ps(0.693359375f)));
        r = _mm256_add_ps(r, _mm256_mul_ps(k, _mm256_set1_ps(2.12194440e-4f)));
        __m256 p = _mm256_set1_ps(1.9875691500e-4f);
        p = _mm256_add_ps(_mm256_mul_ps(p, r), _mm256_set1_ps(1.3981999507e-3f));
        p = _mm256_add_ps(_mm256_mul_ps(p, r), _mm256_set1_ps(8.3334519073e-3f));
        p = _mm256_add_ps(_mm256_mul_ps(p, r), _mm256_set1_ps(4.1665795894e-2f));
        p = _mm256_add_ps(_mm256_mul_ps(p, r), _mm256_set1_ps(1.6666665459e-1f));
        p = _mm256_add_ps(_mm256_mul_ps(p, r), _mm256_set1_ps(5.0000001201e-1f));
        const __m256 e =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(p, r), r), r), one);
        const __m256i scale = _mm256_slli_epi32(_mm256_add_epi32(rounded, _mm256_set1_epi32(127)), 23);
        const __m256 negative = _mm256_sub_ps(_mm256_mul_ps(e, _mm256_castsi256_ps(scale)), one);
        // Both branches of the ELU are computed for all lanes, and the comparison picks v where it
        // is positive.
        _mm256_storeu_ps(plane + i, _mm256_blendv_ps(negative, v, _mm256_cmp_ps(v, zero, _CMP_GT_OQ)));
    }
    return i;
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

void bias_elu(float* plane, int n, float bias) {
    int i = 0;
#if defined(__x86_64__)
    // Each loop resumes at the index where the previous one stopped, so no value gets the bias
    // twice.
    if (kHaveAvx2) i = bias_elu_avx2(plane, n, bias);
#endif
#if defined(__SSE2__)
    const __m128 b = _mm_set1_ps(bias);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    for (; i + 4 <= n; i += 4) {
        const __m128 v = _mm_add_ps(_mm_loadu_ps(plane + i), b);
        const __m128 negative = _mm_sub_ps(exp_nonpositive(_mm_min_ps(v, zero)), one);
        const __m128 positive = _mm_cmpgt_ps(v, zero);
        // SSE2 has no blend instruction, so the mask keeps v in the positive lanes and the
        // exponential result in the others.
        _mm_storeu_ps(plane + i, _mm_or_ps(_mm_and_ps(positive, v), _mm_andnot_ps(positive, negative)));
    }
#endif
    // A plane of 361 values leaves exactly one for this loop, since 360 is a multiple of both 8
    // and 4.
    for (; i < n; ++i) {
        const float v = plane[i] + bias;
        plane[i] = v > 0.0f ? v : std::expm1(v);
    }
}

void im2col(const float* in, int channels, int k, float* columns) {
    if (k == 3)
        im2col_fixed<3>(in, channels, columns, padded_plane(3));
    else
        im2col_fixed<5>(in, channels, columns, padded_plane(5));
}

void im2col_3x3(const float* in, float* columns) { im2col(in, kFilters, 3, columns); }

void conv_layer(const float* in, int channels, int outputs, int k, const float* filters,
                const float* biases, float* out, float* columns) {
    const int depth = channels * k * k;
    im2col(in, channels, k, columns);
    // With beta 0 the old contents of out are not used, so the buffer needs no clearing between
    // layers. Each row of the result is one output plane of P points.
    blas_library().sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, outputs, P, depth, 1.0f,
                         filters, depth, columns, P, 0.0f, out, P);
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
    // The middle layers all read a and write b, because the matrix product cannot work in place.
    // The swap exchanges only the pointers and leaves the newest activations in a, where the last
    // layer expects them whatever the number of layers.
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
