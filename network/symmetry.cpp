/*
 * Tabulates symmetry_point for all 8 x 361 cases on first use; later calls share that table.
 */
#include "network/symmetry.h"

namespace korvi {

namespace {

SymmetryTable build_symmetry_table() {
    SymmetryTable table{};
    for (int s = 0; s < kSymmetryCount; ++s)
        for (int y = 0; y < kNetBoardSize; ++y)
            for (int x = 0; x < kNetBoardSize; ++x)
                table.point[s][y * kNetBoardSize + x] = static_cast<int16_t>(symmetry_point(s, x, y));
    return table;
}

}  // namespace

const SymmetryTable& symmetry_table() {
    // Initialisation of a local static is thread-safe, so concurrent first callers are fine.
    static const SymmetryTable table = build_symmetry_table();
    return table;
}

}  // namespace korvi
