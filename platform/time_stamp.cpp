/*
 * Reads the monotonic clock into a stamp and reduces two stamps to an absolute span in
 * centiseconds.
 */
#include "platform/time_stamp.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace korvi {

void timestamp_now(TimeStamp& stamp) {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    stamp.seconds = ts.tv_sec;
    stamp.microseconds = ts.tv_nsec / 1000;
}

int32_t timestamp_diff_cs(const TimeStamp& start, const TimeStamp& end) {
    // Seconds far apart could overflow the product; such a span saturates anyway.
    const int64_t ds = std::clamp<int64_t>(end.seconds - start.seconds, -(int64_t{1} << 40),
                                           int64_t{1} << 40);
    // The microsecond part may be negative: from 1 s 990000 us to 2 s 10000 us gives 100 - 98 = 2.
    const int64_t cs = ds * 100 + (end.microseconds - start.microseconds) / 10000;
    return static_cast<int32_t>(
        std::min<int64_t>(cs < 0 ? -cs : cs, std::numeric_limits<int32_t>::max()));
}

}  // namespace korvi
