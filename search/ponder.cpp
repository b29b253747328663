#include "search/ponder.h"

#include <chrono>
#include <exception>
#include <thread>

#include "board/game.h"
#include "board/log.h"
#include "board/options.h"
#include "board/ownership.h"
#include "board/playout.h"
#include "platform/stdin_lines.h"
#include "search/reports.h"
#include "search/simulation.h"
#include "search/tree_search.h"
#include "search/worker.h"

namespace korvi {

void ponder_until(TreeSearch& search, const std::function<bool()>& stop) {
    Game& game = *search.game;

    // Fresh ownership statistics for the simulations to fill; the
    //    estimate itself is not needed.
    ownership_reset(ownership_stats_instance());
    mc_estimate(game, 64);

    // 2-4. The root is not expanded here: the first simulations expand it
    //      like any other node.
    {
        SearchThreads threads;
        threads.start(search, option_threads - 1);
        run_recording_failure(search, [&] {
            PlayoutResult result;
            do {
                simulate_from_root(search, result);
            } while (!stop() && !search.failed.load(std::memory_order_relaxed));
            flush_amaf_credits(search);
        });
        threads.stop();
    }
    if (search.failed.load()) {
        log_printf("Pondering stopped: %s\n", search.failure.c_str());
    }

    // The root statistics and the visit counts, to standard error.
    log_printf("\n");
    print_root_stats(search, game, search.root);
    log_printf("\n%d visits, %d nodes\n\n", visits_of(search.root), search.node_count.load());
}

void ponder_until_input(TreeSearch& search) {
    // A controller sends genmove right after the reply to time_left: not
    // pondering then saves the next move the cost of stopping (a simulation
    // and a network pass on every thread), which its clock would pay.
    const auto settle_end = std::chrono::steady_clock::now() + kPonderSettle;
    do {
        if (stdin_input_pending()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < settle_end);
    ponder_until(search, [] { return stdin_input_pending(); });
}

}  // namespace korvi
