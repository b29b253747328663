#include "board/pattern3x3.h"

#include <atomic>
#include <cmath>
#include <map>

#include "board/spin_guard.h"
#include "data/playout_patterns.h"

namespace korvi {

namespace {

// Neighbour offsets (dx east, dy south) of the eight colour fields, in field
// order, and of the four atari flags, in flag order.
constexpr int kFieldDx[8] = {1, 0, -1, 1, -1, 1, 0, -1};
constexpr int kFieldDy[8] = {1, 1, 1, 0, 0, -1, -1, -1};
constexpr int kFlagDx[4] = {0, 1, -1, 0};
constexpr int kFlagDy[4] = {1, 0, 0, -1};

// Symmetry s: transpose when bit 2 is set, then mirror x (bit 0) and y (bit 1).
void apply_symmetry(int s, int& dx, int& dy) {
    if (s & 4) {
        const int t = dx;
        dx = dy;
        dy = t;
    }
    if (s & 1) dx = -dx;
    if (s & 2) dy = -dy;
}

int field_at(int dx, int dy) {
    for (int f = 0; f < 8; ++f)
        if (kFieldDx[f] == dx && kFieldDy[f] == dy) return f;
    return -1;
}

int flag_at(int dx, int dy) {
    for (int f = 0; f < 4; ++f)
        if (kFlagDx[f] == dx && kFlagDy[f] == dy) return f;
    return -1;
}

// Per symmetry, the images of the low colour byte, the high colour byte and
// the flag nibble; a transformed code is the OR of three lookups, which keeps
// the 2^21 canonicalisations of the table build cheap.
struct SymmetryTables {
    uint16_t low[8][256];
    uint16_t high[8][256];
    int32_t flags[8][16];

    SymmetryTables() {
        for (int s = 0; s < 8; ++s) {
            int field_image[8];
            for (int f = 0; f < 8; ++f) {
                int dx = kFieldDx[f], dy = kFieldDy[f];
                apply_symmetry(s, dx, dy);
                field_image[f] = field_at(dx, dy);
            }
            int flag_image[4];
            for (int f = 0; f < 4; ++f) {
                int dx = kFlagDx[f], dy = kFlagDy[f];
                apply_symmetry(s, dx, dy);
                flag_image[f] = flag_at(dx, dy);
            }
            for (int byte = 0; byte < 256; ++byte) {
                int lo = 0, hi = 0;
                for (int f = 0; f < 4; ++f) {
                    lo |= ((byte >> (2 * f)) & 3) << (2 * field_image[f]);
                    hi |= ((byte >> (2 * f)) & 3) << (2 * field_image[f + 4]);
                }
                low[s][byte] = static_cast<uint16_t>(lo);
                high[s][byte] = static_cast<uint16_t>(hi);
            }
            for (int nibble = 0; nibble < 16; ++nibble) {
                int out = 0;
                for (int f = 0; f < 4; ++f)
                    if (nibble & (1 << f)) out |= 1 << (16 + flag_image[f]);
                flags[s][nibble] = out;
            }
        }
    }
};

const SymmetryTables& symmetry_tables() {
    static const SymmetryTables tables;
    return tables;
}

int16_t scaled_weight(float value) {
    const double scaled = std::trunc(static_cast<double>(value) * 256.0);
    // The compiled-in weights lie in [0, 128); clamp so any other list still
    // fits a signed 16-bit entry that reads the same as unsigned.
    if (!(scaled > 0.0)) return 0;
    if (scaled > 32767.0) return 32767;
    return static_cast<int16_t>(scaled);
}

// Only ever null before the first build; replaced only while no playout
// runs. Atomic so that playouts on several threads may make the first call.
std::atomic<PlayoutPatternTables*> g_tables{nullptr};
SpinLockByte g_tables_build{0};  // held only while the first build runs

}  // namespace

int pattern3x3_transform(int code, int symmetry) {
    const SymmetryTables& t = symmetry_tables();
    return t.low[symmetry][code & 0xff] | t.high[symmetry][(code >> 8) & 0xff] |
           t.flags[symmetry][(code >> 16) & 0xf];
}

int pattern3x3_canonical(int code) {
    int best = pattern3x3_transform(code, 0);
    for (int s = 1; s < 8; ++s) {
        const int c = pattern3x3_transform(code, s);
        if (c < best) best = c;
    }
    return best;
}

void build_playout_pattern_tables(PlayoutPatternTables& tables, const int32_t* keys,
                                  const float* values, int count) {
    // A code takes a key's weight exactly when its canonical form is that
    // key, that is when it is one of the key's eight images. So rather than
    // canonicalise all 2^20 codes (the bulk of start-up), every code starts
    // at 1.0 and each listed key writes its weight over its images. Keys
    // that are not canonical or not 20-bit codes match no code and write
    // nothing; distinct canonical keys have disjoint images.
    std::map<int, float> weights;
    for (int i = 0; i < count; ++i) weights.emplace(keys[i], values[i]);
    for (auto& table : tables.pattern3x3_table) table.assign(kPattern3x3Codes, kPattern3x3Unit);
    for (const auto& [key, value] : weights) {
        if (key < 0 || key >= kPattern3x3Codes || pattern3x3_canonical(key) != key) continue;
        const int16_t weight = scaled_weight(value);
        for (int s = 0; s < 8; ++s) {
            const int image = pattern3x3_transform(key, s);
            tables.pattern3x3_table[0][image] = weight;
            // Table 1 is read by the swapped code: the code whose swap is an image.
            tables.pattern3x3_table[1][pattern3x3_colour_swap(image)] = weight;
        }
    }
}

void build_playout_pattern_tables(PlayoutPatternTables& tables) {
    build_playout_pattern_tables(tables, playout_pattern_keys, playout_pattern_values,
                                 kPlayoutPatternCount);
}

const PlayoutPatternTables& playout_tables_instance() {
    PlayoutPatternTables* tables = g_tables.load(std::memory_order_acquire);
    if (tables != nullptr) return *tables;
    SpinGuard guard(g_tables_build);
    tables = g_tables.load(std::memory_order_acquire);
    if (tables == nullptr) {
        tables = new PlayoutPatternTables;
        build_playout_pattern_tables(*tables);
        g_tables.store(tables, std::memory_order_release);
    }
    return *tables;
}

void replace_playout_tables(PlayoutPatternTables* tables) {
    PlayoutPatternTables* old = g_tables.exchange(tables, std::memory_order_acq_rel);
    if (old != nullptr && old != tables) {
        playout_tables_destroy(*old);
        delete old;
    }
}

void playout_tables_destroy(PlayoutPatternTables& tables) {
    std::vector<int16_t>().swap(tables.pattern3x3_table[1]);
    std::vector<int16_t>().swap(tables.pattern3x3_table[0]);
}

}  // namespace korvi
