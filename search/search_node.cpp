/*
 * Keeps the tree's child lists: creating, ordering, pruning, reading and freeing them. The
 * children of a node live in one array, and the sibling links thread a list through it, so
 * reordering or pruning changes links and moves no node. Writers hold the node's lock and bracket
 * changes to a published list with a version counter. The search threads can therefore read a list
 * without the lock and retry when the version shows that it changed under them.
 */
#include "search/search_node.h"

#include <algorithm>
#include <cmath>

#include "board/spin_guard.h"

namespace korvi {

namespace {

// Has to fit the uint8_t child_block_size, and sizes the stack array in order_children.
constexpr int kMaxChildren = 35;

// Smallest liberty count (capped at 100) of the strings of `colour` next to
// `vertex`; 100 when there is none.
int min_adjacent_liberties(const Board& board, int vertex, int colour) {
    int least = 100;
    for (int d = 0; d < 4; ++d) {
        const int n = vertex + board.dir4[d];
        if (board.square[n] != colour) continue;
        const int libs = std::min<int>(board.string_liberties[board.string_id[n]], 100);
        least = std::min(least, libs);
    }
    return least;
}

// Brackets a relinking of a published child list (caller holds the lock).
struct Relinking {
    // An odd version means the links are in flux, an even one that they are whole: 4 becomes 5 in
    // the constructor and 6 in the destructor, wrapping from 255 to 0. The release fence keeps a
    // reader from seeing a new link while still seeing the old even version.
    SearchNode& node;
    uint8_t version;

    explicit Relinking(SearchNode& n) : node(n), version(n.list_version.load(std::memory_order_relaxed)) {
        node.list_version.store(static_cast<uint8_t>(version + 1), std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
    }
    ~Relinking() { node.list_version.store(static_cast<uint8_t>(version + 2), std::memory_order_release); }
};

}  // namespace

// Wins are counted for black, so 30 wins in 40 visits give 0.75 for black and 0.25 for white.
// Callers test for visits first, since an unvisited node would divide by zero.
float node_winrate(const SearchNode& node, int colour) {
    const double wins = node.wins.load(std::memory_order_relaxed);
    const float rate = static_cast<float>(wins / visits_of(node));
    return colour == kWhite ? 1.0f - rate : rate;
}

int child_expand_threshold(const Board& position, int vertex) {
    // A pass has no neighbours, and a negative vertex must not reach the board lookup below.
    if (vertex < 0) return 15;
    const int own = position.to_move;
    // Moves next to weak strings are tactical: read them sooner.
    if (min_adjacent_liberties(position, vertex, 1 - own) <= 2) return 5;
    // Own strings count only with a single liberty left. Having no neighbour of that colour yields
    // 100, so neither test fires.
    if (min_adjacent_liberties(position, vertex, own) == 1) return 5;
    return 15;
}

void link_children(SearchNode& node, std::atomic<int32_t>& node_count, const Board& position,
                   std::vector<ScoredMove> moves) {
    // A non-finite prior would break the ordering the sort needs.
    for (ScoredMove& m : moves) {
        if (!std::isfinite(m.prior)) m.prior = 0.0f;
    }
    std::stable_sort(moves.begin(), moves.end());
    if (moves.empty()) return;

    // The tail of the sorted moves is kept: of 50 moves, indices 15 to 49 become children. Linking
    // each in front of the previous one then puts the last of the sort at the head.
    const size_t first = moves.size() > kMaxChildren ? moves.size() - kMaxChildren : 0;
    const int created = static_cast<int>(moves.size() - first);
    // Built completely before the lock, published under it.
    SearchNode* block = new SearchNode[created];
    SearchNode* head = nullptr;
    for (int i = 0; i < created; ++i) {
        const ScoredMove& m = moves[first + i];
        SearchNode& child = block[i];
        child.vertex = m.vertex;
        child.prior = m.prior;
        child.expand_threshold = child_expand_threshold(position, m.vertex);
        child.next_sibling.store(head, std::memory_order_relaxed);
        head = &child;
    }
    bool linked = false;
    {
        SpinGuard guard(node.lock);
        // Two threads may expand the same node at once; the first to get here wins, and the other
        // frees its block and leaves node_count alone. The block fields are set before the release
        // store of first_child, so whoever sees the head sees them too.
        if (!node.child_block) {
            node.child_block = block;
            node.child_block_size = static_cast<uint8_t>(created);
            node.first_child.store(head, std::memory_order_release);
            linked = true;
        }
    }
    if (!linked) {
        delete[] block;
        return;
    }
    node_count.fetch_add(created, std::memory_order_relaxed);
}

bool child_before(int32_t max_visits, const ChildSortEntry& a, const ChildSortEntry& b) {
    if (a.visits == 0 && b.visits != 0) return false;
    if (a.visits != 0 && b.visits == 0) return true;
    if (a.visits == 0 && b.visits == 0) return a.node->prior > b.node->prior;
    // 64-bit doubling: visit counts saturate at the top of the 32-bit range.
    const int64_t max64 = max_visits;
    // Winrate decides only between children with more than 15 visits and more than half the
    // maximum. With a maximum of 100, 60 visits at 0.55 go ahead of 100 visits at 0.50, while a
    // child with 50 visits is ranked by its visits.
    if (a.visits > 15 && b.visits > 15 && max64 < 2 * int64_t{a.visits} &&
        max64 < 2 * int64_t{b.visits} && a.winrate != b.winrate && !std::isnan(a.winrate) &&
        !std::isnan(b.winrate)) {
        return a.winrate > b.winrate;
    }
    return a.visits > b.visits;
}

void order_children(SearchNode& node, int colour) {
    ChildSortEntry entries[kMaxChildren + 1];
    SpinGuard guard(node.lock);
    int count = 0;
    int32_t max_visits = 0;
    for (SearchNode* c = node.first_child.load(std::memory_order_relaxed); c && count < kMaxChildren + 1;
         c = c->next_sibling.load(std::memory_order_relaxed)) {
        const int32_t v = visits_of(*c);
        // Sorting works on copies because other threads may go on updating the counters, and
        // values changing during the sort would make its comparisons contradict each other.
        entries[count++] = {v > 0 ? node_winrate(*c, colour) : 0.0f, v, c};
        max_visits = std::max(max_visits, v);
    }
    if (count == 0) return;
    std::stable_sort(entries, entries + count, [max_visits](const ChildSortEntry& a, const ChildSortEntry& b) {
        return child_before(max_visits, a, b);
    });
    // Declared after the guard, so it is destroyed first: the version is even again before the
    // lock is released.
    Relinking relinking(node);
    for (int i = 0; i + 1 < count; ++i) {
        entries[i].node->next_sibling.store(entries[i + 1].node, std::memory_order_relaxed);
    }
    entries[count - 1].node->next_sibling.store(nullptr, std::memory_order_relaxed);
    node.first_child.store(entries[0].node, std::memory_order_release);
}

SearchNode* pass_child(const SearchNode& node) {
    for (SearchNode* c = node.first_child.load(std::memory_order_acquire); c; c = c->next_sibling) {
        if (c->vertex == kPass) return c;
    }
    return nullptr;
}

// Leaves the node childless, so link_children can expand it again. The lock does not protect
// threads that already hold a pointer into the subtree; none may be using it. The node count is
// not reduced.
void delete_subtree(SearchNode& node) {
    SearchNode* block;
    {
        SpinGuard guard(node.lock);
        for (SearchNode* c = node.first_child.load(std::memory_order_relaxed); c; c = c->next_sibling) {
            delete_subtree(*c);
        }
        node.first_child.store(nullptr, std::memory_order_relaxed);
        block = node.child_block;
        node.child_block = nullptr;
        node.child_block_size = 0;
    }
    // Children unlinked earlier (pruned) are in the block too.
    delete[] block;
}

bool remove_child(SearchNode& node, SearchNode* child) {
    {
        SpinGuard guard(node.lock);
        SearchNode* prev = nullptr;
        SearchNode* c = node.first_child.load(std::memory_order_relaxed);
        while (c && c != child) {
            prev = c;
            c = c->next_sibling;
        }
        if (!c) return false;
        // Begun only once the child is found, so a failed call leaves the version as it was.
        Relinking relinking(node);
        if (prev) {
            SearchNode* after = c->next_sibling.load(std::memory_order_relaxed);
            prev->next_sibling.store(after, std::memory_order_relaxed);
        } else {
            node.first_child.store(c->next_sibling.load(std::memory_order_relaxed), std::memory_order_release);
        }
    }
    // The walk in delete_subtree follows links and will no longer meet this child, so its
    // descendants are freed now. The child itself stays in the parent's block.
    delete_subtree(*child);
    return true;
}

// Uses relaxed loads and no version check, so the caller must hold the node's lock.
int child_snapshot(const SearchNode& node, SearchNode** out, int capacity) {
    int count = 0;
    for (SearchNode* c = node.first_child.load(std::memory_order_relaxed); c && count < capacity;
         c = c->next_sibling.load(std::memory_order_relaxed)) {
        out[count++] = c;
    }
    return count;
}

int read_children(const SearchNode& node, SearchNode** out, int capacity) {
    // Every child sits in the block published with the first link (acquire
    // below), so whatever the walk meets is a whole node; the version only
    // tells whether the order it met was one list.
    SearchNode* first = node.first_child.load(std::memory_order_acquire);
    if (!first) return 0;
    // The children's lines are written by every thread that passes them: ask
    // for all of them at once rather than one miss per link of the walk.
    const SearchNode* block = node.child_block;
    for (int i = 0; i < node.child_block_size; ++i) __builtin_prefetch(block + i);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const uint8_t before = node.list_version.load(std::memory_order_acquire);
        if ((before & 1) == 0) {
            int count = 0;
            for (SearchNode* c = node.first_child.load(std::memory_order_acquire); c && count < capacity;
                 c = c->next_sibling.load(std::memory_order_relaxed)) {
                out[count++] = c;
            }
            // Keeps the link reads above from slipping past the second version check. After eight
            // disturbed attempts the lock is taken instead, which bounds the retries.
            std::atomic_thread_fence(std::memory_order_acquire);
            if (node.list_version.load(std::memory_order_relaxed) == before) return count;
        }
        spin_pause();
    }
    SpinGuard guard(const_cast<SearchNode&>(node).lock);
    return child_snapshot(node, out, capacity);
}

// Without lock or version check, the count is reliable only while nobody relinks the list.
int child_count(const SearchNode& node) {
    int count = 0;
    for (SearchNode* c = node.first_child.load(std::memory_order_acquire); c; c = c->next_sibling) ++count;
    return count;
}

// Counts from 0 in the current list order; null when the list is too short.
SearchNode* nth_child(const SearchNode& node, int n) {
    SearchNode* c = node.first_child.load(std::memory_order_acquire);
    while (c && n-- > 0) c = c->next_sibling;
    return c;
}

}  // namespace korvi
