#include "platform/tick_clock.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace korvi {
namespace {

struct TickCase {
    const char* what;
    uint32_t start, end;
    int32_t expected_cs;
};

TEST(TickClock, RoundsToTheNearestCentisecond) {
    const TickCase cases[] = {
        {"same tick", 1000, 1000, 0},
        {"4 ms rounds down", 1000, 1004, 0},
        {"5 ms rounds up", 1000, 1005, 1},
        {"14 ms is 1 cs", 5000, 5014, 1},
        {"15 ms is 2 cs", 5000, 5015, 2},
        {"a whole second", 0, 1000, 100},
        // end before start: the difference is negative, |(-15 + 5) / 10| = 1,
        // and |(-14 + 5) / 10| truncates to 0.
        {"15 ms backwards", 5015, 5000, 1},
        {"14 ms backwards", 5014, 5000, 0},
        {"across the wrap", 0xFFFFFFF6u, 90, 10},
        {"from the last tick before the wrap", 0xFFFFFFFFu, 99, 10},
        {"the longest span, 2^31 - 1 ms", 0, 0x7FFFFFFFu, 214748365},
        // 2^31 ms and more read as negative spans: past the documented range.
        {"2^31 ms reads as backwards", 0, 0x80000000u, 214748364},
    };
    for (const TickCase& c : cases) {
        EXPECT_EQ(tick_diff_cs(c.start, c.end), c.expected_cs) << c.what;
    }
}

}  // namespace
}  // namespace korvi
