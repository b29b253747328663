#pragma once
// Choosing one move: budget, (book), root expansion, the search on this
// thread and option_threads - 1 workers until a stop rule fires, the clock
// charge, the report and the pass and resign rules.
//
// Use: TreeSearch search(&game); int v = search_move(search, colour, flags);
// then play v (a vertex, -1 pass, -2 resign) on the game.

#include <cstdint>
#include <functional>

#include "search/search_node.h"

namespace korvi {

struct TreeSearch;

constexpr int kAvoidPass = 1;  // search_move flag: play on rather than pass

// Makes `colour` the side to move of the game and searches its position.
// The game is otherwise unchanged; the caller plays the move. Afterwards
// `search.best_winrate` holds the winrate of the first root child (0 when
// unvisited). Exceptions of the search threads stop the search; the threads
// are joined before the exception leaves.
int search_move(TreeSearch& search, int colour, int flags);

// Everything the final choice needs besides the ordered root.
struct MoveChoiceContext {
    int colour;
    bool avoid_pass;
    int last_move;          // of the position searched
    int board_size;
    uint64_t move_number;
    // Score after dead-stone removal, black ahead when positive; asked only
    // when a rule needs it (it costs playouts).
    std::function<float()> score;
};

// Steps of the final choice over a root already ordered best-first: the pass
// preferences and the resign rule. Prints its decisions; stores the first
// child's winrate in `best_winrate` when that child is visited.
int choose_final_move(const SearchNode& root, const MoveChoiceContext& context, float& best_winrate);

// With network priors, after a move that was not a pass: one simulation is
// enough when the root has a single child or its first prior is more than
// five times the second. Reads the root as linked (before any ordering).
bool is_quick_move(const TreeSearch& search);

// Stop rule of the main loop: orders the root for `colour`; true when its
// first child is clearly ahead of the second or the result is plainly decided.
bool early_exit(SearchNode& root, int colour);

}  // namespace korvi
