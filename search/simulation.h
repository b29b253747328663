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

}  // namespace korvi
