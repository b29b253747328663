/*
 * Loads compiled-in feature and pattern weights into one shared object on first request, then
 * multiplies the entries that apply to a move into its strength. The evaluation takes its weights
 * as a parameter, so a separately loaded set works as well.
 */
#include "board/pattern_weights.h"

#include "board/log.h"
#include "data/feature_weights.h"

namespace korvi {

const PatternWeights& pattern_weights_instance() {
    // Made once and never freed: search threads read it until the process ends.
    static PatternWeights* const instance = [] {
        auto* w = new PatternWeights;
        load_pattern_weights(*w);
        return w;
    }();
    return *instance;
}

void load_pattern_weights(PatternWeights& weights) {
    weights.feature_weights.clear();
    weights.pattern_weights.clear();
    weights.pattern_count = 0;
    weights.feature_weights.reserve(kFeatureWeightCount);
    for (int i = 0; i < kFeatureWeightCount; ++i) {
        weights.feature_weights.push_back(static_cast<float>(feature_weight_table[i]));
    }
    for (int i = 0; i < pattern_table_size; ++i) {
        // Widened through uint32 so that a code compares as an unsigned 24-bit value.
        const uint64_t key = static_cast<uint32_t>(pattern_key_table[i]);
        // Counts real insertions only, so the total equals the map's size even when codes repeat.
        if (weights.pattern_weights.emplace(key, static_cast<float>(pattern_value_table[i])).second) {
            ++weights.pattern_count;
        }
    }
    log_printf("%d feature weights loaded, %d patterns\n",
                 static_cast<int>(weights.feature_weights.size()),
                 static_cast<int>(weights.pattern_count));
}

float move_gamma(const PatternWeights& weights, const FeatureSet& features) {
    float gamma = 1.0f;
    // Widened through uint32 as in the loader; sign-extending a negative code would give a key
    // that no entry has.
    const auto it = weights.pattern_weights.find(static_cast<uint32_t>(features.pattern_code));
    if (it != weights.pattern_weights.end()) gamma = it->second;
    const int n = static_cast<int>(weights.feature_weights.size());
    // 128 is the bit capacity of FeatureSet::bits; a longer weight list would otherwise index past
    // its two words.
    for (int i = 0; i < n && i < 128; ++i) {
        if (feature_bit(features, i)) gamma *= weights.feature_weights[i];
    }
    return gamma;
}

}  // namespace korvi
