// Search speed on an empty board: simulations per second for a list of
// thread counts, each a full search_move with a fixed thinking budget.
//
//   korvi_bench_search [size] [seconds] [nets 0|1] [threads...]
//   e.g. korvi_bench_search 9 5 0 1 8 15
//
// The driver prints its own report on standard error (the "vps" line); this
// program adds one summary line per thread count on standard output, with
// the processor time used: on a shared machine simulations per processor
// second tell contention (it falls) from a lack of free cores (it does not).

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "board/game.h"
#include "board/options.h"
#include "network/network.h"
#include "search/search_driver.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"

using namespace korvi;

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    network_process_start(argv);  // as the program starts, kernel choice included
    const int size = argc > 1 ? std::atoi(argv[1]) : 9;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
    const bool nets = argc > 3 ? std::atoi(argv[3]) != 0 : false;
    std::vector<int> thread_counts;
    for (int i = 4; i < argc; ++i) thread_counts.push_back(std::atoi(argv[i]));
    if (thread_counts.empty()) {
        const int all = static_cast<int>(std::thread::hardware_concurrency());
        thread_counts = {1, 8, all > 0 ? all : 1};
    }
    init_network();  // as the program does at start-up (it also settles the BLAS threads)
    option_nets = nets;
    option_playouts = 0;

    for (int threads : thread_counts) {
        option_threads = threads > 0 ? threads : 1;
        Game game;
        game_construct(game);
        init_position(game, size, 7.5f);
        game.move_number = 30;  // past the opening book: always a real search
        // Absolute time: budget = (remaining - 200) / moves expected.
        const int moves_expected = size * size / 5 > 0 ? size * size / 5 : 1;
        game.clock.remaining[kBlack] = seconds * 100 * moves_expected + 200;
        // A fresh table per run: the root would otherwise adopt the visits of
        // the previous run's root and inflate the count.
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
    return 0;
}
