#pragma once

#include "board/position.h"

namespace korvi {

// 1000 evaluations of the position, one random symmetry each, then
// "1000 predictions in S seconds -> R p/s" on standard error (rate 0 when
// less than a centisecond passed). Returns the elapsed centiseconds. The
// position is not changed.
int netbench_run(const PlayoutPosition& position);

}  // namespace korvi
