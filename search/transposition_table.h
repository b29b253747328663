#pragma once
// Process-wide table from a position's full hash to the visits and wins last
// backed up into a node of that position, so that transpositions inside a
// tree and the same position in later searches (next move, pondering, later
// games) start from earlier statistics. One entry per slot, no chaining; the
// table is never cleared.
//
// Locking: every slot has its own spinlock byte, next to its data (one cache
// line to fetch, and threads on different positions never meet); for one slot
// it behaves exactly as one table-wide lock would. Node statistics are read
// and adopted with atomic operations, no node lock (see search_node.h).

#include <atomic>
#include <cstdint>
#include <vector>

namespace korvi {

struct SearchNode;

struct TranspositionEntry {
    uint64_t hash = 0;
    double wins = 0.0;
    int32_t visits = 0;
};

// A slot. Written only under its `lock`; the fields are atomics so that a
// probe can rule out an adoption without taking any lock (the usual case: the
// root finds its own last store every simulation).
struct alignas(32) TranspositionSlot {  // never straddles a cache line
    std::atomic<uint64_t> hash{0};
    std::atomic<double> wins{0.0};
    std::atomic<int32_t> visits{0};
    std::atomic<uint8_t> lock{0};
};
static_assert(sizeof(TranspositionSlot) == 32, "two slots per cache line");

class TranspositionTable {
public:
    static constexpr uint32_t kSize = 500000;

    TranspositionTable();

    // Adopts the stored visits and wins when the slot holds `hash` with more
    // visits than `node`. The visits are raised by compare and swap, so the
    // count never goes down; a backup that races with the adoption may end
    // up in one of the two fields and not the other (a playout's worth).
    void probe(uint64_t hash, SearchNode& node);

    // Overwrites the slot with the node's current wins and visits, unless
    // another thread is writing the slot at that moment (its store wins).
    void store(uint64_t hash, const SearchNode& node);

    // Copy of a slot's entry (for inspection and tests).
    TranspositionEntry entry(uint64_t hash);

    static uint32_t slot_of(uint64_t hash) { return static_cast<uint32_t>(hash) % kSize; }

private:
    std::vector<TranspositionSlot> slots_;
};

// The table of the process: created on first use (thread-safe), never freed.
TranspositionTable& transposition_table();

}  // namespace korvi
