/*
 * Turns a leaf into an inner node: claims it, builds a list of candidate moves with priors, then
 * links them as children. expand_node hands the root to expand_root, which can ask the network
 * first and fall back on the feature priors; other nodes use one source or the other. The claim
 * sets a flag under the node's lock, so the evaluation runs unlocked while other threads are
 * turned away. Both sources filter through never_searched and end with a pass, so the linked list
 * is not empty.
 */
#include "search/expansion.h"

#include "board/features.h"
#include "board/influence.h"
#include "board/move_tests.h"
#include "board/pattern_weights.h"
#include "board/spin_guard.h"
#include "network/network.h"

namespace korvi {

namespace {

bool has_empty_neighbour(const Board& board, int vertex) {
    for (int d = 0; d < 4; ++d) {
        if (board.square[vertex + board.dir4[d]] == kEmpty) return true;
    }
    return false;
}

// Moves that are never searched: the ko retake, filling an own eye, suicide.
bool never_searched(Position& position, int vertex) {
    const int side = position.to_move;
    if (vertex == position.ko_vertex) return true;
    if (eye_shape_test(position, side, vertex)) return true;
    // A stone with an empty neighbour has a liberty at once and cannot be suicide, so suicide_test
    // runs only for points without one.
    return !has_empty_neighbour(position, vertex) && suicide_test(position, vertex, side);
}

std::vector<ScoredMove> network_candidates(Position& position) {
    return evaluate_position(init_network(), position, 1);
}

// Takes the node for this thread's expansion; false when there is nothing to do.
bool claim_expansion(SearchNode& node, const Position& position) {
    SpinGuard guard(node.lock);
    if (node.first_child.load(std::memory_order_relaxed) || position.passes > 1 || node.expanding) {
        return false;
    }
    // Tested and set under one lock, so of two threads arriving together one gets true. That
    // caller must go on to link the children.
    node.expanding = true;
    return true;
}

// The root with network priors; false when the network gave no usable answer.
bool link_network_root(SearchNode& root, std::atomic<int32_t>& node_count, Position& position,
                       int passes) {
    std::vector<ScoredMove> moves;
    try {
        moves = evaluate_symmetries(init_network(), position, passes);
    } catch (...) {
        // A throw becomes an empty list. Nothing is linked yet, so expand_root can still link the
        // feature priors under the claim it holds.
        moves.clear();
    }
    if (moves.empty()) return false;
    filter_and_link(root, node_count, position, moves);
    return true;
}

}  // namespace

void filter_and_link(SearchNode& node, std::atomic<int32_t>& node_count, Position& position,
                     const std::vector<ScoredMove>& moves) {
    std::vector<ScoredMove> kept;
    kept.reserve(moves.size() + 1);
    for (const ScoredMove& m : moves) {
        if (!never_searched(position, m.vertex)) kept.push_back(m);
    }
    // Added after the filter, so a position whose moves were all refused still gets a child.
    kept.push_back({0.0f, kPass});
    link_children(node, node_count, position, std::move(kept));
}

std::vector<ScoredMove> feature_candidates(Position& position, bool is_root) {
    const PatternWeights& weights = pattern_weights_instance();
    // Both maps once per expansion, shared by every candidate.
    const InfluenceMap wide = wide_influence(position);
    const InfluenceMap narrow = narrow_influence(position);
    std::vector<ScoredMove> moves;
    moves.reserve(position.empty_count + 1);
    FeatureSet features;
    for (int i = 0; i < position.empty_count; ++i) {
        const int v = position.empty_list[i];
        if (never_searched(position, v)) continue;
        extract_features(features, position, wide, narrow, v);
        moves.push_back({move_gamma(weights, features), v});
    }
    float pass_prior = 0.0f;
    if (is_root) {
        extract_features(features, position, wide, narrow, kPass);
        pass_prior = move_gamma(weights, features);
    }
    moves.push_back({pass_prior, kPass});
    return moves;
}

void expand_node(SearchNode& node, std::atomic<int32_t>& node_count, Position& position,
                 bool use_network, bool is_root) {
    // Must come before the claim: expand_root makes its own, which would fail if the flag were
    // already set here.
    if (is_root) {
        expand_root(node, node_count, position, use_network ? kSymmetryCount : 0);
        return;
    }
    // 1-2. Claim the node; the rest runs without its lock.
    if (!claim_expansion(node, position)) return;
    if (use_network) {
        filter_and_link(node, node_count, position, network_candidates(position));
        return;
    }
    // This list is already filtered and has its pass, so it skips filter_and_link, which would
    // append another.
    link_children(node, node_count, position, feature_candidates(position, false));
}

void expand_root(SearchNode& root, std::atomic<int32_t>& node_count, Position& position,
                 int network_passes) {
    if (!claim_expansion(root, position)) return;
    // No usable network answer: the feature priors still give a search.
    if (network_passes > 0 && link_network_root(root, node_count, position, network_passes)) return;
    link_children(root, node_count, position, feature_candidates(position, true));
}

}  // namespace korvi
