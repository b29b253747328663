#pragma once
// Small helpers for the search tests: ASCII positions and hand-made trees.

#include <string>
#include <vector>

#include "board/game.h"
#include "board/position.h"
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
        p.hash ^= 0xABCDABCDABCDABCDull;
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

// Appends a child with the given statistics at the end of node's list.
inline SearchNode* add_child(SearchNode& node, int vertex, float prior, int visits = 0,
                             double wins = 0.0) {
    SearchNode* child = new SearchNode;
    child->vertex = vertex;
    child->prior = prior;
    child->visits.store(visits);
    child->wins.store(wins);
    SearchNode* last = node.first_child.load();
    if (!last) {
        node.first_child.store(child);
    } else {
        while (last->next_sibling) last = last->next_sibling;
        last->next_sibling = child;
    }
    return child;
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
