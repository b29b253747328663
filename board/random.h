#pragma once
// The taus88 generator (three-component combined Tausworthe) and the
// per-thread instance every playout, expansion and symmetry draw uses.
//
// Draws are a handful of shifts and XORs with no branch: the playout calls
// random_next several times per move, so everything here stays inline.

#include <cstdint>

namespace korvi {

struct Taus88Rng {
    uint32_t s1;
    uint32_t s2;
    uint32_t s3;
};

// State for an explicit seed: 0 acts as 1, the words are three successive
// products by 741103597 (mod 2^32), ORed with 2, 8 and 16 so that each word
// stays clear of its component's degenerate low range. Seed 5489 gives
// 0x22c9409f, 0xb0422c59, 0x95a14d75 (the position-hash key generator).
constexpr Taus88Rng taus88_from_seed(int32_t seed) {
    constexpr uint32_t m = 741103597u;
    const uint32_t s = seed == 0 ? 1u : static_cast<uint32_t>(seed);
    const uint32_t a = s * m;
    const uint32_t b = a * m;
    const uint32_t c = b * m;
    return Taus88Rng{a | 2u, b | 8u, c | 16u};
}

// As taus88_from_seed, except that -1 means the calendar time in seconds.
Taus88Rng make_taus88(int32_t seed);

constexpr uint32_t random_next(Taus88Rng& rng) {
    uint32_t t = ((rng.s1 << 13) ^ rng.s1) >> 19;
    rng.s1 = ((rng.s1 & 0xFFFFFFFEu) << 12) ^ t;
    t = ((rng.s2 << 2) ^ rng.s2) >> 25;
    rng.s2 = ((rng.s2 & 0xFFFFFFF8u) << 4) ^ t;
    t = ((rng.s3 << 3) ^ rng.s3) >> 11;
    rng.s3 = ((rng.s3 & 0xFFFFFFF0u) << 17) ^ t;
    return rng.s1 ^ rng.s2 ^ rng.s3;
}

// In [0, n) from the top 16 bits of one draw. Exact only for n < 65536 (the
// low 16 bits of n are used); callers pass point counts and short list sizes.
constexpr uint32_t random_below(Taus88Rng& rng, uint32_t n) {
    return ((n & 0xFFFFu) * (random_next(rng) >> 16)) >> 16;
}

// Seeds a new thread's generator from the time mixed with a process-wide
// thread counter, so that threads started in the same second draw
// different streams.
Taus88Rng seed_thread_generator();

// The calling thread's generator, created on its first use. One per thread:
// search threads draw concurrently and a shared state would be a data race.
inline Taus88Rng& random_instance() {
    thread_local Taus88Rng rng = seed_thread_generator();
    return rng;
}

}  // namespace korvi
