// The OpenCL forward pass against the processor pass (the numeric reference,
// network/blas/forward_pass.h, linked by its own name): single layers against
// a direct convolution for every work-group shape, whole passes on fixed
// positions for all eight symmetries, threads at once, the in-flight counts
// and the launch failure reports.

#include <gtest/gtest.h>

#include <cstdlib>

#include <atomic>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/direct_convolution.h"
#include "board/position.h"
#include "network/backend.h"
#include "network/blas/forward_pass.h"
#include "network/network.h"
#include "network/opencl/opencl_backend.h"
#include "network/opencl/opencl_forward.h"
#include "network/softmax.h"
#include "network/weights.h"
#include "tests/board_fixture.h"

namespace korvi {
namespace {

using testing::point;
using testing::random_values;

// Compares OpenCL results with processor results, from single layers up to whole networks. Tests
// that need a device start with REQUIRE_DEVICE, which skips them when the shared backend is not
// ready. Layer tests load one filter and bias and call run_layer directly; network tests register
// all layers and set opencl_forward_symmetry against reference_pass on the same planes and
// symmetry. The other tests watch the in-flight counters, which must be back at zero once passes
// end or throw, and the stderr text of refused launches.
OpenCLBackend* backend_or_null() {
    // PoCL's processor device takes every core by default; the tests share
    // the machine (read at PoCL's start, so before the first OpenCL call).
    setenv("POCL_MAX_PTHREAD_COUNT", "4", 0);
    OpenCLBackend& backend = opencl_backend_instance();
    return backend.ready ? &backend : nullptr;
}

// Declares `backend` in the test's own scope, so it must stand as a statement of its own in the
// test body. GTEST_SKIP returns from the function it is written in, which a helper function could
// not do for its caller.
#define REQUIRE_DEVICE(backend)                                                      \
    OpenCLBackend* backend = backend_or_null();                                      \
    if (!backend) GTEST_SKIP() << "no OpenCL platform with a usable device"

// One layer through run_layer with an explicit group width g.
std::vector<float> device_layer(OpenCLBackend& backend, const std::vector<float>& in, int channels,
                                int outputs, int k, int g, const std::vector<float>& w,
                                const std::vector<float>& bias) {
    std::vector<ConvLayer> layers;
    // Filter first, then bias, both under layer index 0, whose buffers run_layer receives below.
    push_weights(layers, 0, w.size(), w.data());
    push_weights(layers, 0, bias.size(), bias.data());
    // The calling thread's data is set up here before it is fetched and dereferenced on the next
    // line.
    opencl_thread_init(backend);
    ThreadData& thread = *opencl_thread_data();
    // The cl::Buffer constructor takes a non-const host pointer, so the const input is copied
    // first.
    std::vector<float> host_in = in;
    const cl::Buffer in_buffer(CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                               host_in.size() * sizeof(float), host_in.data());
    // Prefilled with -7 and copied to the device, so a point that no kernel writes comes back as
    // -7 and stands out in the comparison.
    std::vector<float> out(size_t(outputs) * kNetPoints, -7.0f);
    const cl::Buffer out_buffer(CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR,
                                out.size() * sizeof(float), out.data());
    const cl::Buffer merge(CL_MEM_READ_WRITE, kMergeBytes);
    run_layer(thread, k, channels, outputs, g, in_buffer, out_buffer, merge, layers[0].buffers);
    // A blocking read: out is filled before it is returned and before the buffers go out of scope.
    thread.queue.enqueueReadBuffer(out_buffer, CL_TRUE, 0, out.size() * sizeof(float), out.data());
    return out;
}

TEST(OpenCLForward, LayerMatchesDirectConvolutionForEveryGroupWidth) {
    REQUIRE_DEVICE(backend);
    // g = 1 (narrow devices), 19-20 (convolve3's strip copied by one item,
    // convolve5's by columns), 21-32 (column copy in both), the last layer's 3.
    struct Case {
        int k, channels, outputs, g;
    };
    // In each case g divides the number of outputs, for example 152 = 8 * 19 and 168 = 8 * 21; a g
    // that does not is refused at launch, as the last test shows.
    const Case cases[] = {
        {5, 24, 8, 1},   {5, 24, 8, 4},   {5, 24, 152, 19}, {5, 24, 40, 20}, {5, 24, 32, 32},
        {3, 16, 8, 1},   {3, 16, 40, 20}, {3, 16, 168, 21}, {3, 16, 32, 32}, {3, 128, 3, 3},
        {3, 128, 16, 8},
    };
    // Each case takes three seeds, 11 to 13 for the first and 14 to 16 for the second, so data
    // differs between cases but repeats from run to run.
    unsigned seed = 11;
    for (const Case& c : cases) {
        const auto in = random_values(size_t(c.channels) * kNetPoints, 1.0f, seed++);
        const auto w = random_values(size_t(c.outputs) * c.channels * c.k * c.k, 0.3f, seed++);
        const auto bias = random_values(c.outputs, 0.5f, seed++);
        const auto expected = testing::direct_layer(in, c.channels, c.outputs, c.k, w.data(), bias.data());
        const auto got = device_layer(*backend, in, c.channels, c.outputs, c.k, c.g, w, bias);
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_NEAR(got[i], expected[i], 1e-4f * (1.0f + std::fabs(expected[i])))
                << "k " << c.k << " outputs " << c.outputs << " g " << c.g << ": output "
                << i / kNetPoints << " point " << i % kNetPoints;
        }
    }
}

// Whole networks with weights of a trained-looking scale, so that fourteen
// layers neither die out nor blow up and the priors differ between points.
std::vector<float> random_network(unsigned seed) {
    std::vector<float> weights(kNetworkWeightCount);
    std::mt19937 generator(seed);
    for (int l = 0; l < kLayerCount; ++l) {
        const LayerShape s = layer_shape(l);
        // Uniform values in [-s, s] have variance s * s / 3. With s = 1.7 / sqrt(n) for n inputs
        // per output, the n variances add up to 2.89 / 3, about 0.96, so the signal keeps roughly
        // its size from layer to layer. For 128 channels and a 3x3 filter, n = 1152 and s is about
        // 0.05.
        const float scale = 1.7f / std::sqrt(float(s.channels * s.filter_size * s.filter_size));
        std::uniform_real_distribution<float> filter(-scale, scale), bias(-0.1f, 0.1f);
        float* f = weights.data() + layer_offset(l);
        for (size_t i = 0; i < layer_weight_count(l); ++i) f[i] = filter(generator);
        // A layer's biases lie directly behind its filter weights, one per output.
        for (int o = 0; o < s.outputs; ++o) f[layer_weight_count(l) + o] = bias(generator);
    }
    return weights;
}

// Processor counterpart of opencl_forward_symmetry. The same symmetry goes to planes_to_input and
// to scored_empty_points, so that the priors are assigned to the board points they were computed
// for.
std::vector<ScoredMove> reference_pass(const std::vector<float>& weights,
                                       const PlayoutPosition& position, const InputPlanes& planes,
                                       int symmetry) {
    std::vector<float> input(size_t(kInputPlanes) * kNetPoints);
    std::vector<float> output(size_t(kOutputPlanes) * kNetPoints);
    std::vector<float> probabilities(kNetPoints);
    planes_to_input(planes, symmetry, input.data());
    forward_pass(weights.data(), input.data(), output.data());
    softmax(output.data(), probabilities.data(), kNetPoints);
    return scored_empty_points(position, probabilities.data(), symmetry);
}

// An empty board, an opening with a capture and a ko, and a crowded corner
// next to the edges where the zero padding matters.
std::vector<Position> fixed_positions() {
    std::vector<Position> positions(3);
    for (Position& p : positions) init_position(p, 19, 7.5f);
    for (const char* m : {"q16", "d4", "c16", "q3", "e17", "r5"}) {
        // The colour is read from the position before each move, so the list needs to hold points
        // only.
        const int colour = positions[1].to_move;
        position_play(positions[1], colour, point(positions[1], m));
    }
    const char* corner[] = {"a1", "b1", "a2", "c1", "b2", "a3", "t19", "s19", "t18", "s18"};
    for (const char* m : corner) {
        const int colour = positions[2].to_move;
        position_play(positions[2], colour, point(positions[2], m));
    }
    return positions;
}

// A failed ASSERT returns from this helper only, so the caller goes on with the next symmetry;
// `what` tells the failures apart. The size check comes first because the loop indexes both lists
// by the length of got.
void expect_same_lists(const std::vector<ScoredMove>& got, const std::vector<ScoredMove>& expected,
                       const std::string& what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].vertex, expected[i].vertex) << what << ", entry " << i;
        // The fixed part governs tiny priors and the relative part larger ones: a prior of 0.1 may
        // differ by about 0.0002, one near zero by 0.000002.
        ASSERT_NEAR(got[i].prior, expected[i].prior, 2e-6f + 2e-3f * expected[i].prior)
            << what << ", vertex " << got[i].vertex;
    }
}

// Registers the weights once and reuses the layers for every position and symmetry, so state left
// over from one pass would show up in a later comparison.
void compare_with_reference(OpenCLBackend& backend, const std::vector<float>& weights) {
    std::vector<ConvLayer> layers;
    register_layers(layers, weights.data());
    ASSERT_EQ(layers.size(), size_t(kLayerCount));
    int position_index = 0;
    for (const Position& p : fixed_positions()) {
        // The planes are built once per position in board orientation; each pass applies the
        // symmetry itself.
        InputPlanes planes{};
        input_planes(p, planes);
        for (int s = 0; s < kSymmetryCount; ++s) {
            const std::string what =
                "position " + std::to_string(position_index) + ", symmetry " + std::to_string(s);
            expect_same_lists(opencl_forward_symmetry(backend, layers, p, planes, s),
                              reference_pass(weights, p, planes, s), what);
        }
        ++position_index;
    }
}

TEST(OpenCLForward, RandomNetworkMatchesProcessorPassInEverySymmetry) {
    REQUIRE_DEVICE(backend);
    compare_with_reference(*backend, random_network(5));
}

TEST(OpenCLForward, CompiledInNetworkMatchesProcessorPass) {
    REQUIRE_DEVICE(backend);
    const std::vector<float> weights(network_weights(), network_weights() + kNetworkWeightCount);
    compare_with_reference(*backend, weights);
}

TEST(OpenCLForward, ThreadsAtOnceGetTheSequentialResults) {
    REQUIRE_DEVICE(backend);
    std::vector<ConvLayer> layers;
    // The weight vector is a temporary that dies at the end of this statement, so its pointer is
    // valid only during the call.
    register_layers(layers, random_network(9).data());
    const std::vector<Position> positions = fixed_positions();
    std::vector<InputPlanes> planes(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) input_planes(positions[i], planes[i]);

    constexpr int kThreads = 4;
    // Spreads positions and symmetries over the threads so that different inputs are in flight
    // together: t = 2, k = 1 takes position 3 % 3 = 0 under symmetry 7, while t = 3, k = 1 takes
    // position 1 under symmetry 10 % 8 = 2.
    auto job = [&](int t, int k) {
        const size_t i = size_t(t + k) % positions.size();
        return opencl_forward_symmetry(*backend, layers, positions[i], planes[i], (t * 3 + k) % 8);
    };
    std::vector<std::vector<std::vector<ScoredMove>>> expected(kThreads), got(kThreads);
    // The expected lists are computed before any worker starts, so no concurrent pass can
    // influence them.
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < 3; ++k) expected[t].push_back(job(t, k));

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each worker appends only to its own got[t]. The outer vector has its full size already
        // and is not resized, so no lock is needed.
        threads.emplace_back([&, t] {
            opencl_thread_init(*backend);
            for (int k = 0; k < 3; ++k) got[t].push_back(job(t, k));
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Compared exactly, without a tolerance: the same job has to give the same list whether or not
    // other threads are running.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], expected[t]) << "thread " << t;
    EXPECT_EQ(backend->in_flight.load(), 0);
}

TEST(OpenCLForward, InFlightCountsExactAndLoweredOnException) {
    // Local counters stand in for the thread's and the backend's, so this test needs no device.
    std::atomic<int32_t> thread_count{0}, global_count{0};
    {
        EvaluationInFlight outer(thread_count, global_count);
        EXPECT_EQ(thread_count.load(), 1);
        EXPECT_EQ(global_count.load(), 1);
        try {
            EvaluationInFlight inner(thread_count, global_count);
            EXPECT_EQ(global_count.load(), 2);
            throw std::runtime_error("pass failed");
        } catch (const std::runtime_error&) {
        }
        // Unwinding destroyed inner before the handler ran, while outer is still alive, so each
        // count drops from 2 to 1 and not to 0.
        EXPECT_EQ(thread_count.load(), 1);
        EXPECT_EQ(global_count.load(), 1);
    }
    EXPECT_EQ(thread_count.load(), 0);
    EXPECT_EQ(global_count.load(), 0);
}

TEST(OpenCLForward, PassesLeaveNothingInFlight) {
    REQUIRE_DEVICE(backend);
    std::vector<ConvLayer> layers;
    register_layers(layers, random_network(3).data());
    Position p;
    init_position(p, 19, 7.5f);
    InputPlanes planes{};
    input_planes(p, planes);
    opencl_forward_symmetry(*backend, layers, p, planes, 0);
    EXPECT_EQ(backend->in_flight.load(), 0);
    // The calling thread's own count is separate from the backend's total, and both have to be
    // lowered.
    EXPECT_EQ(opencl_thread_data()->in_flight.load(), 0);
    wait_evaluations_idle(*backend);  // returns at once when idle

    // A pass refused before it starts counts nothing either.
    EXPECT_THROW(opencl_forward_pass(*backend, {}, {}), std::invalid_argument);
    EXPECT_EQ(backend->in_flight.load(), 0);
}

TEST(OpenCLForward, WaitReturnsOnlyWhenEveryThreadIsIdle) {
    REQUIRE_DEVICE(backend);
    std::atomic<int32_t> other_thread_count{0};
    std::atomic<bool> release{false}, waited{false};
    std::atomic<bool> counted{false};
    std::thread evaluator([&] {
        // Raises the backend's count without running a pass, which lets the test decide exactly
        // when the evaluation ends.
        EvaluationInFlight in_flight(other_thread_count, backend->in_flight);
        // Set only after the guard exists, so the waiter cannot start while the count is still
        // zero.
        counted = true;
        while (!release.load()) std::this_thread::yield();
    });
    while (!counted.load()) std::this_thread::yield();
    std::thread waiter([&] {
        wait_evaluations_idle(*backend);
        waited = true;
    });
    // Leaves the waiter 50 ms in which a premature return would become visible in waited.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A non-fatal check: an ASSERT would return here with both threads still joinable, and their
    // destructors would end the program.
    EXPECT_FALSE(waited.load());
    // Ends the evaluator's loop; its guard then lowers the count, which in turn lets the waiter
    // return.
    release = true;
    evaluator.join();
    waiter.join();
    EXPECT_TRUE(waited.load());
    EXPECT_EQ(backend->in_flight.load(), 0);
}

TEST(OpenCLForward, LaunchFailuresAreReportedAndThePassGoesOn) {
    REQUIRE_DEVICE(backend);
    const auto in = random_values(size_t(16) * kNetPoints, 1.0f, 1);
    // 3 lanes do not tile 8 outputs: the convolution launch is refused.
    const auto w8 = random_values(size_t(8) * 16 * 9, 0.3f, 2);
    const auto b8 = random_values(8, 0.5f, 3);
    ::testing::internal::CaptureStderr();
    // The returned values are ignored, since only the report matters here. Coming back without an
    // exception shows that a refused launch does not abort the layer.
    device_layer(*backend, in, 16, 8, 3, 3, w8, b8);
    std::string err = ::testing::internal::GetCapturedStderr();
    // -54 is OpenCL's CL_INVALID_WORK_GROUP_SIZE, given here because 8 is not a multiple of 3.
    EXPECT_NE(err.find("Error in convolve: clEnqueueNDRangeKernel: -54"), std::string::npos) << err;
    // The merge is still launched after the refused convolution, and its 8 outputs fill one group
    // of 8.
    EXPECT_EQ(err.find("Error in merge"), std::string::npos) << err;

    // 12 outputs do not tile merge's groups of 8: only the merge is refused.
    const auto w12 = random_values(size_t(12) * 16 * 9, 0.3f, 4);
    const auto b12 = random_values(12, 0.5f, 5);
    ::testing::internal::CaptureStderr();
    // With g = 4 the convolution fits, as 12 = 3 * 4, but 12 leaves a remainder of 4 in groups of
    // 8.
    device_layer(*backend, in, 16, 12, 3, 4, w12, b12);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error in merge: clEnqueueNDRangeKernel: -54"), std::string::npos) << err;
    EXPECT_EQ(err.find("Error in convolve"), std::string::npos) << err;
}

}  // namespace
}  // namespace korvi
