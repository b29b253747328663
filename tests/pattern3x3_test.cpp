#include "board/pattern3x3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/random.h"
#include "board_fixture.h"
#include "data/playout_patterns.h"

namespace korvi {
namespace {

using testing::point;
using testing::position_from_rows;

TEST(Pattern3x3, TableEntriesOfTheAnchorRows) {
    const PlayoutPatternTables& t = playout_tables_instance();
    ASSERT_EQ(t.pattern3x3_table[0].size(), static_cast<size_t>(kPattern3x3Codes));
    ASSERT_EQ(t.pattern3x3_table[1].size(), static_cast<size_t>(kPattern3x3Codes));
    struct Row {
        int code;
        int black_entry;
        int white_entry;
    };
    const Row rows[] = {
        {0xaaaa, 37, 37},    // eight empty neighbours
        {0xaabf, 0, 0},      // first line, empty around
        // A white SE stone: an opponent diagonal for black (0x6aaa), an own
        // diagonal for white (swapped 0xaaa8, canonical 0x2aaa).
        {0xaaa9, 51, 39},
        {0x0000, 256, 256},  // eight black neighbours: unlisted either way
    };
    for (const Row& r : rows) {
        if (r.black_entry >= 0) {
            EXPECT_EQ(t.pattern3x3_table[0][r.code], r.black_entry) << std::hex << r.code;
        }
        if (r.white_entry >= 0) {
            EXPECT_EQ(t.pattern3x3_table[1][r.code], r.white_entry) << std::hex << r.code;
        }
    }
    EXPECT_EQ(pattern3x3_canonical(0xaaa9), 0x6aaa);
    EXPECT_EQ(pattern3x3_canonical(0xaaa8), 0x2aaa);
}

TEST(Pattern3x3, CompiledListIsCanonicalDistinctAndInRange) {
    ASSERT_EQ(kPlayoutPatternCount, 806);
    std::set<int> keys;
    for (int i = 0; i < kPlayoutPatternCount; ++i) {
        const int key = playout_pattern_keys[i];
        EXPECT_EQ(pattern3x3_canonical(key), key) << "row " << i;
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key at row " << i;
        EXPECT_GE(playout_pattern_values[i], 0.0f) << "row " << i;
        EXPECT_LT(playout_pattern_values[i], 128.0f) << "row " << i;
    }
    // The four anchor rows keep their values exactly.
    const std::pair<int, float> anchors[] = {
        {0xaaaa, 0.145405f}, {0xaabf, 0.00337177f}, {0x6aaa, 0.202233f}, {0x2aaa, 0.154211f}};
    for (const auto& [key, value] : anchors) {
        bool found = false;
        for (int i = 0; i < kPlayoutPatternCount; ++i)
            if (playout_pattern_keys[i] == key) {
                EXPECT_EQ(playout_pattern_values[i], value) << std::hex << key;
                found = true;
            }
        EXPECT_TRUE(found) << std::hex << key;
    }
}

TEST(Pattern3x3, CodeFieldsAndAtariFlagsOnABoard) {
    // Probe c3. Its neighbour c2 (the code's N, v - (N+2)) is white with c3
    // as its only liberty; b3 (W) and c4 (S) are white with more liberties.
    Position p = position_from_rows({". . . . .",
                                     ". X O . .",
                                     ". O . X .",
                                     ". X O X .",
                                     ". . X . ."});
    const int w = p.board_size + 2;
    const int v = point(p, "c3");
    const int code = pattern3x3_code(p, v);
    auto field = [&](int offset) {
        const int shift[] = {0, 2, 4, 6, 8, 10, 12, 14};
        const int offsets[] = {w + 1, w, w - 1, 1, -1, -w + 1, -w, -w - 1};
        for (int i = 0; i < 8; ++i)
            if (offsets[i] == offset) return (code >> shift[i]) & 3;
        return -1;
    };
    const int offsets[] = {w + 1, w, w - 1, 1, -1, -w + 1, -w, -w - 1};
    for (int off : offsets) EXPECT_EQ(field(off), p.square[v + off]) << "offset " << off;
    EXPECT_EQ(code & kAtariSouth, 0);
    EXPECT_EQ(code & kAtariEast, 0);
    EXPECT_EQ(code & kAtariWest, 0);
    EXPECT_EQ(code & kAtariNorth, kAtariNorth);
    EXPECT_EQ(code >> 20, 0);
}

// Lays the fixture out under symmetry s of the square.
std::vector<std::string> transformed_rows(const std::vector<std::string>& rows, int s) {
    const int n = static_cast<int>(rows.size());
    std::vector<std::string> out(n, std::string(n, '.'));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            int x = c, y = r;
            if (s & 4) std::swap(x, y);
            if (s & 1) x = n - 1 - x;
            if (s & 2) y = n - 1 - y;
            out[y][x] = rows[r][c];
        }
    return out;
}

TEST(Pattern3x3, CanonicalFormIsTheSameOnAllEightBoardSymmetries) {
    // Asymmetric surroundings with atari flags on two sides of each tested
    // point: the canonical code must not depend on how the board is turned.
    const std::vector<std::string> rows = {".......",
                                           "..XO...",
                                           ".XO.O..",
                                           "..X.XO.",
                                           "...O...",
                                           ".......",
                                           "......."};
    const std::pair<int, int> probes[] = {{3, 2}, {3, 3}, {1, 3}, {5, 2}};  // (column, row)
    for (const auto& [col, row] : probes) {
        std::set<int> canonical;
        std::set<int> raw;
        int reference = -1;
        for (int s = 0; s < 8; ++s) {
            const std::vector<std::string> t = transformed_rows(rows, s);
            Position p = position_from_rows(t);
            int x = col, y = row;
            if (s & 4) std::swap(x, y);
            if (s & 1) x = 6 - x;
            if (s & 2) y = 6 - y;
            const int v = vertex_at(p, x, 6 - y);
            ASSERT_EQ(p.square[v], kEmpty);
            const int code = pattern3x3_code(p, v);
            if (s == 0) reference = code;
            raw.insert(code);
            canonical.insert(pattern3x3_canonical(code));
        }
        EXPECT_EQ(canonical.size(), 1u) << "probe " << col << "," << row;
        // The eight board codes are exactly the eight transforms of one.
        std::set<int> transforms;
        for (int s = 0; s < 8; ++s) transforms.insert(pattern3x3_transform(reference, s));
        EXPECT_EQ(raw, transforms) << "probe " << col << "," << row;
    }
}

TEST(Pattern3x3, AtariFlagTravelsWithItsPoint) {
    // W holds a white stone in atari; under every symmetry the flag must sit
    // on whichever orthogonal field now holds the white stone.
    const int code = (0xaaaa & ~(3 << 8)) | (1 << 8) | kAtariWest;
    const int flag_of_field[4][2] = {{2, kAtariSouth}, {6, kAtariEast},
                                     {8, kAtariWest}, {12, kAtariNorth}};
    for (int s = 0; s < 8; ++s) {
        const int t = pattern3x3_transform(code, s);
        int white_fields = 0;
        for (const auto& [shift, flag] : flag_of_field) {
            const bool white = ((t >> shift) & 3) == kWhite;
            white_fields += white;
            EXPECT_EQ((t & flag) != 0, white) << "symmetry " << s;
        }
        EXPECT_EQ(white_fields, 1) << "symmetry " << s;
    }
}

TEST(Pattern3x3, RandomCodesShareOneCanonicalFormUnderAllSymmetries) {
    Taus88Rng rng = taus88_from_seed(7);
    for (int i = 0; i < 2000; ++i) {
        const int code = static_cast<int>(random_next(rng) & (kPattern3x3Codes - 1));
        const int canonical = pattern3x3_canonical(code);
        EXPECT_LE(canonical, code);
        for (int s = 0; s < 8; ++s) {
            EXPECT_EQ(pattern3x3_canonical(pattern3x3_transform(code, s)), canonical);
        }
        EXPECT_EQ(pattern3x3_transform(code, 0), code);
        EXPECT_EQ(pattern3x3_colour_swap(pattern3x3_colour_swap(code)), code);
    }
}

// The tables by their definition: every code looks up the weight of its
// canonical form (of its colour swap, for white), the first pair of a key
// winning and 1.0 for unlisted forms.
PlayoutPatternTables tables_by_definition(const int32_t* keys, const float* values, int count) {
    std::map<int, float> weights;
    for (int i = 0; i < count; ++i) weights.emplace(keys[i], values[i]);
    const auto entry = [&](int canonical) -> int16_t {
        const auto it = weights.find(canonical);
        if (it == weights.end()) return kPattern3x3Unit;
        const double scaled = std::trunc(static_cast<double>(it->second) * 256.0);
        return static_cast<int16_t>(std::clamp(scaled, 0.0, 32767.0));
    };
    PlayoutPatternTables t;
    for (auto& table : t.pattern3x3_table) table.resize(kPattern3x3Codes);
    for (int code = 0; code < kPattern3x3Codes; ++code) {
        t.pattern3x3_table[0][code] = entry(pattern3x3_canonical(code));
        t.pattern3x3_table[1][code] = entry(pattern3x3_canonical(pattern3x3_colour_swap(code)));
    }
    return t;
}

// Index of the first entry where two tables differ, or -1.
int first_difference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return -1;
}

TEST(Pattern3x3, TablesMatchTheirDefinitionOnEveryCode) {
    // The compiled-in list, and an explicit one with the awkward rows: a
    // repeated key (the first pair wins), a non-canonical key and a key
    // beyond 20 bits (both match no code), a weight that truncates to 0
    // and one above the 16-bit range.
    const int32_t odd_keys[] = {0x6aaa, 0x6aaa, 0xaaa9, 0x2aaa, 0x1fffff, 0xaabf, 0x0};
    const float odd_values[] = {2.5f, 9.0f, 7.0f, 0.001f, 3.0f, 200.0f, 0.5f};
    ASSERT_NE(pattern3x3_canonical(0xaaa9), 0xaaa9);
    struct List {
        const char* name;
        const int32_t* keys;
        const float* values;
        int count;
    };
    const List lists[] = {
        {"compiled-in", playout_pattern_keys, playout_pattern_values, kPlayoutPatternCount},
        {"odd rows", odd_keys, odd_values, 7},
    };
    for (const List& list : lists) {
        PlayoutPatternTables built;
        build_playout_pattern_tables(built, list.keys, list.values, list.count);
        const PlayoutPatternTables expected =
            tables_by_definition(list.keys, list.values, list.count);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(first_difference(built.pattern3x3_table[side],
                                       expected.pattern3x3_table[side]),
                      -1)
                << list.name << ", table " << side;
        }
    }
}

TEST(Pattern3x3, ExplicitListAndReplacement) {
    // A list of one row: its symmetric codes take the weight, colour-swapped
    // for white; everything else is 1.0.
    const int32_t keys[] = {0x6aaa};
    const float values[] = {2.5f};
    auto* tables = new PlayoutPatternTables;
    build_playout_pattern_tables(*tables, keys, values, 1);
    EXPECT_EQ(tables->pattern3x3_table[0][0xaaa9], 640);
    EXPECT_EQ(tables->pattern3x3_table[0][0xa6aa], 640);
    EXPECT_EQ(tables->pattern3x3_table[1][0xaaa9], 256);  // own stone for white
    EXPECT_EQ(tables->pattern3x3_table[1][0xaaa8], 640);
    EXPECT_EQ(tables->pattern3x3_table[0][0xaaaa], 256);

    // Installing it replaces the process-wide tables; restore the built-in.
    replace_playout_tables(tables);
    EXPECT_EQ(&playout_tables_instance(), tables);
    auto* original = new PlayoutPatternTables;
    build_playout_pattern_tables(*original);
    replace_playout_tables(original);
    EXPECT_EQ(playout_tables_instance().pattern3x3_table[0][0xaaaa], 37);
}

}  // namespace
}  // namespace korvi
