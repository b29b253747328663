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

// The point's share f for the mover and its criticality c, from the
// playouts since the last reset. Other threads' playouts add to the counters
// meanwhile: one read of the point's counts, over whole playouts.
struct Share {
    bool known = false;  // false: no playout recorded, f unknown and c 0
    float f = 0.0f;
    float c = 0.0f;
};

Share read_share(const OwnershipStats& stats, int v, int own) {
    const OwnershipPoint counts = ownership_point(stats, v);
    const int64_t n = counts.playouts;
    Share share;
    if (n <= 0) return share;
    share.known = true;
    const int64_t black_owned = counts.black_owned;
    share.f = static_cast<float>(black_owned) / static_cast<float>(n);
    if (own == kWhite) share.f = 1.0f - share.f;
    // Double throughout (products of counts overflow 32 bits), 1/n once.
    const double inv = 1.0 / static_cast<double>(n);
    const double nd = static_cast<double>(n);
    const double wins = static_cast<double>(counts.black_wins);
    const double owned = static_cast<double>(black_owned);
    const double matched = static_cast<double>(counts.winner_owned);
    share.c = static_cast<float>(matched * inv - owned * wins * inv * inv -
                                 (nd - owned) * (nd - wins) * inv * inv);
    if (share.c < 0.0f) share.c = 0.0f;
    return share;
}

void set_share_and_criticality(FeatureSet& fs, const Share& share) {
    if (share.known) {
        static constexpr float kShareLower[10] = {-0.01f, 0.1f, 0.2f, 0.3f, 0.4f,
                                                  0.5f,   0.6f, 0.7f, 0.8f, 0.9f};
        static constexpr double kShareUpper[10] = {0.1, 0.2, 0.3, 0.4, 0.5,
                                                   0.6, 0.7, 0.8, 0.9, 1.01};
        for (int i = 0; i < 10; ++i) {
            if (in_bucket(share.f, kShareLower[i], kShareUpper[i])) {
                set_feature_bit(fs, kShareBits + i);
            }
        }
    }
    static constexpr float kCritLower[7] = {-0.01f, 0.03f, 0.07f, 0.11f, 0.15f, 0.2f, 0.25f};
    static constexpr double kCritUpper[7] = {0.03, 0.07, 0.11, 0.15, 0.2, 0.25, 0.51};
    for (int i = 0; i < 7; ++i) {
        if (in_bucket(share.c, kCritLower[i], kCritUpper[i])) {
            set_feature_bit(fs, kCriticalityBits + i);
        }
    }
}

// An own string in atari whose only liberty is v, when extending there does
// not leave it in atari again. The answer is the same for every such string,
// so ask once.
void set_escape(FeatureSet& fs, const Board& b, int own, int v, int empties, const Share& share) {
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
        set_share_class(fs, share.known, share.f, kEscapeClass);
    }
}

// The smallest liberty counts of the own and the opponent strings next to v
// (kNone when there is none) and the stones of the first opponent string
// the move captures.
struct NeighbourStrings {
    int own_min = kNone;
    int opp_min = kNone;
    int capture_stones = 0;
};

NeighbourStrings read_neighbour_strings(const Board& b, int own, int v) {
    NeighbourStrings near;
    for (int d : b.dir4) {
        const int m = v + d;
        const int contents = b.square[m];
        if (contents != kBlack && contents != kWhite) continue;
        const int id = b.string_id[m];
        const int libs = b.string_liberties[id];
        if (contents == own) {
            if (near.own_min == kNone || libs < near.own_min) near.own_min = libs;
        } else {
            if (near.opp_min == kNone || libs < near.opp_min) near.opp_min = libs;
            if (libs == 1 && near.capture_stones == 0) near.capture_stones = b.string_stones[id];
        }
    }
    return near;
}

void set_own_liberties(FeatureSet& fs, const NeighbourStrings& near, int empties,
                       const Share& share) {
    const int own_min = near.own_min;
    if (own_min == kNone) return;
    if (empties == 2) set_liberty_bucket(fs, own_min, kOwnMinWith2Empties);
    if (empties == 3) set_liberty_bucket(fs, own_min, kOwnMinWith3Empties);
    if (own_min >= 1 && own_min <= 6 && share.known && share.f <= 0.4f) {
        set_feature_bit(fs, kOwnMinLowShare);
    }
}

void set_capture(FeatureSet& fs, const NeighbourStrings& near, const Share& share) {
    if (near.capture_stones == 0) return;
    set_feature_bit(fs, kCaptureSize + std::min(near.capture_stones, 4) - 1);
    set_share_class(fs, share.known, share.f, kCaptureClass);
}

// The opponent's smallest count, with a ko on the board, and how it compares
// with the own one (unless both are above 6).
void set_opponent_liberties(FeatureSet& fs, const NeighbourStrings& near, int ko_vertex,
                            const Share& share) {
    const int own_min = near.own_min, opp_min = near.opp_min;
    if (opp_min == kNone) return;
    if (ko_vertex != -1 && (opp_min == 2 || opp_min == 3)) {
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
    set_share_class(fs, share.known, share.f, kOpponentClass);
}

void set_edge_and_influence(FeatureSet& fs, const Board& b, int v, const InfluenceMap& wide_map,
                            const InfluenceMap& narrow_map) {
    const auto [x, y] = vertex_to_coords(b, v);
    const int size = b.board_size;
    const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
    set_feature_bit(fs, kEdgeBits + std::min(edge, 5));
    if (wide_map[v] != 0) set_feature_bit(fs, kWideInfluence);
    if (narrow_map[v] != 0) set_feature_bit(fs, kNarrowInfluence);
}

// The only expensive feature: read only for escapes onto two liberties, so
// it follows set_escape.
void set_ladder(FeatureSet& fs, const Board& b, int own, int v) {
    if (feature_bit(fs, kEscapeEmpties + 2) && ladder_read(b, own, v, 0)) {
        set_feature_bit(fs, kLadder);
    }
}

// One or several strings that touch both v and the last move.
void set_shared_strings(FeatureSet& fs, const Board& b, int v, int last_move) {
    if (last_move < 1) return;  // pass, resign or no move yet
    int near_last[4], near_v[4];
    const int nl = neighbour_strings(b, last_move, near_last);
    const int nv = neighbour_strings(b, v, near_v);
    int shared[4];
    const int ns = static_cast<int>(
        std::set_intersection(near_last, near_last + nl, near_v, near_v + nv, shared) - shared);
    if (ns == 1) set_feature_bit(fs, kSharedStrings);
    if (ns >= 2) set_feature_bit(fs, kSharedStrings + 1);
}

void set_pass(FeatureSet& fs, int passes) {
    set_feature_bit(fs, kCriticalityBits);
    if (passes == 0) set_feature_bit(fs, kPassBits);
    if (passes == 1) set_feature_bit(fs, kPassBits + 1);
    fs.pattern_code = kPassPatternCode;
}

}  // namespace

void extract_features(FeatureSet& fs, const PlayoutPosition& position,
                      const InfluenceMap& wide_map, const InfluenceMap& narrow_map, int vertex) {
    fs.bits[0] = 0;
    fs.bits[1] = 0;
    if (vertex < 0) {
        set_pass(fs, position.passes);
        return;
    }
    const Board& b = position;
    const int v = vertex;
    const int own = b.to_move;
    const Share share = read_share(ownership_stats_instance(), v, own);
    const int empties = empty_neighbours(b, v);
    const NeighbourStrings near = read_neighbour_strings(b, own, v);

    set_share_and_criticality(fs, share);
    set_escape(fs, b, own, v, empties, share);
    set_own_liberties(fs, near, empties, share);
    set_capture(fs, near, share);
    if (self_atari(b, own, v)) set_feature_bit(fs, kSelfAtari);
    set_opponent_liberties(fs, near, position.ko_vertex, share);
    set_edge_and_influence(fs, b, v, wide_map, narrow_map);
    set_distance_bits(fs, b, v, position.last_move, kLastMoveDistance);
    set_distance_bits(fs, b, v, position.prev_last_move, kPrevMoveDistance);
    set_ladder(fs, b, own, v);
    set_shared_strings(fs, b, v, position.last_move);
    fs.pattern_code = pattern12_code(b, v);
}

}  // namespace korvi
