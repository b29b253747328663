/*
 * Turns raw scores into probabilities; the vector overload forwards to the array one.
 */
#include "network/softmax.h"

#include <cmath>

namespace korvi {

void softmax(const float* values, float* result, int n) {
    if (n <= 0) return;
    float m = values[0];
    for (int i = 1; i < n; ++i)
        if (values[i] > m) m = values[i];
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // For finite values the exponent is at most 0, so exp cannot overflow and the sum is at
        // least 1.
        result[i] = std::exp(values[i] - m);
        sum += result[i];
    }
    const float scale = static_cast<float>(1.0 / sum);
    for (int i = 0; i < n; ++i) result[i] *= scale;
}

void softmax(const std::vector<float>& values, std::vector<float>& result) {
    softmax(values.data(), result.data(), static_cast<int>(result.size()));
}

}  // namespace korvi
