#include "network/opencl/kernel_source.h"

namespace korvi {

namespace {

// Strip row srow of plane lx covers board row row - r + srow. convolve3's
// strip has a zero column on each side (board column x at strip column
// x + 1), so its inner loop needs no edge test; convolve5 tests instead,
// which keeps its strip at 19 columns.
//
// The chunk loop works on 7 output columns at a time (0-6, 7-13, 14-18):
// every work item leaves its responses in row_buff, then the first
// "columns in chunk" items of each output lane add the 8 planes in order.
// The second barrier keeps the next chunk from overwriting row_buff while
// it is still being read.
const char* const kProgram = R"CLC(
#define BOARD 19
#define POINTS 361
#define GROUP_SHIFT 3
#define GROUP_PLANES 8
#define CHUNK 7

#define CONVOLVE_BODY(K, W, PAD)                                                   \
    const int c = get_global_id(0);                                                \
    const int o = get_global_id(1);                                                \
    const int row = get_global_id(2);                                              \
    const int channels = get_global_size(0);                                       \
    const int outputs = get_global_size(1);                                        \
    const int lx = get_local_id(0);                                                \
    const int ly = get_local_id(1);                                                \
    const int g = get_local_size(1);                                               \
    const int r = K / 2;                                                           \
    __global const float* plane = in + c * POINTS;                                 \
    if (g < W) {                                                                   \
        if (ly == 0) {                                                             \
            for (int srow = 0; srow < K; srow++) {                                 \
                const int br = row - r + srow;                                     \
                __local float* dst = channel_buff + (lx * K + srow) * W;           \
                for (int sc = 0; sc < W; sc++) {                                   \
                    const int bc = sc - PAD;                                       \
                    dst[sc] = (br >= 0 && br < BOARD && bc >= 0 && bc < BOARD)     \
                                  ? plane[br * BOARD + bc] : 0.0f;                 \
                }                                                                  \
            }                                                                      \
        }                                                                          \
    } else if (ly < W) {                                                           \
        const int bc = ly - PAD;                                                   \
        for (int srow = 0; srow < K; srow++) {                                     \
            const int br = row - r + srow;                                         \
            channel_buff[(lx * K + srow) * W + ly] =                               \
                (br >= 0 && br < BOARD && bc >= 0 && bc < BOARD)                   \
                    ? plane[br * BOARD + bc] : 0.0f;                               \
        }                                                                          \
    }                                                                              \
    float filter[K * K];                                                           \
    __global const float* w = weights + (o * channels + c) * (K * K);              \
    for (int f = 0; f < K * K; f++) filter[f] = w[f];                              \
    barrier(CLK_LOCAL_MEM_FENCE);                                                  \
    __local const float* strip = channel_buff + lx * K * W;                        \
    const int group = c >> GROUP_SHIFT;                                            \
    for (int cw = 0; cw < BOARD; cw++) {                                           \
        const int lane = cw % CHUNK;                                               \
        float sum = 0.0f;                                                          \
        CONVOLVE_POINT_##K                                                         \
        row_buff[(ly * GROUP_PLANES + lx) * CHUNK + lane] = sum;                   \
        if (lane == CHUNK - 1 || cw == BOARD - 1) {                                \
            barrier(CLK_LOCAL_MEM_FENCE);                                          \
            const int start = cw - lane;                                           \
            if (lx <= lane) {                                                      \
                __local const float* rb = row_buff + ly * GROUP_PLANES * CHUNK + lx; \
                float total = 0.0f;                                                \
                for (int p = 0; p < GROUP_PLANES; p++) total += rb[p * CHUNK];     \
                merge[((group * BOARD + row) * BOARD + start + lx) * outputs + o] = total; \
            }                                                                      \
            barrier(CLK_LOCAL_MEM_FENCE);                                          \
        }                                                                          \
    }

#define CONVOLVE_POINT_5                                                           \
    for (int ky = 0; ky < 5; ky++) {                                               \
        for (int kx = 0; kx < 5; kx++) {                                           \
            const int col = cw - 2 + kx;                                           \
            if (col >= 0 && col < BOARD) sum += filter[ky * 5 + kx] * strip[ky * 19 + col]; \
        }                                                                          \
    }

#define CONVOLVE_POINT_3                                                           \
    for (int ky = 0; ky < 3; ky++) {                                               \
        for (int kx = 0; kx < 3; kx++) sum += filter[ky * 3 + kx] * strip[ky * 21 + cw + kx]; \
    }

__kernel void convolve5(__global const float* in, __global float* merge,
                        __global const float* weights, __local float* channel_buff,
                        __local float* row_buff) {
    CONVOLVE_BODY(5, 19, 0)
}

__kernel void convolve3(__global const float* in, __global float* merge,
                        __global const float* weights, __local float* channel_buff,
                        __local float* row_buff) {
    CONVOLVE_BODY(3, 21, 1)
}

__kernel void merge(__global const float* in, __global float* out,
                    __constant float* biases, int channels) {
    const int o = get_global_id(0);
    const int b = get_global_id(1);
    const int outputs = get_global_size(0);
    float sum = biases[o];
    for (int c = 0; c < channels; c++) sum += in[(c * POINTS + b) * outputs + o];
    out[o * POINTS + b] = sum > 0.0f ? sum : exp(sum) - 1.0f;
}
)CLC";

}  // namespace

// Defined before its initialiser below: in one file, static objects are
// constructed in order, so the string exists when the text is stored.
std::string kernel_source;

namespace {

// Runs before main; nothing else reads the text during static initialisation.
const bool init_kernel_source = [] {
    kernel_source = kProgram;
    return true;
}();

}  // namespace

}  // namespace korvi
