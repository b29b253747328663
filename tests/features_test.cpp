/*
 * Checks how a candidate move is turned into a set of feature bits and then into a single weight.
 * The table-driven test draws small boards, sets the process-wide ownership counts, runs
 * extract_features and compares the list of set bits. The later tests make the same call on
 * positions replayed from a real game, comparing digests, checking that the weights are positive
 * and finite, or running several threads at once. Extraction reads the ownership counts from
 * shared state, so tests whose expected bits depend on them set or reset them first, and the
 * fixture clears them afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/features.h"
#include "board/move_tests.h"
#include "board/ownership.h"
#include "board/pattern12.h"
#include "board/pattern_weights.h"
#include "board/playout.h"
#include "data/feature_weights.h"
#include "tactics_fixture.h"

namespace korvi {
namespace {

// Scans the full 128 bits, not only the 110 that have weights, so a stray bit above 109 shows up
// in a comparison. The result ascends, which is why the expected lists in the case table must be
// written in ascending order.
std::vector<int> set_bits(const FeatureSet& fs) {
    std::vector<int> bits;
    for (int i = 0; i < 128; ++i) {
        if (feature_bit(fs, i)) bits.push_back(i);
    }
    return bits;
}

// --- Pattern weights and gamma -------------------------------------------

TEST(PatternWeightsTest, LoadFromCompiledTables) {
    PatternWeights weights;
    weights.pattern_weights[12345] = 2.0f;  // a reload starts from scratch
    // The loader reports its counts on standard error, so the capture has to start before the
    // call. The text is compared exactly, newline included.
    testing::internal::CaptureStderr();
    load_pattern_weights(weights);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "110 feature weights loaded, " + std::to_string(pattern_table_size) + " patterns\n");
    ASSERT_EQ(weights.feature_weights.size(), 110u);
    EXPECT_EQ(weights.pattern_count, static_cast<uint64_t>(pattern_table_size));
    // Equal sizes also show that the key table holds no duplicates: two rows with one key would
    // collapse into one map entry and leave the map smaller than the table.
    EXPECT_EQ(weights.pattern_weights.size(), static_cast<size_t>(pattern_table_size));
    EXPECT_EQ(weights.pattern_weights.count(12345), 0u);
    for (int i = 0; i < kFeatureWeightCount; ++i)
        EXPECT_EQ(weights.feature_weights[i], static_cast<float>(feature_weight_table[i])) << i;
    for (int i = 0; i < pattern_table_size; ++i)
        EXPECT_EQ(weights.pattern_weights.at(static_cast<uint64_t>(pattern_key_table[i])),
                  static_cast<float>(pattern_value_table[i]))
            << i;
    EXPECT_EQ(weights.pattern_weights.count(0xFFFFFF), 1u);  // the pass has its weight
}

// The gamma is a product: the weight of the pattern code, if the map has one, times the weight of
// each set feature bit. The first steps build it up a factor at a time: no entry and no bits give
// 1, bit 0 alone gives its own weight, and a known pattern code multiplies that.
TEST(PatternWeightsTest, GammaProduct) {
    const PatternWeights& compiled = pattern_weights_instance();
    FeatureSet fs;
    fs.pattern_code = 0x123456;  // no entry
    EXPECT_EQ(move_gamma(compiled, fs), 1.0f);
    set_feature_bit(fs, 0);
    const float f0 = static_cast<float>(feature_weight_table[0]);
    EXPECT_EQ(move_gamma(compiled, fs), f0);
    fs.pattern_code = pattern_key_table[0];
    // With just two factors the order of multiplication cannot change the float result, so this
    // line fixes the factors and leaves the order to the longer product below.
    EXPECT_EQ(move_gamma(compiled, fs), static_cast<float>(pattern_value_table[0]) * f0);

    // Ascending bit order in single precision: this product rounds
    // differently when taken in another order or in double.
    PatternWeights weights;
    // All weights start at 1, so only the four changed ones and the pattern matter. Taken in
    // order, 0.564767 * 0.247502 is about 0.13978, times 1.07029 about 0.14961, times 3.3 about
    // 0.49370, times 7.7 about 3.80149. Bits 64 and 109 lie in the second word, so the step from
    // bits[0] to bits[1] is covered too.
    weights.feature_weights.assign(110, 1.0f);
    weights.feature_weights[0] = 0.247502f;
    weights.feature_weights[3] = 1.07029f;
    weights.feature_weights[64] = 3.3f;
    weights.feature_weights[109] = 7.7f;
    weights.pattern_weights[0xaaaaaa] = 0.564767f;
    FeatureSet many;
    many.pattern_code = 0xaaaaaa;
    for (int bit : {0, 3, 64, 109}) set_feature_bit(many, bit);
    EXPECT_EQ(move_gamma(weights, many), 3.80149269f);
    // Bits past the weight list are never looked at.
    many.bits[1] |= uint64_t{1} << (120 - 64);
    // Bit 120 is bit 56 of the second word, while the weight list has 110 entries. Looking it up
    // would read past the end of the vector, so the product has to come out as before.
    EXPECT_EQ(move_gamma(weights, many), 3.80149269f);
}

// --- Feature golden table --------------------------------------------------

struct Ownership {
    // Raw counts, not ratios, because that is what the shared statistics hold. {10, 5, 7, 5} means
    // ten playouts, five of them won by black, with a point black's in seven and the winner's in
    // five.
    int playouts, black_wins, black_owned, winner_owned;  // same counts on every point
};

constexpr int kFreshKo = -2;  // keep the ko point a fresh position starts with

// The cases are written as positional aggregates, so a new field belongs at the end with a
// default. Inserted earlier, it would shift the values of the existing rows, and where the
// neighbours are plain ints the shifted rows would still compile.
struct FeatureCase {
    const char* name;
    std::vector<std::string> rows;  // '*' the candidate (none: the pass), 'x'/'o' the last move
    int to_move;
    std::vector<int> expected;
    std::optional<Ownership> ownership = std::nullopt;
    int ko_vertex = -1;            // or kFreshKo
    int passes = 0;
    int prev_x = -1, prev_y = -1;  // prev_last_move, none when -1
    int wide = 0, narrow = 0;      // map values at the candidate
};

// Rows run from the top of the board down and points are separated by a space, so (x, y) is
// character 2 * x of row 8 - y: (4, 0) is the ninth character of the last row. A negative x leaves
// the board without a mark, which GoldenTable reads as a pass.
std::vector<std::string> empty9(int x = -1, int y = -1) {
    std::vector<std::string> rows(9, ". . . . . . . . .");
    if (x >= 0) rows[8 - y][2 * x] = '*';
    return rows;
}

// The reset comes before the look at the optional, so a case without ownership does not inherit
// the counts of the case before it. The same counts go to all kMaxVertices entries, so the outcome
// does not depend on where the candidate lies.
void set_ownership(const std::optional<Ownership>& o) {
    OwnershipStats& stats = ownership_stats_instance();
    ownership_reset(stats);
    if (!o) return;
    for (int v = 0; v < kMaxVertices; ++v) {
        stats.black_owned[v] = o->black_owned;
        stats.winner_owned[v] = o->winner_owned;
    }
    stats.playouts = o->playouts;
    stats.black_wins = o->black_wins;
}

// n = 10 with half the playouts won by black and every point owned in half
// of them leaves the criticality at 0; only the share moves.
constexpr Ownership kShare(int black_owned) { return {10, 5, black_owned, 5}; }

// Several rows are pairs that differ in one input, and the difference between their lists shows
// what it controls. A share of 3 in 10 adds bits 3, 27, 40 and 64 to the ladder escape; the fresh
// ko point adds bit 50 to the self-atari. The large-count row is {10, 5, 5, 8} times 20000, so it
// must give the same bits, though 200000 * 100000 does not fit in 32 bits.
const std::vector<FeatureCase>& feature_cases() {
    static const std::vector<FeatureCase> cases = {
        {"pass with no pass before", empty9(), kBlack, {10, 65}},
        {"pass after one pass, share recorded", empty9(), kBlack, {10, 66}, kShare(7), -1, 1},
        {"pass after two passes", empty9(), kBlack, {10}, std::nullopt, -1, 2},
        {"open point, no playouts", empty9(4, 4), kBlack, {10, 71}},
        {"first line", empty9(4, 0), kWhite, {10, 67}},
        {"share of exactly 0.7 sets two buckets", empty9(4, 4), kBlack, {6, 7, 10, 71}, kShare(7)},
        {"the same share for white is 0.3", empty9(4, 4), kWhite, {3, 10, 71}, kShare(7)},
        {"criticality 0.3", empty9(4, 4), kBlack, {5, 16, 71}, Ownership{10, 5, 5, 8}},
        {"criticality from counts whose products pass 32 bits", empty9(4, 4), kBlack, {5, 16, 71},
         Ownership{200000, 100000, 100000, 160000}},
        {"criticality 0.1", empty9(4, 4), kBlack, {5, 12, 71}, Ownership{10, 5, 5, 6}},
        {"influence on both maps", empty9(4, 4), kBlack, {10, 71, 73, 74}, std::nullopt, -1, 0, -1, -1, -3, 2},
        {"escape onto two empty points reads a caught ladder",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . O O . . . . .",
             ". O X * . . . . .",
             ". . O . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {10, 17, 23, 54, 57, 69, 107}},
        {"the same escape with a low share",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . O O . . . . .",
             ". O X * . . . . .",
             ". . O . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {3, 10, 17, 23, 27, 40, 54, 57, 64, 69, 107}, kShare(3)},
        {"escape onto three empty points, no ladder",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . O . . . . . .",
             ". O X * . . . . .",
             ". . O . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {10, 17, 24, 69}},
        {"escape of two stones",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . O . . . . . .",
             ". O X O . . . . .",
             ". O X O . . . . .",
             ". . * . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {10, 18, 24, 68}},
        {"capture of one stone",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . X . . . . . .",
             ". X O * . . . . .",
             ". . X . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {10, 41, 69}},
        {"capture of two stones",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". X X . . . . . .",
             "X O O * . . . . .",
             ". X X . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {10, 42, 69}},
        {"self-atari",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". O . . . . . . .",
             "O * O . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {10, 48, 52, 68}},
        // A fresh position keeps ko_vertex 0, which counts as a ko point.
        {"self-atari in a fresh position sets the ko bit",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". O . . . . . . .",
             "O * O . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {10, 48, 50, 52, 68}, std::nullopt, kFreshKo},
        {"long own string next to three empty points",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . X X X * . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {10, 39, 70}},
        {"two long strings: no comparison bit",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . O . .",
             ". . X X X * O . .",
             ". . . . . . O . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
         },
         kBlack, {10, 33, 56, 70}},
        {"knight's move from the last move",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . * . .",
             ". . . . x . . . .",
             ". . . . . . . . .",
             ". . . . . . O . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
         },
         kWhite, {10, 69, 78, 95}, std::nullopt, -1, 0, 6, 2},
        {"far from the last move",
         {
             ". . . . . . . . *",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             "x . . . . . . . .",
         },
         kWhite, {10, 67, 90}},
        {"one string touches the point and the last move",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . O O . . . . .",
             ". . x * . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
         },
         kWhite, {10, 31, 52, 61, 69, 75, 108}},
        {"two strings touch the point and the last move",
         {
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . . . . . . . .",
             ". . O O . . . . .",
             ". . x * . . . . .",
             ". . X . . . . . .",
             ". . . . . . . . .",
         },
         kWhite, {10, 31, 54, 59, 69, 75, 109}},
    };
    return cases;
}

class FeaturesTest : public testing::Test {
protected:
    // The statistics object outlives a test, and a failed ASSERT leaves the test body early.
    // GoogleTest runs this in both cases, so the next test does not start with old counts.
    void TearDown() override { ownership_reset(ownership_stats_instance()); }
};

// Each case is set up completely before extraction: counts, stones, ko point, passes, previous
// move and maps. Three things are then checked: the exact bits, that the board was not altered,
// and the pattern code.
TEST_F(FeaturesTest, GoldenTable) {
    for (const FeatureCase& c : feature_cases()) {
        SCOPED_TRACE(c.name);
        set_ownership(c.ownership);
        Position position = test::position_from_rows(c.rows, c.to_move);
        if (c.ko_vertex == kFreshKo) {
            ASSERT_EQ(position.ko_vertex, 0) << "a fresh position's ko point";
        } else {
            // Written even when the case says nothing about ko: the default -1 replaces the 0 of a
            // fresh position, which would otherwise count as a ko point and add bit 50 to the
            // plain self-atari row.
            position.ko_vertex = c.ko_vertex;
        }
        position.passes = c.passes;
        if (c.prev_x >= 0) position.prev_last_move = vertex_at(position, c.prev_x, c.prev_y);
        // A drawing without '*' gives a negative vertex. It must not index the maps, so it is
        // tested first and becomes kPass only in the call.
        const int vertex = test::find_mark(position, test::parse_rows(c.rows), '*');
        InfluenceMap wide(position.vertex_count, 0), narrow(position.vertex_count, 0);
        if (vertex >= 0) {
            // The influence row puts -3 and 2 here and expects bits 73 and 74; rows that leave
            // both values at 0 expect neither.
            wide[vertex] = c.wide;
            narrow[vertex] = c.narrow;
        }
        // Taken after the ko point, passes and previous move are written, so that a difference
        // found later can only come from extract_features.
        const auto before = test::board_bytes(position);
        FeatureSet fs;
        fs.bits[0] = fs.bits[1] = ~uint64_t{0};  // every group must be written
        extract_features(fs, position, wide, narrow, vertex < 0 ? kPass : vertex);
        EXPECT_EQ(set_bits(fs), c.expected);
        EXPECT_EQ(test::board_bytes(position), before);
        if (vertex < 0) {
            EXPECT_EQ(fs.pattern_code, kPassPatternCode);
        } else {
            EXPECT_EQ(fs.pattern_code, pattern12_code(position, vertex));
        }
    }
}

// --- Real positions ----------------------------------------------------------

// The lower left 9x9 corner of a position, as a 9x9 board of its own.
Position corner9(const Position& big) {
    // The corner is built by playing its stones one at a time, left to right and bottom to top, so
    // strings and liberties are worked out for the small board. A group whose liberties lay
    // outside the corner can be captured on the way, so the result need not match the corner stone
    // for stone.
    Position small;
    init_position(small, 9, 7.5f);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // The point is looked up on each board separately because vertex numbers depend on the
            // board. The test against kWhite below lets stones through and keeps empty points from
            // being played.
            const int colour = big.square[vertex_at(big, x, y)];
            const int v = vertex_at(small, x, y);
            if (colour <= kWhite && small.square[v] == kEmpty) position_play(small, colour, v);
        }
    }
    // Copied last, so the side to move is the big board's, whatever the plays above left there.
    small.to_move = big.to_move;
    return small;
}

void expect_positive_finite_gammas(Position& position) {
    const PatternWeights& weights = pattern_weights_instance();
    const InfluenceMap wide = wide_influence(position);
    const InfluenceMap narrow = narrow_influence(position);
    const std::vector<int> moves = legal_moves(position, position.to_move);
    // Keeps the loop from passing with next to nothing to check. A failure leaves only this
    // helper; the calling test goes on to its next step.
    ASSERT_GT(moves.size(), 20u);
    for (int v : moves) {
        FeatureSet fs;
        extract_features(fs, position, wide, narrow, v);
        const float gamma = move_gamma(weights, fs);
        EXPECT_TRUE(std::isfinite(gamma) && gamma > 0.0f) << vertex_text(position, v) << " " << gamma;
        // Shifting the second word right by 46 leaves bits 110 to 127, which have no weight and
        // must stay clear.
        EXPECT_EQ(fs.bits[1] >> (110 - 64), 0u);
    }
}

TEST_F(FeaturesTest, RealMiddleGamePositionsGivePositiveGammas) {
    Position big = test::replay_real_game(120);
    ASSERT_EQ(big.move_number, 120u);
    Position small = corner9(big);
    for (Position* position : {&big, &small}) {
        SCOPED_TRACE(position->board_size);
        // The counts are kept per vertex, so those from the big board's playouts would otherwise
        // land on unrelated points of the small one.
        ownership_reset(ownership_stats_instance());
        expect_positive_finite_gammas(*position);
        // The check before this line reads freshly reset counts, the one after it the counts of
        // the playouts, so gammas are covered with and without ownership data.
        mc_estimate(*position, 64);
        expect_positive_finite_gammas(*position);
    }
}

// Every bit and pattern code of every empty point (and the pass) of real
// positions, folded into one number: a reworking of extract_features must
// leave it as it is. The ownership counts vary from point to point so that
// every share and criticality bucket is reached; each position is also read
// with a ko point and after one pass.
void fold_features(uint64_t& digest, Position position) {
    OwnershipStats& stats = ownership_stats_instance();
    ownership_reset(stats);
    stats.playouts = 100;
    stats.black_wins = 45;
    for (int v = 0; v < kMaxVertices; ++v) {
        // Neither 37 nor 53 is a multiple of the prime 101, so the counts step through the whole
        // range 0 to 100 and remain possible for 100 playouts. Vertex 3 gets 111 % 101 = 10 for
        // black and 166 % 101 = 65 for the winner.
        stats.black_owned[v] = (v * 37) % 101;
        stats.winner_owned[v] = (v * 53 + 7) % 101;
    }
    const InfluenceMap wide = wide_influence(position);
    const InfluenceMap narrow = narrow_influence(position);
    // One round of 64-bit FNV-1a for each of the eight bytes, lowest first. Taking bytes by
    // shifting, not from memory, gives the same digest on hosts of either byte order. The
    // multiplication is meant to wrap.
    auto fold = [&](uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            digest ^= (word >> (8 * i)) & 0xff;
            digest *= 1099511628211ull;
        }
    };
    // The pass goes first and the points follow in vertex order, and the digest depends on that
    // order. Points need only be empty, with no test for legality, so the bits are also pinned
    // where a move would not be allowed.
    std::vector<int> points = {kPass};
    for (int v = 0; v < position.vertex_count; ++v) {
        if (position.square[v] == kEmpty) points.push_back(v);
    }
    for (int variant = 0; variant < 2; ++variant) {
        if (variant == 1) {
            // The position was passed by value, so these changes stay out of the caller's. The
            // stones are the same in both variants, which lets the point list and the influence
            // maps be reused.
            position.ko_vertex = 0;
            position.passes = 1;
        }
        for (int v : points) {
            FeatureSet fs;
            extract_features(fs, position, wide, narrow, v);
            fold(static_cast<uint64_t>(v));
            fold(fs.bits[0]);
            fold(fs.bits[1]);
            fold(static_cast<uint64_t>(fs.pattern_code));
        }
    }
}

TEST_F(FeaturesTest, RealPositionsKeepEveryBit) {
    struct Case {
        int moves;
        bool corner;
        uint64_t digest;
    };
    for (const Case c : {Case{40, false, 15755066304809063559ull},
                         Case{80, false, 8541951973456046279ull},
                         Case{130, false, 14532629092984417945ull},
                         Case{120, true, 5276804808830364141ull}}) {
        SCOPED_TRACE(std::to_string(c.moves) + (c.corner ? " corner" : ""));
        const Position big = test::replay_real_game(c.moves);
        // The FNV starting value, set anew for each case so that a change in one position leaves
        // the digests of the others alone.
        uint64_t digest = 14695981039346656037ull;
        fold_features(digest, c.corner ? corner9(big) : big);
        // A mismatch tells which position changed but not which bit; the golden table is the place
        // to find that out.
        EXPECT_EQ(digest, c.digest);
    }
    // Every fifth position of the game, and for the rarer groups (escapes of
    // three and four stones, one with no empty neighbour, captures of three
    // and four) a drawn position with either side to move.
    uint64_t digest = 14695981039346656037ull;
    // Twenty-six positions run into one digest together with the drawn ones below, so dropping,
    // adding or reordering any of them changes the number expected at the end.
    for (int moves = 5; moves <= 130; moves += 5) {
        fold_features(digest, test::replay_real_game(moves));
    }
    // The empty point (3, 1) is the last liberty of three black stones above the bottom edge and
    // of four white stones on it, and has no empty neighbour. (8, 1) is the last liberty of three
    // white stones, (4, 8) of four black ones. Changing the side to move turns the escapes into
    // captures and the captures into escapes.
    for (int to_move : {kBlack, kWhite}) {
        fold_features(digest, test::position_from_rows({"X X X X . . . . .",
                                                        "O O O O . . . . .",
                                                        ". . . . . . . . .",
                                                        ". . . . . . . . X",
                                                        ". . . . . . . X O",
                                                        ". . . . . . . X O",
                                                        "O O O O . . . X O",
                                                        "X X X . X X . . .",
                                                        "O O O O X . . . ."},
                                                       to_move));
    }
    EXPECT_EQ(digest, 3948178601799203945ull);
}

// Search threads extract features on one shared position while other
// threads' playouts add to the ownership counts; every thread must see the
// same bits apart from the share-dependent groups (checked under the thread
// sanitizer build for races).
TEST_F(FeaturesTest, ConcurrentExtractionOnASharedPosition) {
    const Position position = test::replay_real_game(120);
    const InfluenceMap wide = wide_influence(position);
    const InfluenceMap narrow = narrow_influence(position);
    // Moves are listed from a copy before any thread starts, so the shared position itself can
    // stay const throughout.
    Position scratch = position;
    const std::vector<int> moves = legal_moves(scratch, scratch.to_move);
    const auto before = test::board_bytes(position);
    // Bits that do not depend on the ownership counts: 17 to 24, 28 to 39,
    // 41 to 44 and 48 onwards.
    auto stable = [](const FeatureSet& fs) {
        // Clears bits 0 to 16, 25 to 27, 40, 45 to 47, 62 and 63; the return drops bit 64, the
        // lowest of the second word. These may differ between threads as playouts finish. The
        // golden table shows the dependence: the ladder escape gains 3, 27, 40 and 64 once a low
        // share is recorded.
        const uint64_t low_mask = ~((uint64_t{1} << 17) - 1) & ~(uint64_t{7} << 25) &
                                  ~(uint64_t{1} << 40) & ~(uint64_t{7} << 45) &
                                  ~(uint64_t{1} << 62) & ~(uint64_t{1} << 63);
        return std::make_pair(fs.bits[0] & low_mask, fs.bits[1] & ~uint64_t{1});  // bit 64
    };
    // One list per extracting thread, created before they start. Each thread appends only to its
    // own, so no lock is needed.
    std::vector<std::vector<std::pair<uint64_t, uint64_t>>> seen(3);
    std::vector<std::thread> threads;
    threads.emplace_back([&] { mc_estimate(position, 32); });
    for (int t = 0; t < 3; ++t) {
        // The index is captured by value because the loop variable changes while threads run. What
        // is captured by reference outlives them, since they are joined before the function ends.
        threads.emplace_back([&, t] {
            FeatureSet fs;
            for (int v : moves) {
                extract_features(fs, position, wide, narrow, v);
                seen[t].push_back(stable(fs));
            }
        });
    }
    // The lists may be read only after the joins, which also order the threads' writes before the
    // comparisons.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
    EXPECT_EQ(test::board_bytes(position), before);
}

}  // namespace
}  // namespace korvi
