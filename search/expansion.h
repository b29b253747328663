#pragma once
// Turning a leaf into an inner node: the candidate moves of its position with
// a prior each, from the policy network (19x19 with networks on) or from the
// move features and pattern weights otherwise.

#include <atomic>
#include <cstdint>
#include <vector>

#include "board/position.h"
#include "search/search_node.h"

namespace korvi {

// Expands `node` (whose position is `position`) once: returns at once when it
// has children, is being expanded by another thread, or its position ended
// with two passes. Afterwards the node has at least the pass child, or stays
// a leaf in those cases. The root is evaluated over all eight symmetries; when
// that evaluation fails (throws or yields nothing) the root falls back to the
// feature priors rather than stay empty.
void expand_node(SearchNode& node, std::atomic<int32_t>& node_count, Position& position,
                 bool use_network, bool is_root);

// The root's expansion when a move's time decides its cost: the mean of
// `network_passes` symmetries (1..8), or the feature priors when 0. Otherwise
// as expand_node with is_root.
void expand_root(SearchNode& root, std::atomic<int32_t>& node_count, Position& position,
                 int network_passes);

// Drops the ko point, own eyes and suicides, appends the pass with prior 0
// and links the rest.
void filter_and_link(SearchNode& node, std::atomic<int32_t>& node_count, Position& position,
                     const std::vector<ScoredMove>& moves);

// The feature-prior candidate list of `position`: every acceptable empty point
// with its gamma, then the pass (its feature gamma when `is_root`, else 0).
std::vector<ScoredMove> feature_candidates(Position& position, bool is_root);

}  // namespace korvi
