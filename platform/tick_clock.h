#pragma once
// The Windows build's time stamps: the system's 32-bit millisecond tick
// (GetTickCount), which wraps after about 49.7 days.

#include <cstdint>

namespace korvi {

// Milliseconds since system start. Defined in the Windows build only
// (platform/win32/); the Linux builds keep their stamps in platform/time_stamp.cpp.
uint32_t tick_count_ms();

// Absolute time between two ticks in centiseconds, rounded to the nearest:
// |(end - start + 5) / 10| with a 32-bit signed difference and a division
// truncating toward zero. The signed difference keeps spans across the wrap
// right as long as they are below 2^31 ms (about 24.8 days).
int32_t tick_diff_cs(uint32_t start, uint32_t end);

}  // namespace korvi
