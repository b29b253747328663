#include "board/features.h"

#include <algorithm>
#include <cstdlib>

#include "board/ladder.h"
#include "board/move_tests.h"
#include "board/ownership.h"
#include "board/pattern12.h"

namespace korvi {
namespace {

// Feature bit numbers of the first bit of each group.
constexpr int kShareBits = 0;
constexpr int kCriticalityBits = 10;
constexpr int kEscapeSize = 17;
constexpr int kEscapeEmpties = 21;
constexpr int kEscapeClass = 25;
constexpr int kOwnMinWith2Empties = 28;
constexpr int kOwnMinWith3Empties = 34;
constexpr int kOwnMinLowShare = 40;
constexpr int kCaptureSize = 41;
constexpr int kCaptureClass = 45;
constexpr int kSelfAtari = 48;
constexpr int kKoOpponentMin = 49;
constexpr int kOpponentMin = 51;
constexpr int kMinComparison = 57;
constexpr int kOpponentClass = 62;
constexpr int kPassBits = 65;
constexpr int kEdgeBits = 67;
constexpr int kWideInfluence = 73;
constexpr int kNarrowInfluence = 74;
constexpr int kLastMoveDistance = 75;
constexpr int kPrevMoveDistance = 91;
constexpr int kLadder = 107;
constexpr int kSharedStrings = 108;
constexpr int kNone = -1;

// lower <= value < upper with the lower bound in single and the upper bound
// in double precision.
bool in_bucket(float value, float lower, double upper) {
    return lower <= value && static_cast<double>(value) < upper;
}

// The three share classes (>= 0.6, between, <= 0.4) from the first bit on.
void set_share_class(FeatureSet& fs, bool known, float f, int first) {
    if (!known) return;
    if (f >= 0.6f) {
        set_feature_bit(fs, first);
    } else if (f > 0.4f && f < 0.6f) {
        set_feature_bit(fs, first + 1);
    } else if (f <= 0.4f) {
        set_feature_bit(fs, first + 2);
    }
}

// Bits first .. first+5 for a liberty count 2, 3, 4, 5, 6 and more than 6.
void set_liberty_bucket(FeatureSet& fs, int libs, int first) {
    if (libs >= 2) set_feature_bit(fs, first + std::min(libs, 7) - 2);
}

// Bits first .. first+15 for move distances 2 .. 16 and 17 or more.
void set_distance_bits(FeatureSet& fs, const Board& b, int v, int other, int first) {
    if (other < 1) return;  // pass, resign or no move yet
    const auto [vx, vy] = vertex_to_coords(b, v);
    const auto [ox, oy] = vertex_to_coords(b, other);
    const int dx = std::abs(vx - ox);
    const int dy = std::abs(vy - oy);
    const int d = dx + dy + std::max(dx, dy);
    if (d >= 2) set_feature_bit(fs, first + std::min(d, 17) - 2);
}

// Distinct string ids of the stones next to v, sorted.
int neighbour_strings(const Board& b, int v, int out[4]) {
    int count = 0;
    for (int d : b.dir4) {
        const int n = v + d;
        if (b.square[n] != kBlack && b.square[n] != kWhite) continue;
        const int id = b.string_id[n];
        if (std::find(out, out + count, id) == out + count) out[count++] = id;
    }
    std::sort(out, out + count);
    return count;
}

// Self-atari: the new string would keep at most one liberty and capture nothing.
bool self_atari(const Board& b, int own, int v) {
    if (empty_neighbours(b, v) > 1) return false;
    const int opp = 1 - own;
    for (int d : b.dir4) {
        const int n = v + d;
        const int libs = b.string_liberties[b.string_id[n]];
        if (b.square[n] == opp && libs == 1) return false;
        if (b.square[n] == own && libs > 2) return false;
    }
    // S holds v and the liberties found so far; a third point means two
    // liberties remain after the move.
    int s[3] = {v, 0, 0};
    int size = 1;
    auto add = [&](int p) {
        if (std::find(s, s + size, p) != s + size) return true;
        if (size == 2) return false;
        s[size++] = p;
        return true;
    };
    for (int d : b.dir4) {
        if (b.square[v + d] == kEmpty && !add(v + d)) return false;
    }
    for (int d : b.dir4) {
        const int n = v + d;
        if (b.square[n] != own || b.string_liberties[b.string_id[n]] < 2) continue;
        int stone = n;
        do {
            for (int e : b.dir4) {
                if (b.square[stone + e] == kEmpty && !add(stone + e)) return false;
            }
            stone = b.next_stone[stone];
        } while (stone != n);
    }
    return true;
}

}  // namespace

void extract_features(FeatureSet& fs, const PlayoutPosition& position,
                      const InfluenceMap& wide_map, const InfluenceMap& narrow_map, int vertex) {
    fs.bits[0] = 0;
    fs.bits[1] = 0;
    const Board& b = position;
    const OwnershipStats& stats = ownership_stats_instance();

    if (vertex < 0) {
        set_feature_bit(fs, kCriticalityBits);
        if (position.passes == 0) set_feature_bit(fs, kPassBits);
        if (position.passes == 1) set_feature_bit(fs, kPassBits + 1);
        fs.pattern_code = kPassPatternCode;
        return;
    }
    const int v = vertex;
    const int own = b.to_move;

    // 1. Share and criticality, from the playouts since the last reset.
    // Other threads' playouts add to the counters meanwhile: one read of the
    // point's counts, over whole playouts.
    const OwnershipPoint counts = ownership_point(stats, v);
    const int64_t n = counts.playouts;
    const bool known = n > 0;
    float f = 0.0f;
    float c = 0.0f;
    if (known) {
        const int64_t black_owned = counts.black_owned;
        f = static_cast<float>(black_owned) / static_cast<float>(n);
        if (own == kWhite) f = 1.0f - f;
        // Double throughout (products of counts overflow 32 bits), 1/n once.
        const double inv = 1.0 / static_cast<double>(n);
        const double nd = static_cast<double>(n);
        const double wins = static_cast<double>(counts.black_wins);
        const double owned = static_cast<double>(black_owned);
        const double matched = static_cast<double>(counts.winner_owned);
        c = static_cast<float>(matched * inv - owned * wins * inv * inv -
                               (nd - owned) * (nd - wins) * inv * inv);
        if (c < 0.0f) c = 0.0f;
        static constexpr float kShareLower[10] = {-0.01f, 0.1f, 0.2f, 0.3f, 0.4f,
                                                  0.5f,   0.6f, 0.7f, 0.8f, 0.9f};
        static constexpr double kShareUpper[10] = {0.1, 0.2, 0.3, 0.4, 0.5,
                                                   0.6, 0.7, 0.8, 0.9, 1.01};
        for (int i = 0; i < 10; ++i) {
            if (in_bucket(f, kShareLower[i], kShareUpper[i])) set_feature_bit(fs, kShareBits + i);
        }
    }
    static constexpr float kCritLower[7] = {-0.01f, 0.03f, 0.07f, 0.11f, 0.15f, 0.2f, 0.25f};
    static constexpr double kCritUpper[7] = {0.03, 0.07, 0.11, 0.15, 0.2, 0.25, 0.51};
    for (int i = 0; i < 7; ++i) {
        if (in_bucket(c, kCritLower[i], kCritUpper[i])) set_feature_bit(fs, kCriticalityBits + i);
    }

    const int empties = empty_neighbours(b, v);

    // 2. Escape: an own string in atari whose only liberty is v, when
    // extending there does not leave it in atari again. The answer is the
    // same for every such string, so ask once.
    int escape_stones = 0;
    for (int d : b.dir4) {
        const int m = v + d;
        if (b.square[m] != own || b.string_liberties[b.string_id[m]] != 1) continue;
        Board scratch = b;  // the move test may touch counts while it reads
        if (!ends_in_atari_test(scratch, own, v)) escape_stones = b.string_stones[b.string_id[m]];
        break;
    }
    if (escape_stones > 0) {
        set_feature_bit(fs, kEscapeSize + std::min(escape_stones, 4) - 1);
        set_feature_bit(fs, kEscapeEmpties + std::min(empties, 3));
        set_share_class(fs, known, f, kEscapeClass);
    }

    // 3, 4, 6. Smallest liberty counts of neighbouring strings and the capture.
    int own_min = kNone, opp_min = kNone, capture_stones = 0;
    for (int d : b.dir4) {
        const int m = v + d;
        const int contents = b.square[m];
        if (contents != kBlack && contents != kWhite) continue;
        const int id = b.string_id[m];
        const int libs = b.string_liberties[id];
        if (contents == own) {
            if (own_min == kNone || libs < own_min) own_min = libs;
        } else {
            if (opp_min == kNone || libs < opp_min) opp_min = libs;
            if (libs == 1 && capture_stones == 0) capture_stones = b.string_stones[id];
        }
    }
    if (own_min != kNone) {
        if (empties == 2) set_liberty_bucket(fs, own_min, kOwnMinWith2Empties);
        if (empties == 3) set_liberty_bucket(fs, own_min, kOwnMinWith3Empties);
        if (own_min >= 1 && own_min <= 6 && known && f <= 0.4f) set_feature_bit(fs, kOwnMinLowShare);
    }
    if (capture_stones > 0) {
        set_feature_bit(fs, kCaptureSize + std::min(capture_stones, 4) - 1);
        set_share_class(fs, known, f, kCaptureClass);
    }

    // 5.
    if (self_atari(b, own, v)) set_feature_bit(fs, kSelfAtari);

    // 6.
    if (opp_min != kNone) {
        if (position.ko_vertex != -1 && (opp_min == 2 || opp_min == 3)) {
            set_feature_bit(fs, kKoOpponentMin + opp_min - 2);
        }
        set_liberty_bucket(fs, opp_min, kOpponentMin);
        if (own_min != kNone && !(own_min > 6 && opp_min > 6)) {
            int which;
            if (own_min + 1 < opp_min) which = 0;
            else if (own_min + 1 == opp_min) which = 1;
            else if (own_min == opp_min) which = 2;
            else if (own_min == opp_min + 1) which = 3;
            else which = 4;
            set_feature_bit(fs, kMinComparison + which);
        }
        set_share_class(fs, known, f, kOpponentClass);
    }

    // 7, 8.
    const auto [x, y] = vertex_to_coords(b, v);
    const int size = b.board_size;
    const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
    set_feature_bit(fs, kEdgeBits + std::min(edge, 5));
    if (wide_map[v] != 0) set_feature_bit(fs, kWideInfluence);
    if (narrow_map[v] != 0) set_feature_bit(fs, kNarrowInfluence);

    // 9.
    set_distance_bits(fs, b, v, position.last_move, kLastMoveDistance);
    set_distance_bits(fs, b, v, position.prev_last_move, kPrevMoveDistance);

    // 10. The only expensive feature: read only for escapes onto two liberties.
    if (feature_bit(fs, kEscapeEmpties + 2) && ladder_read(b, own, v, 0)) {
        set_feature_bit(fs, kLadder);
    }

    // 11.
    if (position.last_move >= 1) {
        int near_last[4], near_v[4];
        const int nl = neighbour_strings(b, position.last_move, near_last);
        const int nv = neighbour_strings(b, v, near_v);
        int shared[4];
        const int ns =
            static_cast<int>(std::set_intersection(near_last, near_last + nl, near_v, near_v + nv, shared) - shared);
        if (ns == 1) set_feature_bit(fs, kSharedStrings);
        if (ns >= 2) set_feature_bit(fs, kSharedStrings + 1);
    }

    // 12.
    fs.pattern_code = pattern12_code(b, v);
}

}  // namespace korvi
