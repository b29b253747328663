// Feature-extraction speed: average time of extract_features per legal point
// on a real 19x19 middle-game position (move 120 of the first game of
// games/tygem-2009-01) and on its lower left 9x9 corner, with the ownership
// statistics of 64 playouts. Also times the two influence maps and one long
// ladder read.
//
//   build/board/bench/korvi_features_bench [repetitions]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/features.h"
#include "board/influence.h"
#include "board/ladder.h"
#include "board/move_tests.h"
#include "board/ownership.h"
#include "board/pattern_weights.h"
#include "board/placement.h"
#include "board/playout.h"
#include "board/position.h"
#include "platform/bench_args.h"

namespace korvi {
namespace {

// Two letters per move, column then row, with 'a' as 0 and rows counted from the top. replay walks
// the pairs in order and takes the colours from their index, so the text can hold neither a pass
// nor two moves in a row by one side.
const char* const kGameOpening =
    "qdddpqdqfccfdbpoqoppqpoqqnpnpmqqprrqqrqmqlrrorrmrnrlrpnqplqkpkqjnrnomnom"
    "pjsospsmsrsnrkrjnmonnkkpdodlipfpfogogpeofnenlplqlomrmpmqjrjqirkoknjnjokm"
    "lniqjphqkqkrgqhrepdpemdndmeqcmhpchfmgnhoelccgmrssqinncbnfedhdidgcigdfdgc"
    "cbfbebgbbcbddccdacfggejcefghidkblcjdiehfhgig";

// Plays the first `moves` pairs on an empty 19x19 board, or fewer if the text ends sooner; an odd
// letter at the end is ignored.
Position replay(int moves) {
    Position position;
    init_position(position, 19, 6.5f);
    const std::string text = kGameOpening;
    for (int i = 0; i < moves && 2 * i + 1 < static_cast<int>(text.size()); ++i) {
        const int x = text[2 * i] - 'a';
        // The text counts rows downwards while y = 0 is the bottom row, hence the flip: a pair
        // "cd" gives x = 2 and y = 18 - 3 = 15, shown as c16.
        const int y = 18 - (text[2 * i + 1] - 'a');
        const int v = vertex_at(position, x, y);
        // Stops the run on a damaged record, since position_play must be handed an empty point.
        // Ring points hold kOffBoard and are caught here too.
        if (position.square[v] != kEmpty) {
            std::fprintf(stderr, "move %d of the record is onto an occupied point\n", i + 1);
            std::exit(1);
        }
        position_play(position, i % 2 == 0 ? kBlack : kWhite, v);
    }
    return position;
}

// Stones are played one by one instead of copying arrays, because vertex numbers depend on the
// board width: (0, 0) is vertex 22 on 19x19 but 12 on 9x9.
Position corner9(const Position& big) {
    Position small;
    init_position(small, 9, 7.5f);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const int colour = big.square[vertex_at(big, x, y)];
            const int v = vertex_at(small, x, y);
            // kBlack and kWhite are 0 and 1, below kEmpty and kOffBoard, so one comparison picks
            // out the stones.
            if (colour <= kWhite && small.square[v] == kEmpty) position_play(small, colour, v);
        }
    }
    // The stones went down in board order, not game order, so the side to move is taken from the
    // source position.
    small.to_move = big.to_move;
    return small;
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Needs repetitions of at least 1, which main ensures: it is a divisor, and the maps of the last
// round feed the feature loop.
void bench(const char* name, Position& position, int repetitions) {
    // The ownership statistics are shared by the whole program, so they are cleared first;
    // otherwise the 9x9 run would start from the 19x19 playouts.
    ownership_reset(ownership_stats_instance());
    mc_estimate(position, 64);

    auto start = Clock::now();
    InfluenceMap wide, narrow;
    for (int r = 0; r < repetitions; ++r) {
        wide = wide_influence(position);
        narrow = narrow_influence(position);
    }
    const double map_seconds = seconds_since(start) / repetitions;

    const PatternWeights& weights = pattern_weights_instance();
    const std::vector<int> moves = legal_moves(position, position.to_move);
    FeatureSet fs;
    // Summed and printed so that the compiler cannot drop the timed work; equal runs can also be
    // compared by it.
    double checksum = 0.0;
    long ladders = 0;
    start = Clock::now();
    for (int r = 0; r < repetitions; ++r) {
        for (int v : moves) {
            extract_features(fs, position, wide, narrow, v);
            checksum += move_gamma(weights, fs);
            ladders += feature_bit(fs, 23);
        }
    }
    // Average over all calls: 200 repetitions of 250 moves divide the time by 50000. The product
    // is formed in double, so it cannot overflow an int.
    const double per_point = seconds_since(start) / (static_cast<double>(repetitions) * moves.size());
    std::printf("%s: %zu candidates (pass included), %ld ladder reads per pass over them\n", name,
                moves.size(), ladders / repetitions);
    std::printf("  extract_features + move_gamma: %.3f us per point\n", per_point * 1e6);
    std::printf("  wide + narrow influence maps:  %.1f us per position\n", map_seconds * 1e6);
    std::printf("  (checksum %.6g)\n", checksum);
}

// A ladder across the whole 19x19 board, from near one corner to the other,
// read to its capture at the far edge.
void bench_ladder(int repetitions) {
    Board board;
    reset_board(board, 19);
    auto put = [&](int colour, int x, int y) { place_stone_fast(board, colour, vertex_at(board, x, y)); };
    // The black stone at (15, 3) has white on three sides and its last liberty at (15, 4). White
    // at (16, 4) blocks the right of that point, so extending there gives two liberties, (14, 4)
    // and (15, 5), and the chase runs up and to the left.
    put(kBlack, 15, 3);
    put(kWhite, 14, 3);
    put(kWhite, 16, 3);
    put(kWhite, 15, 2);
    put(kWhite, 16, 4);
    board.to_move = kBlack;
    const int escape = vertex_at(board, 15, 4);
    int caught = 0;
    const auto start = Clock::now();
    for (int r = 0; r < repetitions; ++r) caught += ladder_read(board, kBlack, escape, 0);
    std::printf("long ladder: %.2f us per read (%s)\n", seconds_since(start) / repetitions * 1e6,
                caught == repetitions ? "caught" : "not caught");
}

}  // namespace
}  // namespace korvi

int main(int argc, char** argv) {
    using namespace korvi;
    char usage[128];
    std::snprintf(usage, sizeof usage, "usage: %s [REPETITIONS 1..1000000]\n", argv[0]);
    if (argc > 1 && bench_help_arg(argv[1])) {
        std::fputs(usage, stdout);
        return 0;
    }
    int repetitions = 200;
    if (argc > 2) return bench_refuse(argv[0], "argument", argv[2], usage);
    if (argc > 1 && !bench_int_arg(argv[1], 1, 1000000, repetitions))
        return bench_refuse(argv[0], "repetition count", argv[1], usage);
    // The result is dropped; calling it here keeps any work of a first use out of the timings.
    pattern_weights_instance();
    Position big = replay(120);
    Position small = corner9(big);
    bench("19x19, move 120", big, repetitions);
    bench("9x9 corner of it", small, repetitions);
    // One ladder read per repetition is little to time, so it gets ten times as many; the largest
    // count, 10000000, still fits an int.
    bench_ladder(repetitions * 10);
    return 0;
}
