#include "platform/tick_clock.h"

namespace korvi {

int32_t tick_diff_cs(uint32_t start, uint32_t end) {
    // Modular subtraction, then reread as signed: a tick that wrapped past
    // zero still lies a small positive distance after its start.
    const int32_t ms = static_cast<int32_t>(end - start);
    // In 64 bits, so the +5 cannot overflow next to INT32_MAX.
    const int64_t cs = (int64_t{ms} + 5) / 10;
    return static_cast<int32_t>(cs < 0 ? -cs : cs);
}

}  // namespace korvi
