// INTERIM weight tables, written by hand until the first `tune` run over the
// game collection replaces this file (the lists below keep the layout `tune`
// writes: feature weights in bit order, then pattern codes and their weights).
// Only the leading rows are fitted values; every other weight is the neutral
// 1.0, so an unlisted pattern and a 1.0 feature leave a move's gamma unchanged.

#include "data/feature_weights.h"

namespace korvi {

const double feature_weight_table[kFeatureWeightCount] = {
    0.247502, 0.53654, 0.840366, 1.07029, 1.08584, 1.0, 1.0, 1.0, 1.0, 1.0,  //   0 -   9
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  //  10 -  19
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  //  20 -  29
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  //  30 -  39
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  //  40 -  49
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  //  50 -  59
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  //  60 -  69
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  //  70 -  79
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  //  80 -  89
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  //  90 -  99
    1.0,      1.0,     1.0,      1.0,     1.0,     1.0, 1.0, 1.0, 1.0, 1.0,  // 100 - 109
};

const int32_t pattern_key_table[] = {
    0xaaaaaa,
    0xaaaaff,
    0xaaaaab,
    0x6aaaff,
    0xffffff,  // the pass
};

const double pattern_value_table[] = {
    0.564767,
    0.00289212,
    0.0374317,
    0.0514899,
    1.0,
};

const int pattern_table_size = sizeof(pattern_key_table) / sizeof(pattern_key_table[0]);

static_assert(sizeof(pattern_key_table) / sizeof(pattern_key_table[0]) ==
                  sizeof(pattern_value_table) / sizeof(pattern_value_table[0]),
              "one weight per pattern code");

}  // namespace korvi
