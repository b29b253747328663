#pragma once
// What a search shows on standard error: the principal variation, the
// periodic status line and the table of the best root moves. All of them
// order children best-first as a side effect.

#include <string>

#include "board/position.h"
#include "search/search_node.h"

namespace korvi {

struct TreeSearch;

// The line of first children from `node`, each move followed by a blank
// (empty when the node has no children). `position` is a private copy whose
// position is that of `node`; it is advanced along the line.
std::string principal_variation(TreeSearch& search, Position& position, SearchNode& node);

// A rate of the search as the percentage the reports show, clamped to 0..100.
float shown_percent(float rate);

// "Nodes: ..., Win: ...%, PV: ..." for the root, the winrate clamped to
// 0..100. Safe while workers run.
void print_status_line(TreeSearch& search);

// The first six root children with their statistics and lines, then the
// summary. Rates are clamped to 0..100 like the status line's, and a prior
// is shown as its share of the sum over the root's children. Prints nothing
// when the first child after ordering is unvisited. Only once the workers
// have stopped.
void print_root_stats(TreeSearch& search, const Position& position, SearchNode& root);

}  // namespace korvi
