/*
 * Runs one search on several threads that share a TreeSearch. Starting raises the run flag and
 * launches workers, which repeat simulations from the root until they read the flag as cleared;
 * stopping clears it and joins them. Scratch positions are per thread, while the tree and the flag
 * are shared.
 */
#include "search/worker.h"

#include <exception>
#include <system_error>

#include "board/game.h"
#include "board/log.h"
#include "network/network.h"
#include "search/simulation.h"
#include "search/tree_search.h"

namespace korvi {

void simulate_from_root(TreeSearch& search, PlayoutResult& result) {
    thread_local Position scratch;
    // Copies just the Position part, so the game's history is not duplicated for each simulation.
    scratch = static_cast<const Position&>(*search.game);
    simulate_once(result, search, scratch, search.root);
}

void record_search_failure(TreeSearch& search, const char* message) { search.record_failure(message); }

void UCTWorker::operator()() const {
    run_recording_failure(*search, [this] {
        network_thread_init();
        PlayoutResult result;
        do {
            simulate_from_root(*search, result);
        } while (search->run.load(std::memory_order_seq_cst));
        flush_amaf_credits(*search);
        wait_evaluations_idle();
    });
}

void SearchThreads::start(TreeSearch& search, int workers) {
    search_ = &search;
    search.threads = 1 + (workers > 0 ? workers : 0);
    // Set before any worker exists: one that read false after its first simulation would leave at
    // once.
    search.run.store(true, std::memory_order_seq_cst);
    threads_.reserve(workers > 0 ? workers : 0);
    for (int i = 0; i < workers; ++i) {
        try {
            threads_.emplace_back(UCTWorker{search.game, &search, &search.root});
        } catch (const std::system_error& e) {
            // Out of threads: search with the ones that did start.
            log_printf("Could not start search thread %d: %s\n", i + 1, e.what());
            break;
        }
    }
}

void SearchThreads::stop() {
    if (search_) search_->run.store(false, std::memory_order_seq_cst);
    wait_evaluations_idle();
    for (std::thread& t : threads_) {
        if (t.joinable()) t.join();
    }
    threads_.clear();
}

}  // namespace korvi
