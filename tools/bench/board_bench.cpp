// korvi_bench_board: placements per second of place_stone_fast on random
// 19x19 games.
//
//   korvi_bench_board [games] [seed] [repeats]
//
// The games are generated first (random points that are neither the ko point
// nor suicide nor an own eye; a game ends after two passes or 1000 moves),
// then replayed `repeats` times on fresh boards under the clock, so the
// figure covers placement alone, not move choice.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/bench_args.h"

#include "board/board.h"
#include "board/move_tests.h"
#include "board/placement.h"
#include "board/random.h"

namespace korvi {
namespace {

constexpr int kMaxGameMoves = 1000;

// Moves of one random game, colours alternating from black; -1 is a pass.
std::vector<int> random_game(Taus88Rng& rng) {
    Board board;
    reset_board(board, 19);
    std::vector<int> moves;
    int colour = kBlack;
    int ko = -1;
    int passes = 0;
    while (passes < 2 && static_cast<int>(moves.size()) < kMaxGameMoves) {
        int move = kPass;
        const int start = static_cast<int>(random_below(rng, board.empty_count));
        for (int i = 0; i < board.empty_count; ++i) {
            const int v = board.empty_list[(start + i) % board.empty_count];
            if (v == ko || suicide_test(board, v, colour) || eye_shape_test(board, colour, v))
                continue;
            move = v;
            break;
        }
        if (move == kPass) {
            ++passes;
        } else {
            passes = 0;
            ko = place_stone_fast(board, colour, move);
        }
        moves.push_back(move);
        colour = 1 - colour;
    }
    return moves;
}

int run(int games, int32_t seed, int repeats) {
    Taus88Rng rng = taus88_from_seed(seed);
    std::vector<std::vector<int>> recorded;
    long long placements_per_pass = 0;
    for (int g = 0; g < games; ++g) {
        recorded.push_back(random_game(rng));
        for (int v : recorded.back()) placements_per_pass += v >= 0;
    }

    Board empty;
    reset_board(empty, 19);
    long long checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r) {
        for (const std::vector<int>& moves : recorded) {
            Board board = empty;
            int colour = kBlack;
            for (int v : moves) {
                if (v >= 0) checksum += place_stone_fast(board, colour, v);
                colour = 1 - colour;
            }
            checksum += board.empty_count + board.prisoners[0] + board.prisoners[1];
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long long placements = placements_per_pass * repeats;
    std::printf("games %d x %d, placements %lld, seconds %.3f, checksum %lld\n", games, repeats,
                placements, seconds, checksum);
    std::printf("placements per second: %.0f (%.1f ns each)\n", placements / seconds,
                1e9 * seconds / static_cast<double>(placements));
    return 0;
}

}  // namespace
}  // namespace korvi

int main(int argc, char** argv) {
    using korvi::bench_int_arg;
    const char* usage = "usage: korvi_bench_board [games >= 1 [seed [repeats >= 1]]]\n";
    if (argc > 1 && korvi::bench_help_arg(argv[1])) {
        std::fputs(usage, stdout);
        return 0;
    }
    int games = 2000, seed = 1, repeats = 10;
    if (argc > 4) return korvi::bench_refuse(argv[0], "argument", argv[4], usage);
    if (argc > 1 && !bench_int_arg(argv[1], 1, 100000000, games))
        return korvi::bench_refuse(argv[0], "game count", argv[1], usage);
    if (argc > 2 && !bench_int_arg(argv[2], -2147483647 - 1L, 2147483647, seed))
        return korvi::bench_refuse(argv[0], "seed", argv[2], usage);
    if (argc > 3 && !bench_int_arg(argv[3], 1, 1000000, repeats))
        return korvi::bench_refuse(argv[0], "repeat count", argv[3], usage);
    return korvi::run(games, seed, repeats);
}
