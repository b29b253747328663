#pragma once
// Small helpers for the search tests: ASCII positions and hand-made trees.

#include <string>
#include <vector>

#include "board/game.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "search/search_node.h"

namespace korvi::test {

// Rows from the top of the board down: 'X' black, 'O' white, anything else
// empty. Stones are placed in reading order, so a fixture must not capture.
inline Position ascii_position(const std::vector<std::string>& rows, int to_move, float komi = 7.5f) {
    Position p;
    const int size = static_cast<int>(rows.size());
    init_position(p, size, komi);
    for (int row = 0; row < size; ++row) {
        const int y = size - 1 - row;
        for (int x = 0; x < size && x < static_cast<int>(rows[row].size()); ++x) {
            const char c = rows[row][x];
            if (c == 'X') position_play(p, kBlack, vertex_at(p, x, y));
            if (c == 'O') position_play(p, kWhite, vertex_at(p, x, y));
        }
    }
    if (p.to_move != to_move) {
        p.to_move = to_move;
        p.hash ^= kSideToMoveKey;
    }
    return p;
}

// A fresh game of the given size, komi 7.5, default clock.
inline void new_game(Game& game, int size) {
    game_construct(game);
    init_position(game, size, 7.5f);
    game.history.assign(1, static_cast<const Position&>(game));
    game.clock.moves_expected = size * size / 5;
}

struct ChildSpec {
    int vertex;
    float prior;
    int visits = 0;
    double wins = 0.0;
};

// Gives a childless node the children of `specs`, in that list order (as if
// ordered earlier), with their statistics. Vertices must be interior points
// of a 19x19 board (or the pass): the threshold rule reads their neighbours.
inline std::vector<SearchNode*> set_children(SearchNode& node, const std::vector<ChildSpec>& specs) {
    static const Position board = [] {
        Position p;
        init_position(p, 19, 7.5f);
        return p;
    }();
    std::vector<ScoredMove> moves;
    for (const ChildSpec& c : specs) moves.push_back({c.prior, c.vertex});
    std::atomic<int32_t> count{0};
    link_children(node, count, board, moves);
    std::vector<SearchNode*> out;
    for (const ChildSpec& c : specs) {
        for (SearchNode* k = node.first_child.load(); k; k = k->next_sibling) {
            if (k->vertex == c.vertex) {
                k->visits.store(c.visits);
                k->wins.store(c.wins);
                out.push_back(k);
                break;
            }
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i]->next_sibling = i + 1 < out.size() ? out[i + 1] : nullptr;
    if (!out.empty()) node.first_child.store(out[0]);
    return out;
}

inline std::vector<int> child_vertices(const SearchNode& node) {
    std::vector<int> out;
    for (SearchNode* c = node.first_child.load(); c; c = c->next_sibling) out.push_back(c->vertex);
    return out;
}

inline int child_count_of(const SearchNode& node) {
    int n = 0;
    for (SearchNode* c = node.first_child.load(); c; c = c->next_sibling) ++n;
    return n;
}

// Nodes of the tree under `node`, itself included.
inline int tree_size(const SearchNode& node) {
    int n = 1;
    for (SearchNode* c = node.first_child.load(); c; c = c->next_sibling) n += tree_size(*c);
    return n;
}

}  // namespace korvi::test
