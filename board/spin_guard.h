#pragma once
// The engine's one lock primitive: a scoped spinlock on a byte that lives in
// the object it protects (a search node, the transposition table, the
// ownership statistics). 0 is free, 1 held.
//
// Critical sections must stay a few field updates long. A waiter spins on a
// plain load (no cache-line ping-pong) and, after a long wait, yields its
// core: with more search threads than free cores the holder may have been
// preempted, and spinning on would only keep it off the processor.

#include <atomic>
#include <cstdint>
#include <thread>

namespace korvi {

using SpinLockByte = std::atomic<uint8_t>;

struct SpinGuard;
void spin_acquire(SpinGuard& guard, SpinLockByte& lock);
void spin_release(SpinGuard& guard);

// Holds the lock from construction to the end of the enclosing scope.
struct SpinGuard {
    SpinLockByte* lock = nullptr;

    explicit SpinGuard(SpinLockByte& byte) { spin_acquire(*this, byte); }
    ~SpinGuard() { spin_release(*this); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;
};

inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

inline void spin_acquire(SpinGuard& guard, SpinLockByte& lock) {
    guard.lock = &lock;
    // A few quick tries cover the common uncontended case before the loop.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (lock.exchange(1, std::memory_order_seq_cst) == 0) return;
    }
    for (int spins = 0;; ++spins) {
        if (lock.load(std::memory_order_relaxed) == 0 &&
            lock.exchange(1, std::memory_order_seq_cst) == 0) {
            return;
        }
        if (spins >= 1000) {
            std::this_thread::yield();
        } else {
            spin_pause();
        }
    }
}

inline void spin_release(SpinGuard& guard) { guard.lock->store(0, std::memory_order_release); }

}  // namespace korvi
