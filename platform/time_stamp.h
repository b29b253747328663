#pragma once
// The time stamps all timing uses. Linux builds (platform/time_stamp.cpp):
// seconds and microseconds of a monotonic clock, so durations never jump with
// the wall clock. The Windows build (platform/win32/time_stamp.cpp) keeps the
// millisecond tick of platform/tick_clock in `seconds`; its differences round
// to the nearest centisecond where the Linux form truncates.

#include <cstdint>

namespace korvi {

struct TimeStamp {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};

void timestamp_now(TimeStamp& stamp);
// Absolute time between two stamps in centiseconds (truncated), saturated at
// the largest int32.
int32_t timestamp_diff_cs(const TimeStamp& start, const TimeStamp& end);

}  // namespace korvi
