// korvi_bench_network: passes per second of the processor forward pass, each
// thread running whole passes on its own buffers with one BLAS thread, as the
// search does. Usage: korvi_bench_network [seconds per run] [thread counts...]
// (default: 5 seconds; 1, 8 and the hardware thread count).
//
// First it measures the bound of the products on this machine: the matrix
// product of one 3x3 layer (128 x 361 x 1152), alone on one thread, through
// the library and kernel set the engine uses; a whole pass's arithmetic at
// that speed is the time no pass on one thread can beat by much. Each thread
// count then reports its passes against that bound.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "network/blas/blas_library.h"
#include "network/blas/forward_pass.h"
#include "network/symmetry.h"
#include "network/weights.h"
#include "platform/bench_args.h"

using namespace korvi;

namespace {

double run(int threads, double seconds, const std::vector<float>& input) {
    std::atomic<bool> stop{false};
    std::atomic<long> passes{0};
    std::vector<std::thread> workers;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            std::vector<float> output(size_t(kOutputPlanes) * kNetPoints);
            long mine = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                forward_pass(network_weights(), input.data(), output.data());
                ++mine;
            }
            passes += mine;
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& w : workers) w.join();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return passes.load() / elapsed;
}

// GFLOP/s of the middle layers' product on the calling thread, repeated for
// about `seconds` after a warm-up, on the real filters and a column matrix
// unrolled from the given activations.
double product_rate(double seconds, const std::vector<float>& activations) {
    const LayerShape s = layer_shape(1);
    const int depth = s.channels * s.filter_size * s.filter_size;
    std::vector<float> columns(size_t(depth) * kNetPoints);
    std::vector<float> out(size_t(s.outputs) * kNetPoints);
    im2col_3x3(activations.data(), columns.data());
    const float* filters = layer_filters(network_weights(), 1);
    const auto product = [&] {
        blas_library().sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, s.outputs, kNetPoints,
                             depth, 1.0f, filters, depth, columns.data(), kNetPoints, 0.0f,
                             out.data(), kNetPoints);
    };
    for (int i = 0; i < 20; ++i) product();
    long count = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    do {
        for (int i = 0; i < 20; ++i) product();
        count += 20;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < seconds);
    return count * 2.0 * s.outputs * kNetPoints * depth / elapsed * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    blas_library_start(argv);
    char usage[128];
    std::snprintf(usage, sizeof usage, "usage: %s [SECONDS > 0 [THREADS 1..256...]]\n", argv[0]);
    double seconds = 5.0;
    std::vector<int> counts;
    if (const int status = bench_seconds_and_threads(argc, argv, usage, seconds, counts); status >= 0)
        return status;
    if (counts.empty()) counts = {1, 8, static_cast<int>(std::thread::hardware_concurrency())};

    std::vector<float> input(size_t(kInputPlanes) * kNetPoints);
    std::mt19937 generator(1);
    std::bernoulli_distribution bit(0.3);
    for (float& v : input) v = bit(generator) ? 1.0f : 0.0f;

    // 2 * M * N * K per layer, summed over the fourteen layers.
    double flop = 0;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const LayerShape s = layer_shape(layer);
        flop += 2.0 * s.outputs * kNetPoints * s.channels * s.filter_size * s.filter_size;
    }
    std::printf("%s\n%.3f GFLOP per pass\n", blas_library().line.c_str(), flop * 1e-9);

    // Activations of a realistic density for the product's operand.
    std::vector<float> activations(size_t(kFilters) * kNetPoints);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (float& v : activations) v = value(generator);
    const double bound_rate = product_rate(seconds, activations);
    const double bound_ms = flop * 1e-9 / bound_rate * 1000.0;
    std::printf("bound: one 128 x 361 x 1152 product on one thread %.1f GFLOP/s, "
                "so %.2f ms per pass (%.1f passes/s)\n",
                bound_rate, bound_ms, 1000.0 / bound_ms);
    for (int threads : counts) {
        if (threads < 1) continue;
        const double rate = run(threads, seconds, input);
        const double ms = 1000.0 * threads / rate;
        std::printf("threads %3d: %8.1f passes/s, %6.2f ms per pass per thread, %6.1f GFLOP/s "
                    "per thread, %.2f x the bound\n",
                    threads, rate, ms, rate * flop * 1e-9 / threads, ms / bound_ms);
    }
    return 0;
}
