#pragma once
// The fitting pass read plainly, with no restructuring: every pattern scans
// every sample, and every feature recomputes every candidate's gamma with
// move_gamma. Slow (an hour per pass on ten thousand games); kept as the
// oracle that the fast pass in tools/tune.h must match bit for bit, in the
// tests and in the tune benchmark (tools/bench/tune_bench.cpp), which both
// link it as korvi_test_support. Prints nothing.

#include <cstdint>
#include <vector>

#include "board/pattern_weights.h"
#include "tools/tune.h"

namespace korvi {

void tune_pass_plain(const std::vector<TunePosition>& samples, const std::vector<uint64_t>& good,
                     PatternWeights& weights);

}  // namespace korvi
