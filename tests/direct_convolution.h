#pragma once
// The reference for both network back ends: one layer written straight from
// the convolution rule (zero padding, bias, ELU), summed in double, and the
// random inputs and weights both back ends' tests feed it.

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "network/symmetry.h"

namespace korvi::testing {

// n values drawn evenly from [-scale, scale], the same for the same seed.
inline std::vector<float> random_values(size_t n, float scale, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-scale, scale);
    std::vector<float> values(n);
    for (float& v : values) v = uniform(generator);
    return values;
}

inline std::vector<float> direct_layer(const std::vector<float>& in, int channels, int outputs, int k,
                                       const float* w, const float* bias) {
    const int r = k / 2;
    std::vector<float> out(size_t(outputs) * kNetPoints);
    for (int o = 0; o < outputs; ++o)
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 19; ++x) {
                double sum = bias[o];
                for (int c = 0; c < channels; ++c)
                    for (int ky = 0; ky < k; ++ky)
                        for (int kx = 0; kx < k; ++kx) {
                            const int sy = y + ky - r, sx = x + kx - r;
                            if (sy < 0 || sy > 18 || sx < 0 || sx > 18) continue;
                            sum += double(w[((size_t(o) * channels + c) * k + ky) * k + kx]) *
                                   in[size_t(c) * kNetPoints + sy * 19 + sx];
                        }
                out[size_t(o) * kNetPoints + y * 19 + x] =
                    static_cast<float>(sum > 0 ? sum : std::expm1(sum));
            }
    return out;
}

}  // namespace korvi::testing
