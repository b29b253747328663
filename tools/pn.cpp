/*
 * Decides for one string at a time whether it lives or dies, by growing a tree of moves.
 * pn_scan_board picks the strings and hands them to pn_search_group, which repeats
 * proof_iteration: walk from the root along the most-proving children, expand the leaf reached,
 * score its children, and carry the numbers back up the parent pointers. In LifeSearch the problem
 * position stays the fixed start, while walk is replayed for every descent; its side to move tells
 * whether the node reached is an OR or an AND node.
 */
#include "tools/pn.h"

#include <algorithm>
#include <cmath>

#include "board/clock.h"
#include "board/game.h"
#include "board/log.h"
#include "board/move_tests.h"
#include "board/zobrist.h"

namespace korvi {

namespace {

constexpr int kProgressIntervalCs = 100;
constexpr int kDiagonals[4] = {0, 2, 5, 7};  // indices of dir8

// Counts are packed four bits per colour: a packed value of 0x13 gives 3 for colour 0 and 1 for
// colour 1.
int colour_neighbours(const Board& board, int vertex, int colour) {
    return (board.neighbour_counts[vertex] >> (4 * colour)) & 0xF;
}

void set_proved(ProofNode& node) {
    node.proof = 0;
    node.disproof = kProofInfinity;
}

void set_disproved(ProofNode& node) {
    node.proof = kProofInfinity;
    node.disproof = 0;
}

// Sums arrive in 64 bits because several children may each hold kProofInfinity: 300 of them make
// 3,000,000,000, past the int32 range, and come back as 10,000,000.
int32_t capped_sum(int64_t sum) { return static_cast<int32_t>(std::min<int64_t>(sum, kProofInfinity)); }

//   . X X .      A liberty is an eye when its four neighbours are the
//   X . X .      string's colour (or the edge, or the target's own move
//   X X X .      being tried) and its diagonals hold at most one spoiler,
//                none when it lies on the edge. An opponent's move being
// tried is an opponent stone: next to the liberty it spoils the eye, on a
// diagonal it is a spoiler, and a move on the liberty itself fills it.
bool is_true_eye(const Board& board, int liberty, int colour, int own_move, int their_move) {
    if (liberty == own_move || liberty == their_move) return false;
    const int own = colour_neighbours(board, liberty, colour);
    // Three own neighbours are enough only while an own move is being tried, since it may fill the
    // fourth side; the loop below rejects the liberty if the gap lies elsewhere.
    if (own < 3 || (own_move == -1 && own == 3)) return false;
    for (int d : board.dir4) {
        const int q = liberty + d;
        if (board.square[q] != colour && board.square[q] != kOffBoard && q != own_move) return false;
    }
    int spoilers = 0;
    bool edge = false;
    for (int i : kDiagonals) {
        const int q = liberty + board.dir8[i];
        if (board.square[q] == kOffBoard) {
            edge = true;
        } else if (board.square[q] == 1 - colour || q == their_move) {
            ++spoilers;
        } else if (board.square[q] == kEmpty && q != own_move && colour_neighbours(board, q, colour) <= 3) {
            // An empty diagonal without four own neighbours could still be taken by the opponent,
            // so it counts like an opponent stone.
            ++spoilers;
        }
    }
    return edge ? spoilers == 0 : spoilers <= 1;
}

// True eyes of the string through `vertex` once the side to move of the
// position has played `move` (-1: none), counted up to 2.
int count_true_eyes(const Position& position, int vertex, int colour, int move) {
    // At most one of the two is a real vertex. The other is -1, which matches no point, so
    // is_true_eye can compare against both.
    const int own_move = position.to_move == colour ? move : -1;
    const int their_move = position.to_move == colour ? -1 : move;
    // A liberty may border several stones of the string; without this mark one eye could count as
    // two.
    std::vector<char> seen(kMaxVertices, 0);
    int eyes = 0;
    for (int s : collect_string_vertices(position, vertex)) {
        for (int d : position.dir4) {
            const int q = s + d;
            if (position.square[q] != kEmpty || seen[q]) continue;
            seen[q] = 1;
            if (is_true_eye(position, q, colour, own_move, their_move) && ++eyes == 2) return eyes;
        }
    }
    return eyes;
}

bool touches_string(const Board& board, int vertex, int string) {
    for (int d : board.dir4)
        if (board.string_id[vertex + d] == string) return true;
    return false;
}

// Stones-only hash after the side to move plays `move`, captures included.
uint64_t ko_hash_after(const Position& position, int move) {
    const int mover = position.to_move;
    const int other = 1 - mover;
    uint64_t hash = position.ko_hash ^ zobrist_square[kEmpty][move] ^ zobrist_square[mover][move];
    int done[4];
    int done_count = 0;
    for (int d : position.dir4) {
        const int q = move + d;
        if (position.square[q] != other) continue;
        const int id = position.string_id[q];
        // The point played is empty and adjacent, so a string with one liberty loses it and is
        // captured. A string touching the point on two sides must be handled once: flipping its
        // stones twice would cancel out.
        if (position.string_liberties[id] > 1 || std::find(done, done + done_count, id) != done + done_count)
            continue;
        done[done_count++] = id;
        for (int s : collect_string_vertices(position, q))
            hash ^= zobrist_square[other][s] ^ zobrist_square[kEmpty][s];
    }
    return hash;
}

// Stores the parent's address, so the parent must not move afterwards. Siblings may still move
// while the vector grows, as none has children pointing back yet.
ProofNode make_child(ProofNode& parent, int move) {
    ProofNode child;
    child.parent = &parent;
    child.move = move;
    return child;
}

// One descent along most-proving children, one expansion and the backup.
// Returns the number of children made.
int proof_iteration(LifeSearch& search, int32_t budget) {
    search.walk = search.problem;
    ProofNode* node = search.root.get();
    bool is_or = search.problem.to_move == static_cast<int>(search.target_colour);
    // An expanded node has at least one child, so the descent can step on. It ends with walk
    // holding the position of the node to expand.
    while (node->expanded) {
        node = &most_proving_child(*node, is_or);
        position_play(search.walk, search.walk.to_move, node->move);
        is_or = !is_or;
    }
    const int made = expand_proof_node(*node, search.walk, search.target_colour, search.target_vertex, budget);
    backup_proof_numbers(node, search.walk.to_move == static_cast<int>(search.target_colour));
    return made;
}

bool solved(const ProofNode& node) { return node.proof == 0 || node.disproof == 0; }

// The nested search of a leaf: the leaf's own position searched with at
// most k expansions of budget 0.
void nested_search(ProofNode& node, const Position& before, int move, uint32_t target_colour,
                   int target_vertex, int k) {
    // A separate LifeSearch leaves the outer tree and walk untouched. The move is really played
    // here, so the nested root is scored with no move pending.
    LifeSearch nested;
    nested.problem = before;
    position_play(nested.problem, nested.problem.to_move, move);
    nested.target_colour = target_colour;
    nested.target_vertex = target_vertex;
    nested.root = std::make_unique<ProofNode>();
    evaluate_proof_leaf(*nested.root, nested.problem, -1, target_colour, target_vertex, 0);
    // Passing budget 0 on is what keeps evaluate_proof_leaf from starting another search inside
    // this one.
    for (int i = 0; i < k && !solved(*nested.root); ++i) proof_iteration(nested, 0);
    node.proof = nested.root->proof;
    node.disproof = nested.root->disproof;
}

}  // namespace

// The first rule that applies sets the numbers, and the order matters: the string lookup relies on
// the target point still holding its stone. The rules read the board before the move, so two
// passes are recognised one level later, in the children of the position that follows them.
void evaluate_proof_leaf(ProofNode& node, Position& before, int move, uint32_t target_colour,
                         int target_vertex, int32_t budget) {
    if (node.evaluated) return;
    node.evaluated = true;
    const int colour = static_cast<int>(target_colour);
    // Two passes end the game with the string on the board.
    if (before.passes >= 2) return set_proved(node);
    // The string is gone.
    if (before.square[target_vertex] != colour) return set_disproved(node);
    // The opponent's move takes the last liberty.
    const int string = before.string_id[target_vertex];
    const int liberties = before.string_liberties[string];
    // The move stands on an empty point, so beside a string with one liberty it must be that
    // liberty. A pass (-1) takes nothing.
    if (move >= 0 && liberties <= 1 && before.to_move != colour && touches_string(before, move, string))
        return set_disproved(node);
    // 4-5. Two true eyes live.
    const int eyes = count_true_eyes(before, target_vertex, colour, move);
    if (eyes >= 2) return set_proved(node);
    // A large tree buys its leaves a small search of their own.
    if (budget > 0) {
        const float b = static_cast<float>(budget);
        // The share of the budget spent follows a logistic curve centred at 450,000: a budget of
        // 1,000 gives k = 0 and no nested search, 2,000 gives 1, 100,000 gives 291, and 450,000
        // gives half, 225,000.
        const int k = static_cast<int>(b / (std::exp((450000.0f - b) / 60000.0f) + 1.0f));
        if (k >= 1) return nested_search(node, before, move, target_colour, target_vertex, k);
    }
    // Otherwise eyes still missing against liberties to fill.
    node.proof = 2 - eyes;
    // At most one eye was found if control gets here, so proof is 1 or 2. The floor of 1 keeps
    // disproof from reading as solved. One eye and four liberties give (1, 4).
    node.disproof = std::max(liberties, 1);
}

// Candidates are the empty points within two steps of the target and its linked strings, plus
// those beside weak opposing strings and beside weak strings of the target's colour near these.
// Occupied points, suicides and repeated positions are then dropped.
int expand_proof_node(ProofNode& node, Position& position, uint32_t target_colour, int target_vertex,
                      int32_t budget) {
    std::vector<ProofNode>& children = node.children;
    const int colour = static_cast<int>(target_colour);
    // The string is gone on this path: only a pass, which the leaf rules
    // disprove, keeps "at least one child" true.
    if (position.square[target_vertex] == colour) {
        std::vector<int> strings;
        linked_strings(position, strings, target_vertex);
        std::vector<int> stones;
        for (int id : strings) {
            const std::vector<int> s = collect_string_vertices(position, id);
            stones.insert(stones.end(), s.begin(), s.end());
        }
        // The inner call returns the stones with their liberties, so the outer one also reaches
        // the empty points beside those liberties.
        const std::vector<int> near = add_empty_neighbours(position, add_empty_neighbours(position, stones));
        const std::vector<int> weak1 = weak_neighbour_stones(position, stones);
        const std::vector<int> weak2 = weak_neighbour_stones(position, weak1);
        std::vector<int> candidates = near;
        for (const std::vector<int>& weak : {weak1, weak2}) {
            const std::vector<int> around = add_empty_neighbours(position, weak);
            candidates.insert(candidates.end(), around.begin(), around.end());
        }
        // Duplicates would become equal siblings and inflate the sums in the backup. The order
        // also settles ties, as most_proving_child takes the first match.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (int m : candidates) {
            if (position.square[m] != kEmpty || suicide_test(position, m, position.to_move)) continue;
            const uint64_t hash = ko_hash_after(position, m);
            const std::vector<uint64_t>& history = position.ko_hash_history;
            if (std::find(history.begin(), history.end(), hash) != history.end()) continue;
            children.push_back(make_child(node, m));
        }
    }
    // The pass goes last and is offered whenever at most two moves remain, so a side short of
    // moves is not forced to play one.
    if (children.size() <= 2) children.push_back(make_child(node, -1));
    for (ProofNode& child : children)
        evaluate_proof_leaf(child, position, child.move, target_colour, target_vertex, budget);
    node.expanded = true;
    return static_cast<int>(children.size());
}

// An OR node needs one child that lives, so it takes the least proof and the sum of disproofs; an
// AND node does the reverse. Children (1, 4) and (2, 3) give (1, 7) at an OR node and (3, 3) at an
// AND node.
void backup_proof_numbers(ProofNode* node, bool is_or) {
    for (; node; node = node->parent, is_or = !is_or) {
        // A leaf keeps its own estimate: with no children to add, its sum would be 0 and it would
        // look solved.
        if (!node->expanded) continue;
        int64_t sum = 0;
        int32_t least = kProofInfinity;
        for (const ProofNode& child : node->children) {
            sum += is_or ? child.disproof : child.proof;
            least = std::min(least, is_or ? child.proof : child.disproof);
        }
        node->proof = is_or ? least : capped_sum(sum);
        node->disproof = is_or ? capped_sum(sum) : least;
    }
}

const ProofNode& most_proving_child(const ProofNode& node, bool is_or) {
    for (const ProofNode& child : node.children) {
        if (is_or ? child.proof == node.proof : child.disproof == node.disproof) return child;
    }
    return node.children.front();
}

ProofNode& most_proving_child(ProofNode& node, bool is_or) {
    return const_cast<ProofNode&>(most_proving_child(static_cast<const ProofNode&>(node), is_or));
}

std::string proof_pv_text(LifeSearch& search, const Position& walk, const ProofNode& root) {
    std::string text;
    bool is_or = walk.to_move == static_cast<int>(search.target_colour);
    const ProofNode* node = &root;
    while (!node->children.empty()) {
        node = &most_proving_child(*node, is_or);
        text += vertex_text(walk, node->move) + " ";
        is_or = !is_or;
        if (!node->expanded) break;
    }
    return text;
}

// A flood fill over strings with the result list as its visited set, so it ends even where links
// form a circle. The vertex must hold a stone.
void linked_strings(const Board& board, std::vector<int>& strings, int vertex) {
    const int id = board.string_id[vertex];
    if (std::find(strings.begin(), strings.end(), id) != strings.end()) return;
    strings.push_back(id);
    const int colour = board.square[vertex];
    std::vector<char> liberty_seen(kMaxVertices, 0);
    std::vector<char> met(kMaxVertices + 1, 0);
    for (int s : collect_string_vertices(board, vertex)) {
        for (int d : board.dir4) {
            const int liberty = s + d;
            if (board.square[liberty] != kEmpty || liberty_seen[liberty]) continue;
            // Each liberty is handled once, or a single point reached from two stones would pass
            // for two shared points.
            liberty_seen[liberty] = 1;
            const bool shared_eye = colour_neighbours(board, liberty, colour) >= 3;
            for (int d2 : board.dir4) {
                const int q = liberty + d2;
                const int other = board.string_id[q];
                if (board.square[q] != colour || other == id) continue;
                // If strings A and B share the liberties p and q, the visit to p only marks B in
                // met, and the visit to q joins it.
                if (shared_eye || met[other]) {
                    linked_strings(board, strings, q);
                } else {
                    met[other] = 1;
                }
            }
        }
    }
}

std::vector<int> weak_neighbour_stones(const Board& board, const std::vector<int>& vertices) {
    std::vector<int> stones;
    if (vertices.empty()) return stones;
    // The first vertex sets the colour for the whole list, so the caller must pass stones of one
    // colour.
    const int colour = board.square[vertices.front()];
    if (colour != kBlack && colour != kWhite) return stones;
    std::vector<int> ids;
    for (int v : vertices) {
        for (int d : board.dir8) {
            const int q = v + d;
            if (board.square[q] == 1 - colour && board.string_liberties[board.string_id[q]] <= 3)
                ids.push_back(board.string_id[q]);
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int id : ids) {
        const std::vector<int> s = collect_string_vertices(board, id);
        stones.insert(stones.end(), s.begin(), s.end());
    }
    return stones;
}

std::vector<int> add_empty_neighbours(const Board& board, const std::vector<int>& vertices) {
    std::vector<int> out = vertices;
    for (int v : vertices) {
        for (int d : board.dir4)
            if (board.square[v + d] == kEmpty) out.push_back(v + d);
    }
    return out;
}

ProofResult pn_search_group(LifeSearch& search, int vertex, int max_iterations) {
    log_printf("Scanning group %s\n", vertex_text(search.problem, vertex).c_str());
    const int colour = search.problem.square[vertex];
    if (colour != kBlack && colour != kWhite) return {kProofInfinity, 0, 0};
    search.root = std::make_unique<ProofNode>();
    search.target_colour = search.problem.square[vertex];
    // The string's id is itself a vertex of the string, so the search follows this one point from
    // here on.
    search.target_vertex = search.problem.string_id[vertex];
    ProofNode& root = *search.root;
    evaluate_proof_leaf(root, search.problem, -1, search.target_colour, search.target_vertex, 0);

    int64_t nodes = 1;
    int iterations = 0;
    TimeStamp last_report;
    timestamp_now(last_report);
    while (!solved(root)) {
        // The counter rises before the test: a cap of 3 allows two expansions and reports 3, with
        // both numbers non-zero, meaning undecided.
        if (++iterations >= max_iterations) break;
        nodes += proof_iteration(search, static_cast<int32_t>(std::min<int64_t>(nodes, INT32_MAX)));
        TimeStamp now;
        timestamp_now(now);
        if (timestamp_diff_cs(last_report, now) > kProgressIntervalCs) {
            last_report = now;
            search.walk = search.problem;
            log_printf("P: %d D: %d N: %lld Iter: %d PV: %s\n", root.proof, root.disproof,
                       static_cast<long long>(nodes), iterations,
                       proof_pv_text(search, search.walk, root).c_str());
        }
    }
    search.walk = search.problem;
    log_printf("P: %d D: %d Iter: %d PV: %s\n", root.proof, root.disproof, iterations,
               proof_pv_text(search, search.walk, root).c_str());
    return {root.proof, root.disproof, iterations};
}

std::vector<ProofResult> pn_scan_board(const Game& game, int max_iterations) {
    auto search = std::make_unique<LifeSearch>();
    search->problem = game;
    search->walk = search->problem;
    const Position& problem = search->problem;
    std::vector<char> seen(kMaxVertices + 1, 0);
    std::vector<ProofResult> results;
    const int n = problem.board_size;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const int v = vertex_at(problem, x, y);
            if (problem.square[v] != kBlack && problem.square[v] != kWhite) continue;
            const int id = problem.string_id[v];
            if (seen[id] || problem.string_stones[id] < 2) continue;
            results.push_back(pn_search_group(*search, v, max_iterations));
            std::vector<int> marked;
            // Linked strings are marked by id and get no entry of their own, so results can be
            // shorter than the list of strings.
            linked_strings(problem, marked, v);
            std::string text;
            for (int s : marked) {
                seen[s] = 1;
                text += vertex_text(problem, s) + " ";
            }
            log_printf("Marking %sas seen\n", text.c_str());
        }
    }
    return results;
}

}  // namespace korvi
