/*
 * Refits the weight of each pattern in good, then of each feature, as wins divided by an expected
 * share summed over the samples. Patterns all use gammas computed at the start, while features are
 * updated in turn, so each one sees the new pattern weights and the features refitted before it.
 */
#include "tests/support/tune_reference.h"

namespace korvi {

void tune_pass_plain(const std::vector<TunePosition>& samples, const std::vector<uint64_t>& good,
                     PatternWeights& weights) {
    std::vector<std::vector<float>> gammas;
    for (const TunePosition& s : samples) {
        gammas.emplace_back();
        for (const FeatureSet& c : s.candidates) gammas.back().push_back(move_gamma(weights, c));
    }
    // Widens through a signed type, so a negative code becomes the sign-extended 64-bit key; the
    // keys in good must be formed alike.
    const auto code_of = [](const FeatureSet& c) {
        return static_cast<uint64_t>(static_cast<int64_t>(c.pattern_code));
    };
    for (uint64_t p : good) {
        const auto it = weights.pattern_weights.find(p);
        const float g = it == weights.pattern_weights.end() ? 1.0f : it->second;
        int wins = 1;
        // With the initial win this adds one win and one loss against strength 1, which keeps
        // weights finite and above zero. Example: g is 1 and the pattern is on the played one of
        // two candidates of gamma 1: wins 2, d 1 + 0.5, new weight 1.33.
        double d = 2.0 / (double(g) + 1.0);
        for (size_t s = 0; s < samples.size(); ++s) {
            double part = 0.0, total = 0.0;
            for (size_t c = 0; c < samples[s].candidates.size(); ++c) {
                total += gammas[s][c];
                if (code_of(samples[s].candidates[c]) == p) {
                    part += double(gammas[s][c]) / double(g);
                    if (static_cast<int>(c) == samples[s].played) ++wins;
                }
            }
            d += part / total;
        }
        weights.pattern_weights[p] = static_cast<float>(wins / d);
    }
    for (int j = 0; j < kFeatureCount; ++j) {
        const float w = weights.feature_weights[j];
        int wins = 1;
        double d = 2.0 / (1.0 + double(w));
        for (const TunePosition& s : samples) {
            double part = 0.0, total = 0.0;
            for (size_t c = 0; c < s.candidates.size(); ++c) {
                const float gamma = move_gamma(weights, s.candidates[c]);
                total += gamma;
                if (feature_bit(s.candidates[c], j)) {
                    part += double(gamma) / double(w);
                    if (static_cast<int>(c) == s.played) ++wins;
                }
            }
            d += part / total;
        }
        weights.feature_weights[j] = static_cast<float>(wins / d);
    }
}

}  // namespace korvi
