#include "board/playout_bench.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "board/game.h"
#include "board/ownership.h"

namespace korvi {
namespace {

TEST(PlayoutBench, PrintsTwoLinesAndLeavesAnEmptyBoard) {
    // On 2x2 with komi 5.5 every game ends after its first move (the lead
    // margin is 4 / 3 = 1), so the run is short and its averages exact: one
    // black stone, no area, 1 - 5.5.
    Game game;
    game_construct(game);
    init_game(game, 2);
    game_play(game, kBlack, vertex_at(game, 0, 0));
    game_step_back(game);  // one history entry beyond the current position
    game.komi = 5.5f;
    game.clock.remaining[kBlack] = 17;
    OwnershipStats& stats = ownership_stats_instance();
    ownership_reset(stats);

    ::testing::internal::CaptureStderr();
    playout_bench_run(game);
    const std::string out = ::testing::internal::GetCapturedStderr();

    const std::regex expected(
        "100000 games in [ 0-9]{2,}\\.[0-9]{2} seconds -> [0-9]+ g/s\n"
        "Avg Len:  1\\.00 Score: -4\\.500000\n");
    EXPECT_TRUE(std::regex_match(out, expected)) << out;

    EXPECT_EQ(game.board_size, 2);
    EXPECT_EQ(game.komi, 5.5f);
    EXPECT_EQ(game.empty_count, 4);
    EXPECT_EQ(game.stones_on_board[kBlack] + game.stones_on_board[kWhite], 0);
    EXPECT_EQ(game.move_number, 0u);
    EXPECT_EQ(game.history.size(), 1u);
    EXPECT_EQ(game.hash_history.size(), 1u);
    EXPECT_EQ(game.clock.remaining[kBlack], game.clock.main_time);
    EXPECT_EQ(ownership_playouts(stats), 0);  // the bench feeds no statistics
}

}  // namespace
}  // namespace korvi
