#pragma once
// The forward pass on the OpenCL device: every pass runs on the calling
// thread's own queue and ends with a blocking wait, so an evaluation is
// complete when the call returns.

#include <atomic>
#include <cstdint>
#include <vector>

#include "network/network.h"
#include "network/opencl/opencl_backend.h"

namespace korvi {

// Floats of the activation buffers of a pass (128 planes of 361 points).
constexpr int kActivationFloats = 128 * 361;  // 46,208
// Bytes of the merge buffer: room for 64 channel groups x 361 x 128 partial sums.
constexpr size_t kMergeBytes = size_t(64) * 361 * 128 * sizeof(float);

// Counts one evaluation in flight, in the thread's count and the back end's,
// for exactly the guard's lifetime: both are lowered again when a pass
// leaves by an exception.
class EvaluationInFlight {
public:
    EvaluationInFlight(std::atomic<int32_t>& thread_count, std::atomic<int32_t>& global_count)
        : thread_count_(thread_count), global_count_(global_count) {
        thread_count_.fetch_add(1, std::memory_order_acq_rel);
        global_count_.fetch_add(1, std::memory_order_acq_rel);
    }
    ~EvaluationInFlight() {
        thread_count_.fetch_sub(1, std::memory_order_acq_rel);
        global_count_.fetch_sub(1, std::memory_order_acq_rel);
    }
    EvaluationInFlight(const EvaluationInFlight&) = delete;
    EvaluationInFlight& operator=(const EvaluationInFlight&) = delete;

private:
    std::atomic<int32_t>& thread_count_;
    std::atomic<int32_t>& global_count_;
};

// Output lanes per convolution work group: up to 32 on wide devices, else
// the largest power of two not above wavefront / 2 (1 when that is 0),
// never above outputs and always a divisor of outputs (a work group must
// tile the launch exactly).
int group_width(int wavefront, int outputs);

// Enqueues one layer (convolution into merge, then merge with bias and ELU
// into out) on the thread's queue, with g output lanes per group. An enqueue
// or argument failure is written to stderr ("Error in convolve: " or
// "Error in merge: ", the call's name, ": ", the code) and the layer is left
// unfinished; the pass goes on.
void run_layer(ThreadData& thread, int filter_size, int channels, int outputs, int g,
               const cl::Buffer& in, const cl::Buffer& out, const cl::Buffer& merge,
               const std::vector<cl::Buffer>& layer_buffers);

// Runs `layers` on `input` (channels of the first layer x 361 floats) and
// returns the last layer's outputs x 361 floats. Sets the calling thread up
// when it was not. A back end that is not ready, no layers or a too large
// input throw before anything is counted; a failing buffer creation, copy,
// read or wait throws std::runtime_error naming the call and its code, with
// both in-flight counts lowered again.
std::vector<float> opencl_forward_pass(OpenCLBackend& backend, const std::vector<ConvLayer>& layers,
                                       const std::vector<float>& input);

// forward_symmetry of network/network.h on the given layers.
std::vector<ScoredMove> opencl_forward_symmetry(OpenCLBackend& backend,
                                                const std::vector<ConvLayer>& layers,
                                                const PlayoutPosition& position,
                                                const InputPlanes& planes, int symmetry);

// Returns once the back end's count of evaluations in flight is not above 0.
void wait_evaluations_idle(OpenCLBackend& backend);

}  // namespace korvi
