#pragma once
// One Monte-Carlo simulation: descend from a node on a private position,
// expand the leaf once it has been visited often enough, play one playout
// and back its result up the path (with all-moves-as-first credits for the
// children of every node on it). Every search thread runs it concurrently on
// the same tree.

#include <cstdint>

#include "board/playout.h"
#include "board/position.h"
#include "search/search_node.h"

namespace korvi {

struct TreeSearch;

// Leaves are no longer expanded once the search holds more nodes than this.
constexpr int32_t kMaxTreeNodes = 9999999;

// `position` is the simulation's private copy of `node`'s position; the
// descent and the playout play into it, the caller discards it. Returns
// `result`, which holds the simulation's one playout.
PlayoutResult& simulate_once(PlayoutResult& result, TreeSearch& search, Position& position,
                             SearchNode& node);

// Children examined by the selection at a node with `visits` visits.
int selection_width(int32_t visits, bool use_network);

// Selection value of a child under network priors. `r` is the child's
// winrate for the side to move (ignored when unvisited), `q` the square root
// of 1 + the valid children's visits.
float network_child_value(float prior, int32_t visits, float r, float q);

// Selection value of a child under pattern priors (AMAF blended with the
// winrate as visits grow). `amaf_rate` is amaf_wins / amaf_visits.
float pattern_child_value(float prior, int32_t visits, float r, float amaf_rate);

// Chooses the child to descend into among the first children of `node` (the
// node's side to move is white when `white_to_move`). Copies the child list
// into `snapshot` (room for 36; see read_children), so that the caller can
// credit the children without following a list that may be relinked.
// Returns null when no valid child is found.
SearchNode* select_child(SearchNode& node, bool white_to_move, bool use_network,
                         SearchNode** snapshot, int& snapshot_count);

// A playout with score ratio `s` seen by `node`, whose side to move is
// `to_move`: its own visit, wins and AMAF credit, each an atomic update.
void backup_node(SearchNode& node, int to_move, float s);

// AMAF credit of a child whose move `side` played first in the playout
// (atomic updates, no lock).
void credit_child_amaf(SearchNode& child, int side, float s);

// With several threads, the AMAF credits of children are gathered by each
// thread and written every few simulations: the children next to the root are
// credited by nearly every simulation of every thread, and a write each time
// passes their cache lines from core to core. A thread's gathered credits
// belong to one search: a loop that ends calls flush_amaf_credits before the
// search's statistics are read or its tree freed; credits held for an earlier
// search object are dropped unwritten. One thread credits at once, as always.
void flush_amaf_credits(TreeSearch& search);

// Simulations between two writes of a thread's gathered credits.
constexpr int kAmafBatchSimulations = 16;

// The gathering itself, exposed for the tests: adds the credit of `child` (one
// of `parent`'s children) to the calling thread's batch for `search`.
void gather_child_amaf(TreeSearch& search, SearchNode& parent, SearchNode& child, int side,
                       float s);

}  // namespace korvi
