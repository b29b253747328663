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
    return !has_empty_neighbour(position, vertex) && suicide_test(position, vertex, side);
}

std::vector<ScoredMove> network_candidates(Position& position, bool is_root) {
    return evaluate_position(init_network(), position, is_root ? 2 : 1);
}

}  // namespace

void filter_and_link(SearchNode& node, std::atomic<int32_t>& node_count, Position& position,
                     const std::vector<ScoredMove>& moves) {
    std::vector<ScoredMove> kept;
    kept.reserve(moves.size() + 1);
    for (const ScoredMove& m : moves) {
        if (!never_searched(position, m.vertex)) kept.push_back(m);
    }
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
    // 1-2. Claim the node; the rest runs without its lock.
    {
        SpinGuard guard(node.lock);
        if (node.first_child.load(std::memory_order_relaxed) || position.passes > 1 ||
            node.expanding) {
            return;
        }
        node.expanding = true;
    }
    if (use_network) {
        std::vector<ScoredMove> moves;
        if (is_root) {
            try {
                moves = network_candidates(position, true);
            } catch (...) {
                moves.clear();
            }
            if (!moves.empty()) {
                filter_and_link(node, node_count, position, moves);
                return;
            }
            // No usable network answer: the feature priors still give a search.
        } else {
            filter_and_link(node, node_count, position, network_candidates(position, false));
            return;
        }
    }
    link_children(node, node_count, position, feature_candidates(position, is_root));
}

}  // namespace korvi
