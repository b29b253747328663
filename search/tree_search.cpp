/*
 * Sets up and tears down the state one search's threads share, and holds the two checks that stop
 * work early: a failure clears `run`, a passed deadline ends expansion.
 */
#include "search/tree_search.h"

#include <chrono>

#include "board/game.h"
#include "board/options.h"
#include "search/transposition_table.h"

namespace korvi {

namespace {

// Starts at 1 because a thread's AMAF batch holds id 0 until it is bound to a search.
std::atomic<uint64_t> next_search_id{1};

}  // namespace

TreeSearch::TreeSearch(Game* g)
    : game(g),
      playout_limit(option_playouts > 0 ? option_playouts : 2147483647),
      use_network(option_nets && g->board_size == 19),
      table(&transposition_table()),
      id(next_search_id.fetch_add(1, std::memory_order_relaxed)) {
    // Expansion needs more visits than this: a fresh root plays out at 0 and 1 visits and expands
    // at 2, sooner if the table supplies a higher count.
    root.expand_threshold = 1;
    root.prior = 0.0f;
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

TreeSearch::~TreeSearch() { delete_subtree(root); }

void TreeSearch::record_failure(const char* message) {
    // The exchange lets one thread alone write the string; `failed` turns true before the message
    // is complete, so the flag does not show that it can be read.
    if (!failed.exchange(true)) failure = message;
    run.store(false, std::memory_order_seq_cst);
}

bool TreeSearch::past_expand_deadline() const {
    const int64_t deadline = expand_deadline_ns.load(std::memory_order_relaxed);
    if (deadline == kNoExpandDeadline) return false;
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    return now >= deadline;
}

void delete_search(TreeSearch* search) { delete search; }

}  // namespace korvi
