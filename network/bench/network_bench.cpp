// korvi_bench_network: passes per second of the processor forward pass, each
// thread running whole passes on its own buffers with one BLAS thread, as the
// search does. Usage: korvi_bench_network [seconds per run] [thread counts...]
// (default: 5 seconds; 1, 8 and the hardware thread count).

#include <cblas.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
    char usage[128];
    std::snprintf(usage, sizeof usage, "usage: %s [SECONDS > 0 [THREADS 1..256...]]\n", argv[0]);
    if (argc > 1 && bench_help_arg(argv[1])) {
        std::fputs(usage, stdout);
        return 0;
    }
    double seconds = 5.0;
    if (argc > 1 && !bench_seconds_arg(argv[1], 0.0, 3600.0, seconds))
        return bench_refuse(argv[0], "seconds", argv[1], usage);
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) {
        int threads = 0;
        if (!bench_int_arg(argv[i], 1, 256, threads)) {
            return bench_refuse(argv[0], "thread count", argv[i], usage);
        }
        counts.push_back(threads);
    }
    openblas_set_num_threads(1);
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
    std::printf("BLAS core %s, %.3f GFLOP per pass\n", openblas_get_corename(), flop * 1e-9);
    for (int threads : counts) {
        if (threads < 1) continue;
        const double rate = run(threads, seconds, input);
        std::printf("threads %3d: %8.1f passes/s, %6.2f ms per pass per thread, %6.1f GFLOP/s per thread\n",
                    threads, rate, 1000.0 * threads / rate, rate * flop * 1e-9 / threads);
    }
    return 0;
}
