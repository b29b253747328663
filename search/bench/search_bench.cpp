// Search speed in simulations per second.
//
//   korvi_bench_search [SIZE [SECONDS [NETS [THREADS...]]]]
//     One full search_move on an empty board per thread count, the way the
//     program thinks about a move (time budget, early exit, root evaluation).
//     Defaults: 9, 5 seconds, nets 0, threads 1, 8 and the hardware count.
//   korvi_bench_search --scaling [SECONDS]
//     The thread-scaling table: the search threads' simulation loop alone on
//     9x9 without the network and on 19x19 without and with it, at 1, 2, 4, 8
//     and all-but-one hardware threads. One thread runs SECONDS (default 10);
//     every other count runs until its tree has as many simulations, so each
//     row does the same work on a tree of the same size (a simulation costs
//     more in a deeper tree: a count that grew a bigger tree in the same time
//     would look slower than it is). (9x9 never uses the network.)
//   korvi_bench_search --scaling-time [SECONDS]
//     The same table with every count running SECONDS (default 3).
//
// Besides simulations per second of wall time it prints simulations per
// second of processor time (the process's in the first form; in the table
// the search threads', with the percentage of the one-thread figure, and
// then the process's): on a shared machine that figure tells contention
// between the search threads (it falls as threads are added) from a lack of
// free cores (it does not). The search threads' own time leaves out the
// BLAS library's pool, idle on 9x9, but also any pass it runs on the pool.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/game.h"
#include "board/options.h"
#include "board/ownership.h"
#include "network/network.h"
#include "platform/bench_args.h"
#include "search/search_driver.h"
#include "search/simulation.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"
#include "search/worker.h"

using namespace korvi;

namespace {

constexpr int kMaxBenchThreads = 128;

void print_usage(FILE* out, const char* program) {
    std::fprintf(out,
                 "usage: %s [SIZE 2..25 [SECONDS >= 1 [NETS 0|1 [THREADS 1..%d...]]]]\n"
                 "       %s --scaling [SECONDS >= 1]\n"
                 "       %s --scaling-time [SECONDS >= 1]\n",
                 program, kMaxBenchThreads, program, program);
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run {
    int simulations;
    double seconds;
    double cpu;          // the search threads'
    double process_cpu;  // the whole process's, library threads included
    int nodes;
};

double thread_cpu_seconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec + used.tv_nsec * 1e-9;
}

// The loop of the search threads without the driver's stop rules: `threads`
// threads (the calling one among them) simulate from the root of a fresh tree
// for `seconds` of wall time, or, with a `target`, until the root has that
// many visits. Processor time is that of these threads alone:
// the BLAS library's idle pool would otherwise add a constant that flatters
// the many-thread figures.
Run simulation_loop(int size, bool nets, int threads, int seconds, int target) {
    option_nets = nets;
    Game game;
    game_construct(game);
    init_position(game, size, 7.5f);
    // A fresh table per run: the root would otherwise adopt the visits of the
    // previous run's root and inflate the count.
    TranspositionTable table;
    TreeSearch search(&game);
    search.table = &table;
    ownership_reset(ownership_stats_instance());

    std::vector<double> cpu(threads, 0.0);
    auto body = [&search, &cpu, target](int t) {
        const double cpu_start = thread_cpu_seconds();
        PlayoutResult result;
        do {
            simulate_from_root(search, result);
            if (target > 0 && visits_of(search.root) >= target) search.run.store(false);
        } while (search.run.load(std::memory_order_relaxed));
        flush_amaf_credits(search);
        cpu[t] = thread_cpu_seconds() - cpu_start;
    };
    search.threads = threads;
    search.run.store(true);
    const double process_start = cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(body, t);
    std::mutex timer_mutex;
    std::condition_variable timer_wake;
    bool finished = false;
    std::thread timer([&] {
        // A target run has no time limit of its own; it ends with its count.
        std::unique_lock<std::mutex> lock(timer_mutex);
        if (target > 0) {
            timer_wake.wait(lock, [&finished] { return finished; });
        } else {
            timer_wake.wait_for(lock, std::chrono::seconds(seconds), [&finished] { return finished; });
        }
        search.run.store(false);
    });
    body(0);
    for (std::thread& t : pool) t.join();
    {
        std::lock_guard<std::mutex> lock(timer_mutex);
        finished = true;
    }
    timer_wake.notify_one();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double process_cpu = cpu_seconds() - process_start;
    timer.join();
    double cpu_total = 0.0;
    for (double c : cpu) cpu_total += c;
    return {search.root.visits.load(), elapsed, cpu_total, process_cpu, search.node_count.load()};
}

// `equal_work`: the counts after the first run until they have made as many
// simulations as it did in `seconds`.
void scaling_table(int seconds, bool equal_work) {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    std::vector<int> counts = {1, 2, 4, 8, std::max(1, hardware - 1)};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    struct Setting {
        int size;
        bool nets;
    };
    for (const Setting& s : {Setting{9, false}, Setting{19, false}, Setting{19, true}}) {
        double base_rate = 0.0, base_per_cpu = 0.0;
        int target = 0;
        for (int threads : counts) {
            const Run r = simulation_loop(s.size, s.nets, threads, seconds, target);
            if (equal_work && target == 0) target = r.simulations;
            const double rate = r.simulations / r.seconds;
            const double per_cpu = r.simulations / r.cpu;
            if (threads == counts.front()) {
                base_rate = rate;
                base_per_cpu = per_cpu;
            }
            std::printf(
                "%2dx%-2d %-10s threads %3d: %8.0f simulations/s (%5.2fx), %7.0f per processor s "
                "(%3.0f%%); process %7.0f per processor s; %d simulations in %.1f s, %d nodes\n",
                s.size, s.size, s.nets ? "network" : "no network", threads, rate, rate / base_rate,
                per_cpu, 100.0 * per_cpu / base_per_cpu, r.simulations / r.process_cpu, r.simulations,
                r.seconds, r.nodes);
            std::fflush(stdout);
        }
    }
}

void search_moves(int size, int seconds, bool nets, const std::vector<int>& thread_counts) {
    option_nets = nets;
    for (int threads : thread_counts) {
        option_threads = threads;
        Game game;
        game_construct(game);
        init_position(game, size, 7.5f);
        game.move_number = 30;  // past the opening book: always a real search
        // Absolute time: budget = (remaining - 200) / moves expected.
        const int moves_expected = size * size / 5 > 0 ? size * size / 5 : 1;
        game.clock.remaining[kBlack] = seconds * 100 * moves_expected + 200;
        TranspositionTable table;
        TreeSearch search(&game);
        search.table = &table;
        const double cpu_start = cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        const int move = search_move(search, kBlack, 0);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = cpu_seconds() - cpu_start;
        const int visits = search.root.visits.load();
        std::printf(
            "size %d nets %d threads %d: %d visits in %.2f s = %.0f simulations/s; %.2f processor s "
            "= %.0f simulations per processor s; %d nodes, move %d\n",
            size, nets ? 1 : 0, option_threads, visits, elapsed, visits / elapsed, cpu, visits / cpu,
            search.node_count.load(), move);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    network_process_start(argv);  // as the program starts, kernel choice included
    const char* program = argv[0];
    if (argc > 1 && bench_help_arg(argv[1])) {
        print_usage(stdout, program);
        return 0;
    }
    auto refuse = [program](const char* what, const char* text) {
        std::fprintf(stderr, "%s: bad %s '%s'\n", program, what, text);
        print_usage(stderr, program);
        return 1;
    };
    const bool equal_work = argc > 1 && std::strcmp(argv[1], "--scaling") == 0;
    const bool equal_time = argc > 1 && std::strcmp(argv[1], "--scaling-time") == 0;
    if (equal_work || equal_time) {
        int seconds = equal_work ? 10 : 3;
        if (argc > 3) return refuse("argument", argv[3]);
        if (argc > 2 && !bench_int_arg(argv[2], 1, 3600, seconds)) return refuse("seconds", argv[2]);
        init_network();  // as the program does at start-up (it also settles the BLAS threads)
        option_playouts = 0;
        scaling_table(seconds, equal_work);
        return 0;
    }

    int size = 9, seconds = 5, nets = 0;
    if (argc > 1 && !bench_int_arg(argv[1], 2, kMaxBoardSize, size)) return refuse("board size", argv[1]);
    if (argc > 2 && !bench_int_arg(argv[2], 1, 3600, seconds)) return refuse("seconds", argv[2]);
    if (argc > 3 && !bench_int_arg(argv[3], 0, 1, nets)) return refuse("nets flag", argv[3]);
    std::vector<int> thread_counts;
    for (int i = 4; i < argc; ++i) {
        int threads = 0;
        if (!bench_int_arg(argv[i], 1, kMaxBenchThreads, threads)) return refuse("thread count", argv[i]);
        thread_counts.push_back(threads);
    }
    if (thread_counts.empty()) {
        const int all = static_cast<int>(std::thread::hardware_concurrency());
        thread_counts = {1, 8, std::clamp(all, 1, kMaxBenchThreads)};
    }
    init_network();
    option_playouts = 0;
    search_moves(size, seconds, nets != 0, thread_counts);
    return 0;
}
