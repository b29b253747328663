#include "board/ownership.h"

#include <mutex>
#include <thread>

#include "board/spin_guard.h"

namespace korvi {

namespace {

void zero(OwnershipCounts& counts, int32_t limit) {
    counts.limit.store(limit, std::memory_order_relaxed);
    for (int v = 0; v < kMaxVertices; ++v) {
        counts.black_owned[v].store(0, std::memory_order_relaxed);
        counts.winner_owned[v].store(0, std::memory_order_relaxed);
    }
    counts.playouts.store(0, std::memory_order_relaxed);
    counts.black_wins.store(0, std::memory_order_relaxed);
}

// The writer of `counts` is alone (its shard, or the shared counts under
// their lock), so a relaxed load and store per counter is enough; the odd
// version around the update is what readers of whole playouts wait out.
void add_to_counts(OwnershipCounts& counts, const uint8_t* owned, bool black_won, int vertex_count) {
    const uint32_t version = counts.version.load(std::memory_order_relaxed);
    counts.version.store(version + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    int32_t limit = counts.limit.load(std::memory_order_relaxed);
    if (vertex_count > limit) {
        // Counters for the vertices this board adds, as the earlier playouts left them.
        const int64_t white_wins =
            counts.playouts.load(std::memory_order_relaxed) - counts.black_wins.load(std::memory_order_relaxed);
        for (int v = limit; v < vertex_count; ++v) {
            counts.black_owned[v].store(0, std::memory_order_relaxed);
            counts.winner_owned[v].store(white_wins, std::memory_order_relaxed);
        }
        limit = vertex_count;
        counts.limit.store(limit, std::memory_order_relaxed);
    }
    const int64_t flip = black_won ? 0 : 1;
    for (int v = 0; v < limit; ++v) {
        const int64_t o = owned[v];
        auto& b = counts.black_owned[v];
        auto& w = counts.winner_owned[v];
        b.store(b.load(std::memory_order_relaxed) + o, std::memory_order_relaxed);
        w.store(w.load(std::memory_order_relaxed) + (o ^ flip), std::memory_order_relaxed);
    }
    counts.playouts.store(counts.playouts.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (black_won) {
        counts.black_wins.store(counts.black_wins.load(std::memory_order_relaxed) + 1,
                                std::memory_order_relaxed);
    }
    counts.version.store(version + 2, std::memory_order_release);
}

// A vertex's two counters, also beyond the counts' limit.
int64_t black_owned_of(const OwnershipCounts& c, int v) {
    return v < c.limit.load(std::memory_order_relaxed) ? c.black_owned[v].load(std::memory_order_relaxed) : 0;
}
int64_t winner_owned_of(const OwnershipCounts& c, int v) {
    if (v < c.limit.load(std::memory_order_relaxed)) return c.winner_owned[v].load(std::memory_order_relaxed);
    return c.playouts.load(std::memory_order_relaxed) - c.black_wins.load(std::memory_order_relaxed);
}

// Claims a free shard of `stats` or makes a new one; null when the table of
// shards is full.
OwnershipShard* claim_shard(OwnershipStats& stats) {
    const int count = stats.shard_count.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        OwnershipShard* shard = stats.shards[i].load(std::memory_order_acquire);
        bool expected = false;
        if (!shard->claimed.load(std::memory_order_relaxed) &&
            shard->claimed.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
            return shard;
        }
    }
    static std::mutex adding;
    std::lock_guard<std::mutex> guard(adding);
    const int n = stats.shard_count.load(std::memory_order_relaxed);
    if (n >= OwnershipStats::kMaxShards) return nullptr;
    auto* shard = new OwnershipShard();
    zero(*shard, 0);
    shard->claimed.store(true, std::memory_order_relaxed);
    stats.shards[n].store(shard, std::memory_order_release);
    stats.shard_count.store(n + 1, std::memory_order_release);
    return shard;
}

// The calling thread's shard; given back when the thread ends, its counts
// kept for the next thread that claims it.
struct ThreadShard {
    OwnershipStats* stats = nullptr;
    OwnershipShard* shard = nullptr;

    ~ThreadShard() { release(); }
    void release() {
        if (shard) shard->claimed.store(false, std::memory_order_release);
        shard = nullptr;
        stats = nullptr;
    }
};

// Sum over the shared counts and every shard of what `read` gives for each.
template <class Read>
int64_t sum_counts(const OwnershipStats& stats, Read read) {
    int64_t total = read(static_cast<const OwnershipCounts&>(stats));
    const int count = stats.shard_count.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) total += read(*stats.shards[i].load(std::memory_order_acquire));
    return total;
}

OwnershipPoint whole_point(const OwnershipCounts& counts, int v) {
    for (int spins = 0;; ++spins) {
        const uint32_t before = counts.version.load(std::memory_order_acquire);
        if ((before & 1) == 0) {
            const OwnershipPoint p{counts.playouts.load(std::memory_order_relaxed),
                                   counts.black_wins.load(std::memory_order_relaxed), black_owned_of(counts, v),
                                   winner_owned_of(counts, v)};
            std::atomic_thread_fence(std::memory_order_acquire);
            if (counts.version.load(std::memory_order_relaxed) == before) return p;
        }
        // The writer may have lost its core in the middle of a playout.
        if (spins >= 1000) {
            std::this_thread::yield();
        } else {
            spin_pause();
        }
    }
}

}  // namespace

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
    zero(stats, kMaxVertices);
    const int count = stats.shard_count.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) zero(*stats.shards[i].load(std::memory_order_acquire), 0);
}

void ownership_add_playout(OwnershipStats& stats, const uint8_t* owned, bool black_won, int vertex_count) {
    if (vertex_count < 0 || vertex_count > kMaxVertices) vertex_count = kMaxVertices;
    thread_local ThreadShard mine;
    if (mine.stats != &stats) {
        mine.release();
        mine.stats = &stats;
        mine.shard = claim_shard(stats);
    }
    if (mine.shard) {
        add_to_counts(*mine.shard, owned, black_won, vertex_count);
        return;
    }
    SpinGuard guard(stats.lock);
    add_to_counts(stats, owned, black_won, kMaxVertices);
}

OwnershipPoint ownership_point(const OwnershipStats& stats, int v) {
    const int count = stats.shard_count.load(std::memory_order_acquire);
    // Other threads' playouts keep these lines in their caches: ask for all
    // of them before the reads, which wait for each shard's in turn.
    for (int i = 0; i < count; ++i) {
        const OwnershipShard* shard = stats.shards[i].load(std::memory_order_acquire);
        __builtin_prefetch(&shard->version);
        __builtin_prefetch(&shard->black_owned[v]);
        __builtin_prefetch(&shard->winner_owned[v]);
    }
    OwnershipPoint total = whole_point(stats, v);
    for (int i = 0; i < count; ++i) {
        const OwnershipPoint p = whole_point(*stats.shards[i].load(std::memory_order_acquire), v);
        total.playouts += p.playouts;
        total.black_wins += p.black_wins;
        total.black_owned += p.black_owned;
        total.winner_owned += p.winner_owned;
    }
    return total;
}

int64_t ownership_black_owned(const OwnershipStats& stats, int v) {
    return sum_counts(stats, [v](const OwnershipCounts& c) { return black_owned_of(c, v); });
}

int64_t ownership_winner_owned(const OwnershipStats& stats, int v) {
    return sum_counts(stats, [v](const OwnershipCounts& c) { return winner_owned_of(c, v); });
}

int64_t ownership_playouts(const OwnershipStats& stats) {
    return sum_counts(stats,
                      [](const OwnershipCounts& c) { return c.playouts.load(std::memory_order_relaxed); });
}

int64_t ownership_black_wins(const OwnershipStats& stats) {
    return sum_counts(stats,
                      [](const OwnershipCounts& c) { return c.black_wins.load(std::memory_order_relaxed); });
}

}  // namespace korvi
