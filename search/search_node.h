#pragma once
// One node of the search tree and the operations on a node's child list.
//
// Sharing rules (every search thread walks the same tree):
// - `first_child` and `next_sibling` change only under the parent's `lock`
//   (linking, reordering, pruning), and every relinking of a published list
//   makes `list_version` odd while it runs and even again after, so a reader
//   can walk the list without the lock and know whether it met a half
//   relinked one (`read_children`). Both links are atomics for that walk.
// - Statistics are updated with atomic read-modify-writes (compare and swap
//   loops, as the counts saturate and C++17 has no atomic add for double),
//   without the node's lock: every value a reader sees is one that some
//   order of the same updates gives. The fields of one node are separate
//   atomics; no reader relies on two of them agreeing.
// - `prior`, `vertex` and `expand_threshold` are written before the child is
//   published under the parent's lock and never change afterwards.
// - `valid` only ever goes from 1 to 0; `expanding` only from false to true
//   (under `lock`).
// Lock order: transposition-table slot, then one node. No path holds two
// node locks except `delete_subtree` (parent, then child, top-down).

#include <atomic>
#include <cstdint>
#include <vector>

#include "board/board.h"
#include "network/scored_move.h"

namespace korvi {

struct Board;

// One cache line per node: siblings are updated by different threads at once,
// and nodes sharing a line would bounce it between cores. The children of one
// expansion live in one array (`child_block`), so a node costs its 64 bytes
// and one allocation serves a whole child set.
struct alignas(64) SearchNode {
    std::atomic<SearchNode*> first_child{nullptr};
    std::atomic<SearchNode*> next_sibling{nullptr};
    SearchNode* child_block = nullptr;  // owned array holding the children; set once
    std::atomic<double> wins{0.0};        // black's view, score bonus included
    std::atomic<double> amaf_wins{10.0};  // view of the player who moved here
    int32_t vertex = kPass;
    std::atomic<int32_t> visits{0};
    std::atomic<int32_t> amaf_visits{20};
    float prior = 0.0f;
    int16_t expand_threshold = 15;  // 1, 5 or 15
    uint8_t child_block_size = 0;   // children in `child_block` (at most 35); set with it
    std::atomic<uint8_t> valid{1};
    bool expanding = false;  // guarded by `lock`
    std::atomic<uint8_t> lock{0};
    // Odd while the child list is being relinked; wraps (a reader would have
    // to sleep through 128 relinkings of one list to be fooled).
    std::atomic<uint8_t> list_version{0};
};

// Several million nodes live at once; keep a node within a cache line.
static_assert(sizeof(SearchNode) <= 64, "SearchNode must fit in 64 bytes");
static_assert(alignof(SearchNode) == 64, "SearchNode is cache-line aligned");

// The largest count a node keeps; counters stop there instead of wrapping.
constexpr int32_t kMaxCount = 0x7fffffff;

// Adds one to a counter unless it is at kMaxCount; false when it was.
// `cold`: the node's line was last written by another core. The first
// compare and swap then goes with a guess instead of a load, since a load
// would fetch the line shared and the swap fetch it again to write; a wrong
// guess costs nothing more than that load, and returns the value.
inline bool add_one_saturating(std::atomic<int32_t>& counter, bool cold = false) {
    int32_t v = cold ? 0 : counter.load(std::memory_order_relaxed);
    do {
        if (v >= kMaxCount) return false;
    } while (!counter.compare_exchange_weak(v, v + 1, std::memory_order_relaxed));
    return true;
}

// Adds `n` (positive) to a counter, stopping at kMaxCount; false when it
// was there already.
inline bool add_saturating(std::atomic<int32_t>& counter, int32_t n) {
    int32_t v = counter.load(std::memory_order_relaxed);
    do {
        if (v >= kMaxCount) return false;
    } while (!counter.compare_exchange_weak(v, v > kMaxCount - n ? kMaxCount : v + n,
                                            std::memory_order_relaxed));
    return true;
}

inline void add_to(std::atomic<double>& value, double amount) {
    double v = value.load(std::memory_order_relaxed);
    while (!value.compare_exchange_weak(v, v + amount, std::memory_order_relaxed)) {
    }
}

inline int32_t visits_of(const SearchNode& node) {
    return node.visits.load(std::memory_order_relaxed);
}

// Wins over visits in double, rounded to float; 1 - that for white. Only for
// visited nodes.
float node_winrate(const SearchNode& node, int colour);

// Creates the children of `node` from `moves` (the position is the one at
// the node; its side to move plays the child moves). Keeps the 35 moves with
// the highest (prior, vertex), best first, and adds their count to
// `node_count`. A node gets its children once: a node that already has them
// is left as it is.
void link_children(SearchNode& node, std::atomic<int32_t>& node_count, const Board& position,
                   std::vector<ScoredMove> moves);

// Expansion threshold of a new child at `vertex` for the board's side to move.
int child_expand_threshold(const Board& position, int vertex);

struct ChildSortEntry {
    float winrate;  // for the colour being ordered; 0 when unvisited
    int32_t visits;
    SearchNode* node;
};

// The ordering rule of `order_children`: true when `a` goes before `b`.
bool child_before(int32_t max_visits, const ChildSortEntry& a, const ChildSortEntry& b);

// Reorders the children best-first for `colour` under the node's lock.
void order_children(SearchNode& node, int colour);

// First child that is a pass, or null. Walks without the lock: only when no
// other thread can relink the list.
SearchNode* pass_child(const SearchNode& node);

// Frees every descendant of `node`; `node` itself stays with the caller.
// Only once no other thread uses the subtree.
void delete_subtree(SearchNode& node);

// Unlinks `child` from `node`'s list under the node's lock and frees its
// subtree (its own record stays in the parent's child block until the parent
// is freed). Returns false when it is not a child of `node`. Only while no
// other thread descends through `child`.
bool remove_child(SearchNode& node, SearchNode* child);

// Copies the child pointers in list order into `out` (at most `capacity`);
// returns how many. Caller holds the node's lock.
int child_snapshot(const SearchNode& node, SearchNode** out, int capacity);

// The same copy without the lock while the list is not being relinked (the
// usual case): the copy is the list as one relinking or another left it,
// never a mix. Takes the lock only when relinkings keep getting in the way.
int read_children(const SearchNode& node, SearchNode** out, int capacity);

// Number of children. Only when no other thread can relink the list.
int child_count(const SearchNode& node);

// The n-th child in list order or null. Only when no other thread can relink.
SearchNode* nth_child(const SearchNode& node, int n);

}  // namespace korvi
