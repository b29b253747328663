#pragma once

#include <vector>

namespace korvi {

// result[i] = exp(values[i] - m) / sum_j exp(values[j] - m) for i < n, where
// n = result.size() (already sized by the caller) and m is the first maximal
// value among values[0..n-1]. Only the first n values are read; values must
// hold at least n (not checked). Sums in double so that 361 small terms do
// not lose the tail.
void softmax(const std::vector<float>& values, std::vector<float>& result);

// The same on raw arrays of n floats.
void softmax(const float* values, float* result, int n);

}  // namespace korvi
