#include "search/transposition_table.h"

#include <thread>

#include "board/spin_guard.h"
#include "search/search_node.h"

namespace korvi {

namespace {

// Lock byte of a slot held by a store; SpinGuard holders write 1. A
// SpinGuard that tries a slot held by a store may turn this into 1 while the
// store still holds it: other stores then wait instead of leaving, and the
// store's release still frees the slot.
constexpr uint8_t kSlotStoring = 2;

}  // namespace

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
    const double stored_wins = e.wins.load(std::memory_order_relaxed);
    // Visits only ever rise: a backup that lands first makes the comparison
    // see it, one that lands after adds to the adopted count.
    int32_t visits = node.visits.load(std::memory_order_relaxed);
    do {
        if (stored_visits <= visits) return;
    } while (!node.visits.compare_exchange_weak(visits, stored_visits, std::memory_order_relaxed));
    node.wins.store(stored_wins, std::memory_order_relaxed);
}

void TranspositionTable::store(uint64_t hash, const SearchNode& node) {
    const uint32_t slot = slot_of(hash);
    const double wins = node.wins.load(std::memory_order_relaxed);
    const int32_t visits = node.visits.load(std::memory_order_relaxed);
    TranspositionSlot& e = slots_[slot];
    // A slot that another store is writing is left to it: that store lands
    // last, as if it had come after this one. Threads that pass the same
    // nodes (the root on every simulation) would otherwise queue here. A
    // probe or a reader holding the slot (SpinGuard, byte 1) is waited for.
    for (int spins = 0;; ++spins) {
        uint8_t held = e.lock.load(std::memory_order_relaxed);
        if (held == kSlotStoring) return;
        if (held == 0 && e.lock.compare_exchange_weak(held, kSlotStoring, std::memory_order_acquire)) break;
        if (spins >= 1000) {
            std::this_thread::yield();
        } else {
            spin_pause();
        }
    }
    e.wins.store(wins, std::memory_order_relaxed);
    e.visits.store(visits, std::memory_order_relaxed);
    e.hash.store(hash, std::memory_order_release);
    e.lock.store(0, std::memory_order_release);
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
