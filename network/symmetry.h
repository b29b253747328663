#pragma once
// The eight symmetries of the 19x19 board as the network sees them.
//
// Under symmetry s the network input at point (x, y) takes the board's bit at
// symmetry_point(s, x, y); the board reads its result back through
// kInverseSymmetry[s]. Points are indices y * 19 + x (column x, row y).
//
//   s  point taken            s  point taken
//   0  ( x,     y)            4  ( y,     x)
//   1  ( x,  18-y)            5  ( y,  18-x)
//   2  (18-x,   y)            6  (18-y,   x)
//   3  (18-x, 18-y)           7  (18-y, 18-x)
//
// Only 5 and 6 are not their own inverse.

#include <cstdint>

namespace korvi {

constexpr int kNetBoardSize = 19;
constexpr int kNetPoints = kNetBoardSize * kNetBoardSize;  // 361
constexpr int kSymmetryCount = 8;

constexpr int32_t kInverseSymmetry[kSymmetryCount] = {0, 1, 2, 3, 4, 6, 5, 7};

// Point index taken at (x, y) under symmetry s (0..7); x, y in 0..18, unchecked.
constexpr int symmetry_point(int s, int x, int y) {
    const int m = kNetBoardSize - 1;
    switch (s) {
        case 0: return x + kNetBoardSize * y;
        case 1: return x + kNetBoardSize * (m - y);
        case 2: return (m - x) + kNetBoardSize * y;
        case 3: return (m - x) + kNetBoardSize * (m - y);
        case 4: return y + kNetBoardSize * x;
        case 5: return y + kNetBoardSize * (m - x);
        case 6: return (m - y) + kNetBoardSize * x;
        default: return (m - y) + kNetBoardSize * (m - x);
    }
}

// symmetry_point for every s and point index y * 19 + x, built once.
struct SymmetryTable {
    int16_t point[kSymmetryCount][kNetPoints];
};
const SymmetryTable& symmetry_table();

}  // namespace korvi
