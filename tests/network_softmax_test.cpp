#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "network/softmax.h"

namespace korvi {
namespace {

TEST(NetworkSoftmax, NormalisesAndReadsOnlyTheFirstN) {
    const std::vector<float> values = {1.0f, 2.0f, 3.0f, 1000.0f};
    std::vector<float> result(3);
    softmax(values, result);
    const double e1 = std::exp(-2.0), e2 = std::exp(-1.0);
    const double sum = e1 + e2 + 1.0;
    EXPECT_NEAR(result[0], e1 / sum, 1e-7);
    EXPECT_NEAR(result[1], e2 / sum, 1e-7);
    EXPECT_NEAR(result[2], 1.0 / sum, 1e-7);
}

TEST(NetworkSoftmax, TiesAndLargeValuesStayFinite) {
    // Two equal maxima share the mass; values far above exp's range only
    // work because the maximum is subtracted first.
    const std::vector<float> values = {500.0f, 500.0f, 499.0f, -1e30f};
    std::vector<float> result(4);
    softmax(values, result);
    const double e = std::exp(-1.0);
    EXPECT_NEAR(result[0], 1.0 / (2.0 + e), 1e-7);
    EXPECT_EQ(result[0], result[1]);
    EXPECT_NEAR(result[2], e / (2.0 + e), 1e-7);
    EXPECT_EQ(result[3], 0.0f);
}

}  // namespace
}  // namespace korvi
