#pragma once
// The engine's one lock primitive: a scoped spinlock on a byte that lives in
// the object it protects (a search node, the transposition table, the
// ownership statistics). 0 is free, 1 held.
//
// It never sleeps or enters the kernel: a waiter burns its core until the
// holder releases, so critical sections must stay a few field updates long.

#include <atomic>
#include <cstdint>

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
    while (lock.exchange(1, std::memory_order_seq_cst) != 0) spin_pause();
}

inline void spin_release(SpinGuard& guard) { guard.lock->store(0, std::memory_order_release); }

}  // namespace korvi
