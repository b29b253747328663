/*
 * Supplies the millisecond tick from GetTickCount, which wraps to zero after about 49.7 days.
 */
#include <windows.h>

#include "platform/tick_clock.h"

namespace korvi {

uint32_t tick_count_ms() { return GetTickCount(); }

}  // namespace korvi
