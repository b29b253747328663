// Playout throughput on several threads at once: each thread runs full
// playouts (no early stop) from the empty board, the way search threads do,
// including the shared ownership update.
//
//   korvi_playout_threads_bench [SIZE] [SECONDS] [THREADS...]
//
// Defaults: 19, 3 seconds per run, thread counts 1 2 4. Besides the wall
// clock rate it prints playouts per second of the threads' own processor
// time: spinning on the ownership lock would show there even on a machine
// too busy for the wall clock figures to mean much.

#include <time.h>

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
#include "platform/bench_args.h"

int main(int argc, char** argv) {
    using namespace korvi;
    char usage[160];
    std::snprintf(usage, sizeof usage, "usage: %s [SIZE 2..25 [SECONDS > 0 [THREADS 1..256...]]]\n", argv[0]);
    if (argc > 1 && bench_help_arg(argv[1])) {
        std::fputs(usage, stdout);
        return 0;
    }
    int size = 19;
    double seconds = 3.0;
    if (argc > 1 && !bench_int_arg(argv[1], 2, kMaxBoardSize, size))
        return bench_refuse(argv[0], "board size", argv[1], usage);
    if (argc > 2 && !bench_seconds_arg(argv[2], 0.0, 3600.0, seconds))
        return bench_refuse(argv[0], "seconds", argv[2], usage);
    std::vector<int> counts;
    for (int i = 3; i < argc; ++i) {
        int threads = 0;
        if (!bench_int_arg(argv[i], 1, 256, threads)) {
            return bench_refuse(argv[0], "thread count", argv[i], usage);
        }
        counts.push_back(threads);
    }
    if (counts.empty()) counts = {1, 2, 4};
    playout_tables_instance();
    ownership_stats_instance();
    Position start;
    init_position(start, size, 7.5f);

    double single = 0;
    for (int threads : counts) {
        std::atomic<bool> run{true};
        std::vector<long> done(threads, 0);
        std::vector<double> cpu(threads, 0.0);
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
                timespec used;
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
                cpu[t] = used.tv_sec + used.tv_nsec * 1e-9;
            });
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        run = false;
        for (auto& th : pool) th.join();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        long total = 0;
        double cpu_total = 0;
        for (int t = 0; t < threads; ++t) {
            total += done[t];
            cpu_total += cpu[t];
        }
        const double rate = total / elapsed;
        if (single == 0) single = rate / threads;
        std::printf(
            "%dx%d, %2d threads: %8.0f playouts/s, %7.0f per thread, scaling %.2f, "
            "%7.0f per cpu-second\n",
            size, size, threads, rate, rate / threads, rate / (single * threads),
            total / cpu_total);
    }
    return 0;
}
