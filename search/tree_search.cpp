#include "search/tree_search.h"

#include "board/game.h"
#include "board/options.h"
#include "search/transposition_table.h"

namespace korvi {

TreeSearch::TreeSearch(Game* g)
    : game(g),
      playout_limit(option_playouts > 0 ? option_playouts : 2147483647),
      use_network(option_nets && g->board_size == 19),
      table(&transposition_table()) {
    root.expand_threshold = 1;
    root.prior = 0.0f;
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

TreeSearch::~TreeSearch() { delete_subtree(root); }

void TreeSearch::record_failure(const char* message) {
    if (!failed.exchange(true)) failure = message;
    run.store(false, std::memory_order_seq_cst);
}

void delete_search(TreeSearch* search) { delete search; }

}  // namespace korvi
