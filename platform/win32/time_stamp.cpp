/*
 * Builds time stamps on the millisecond tick: seconds holds raw milliseconds here, microseconds
 * stays zero, and tick_diff_cs computes the differences.
 */
#include "platform/time_stamp.h"

#include "platform/tick_clock.h"

namespace korvi {

void timestamp_now(TimeStamp& stamp) {
    stamp.seconds = tick_count_ms();
    stamp.microseconds = 0;
}

int32_t timestamp_diff_cs(const TimeStamp& start, const TimeStamp& end) {
    return tick_diff_cs(static_cast<uint32_t>(start.seconds), static_cast<uint32_t>(end.seconds));
}

}  // namespace korvi
