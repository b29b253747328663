// Playout throughput on several threads at once: each thread runs full
// playouts (no early stop) from the empty board, the way search threads do,
// including the shared ownership update.
//
//   korvi_playout_threads_bench [SIZE] [SECONDS] [THREADS...]
//
// Defaults: 19, 3 seconds per run, thread counts 1 2 4.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "board/ownership.h"
#include "board/pattern3x3.h"
#include "board/playout.h"
#include "board/position.h"

int main(int argc, char** argv) {
    using namespace korvi;
    const int size = argc > 1 ? std::atoi(argv[1]) : 19;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    std::vector<int> counts;
    for (int i = 3; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1, 2, 4};
    if (size < 2 || size > kMaxBoardSize || seconds <= 0) {
        std::fprintf(stderr, "usage: %s [SIZE 2..25] [SECONDS] [THREADS...]\n", argv[0]);
        return 1;
    }
    playout_tables_instance();
    ownership_stats_instance();
    Position start;
    init_position(start, size, 7.5f);

    double single = 0;
    for (int threads : counts) {
        std::atomic<bool> run{true};
        std::vector<long> done(threads, 0);
        std::vector<std::thread> pool;
        const auto t0 = std::chrono::steady_clock::now();
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&, t] {
                PlayoutResult result{};
                long n = 0;
                while (run.load(std::memory_order_relaxed)) {
                    PlayoutPosition p = start;
                    playout_result_clear(result);
                    run_playout(result, p, false);
                    ++n;
                }
                done[t] = n;
            });
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        run = false;
        for (auto& th : pool) th.join();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        long total = 0;
        for (long n : done) total += n;
        const double rate = total / elapsed;
        if (single == 0) single = rate / threads;
        std::printf("%dx%d, %2d threads: %8.0f playouts/s, %7.0f per thread, scaling %.2f\n",
                    size, size, threads, rate, rate / threads, rate / (single * threads));
    }
    return 0;
}
