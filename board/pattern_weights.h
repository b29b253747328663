#pragma once
// Move priors without the network: a move is described by a FeatureSet (its
// twelve-point pattern code and up to 110 yes/no features) and its strength,
// the gamma, is the product of its pattern's weight and the weights of its
// set features.

#include <cstdint>
#include <map>
#include <vector>

namespace korvi {

constexpr int kFeatureCount = 110;

struct FeatureSet {
    int32_t pattern_code = 0;   // canonical twelve-point code; 0xFFFFFF for the pass
    uint64_t bits[2] = {0, 0};  // feature i is bit i % 64 of word i / 64; bits >= 110 stay 0
};

inline bool feature_bit(const FeatureSet& set, int i) { return (set.bits[i / 64] >> (i % 64)) & 1; }
inline void set_feature_bit(FeatureSet& set, int i) { set.bits[i / 64] |= uint64_t{1} << (i % 64); }

struct PatternWeights {
    std::vector<float> feature_weights;        // entry i weighs feature bit i
    std::map<uint64_t, float> pattern_weights; // code widened to 64 bits -> weight
    uint64_t pattern_count = 0;                // entries inserted by the last load
};

// The process-wide weights, loaded from the compiled-in tables on the first
// call. Not locked: the first call must happen before any search thread runs
// (start-up does it); afterwards the object is only read.
const PatternWeights& pattern_weights_instance();

// Resets `weights` and fills it from the compiled-in tables (the first pair
// wins for a repeated code); prints the table sizes on standard error.
void load_pattern_weights(PatternWeights& weights);

// Pattern weight (1.0 when the code is unknown) times the weight of every set
// bit below feature_weights.size(), multiplied in ascending bit order in
// single precision. Safe to call concurrently on a shared object.
float move_gamma(const PatternWeights& weights, const FeatureSet& features);

}  // namespace korvi
