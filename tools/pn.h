#pragma once
// pn: proof-number search on the life of every string of two or more stones
// of the current position. A string lives when it reaches two true eyes or
// the game ends in two passes; it dies when its point no longer holds it.
//
// OR nodes have the target's colour to move (it picks one child), AND nodes
// the opponent. Proof 0 = the string lives, disproof 0 = it dies. Leaves are
// scored where they are made, on their parent's position, from eye and
// liberty counts; once the tree is large a leaf gets a small nested search
// of its own (never nested further), so the estimate sharpens as the tree
// grows. Everything is bounded: at most kProofIterations - 1 expansions per
// string, and a nested search at most its k of them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/position.h"

namespace korvi {

struct Game;

constexpr int32_t kProofInfinity = 10000000;
constexpr int kProofIterations = 5000;

struct ProofNode {
    ProofNode* parent = nullptr;  // not owning; null for the root
    // Made once by expand_proof_node and never changed afterwards, so a
    // child's address (and its children's parent pointers) stays valid.
    std::vector<ProofNode> children;
    int32_t proof = 1;
    int32_t disproof = 1;
    int32_t move = -1;  // the move leading here; -1 for the root and a pass
    bool evaluated = false;
    bool expanded = false;
};

struct LifeSearch {
    Position problem;  // never changed
    Position walk;     // reset to the problem for every descent
    uint32_t target_colour = 0;
    int target_vertex = 0;
    std::unique_ptr<ProofNode> root;
};

// Outcome of one string's search.
struct ProofResult {
    int32_t proof;
    int32_t disproof;
    int iterations;  // as printed: kProofIterations when the cap stopped it
};

// Sets the node's numbers once, from the position before its move.
void evaluate_proof_leaf(ProofNode& node, Position& before, int move, uint32_t target_colour,
                         int target_vertex, int32_t budget);

// Makes and evaluates the children of the node whose position is `position`;
// returns their count (at least 1).
int expand_proof_node(ProofNode& node, Position& position, uint32_t target_colour,
                      int target_vertex, int32_t budget);

// Recomputes every expanded node from `node` up to the root.
void backup_proof_numbers(ProofNode* node, bool is_or);

// First child whose proof (OR) or disproof (AND) number equals the node's;
// the first child if none does. The node must have children.
ProofNode& most_proving_child(ProofNode& node, bool is_or);
const ProofNode& most_proving_child(const ProofNode& node, bool is_or);

// Moves along the most-proving path, each followed by a blank.
std::string proof_pv_text(LifeSearch& search, const Position& walk, const ProofNode& root);

// Appends the string at vertex and every string linked to it (by a
// liberty with three neighbours of their colour, or two shared points).
void linked_strings(const Board& board, std::vector<int>& strings, int vertex);

// Stones of the other colour's strings of at most three liberties among the
// 8-neighbours of the list, string by string in ascending id order.
std::vector<int> weak_neighbour_stones(const Board& board, const std::vector<int>& vertices);

// The list followed by the empty 4-neighbours of each entry (duplicates kept).
std::vector<int> add_empty_neighbours(const Board& board, const std::vector<int>& vertices);

// Searches the string at `vertex` of the position, printing progress and
// the principal variation on standard error. A vertex without a stone is
// refused at once as (infinity, 0) after 0 iterations. max_iterations caps the loop
// (kProofIterations in the command; tests pass less).
ProofResult pn_search_group(LifeSearch& search, int vertex, int max_iterations = kProofIterations);

// The command body: every string of two or more stones, each once with the
// strings linked to it. Returns the results in scan order; the game is not
// changed.
std::vector<ProofResult> pn_scan_board(const Game& game, int max_iterations = kProofIterations);

}  // namespace korvi
