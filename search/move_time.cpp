/*
 * Divides a move's budget between root network passes, the simulation loop and a reserve at the
 * end, using a running estimate of what one pass costs. Timed passes and skipped networks adjust
 * that estimate, which callers hand back in as pass_us.
 */
#include "search/move_time.h"

#include <algorithm>
#include <atomic>

namespace korvi {

namespace {

constexpr int kMostRootPasses = 8;

// 0 = nothing measured yet. Written by the main search thread only, between
// searches; atomic so that tools running searches on other threads stay sound.
std::atomic<int64_t> pass_estimate_us{0};

}  // namespace

int64_t search_stop_us(int64_t budget_us, bool network, int64_t pass_us, int64_t wind_down_us) {
    const int64_t tail = wind_down_us + (network ? pass_us * 3 / 2 : 0);
    return std::max<int64_t>(budget_us - tail, 0);
}

MoveTimePlan plan_move_time(int64_t budget_us, bool network, int64_t pass_us,
                            int64_t wind_down_us) {
    if (network && pass_us > 0) {
        // With a budget of 1000000, wind-down 5000 and pass 100000, room is 845000 and 4 passes
        // fit in half of it. A budget of 300000 leaves 145000, which gives 0 passes and a stop at
        // 295000 without the network.
        const int64_t room = budget_us - wind_down_us - pass_us * 3 / 2;
        const int64_t passes = room > 0 ? std::min<int64_t>(kMostRootPasses, room / 2 / pass_us) : 0;
        if (passes >= 1) return {static_cast<int>(passes), room};
    }
    return {0, search_stop_us(budget_us, false, pass_us, wind_down_us)};
}

int64_t network_pass_estimate_us() {
    const int64_t e = pass_estimate_us.load(std::memory_order_relaxed);
    return e > 0 ? e : kUnmeasuredPassUs;
}

void record_network_passes(int passes, int64_t elapsed_us) {
    if (passes <= 0) return;
    // At least 1, because a stored 0 means unmeasured.
    const int64_t measured = std::max<int64_t>(elapsed_us / passes, 1);
    const int64_t old = pass_estimate_us.load(std::memory_order_relaxed);
    // From 80000, a measured 120000 is stored as is, while 40000 gives 60000.
    const int64_t next = old <= 0 || measured >= old ? measured : (old + measured) / 2;
    pass_estimate_us.store(next, std::memory_order_relaxed);
}

void note_network_skipped() {
    const int64_t old = pass_estimate_us.load(std::memory_order_relaxed);
    // Below 8 the integer division gives 0, so the estimate stops shrinking and never decays to
    // unmeasured.
    if (old > 1) pass_estimate_us.store(old - old / 8, std::memory_order_relaxed);
}

void reset_network_pass_estimate() { pass_estimate_us.store(0, std::memory_order_relaxed); }

}  // namespace korvi
