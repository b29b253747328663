#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "network/symmetry.h"

namespace korvi {
namespace {

TEST(NetworkSymmetry, TableMatchesCornerImages) {
    // Where the corner point (0, 0) and the asymmetric point (1, 0) are read
    // from under each symmetry: catches a swapped pair of entries.
    struct Case { int s; int from00; int from10; };
    const Case cases[] = {
        {0, 0, 1},        {1, 342, 343},    {2, 18, 17},     {3, 360, 359},
        {4, 0, 19},       {5, 342, 323},    {6, 18, 37},   {7, 360, 341},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(symmetry_point(c.s, 0, 0), c.from00) << "s=" << c.s;
        EXPECT_EQ(symmetry_point(c.s, 1, 0), c.from10) << "s=" << c.s;
        for (int i = 0; i < kNetPoints; ++i)
            EXPECT_EQ(symmetry_table().point[c.s][i], symmetry_point(c.s, i % 19, i / 19));
    }
}

TEST(NetworkSymmetry, EachIsAPermutationUndoneByItsInverse) {
    for (int s = 0; s < kSymmetryCount; ++s) {
        std::set<int> image;
        const int t = kInverseSymmetry[s];
        for (int i = 0; i < kNetPoints; ++i) {
            const int j = symmetry_table().point[s][i];
            image.insert(j);
            // The network's point i holds board point j; reading the output
            // back through t must land on the same network point.
            EXPECT_EQ(symmetry_table().point[t][j], i) << "s=" << s << " i=" << i;
        }
        EXPECT_EQ(image.size(), size_t(kNetPoints));
        EXPECT_EQ(kInverseSymmetry[t], s);
        EXPECT_EQ(t != s, s == 5 || s == 6) << "s=" << s;
    }
}

}  // namespace
}  // namespace korvi
