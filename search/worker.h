#pragma once
// The threads of one search: the calling thread plus option_threads - 1
// workers, started for that search and joined at its end (no pool).
//
// A search loop of its own (pondering, for one) is built from these pieces:
//   SearchThreads threads; threads.start(search, option_threads - 1);
//   PlayoutResult r; do simulate_from_root(search, r); while (!stop_wanted());
//   threads.stop(); print_root_stats(search, *search.game, search.root);

#include <exception>
#include <thread>
#include <vector>

#include "board/playout.h"
#include "search/search_node.h"

namespace korvi {

struct Game;
struct TreeSearch;

// One simulation from the search's root on this thread's scratch copy of the
// game position (the copy reuses its storage from one simulation to the next).
void simulate_from_root(TreeSearch& search, PlayoutResult& result);

void record_search_failure(TreeSearch& search, const char* message);

// Runs `body`; an exception it lets out is recorded in the search (which
// stops it) instead of leaving the thread.
template <class Body>
void run_recording_failure(TreeSearch& search, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        record_search_failure(search, e.what());
    } catch (...) {
        record_search_failure(search, "unknown error");
    }
}

// The body of a worker thread: simulations from the root until the search's
// `run` flag is cleared, at least one. An exception stops the whole search:
// it is recorded in the search and `run` is cleared.
struct UCTWorker {
    Game* game;
    TreeSearch* search;
    SearchNode* root;

    void operator()() const;
};

// Starts and joins the workers of one search. The destructor stops and joins
// them, so no worker outlives the search call, also on an exception.
class SearchThreads {
public:
    SearchThreads() = default;
    SearchThreads(const SearchThreads&) = delete;
    SearchThreads& operator=(const SearchThreads&) = delete;
    ~SearchThreads() { stop(); }

    // Sets `run`, then starts `workers` threads (none when 0 or less). When the
    // system refuses a thread the search goes on with those already started.
    void start(TreeSearch& search, int workers);
    // Clears `run` and joins every worker; safe to call twice.
    void stop();

private:
    TreeSearch* search_ = nullptr;
    std::vector<std::thread> threads_;
};

}  // namespace korvi
