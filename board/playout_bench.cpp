#include "board/playout_bench.h"

#include <cstdint>
#include <cstdlib>

#include "board/clock.h"
#include "board/game.h"
#include "board/log.h"
#include "board/playout.h"
#include "board/playout_policy.h"
#include "board/scoring.h"

namespace korvi {

namespace {

constexpr int kBenchGames = 100000;

}  // namespace

void playout_bench_run(Game& game) {
    // 1. Limits as in the playout: the move cap and the early-stop margin.
    const int n = game.board_size;
    const int cap = 2 * n * n;
    const int mercy = n * n / 3;
    TimeStamp start;
    timestamp_now(start);
    float length_sum = 0.0f;
    float score_sum = 0.0f;

    // 2. The policy places each stone itself; only finished games are
    // scored and cleared.
    for (int finished = 0; finished < kBenchGames;) {
        play_playout_move(game);
        const float compensation = game.komi + static_cast<float>(game.handicap);
        const int d = game.stones_on_board[kBlack] - game.stones_on_board[kWhite] -
                      compensation_stones(compensation) + 1;
        if (game.passes <= 1 && static_cast<int32_t>(game.move_number) < cap &&
            std::abs(d) < mercy)
            continue;
        score_sum += count_simple_area(game, compensation);
        length_sum += static_cast<float>(static_cast<int32_t>(game.move_number));
        game_clear(game);
        ++finished;
    }

    // 3-5. The report. A run too short to measure is rated as one
    // centisecond rather than divided by zero.
    TimeStamp end;
    timestamp_now(end);
    const int32_t elapsed = timestamp_diff_cs(start, end);
    const int rate = static_cast<int>(10000000.0 / (elapsed > 0 ? elapsed : 1));
    log_printf("%d games in %5.2f seconds -> %d g/s\n", kBenchGames, elapsed * 0.01, rate);
    log_printf("Avg Len: %5.2f Score: %f\n", length_sum * 0.00001f, score_sum * 0.00001f);
}

}  // namespace korvi
