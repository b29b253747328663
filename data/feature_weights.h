#pragma once
// Compiled-in move-prior weights: one weight per feature bit and a table of
// twelve-point pattern codes with their weights. The `tune` command writes
// these lists after every fitting pass; data/feature_weights.cpp holds them.

#include <cstdint>

namespace korvi {

constexpr int kFeatureWeightCount = 110;

// Weight of feature bit i, in bit order.
extern const double feature_weight_table[kFeatureWeightCount];

// Distinct canonical pattern codes (any order) and the weight of the code at
// the same index; pattern_table_size entries each.
extern const int pattern_table_size;
extern const int32_t pattern_key_table[];
extern const double pattern_value_table[];

}  // namespace korvi
