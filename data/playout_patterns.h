#pragma once
// The compiled-in playout pattern list: canonical 3x3 codes (board/pattern3x3.h)
// paired by index with their weights (1.0 = the weight of an unlisted code).
// Generated; see the header of data/playout_patterns.cpp.

#include <cstdint>

namespace korvi {

extern const int kPlayoutPatternCount;
extern const int32_t playout_pattern_keys[];
extern const float playout_pattern_values[];

}  // namespace korvi
