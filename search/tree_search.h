#pragma once
// The object of one search: the root of its tree and the counters its threads
// share. One lives for one move search or one pondering spell; the tree is
// not reused between moves (the transposition table carries statistics over).

#include <atomic>
#include <cstdint>
#include <string>

#include "search/search_node.h"

namespace korvi {

struct Game;
class TranspositionTable;

constexpr int64_t kNoExpandDeadline = INT64_MAX;

struct TreeSearch {
    Game* game;                       // root position = game's current position; not owned
    SearchNode root;                  // its next_sibling is never used
    std::atomic<int32_t> node_count{0};
    std::atomic<bool> run{false};     // workers simulate while set (seq_cst stores)
    int32_t playout_limit;            // main-thread simulations (option_playouts or "none")
    float best_winrate = 0.0f;        // first root child after the final ordering
    bool use_network;                 // 19x19 with networks on
    TranspositionTable* table;        // the process-wide table (tests may give their own)
    // Steady-clock nanoseconds after which no node is expanded any more (a
    // move past its stop time only plays out from its leaves, so that no
    // thread starts a network pass there is no time for; with statistics
    // adopted from the transposition table one simulation could otherwise
    // expand a whole line). kNoExpandDeadline: none (pondering, tools).
    std::atomic<int64_t> expand_deadline_ns{kNoExpandDeadline};
    // Threads simulating at once (set before they start). With more than one
    // the AMAF credits near the root are gathered per thread and written in
    // batches (search/simulation.h).
    int threads = 1;
    const uint64_t id;                // unique per search object of the process
    std::atomic<bool> failed{false};  // a search thread hit an exception
    std::string failure;              // its message; written once, read after the join

    // Records the first failure and clears `run` so that every thread stops.
    void record_failure(const char* message);
    // Whether expand_deadline_ns has passed.
    bool past_expand_deadline() const;

    explicit TreeSearch(Game* game);
    ~TreeSearch();
    TreeSearch(const TreeSearch&) = delete;
    TreeSearch& operator=(const TreeSearch&) = delete;
};

// Frees the tree and the object; null is ignored.
void delete_search(TreeSearch* search);

}  // namespace korvi
