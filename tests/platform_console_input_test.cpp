#include "platform/console_input.h"

#include <cstdint>
#include <deque>

#include <gtest/gtest.h>

namespace korvi {
namespace {

// A console or pipe on standard input, with the calls the probe makes.
struct FakeInput final : ConsoleCalls {
    bool console = true;
    bool disk_file = false;
    uint32_t mode = 0x1F7;          // all the usual console input bits
    uint32_t events = 0;            // queued console input events
    bool console_fails = false;     // GetNumberOfConsoleInputEvents fails
    std::deque<int64_t> pipe_bytes; // per PeekNamedPipe call; -1 = the call fails
    int get_mode_calls = 0, set_mode_calls = 0, flushes = 0, pipe_peeks = 0;

    bool get_console_mode(uint32_t& m) override {
        ++get_mode_calls;
        // A failure here is how standard input shows that it is not a console; m is left unset.
        if (!console) return false;
        m = mode;
        return true;
    }
    void set_console_mode(uint32_t m) override {
        ++set_mode_calls;
        mode = m;
    }
    void flush_console_input() override {
        ++flushes;
        // Emptying the queue makes a flush visible in the next event count, not just in the
        // counter.
        events = 0;
    }
    bool console_input_events(uint32_t& n) override {
        if (console_fails) return false;
        n = events;
        return true;
    }
    bool pipe_bytes_available(uint32_t& n) override {
        ++pipe_peeks;
        // An empty script means an open pipe with nothing to read, not a failure.
        const int64_t next = pipe_bytes.empty() ? 0 : pipe_bytes.front();
        if (pipe_bytes.size() > 1) pipe_bytes.pop_front();  // the last answer repeats
        // Tested before the cast, which would turn -1 into 0xFFFFFFFF available bytes.
        if (next < 0) return false;
        n = static_cast<uint32_t>(next);
        return true;
    }
    bool is_disk_file() override { return disk_file; }
};

TEST(ConsoleInput, FirstCallClearsWindowAndMouseInputAndDiscardsOldEvents) {
    FakeInput in;
    in.events = 6;  // typed before the first search: stale
    StdinProbe probe;
    EXPECT_EQ(probe_stdin(probe, in), InputState::none);
    EXPECT_TRUE(probe.initialised);
    EXPECT_FALSE(probe.is_pipe);
    // 0x1F7 & ~0x18 is 0x1E7: bit 0x10 is cleared, and 0x08 was not set to begin with.
    EXPECT_EQ(in.mode, 0x1F7u & ~0x18u) << "only the window and mouse bits go";
    EXPECT_EQ(in.flushes, 1);

    // Later calls neither look at the mode again nor discard anything.
    in.events = 2;
    EXPECT_EQ(probe_stdin(probe, in), InputState::pending);
    // Probing consumes nothing; a second flush would zero the count and give none here.
    EXPECT_EQ(probe_stdin(probe, in), InputState::pending);
    EXPECT_EQ(in.get_mode_calls, 1);
    EXPECT_EQ(in.set_mode_calls, 1);
    EXPECT_EQ(in.flushes, 1);
}

TEST(ConsoleInput, PendingOnlyFromTheSecondEvent) {
    FakeInput in;
    StdinProbe probe;
    // The first probe flushes the queue, so it is spent here, before a case sets its count.
    probe_stdin(probe, in);
    const struct {
        uint32_t events;
        InputState expected;
    } cases[] = {
        {0, InputState::none},
        {1, InputState::none},  // a key down alone
        {2, InputState::pending},  // ... and its release
        {0xFFFFFFFFu, InputState::pending},  // unsigned count
    };
    for (const auto& c : cases) {
        in.events = c.events;
        // Read as signed, 0xFFFFFFFF would be -1 and fall below the threshold of two.
        EXPECT_EQ(probe_stdin(probe, in), c.expected) << c.events << " events";
    }
}

TEST(ConsoleInput, PipePendingOnAnyByteAndNeverTouchesTheMode) {
    FakeInput in;
    in.console = false;
    // One answer per probe, the first included: 0, 1, 0 and 4096 bytes give none, pending, none,
    // pending.
    in.pipe_bytes = {0, 1, 0, 4096};
    StdinProbe probe;
    EXPECT_EQ(probe_stdin(probe, in), InputState::none);
    EXPECT_TRUE(probe.is_pipe);
    EXPECT_EQ(probe_stdin(probe, in), InputState::pending);
    EXPECT_EQ(probe_stdin(probe, in), InputState::none);
    EXPECT_EQ(probe_stdin(probe, in), InputState::pending);
    EXPECT_EQ(in.set_mode_calls, 0);
    EXPECT_EQ(in.flushes, 0);
}

TEST(ConsoleInput, FailedQueriesMeanTheOtherEndIsGone) {
    FakeInput pipe;
    pipe.console = false;
    pipe.pipe_bytes = {3, -1};  // a last command, then the writer closes
    StdinProbe pipe_probe;
    EXPECT_EQ(probe_stdin(pipe_probe, pipe), InputState::pending);
    EXPECT_EQ(probe_stdin(pipe_probe, pipe), InputState::gone);

    FakeInput console;
    // The mode query still succeeds, so the probe takes the console path and fails only at the
    // event count.
    console.console_fails = true;
    StdinProbe console_probe;
    EXPECT_EQ(probe_stdin(console_probe, console), InputState::gone);
}

TEST(ConsoleInput, RedirectedFileAlwaysHasInput) {
    FakeInput in;
    in.console = false;
    in.disk_file = true;
    in.pipe_bytes = {-1};  // a file is not a pipe: peeking would fail
    StdinProbe probe;
    EXPECT_EQ(probe_stdin(probe, in), InputState::pending);
    EXPECT_EQ(probe_stdin(probe, in), InputState::pending);
    // No peek at all shows that the disk file check decides before the pipe is asked.
    EXPECT_EQ(in.pipe_peeks, 0);
}

TEST(ConsoleInput, PendingOrExitAnswersWhileTheOtherEndIsThere) {
    FakeInput in;
    in.console = false;
    in.pipe_bytes = {0, 5};
    StdinProbe probe;
    EXPECT_FALSE(input_pending_or_exit(probe, in));
    EXPECT_TRUE(input_pending_or_exit(probe, in));
}

TEST(ConsoleInputDeathTest, ClosedPipeEndsTheProgramWithStatusOne) {
    // This style runs the death test in a freshly started copy of the test program, which does not
    // inherit the state of other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeInput in;
    in.console = false;
    in.pipe_bytes = {-1};
    StdinProbe probe;
    // The exit happens in a child process, so the test run survives it; the pattern is matched
    // against the child's stderr.
    EXPECT_EXIT(input_pending_or_exit(probe, in), testing::ExitedWithCode(1),
                "^Nothing at other end - exiting\n$");
}

}  // namespace
}  // namespace korvi
