#pragma once
// Both players' clocks in centiseconds, the time stamps all timing uses, and
// the thinking budget of one move.

#include <cstdint>

namespace korvi {

struct Game;

// A point in time. Linux builds: seconds and microseconds; the Windows build
// keeps a millisecond tick in `seconds` (see platform/).
struct TimeStamp {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};

void timestamp_now(TimeStamp& stamp);
// Absolute time between two stamps in centiseconds.
int32_t timestamp_diff_cs(const TimeStamp& start, const TimeStamp& end);

struct Clock {
    int32_t main_time;
    int32_t byo_time;      // 0: absolute time
    int32_t byo_stones;    // Canadian: stones per byo_time, 0 unused
    int32_t byo_periods;   // Japanese: periods, 0 unused
    int32_t moves_expected;
    int32_t remaining[2];
    int32_t stones_left[2];
    int32_t periods_left[2];
    bool in_byo[2];
    TimeStamp start[2];
};

}  // namespace korvi
