#include "search/transposition_table.h"

#include "board/spin_guard.h"
#include "search/search_node.h"

namespace korvi {

TranspositionTable::TranspositionTable() : slots_(kSize) {}

void TranspositionTable::probe(uint64_t hash, SearchNode& node) {
    const uint32_t slot = slot_of(hash);
    TranspositionSlot& e = slots_[slot];
    // Lock-free pre-check: an entry of another position, or one that is not
    // ahead of the node, changes nothing (the locked test below repeats it).
    if (e.hash.load(std::memory_order_acquire) != hash ||
        e.visits.load(std::memory_order_relaxed) <= visits_of(node)) {
        return;
    }
    SpinGuard table_guard(e.lock);
    if (e.hash.load(std::memory_order_relaxed) != hash) return;
    const int32_t stored_visits = e.visits.load(std::memory_order_relaxed);
    SpinGuard node_guard(node.lock);
    if (stored_visits > node.visits.load(std::memory_order_relaxed)) {
        node.visits.store(stored_visits, std::memory_order_relaxed);
        node.wins.store(e.wins.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
}

void TranspositionTable::store(uint64_t hash, const SearchNode& node) {
    const uint32_t slot = slot_of(hash);
    const double wins = node.wins.load(std::memory_order_relaxed);
    const int32_t visits = node.visits.load(std::memory_order_relaxed);
    TranspositionSlot& e = slots_[slot];
    SpinGuard table_guard(e.lock);
    e.wins.store(wins, std::memory_order_relaxed);
    e.visits.store(visits, std::memory_order_relaxed);
    e.hash.store(hash, std::memory_order_release);
}

TranspositionEntry TranspositionTable::entry(uint64_t hash) {
    const uint32_t slot = slot_of(hash);
    TranspositionSlot& e = slots_[slot];
    SpinGuard table_guard(e.lock);
    return {e.hash.load(std::memory_order_relaxed), e.wins.load(std::memory_order_relaxed),
            e.visits.load(std::memory_order_relaxed)};
}

TranspositionTable& transposition_table() {
    static TranspositionTable* table = new TranspositionTable;
    return *table;
}

}  // namespace korvi
