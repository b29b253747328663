// korvi_bench_opencl: passes per second of the OpenCL forward pass, each
// thread running whole passes on its own queue, as the search threads do.
// Usage: korvi_bench_opencl [seconds per run [thread counts...]]
// (default: 5 seconds; 1 and 8 threads).

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "board/options.h"
#include "network/network.h"
#include "platform/bench_args.h"

using namespace korvi;

namespace {

// A mid-opening position: a few stones in each corner.
Position bench_position() {
    Position p;
    init_position(p, 19, 7.5f);
    const int moves[][2] = {{15, 15}, {3, 3}, {2, 15}, {15, 2}, {4, 16}, {16, 4}};
    for (const auto& m : moves) position_play(p, p.to_move, vertex_at(p, m[0], m[1]));
    return p;
}

double run(int threads, double seconds, const Position& position) {
    NeuralNetwork& net = init_network();
    InputPlanes planes{};
    input_planes(position, planes);
    std::atomic<bool> stop{false};
    std::atomic<long> passes{0};
    std::vector<std::thread> workers;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            network_thread_init();
            long mine = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                forward_symmetry(net, position, planes, int(mine + t) % kSymmetryCount);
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
    double seconds = 5.0;
    std::vector<int> counts;
    if (const int status = bench_seconds_and_threads(argc, argv, usage, seconds, counts); status >= 0)
        return status;
    if (counts.empty()) counts = {1, 8};

    init_network();
    if (!option_nets) return 1;  // set-up failed and said why
    const Position position = bench_position();
    run(1, 0.5, position);  // the device compiles its work-group shapes on first use
    for (int threads : counts) {
        if (threads < 1) continue;
        std::printf("%2d threads: %8.1f passes/s\n", threads, run(threads, seconds, position));
        std::fflush(stdout);
    }
    return 0;
}
