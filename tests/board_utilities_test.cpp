/*
 * Pins down the bit-level behaviour of the Taus88 generator, then puts the spin lock and the
 * stderr logger through short runs. The generator tests work on local copies of the state, so a
 * draw can be recomputed by hand or replayed from the same point. The threaded tests join their
 * workers before reading what those wrote, apart from the atomics used to line threads up.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

#include "board/log.h"
#include "board/random.h"
#include "board/spin_guard.h"

namespace korvi {
namespace {

TEST(Taus88, Seed5489GivesTheHashKeyState) {
    Taus88Rng rng = taus88_from_seed(5489);
    EXPECT_EQ(rng.s1, 0x22c9409fu);
    EXPECT_EQ(rng.s2, 0xb0422c59u);
    EXPECT_EQ(rng.s3, 0x95a14d75u);

    // One step of each component by hand; the draw is their XOR.
    const uint32_t s1 = ((0x22c9409fu & 0xFFFFFFFEu) << 12) ^ (((0x22c9409fu << 13) ^ 0x22c9409fu) >> 19);
    // The masks drop the low 1, 3 and 4 bits of s1, s2 and s3, so those bits reach the next state
    // only through the shifted XOR term.
    const uint32_t s2 = ((0xb0422c59u & 0xFFFFFFF8u) << 4) ^ (((0xb0422c59u << 2) ^ 0xb0422c59u) >> 25);
    const uint32_t s3 = ((0x95a14d75u & 0xFFFFFFF0u) << 17) ^ (((0x95a14d75u << 3) ^ 0x95a14d75u) >> 11);
    EXPECT_EQ(random_next(rng), s1 ^ s2 ^ s3);
    EXPECT_EQ(rng.s1, s1);
    EXPECT_EQ(rng.s2, s2);
    EXPECT_EQ(rng.s3, s3);
}

TEST(Taus88, SeedZeroActsAsOne) {
    Taus88Rng zero = make_taus88(0);
    Taus88Rng one = make_taus88(1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(random_next(zero), random_next(one));
}

// For example, s1 = 1 steps to 0: the mask clears its only bit and (8192 ^ 1) >> 19 is 0. From
// then on that component adds nothing to the XOR.
TEST(Taus88, StateWordsStayAboveTheirForbiddenRanges) {
    // Each component degenerates when its word is below 2, 8 or 16.
    for (int32_t seed : {1, 2, -2, 12345, 0x7FFFFFFF, static_cast<int32_t>(0x80000000u)}) {
        const Taus88Rng rng = taus88_from_seed(seed);
        EXPECT_GE(rng.s1, 2u);
        EXPECT_GE(rng.s2, 8u);
        EXPECT_GE(rng.s3, 16u);
    }
}

TEST(Taus88, RandomBelowUsesTheTopBitsOfOneDraw) {
    Taus88Rng rng = taus88_from_seed(77);
    for (int i = 0; i < 1000; ++i) {
        // Every copy starts from the same state, so each result below can be compared with this
        // one draw.
        Taus88Rng peek = rng;
        const uint32_t draw = random_next(peek);
        Taus88Rng one = rng;
        Taus88Rng two = rng;
        Taus88Rng many = rng;
        ASSERT_EQ(random_below(one, 1), 0u);
        ASSERT_EQ(random_below(two, 2), draw >= 0x80000000u ? 1u : 0u);
        // The largest top half, 65535, gives 361 * 65535 >> 16 = 360, so the bound itself is never
        // returned and the product fits in 32 bits.
        ASSERT_EQ(random_below(many, 361), (361u * (draw >> 16)) >> 16);
        // Exactly one draw consumed.
        ASSERT_EQ(many.s1, peek.s1);
        ASSERT_EQ(many.s3, peek.s3);
        rng = peek;
    }
    // An even spread puts about 1000 in each bucket. The seed is fixed, so the counts repeat from
    // run to run.
    std::vector<int> hits(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const uint32_t v = random_below(rng, 7);
        ASSERT_LT(v, 7u);
        ++hits[v];
    }
    for (int h : hits) EXPECT_GT(h, 800);
}

TEST(Taus88, ThreadsGetTheirOwnGenerators) {
    Taus88Rng* main_rng = &random_instance();
    EXPECT_EQ(main_rng, &random_instance());

    constexpr int kThreads = 4;
    // Sized before the threads start: each thread writes only its own slot t, so no lock is needed
    // and no outer reallocation can occur.
    std::vector<Taus88Rng*> addresses(kThreads);
    std::vector<std::vector<uint32_t>> streams(kThreads);
    // All threads stay alive until every one has its generator: a finished
    // thread's thread-local storage may be reused by the next one.
    std::atomic<int> arrived{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            addresses[t] = &random_instance();
            for (int i = 0; i < 8; ++i) streams[t].push_back(random_next(random_instance()));
            arrived.fetch_add(1);
            while (arrived.load() < kThreads) std::this_thread::yield();
        });
    }
    for (auto& th : threads) th.join();

    std::set<Taus88Rng*> distinct(addresses.begin(), addresses.end());
    distinct.insert(main_rng);
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads + 1));
    // Started within the same second, the streams still differ.
    std::set<std::vector<uint32_t>> distinct_streams(streams.begin(), streams.end());
    EXPECT_EQ(distinct_streams.size(), static_cast<size_t>(kThreads));
}

TEST(SpinGuard, ConcurrentIncrementsAreNotLost) {
    SpinLockByte lock{0};
    long counter = 0;
    constexpr int kThreads = 4;
    constexpr int kIncrements = 100000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kIncrements; ++i) {
                SpinGuard guard(lock);
                // A plain long, so only the guard keeps these increments from racing; it is
                // released at the end of each iteration.
                ++counter;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(counter, static_cast<long>(kThreads) * kIncrements);
    EXPECT_EQ(lock.load(), 0);
}

TEST(SpinGuard, WaitsForTheHolderToRelease) {
    SpinLockByte lock{0};
    std::atomic<bool> waiter_started{false};
    std::atomic<bool> acquired{false};
    // Declared outside the block so that the join comes after held is destroyed; joining inside
    // would wait forever on a thread that needs the lock.
    std::thread waiter;
    {
        SpinGuard held(lock);
        EXPECT_EQ(lock.load(), 1);
        waiter = std::thread([&] {
            waiter_started = true;
            SpinGuard guard(lock);
            acquired = true;
        });
        while (!waiter_started) std::this_thread::yield();
        // Give the waiter every chance to get in wrongly.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A slow scheduler cannot make this fail: while held lives, a late waiter also leaves
        // acquired false.
        EXPECT_FALSE(acquired);
    }
    waiter.join();
    EXPECT_TRUE(acquired);
    EXPECT_EQ(lock.load(), 0);
}

TEST(Log, LogPrintfWritesToStandardErrorOnly) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int written = log_printf("%s %d\n", "moves", 42);
    // Both captures end before the checks, so failure messages reach the real streams.
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "moves 42\n");
    EXPECT_EQ(out, "");
    // The count covers the newline: 5 + 1 + 2 + 1 = 9.
    EXPECT_EQ(written, 9);
}

}  // namespace
}  // namespace korvi
