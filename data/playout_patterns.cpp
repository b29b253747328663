// Interim list: the four anchor rows only, until the fitted list is generated.
#include "data/playout_patterns.h"

namespace korvi {

const int kPlayoutPatternCount = 4;
const int32_t playout_pattern_keys[] = {0xaaaa, 0xaabf, 0x6aaa, 0x2aaa};
const float playout_pattern_values[] = {0.145405f, 0.00337177f, 0.202233f, 0.154211f};

}  // namespace korvi
