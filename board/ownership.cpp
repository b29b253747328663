#include "board/ownership.h"

#include "board/spin_guard.h"

namespace korvi {

OwnershipStats& ownership_stats_instance() {
    // Never freed: playouts may still run while the process ends.
    static OwnershipStats* const stats = [] {
        auto* s = new OwnershipStats;
        ownership_reset(*s);
        s->lock.store(0);
        return s;
    }();
    return *stats;
}

void ownership_reset(OwnershipStats& stats) {
    for (int v = 0; v < kMaxVertices; ++v) {
        stats.black_owned[v].store(0, std::memory_order_relaxed);
        stats.winner_owned[v].store(0, std::memory_order_relaxed);
    }
    stats.playouts.store(0, std::memory_order_relaxed);
    stats.black_wins.store(0, std::memory_order_relaxed);
}

void ownership_add_playout(OwnershipStats& stats, const uint8_t* owned, bool black_won) {
    // Writers are serialised by the lock, so a relaxed load and store per
    // counter is enough and avoids a locked add on each of 1458 counters.
    const int64_t flip = black_won ? 0 : 1;
    SpinGuard guard(stats.lock);
    for (int v = 0; v < kMaxVertices; ++v) {
        const int64_t o = owned[v];
        auto& b = stats.black_owned[v];
        auto& w = stats.winner_owned[v];
        b.store(b.load(std::memory_order_relaxed) + o, std::memory_order_relaxed);
        w.store(w.load(std::memory_order_relaxed) + (o ^ flip), std::memory_order_relaxed);
    }
    stats.playouts.store(stats.playouts.load(std::memory_order_relaxed) + 1,
                         std::memory_order_relaxed);
    if (black_won)
        stats.black_wins.store(stats.black_wins.load(std::memory_order_relaxed) + 1,
                               std::memory_order_relaxed);
}

}  // namespace korvi
