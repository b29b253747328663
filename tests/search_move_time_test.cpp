// How a move spends its budget: root network passes and the loop's stop.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/clock.h"
#include "board/game.h"
#include "board/options.h"
#include "network/network.h"
#include "search/move_time.h"
#include "search/search_driver.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"
#include "search_fixtures.h"

namespace korvi {
namespace {

TEST(MoveTimePlan, CaseTable) {
    struct Case {
        const char* what;
        int64_t budget_us;
        bool network;
        int64_t pass_us, wind_down_us;
        int root_passes;
        int64_t stop_us;
    };
    const Case cases[] = {
        {"no network: all but the wind-down", 690000, false, 20000, 5000, 0, 685000},
        {"budget 0: first simulation only", 0, true, 20000, 5000, 0, 0},
        {"out of time", -500000, true, 20000, 5000, 0, 0},
        {"no network, budget under the wind-down", 3000, false, 20000, 5000, 0, 0},
        // 22 cs: a pass in flight (30 ms) and the wind-down come off first,
        // then half of the rest holds 4 passes of 20 ms.
        {"short byo-yomi move, 4 of 8 passes", 220000, true, 20000, 5000, 4, 185000},
        {"just one pass", 80000, true, 20000, 5000, 1, 45000},
        {"no pass fits: features", 30000, true, 20000, 5000, 0, 25000},
        {"slow device, short move: features", 220000, true, 230000, 5000, 0, 215000},
        {"long move: all eight", 7520000, true, 100000, 5000, 8, 7365000},
        {"no limit default, 5 s", 5000000, true, 20000, 5000, 8, 4965000},
        {"a pass after the opponent's: scoring in the wind-down", 220000, true, 20000, 65000, 3,
         125000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MoveTimePlan plan = plan_move_time(c.budget_us, c.network, c.pass_us, c.wind_down_us);
        EXPECT_EQ(plan.root_passes, c.root_passes);
        EXPECT_EQ(plan.stop_us, c.stop_us);
    }
}

TEST(NetworkPassEstimate, SlowerAtOnceFasterHalfwayAndItRecovers) {
    reset_network_pass_estimate();
    EXPECT_EQ(network_pass_estimate_us(), kUnmeasuredPassUs);
    record_network_passes(0, 1000);  // nothing measured
    EXPECT_EQ(network_pass_estimate_us(), kUnmeasuredPassUs);
    record_network_passes(4, 80000);
    EXPECT_EQ(network_pass_estimate_us(), 20000);
    record_network_passes(8, 80000);
    EXPECT_EQ(network_pass_estimate_us(), 15000);
    record_network_passes(1, 40000);
    EXPECT_EQ(network_pass_estimate_us(), 40000);
    note_network_skipped();
    EXPECT_EQ(network_pass_estimate_us(), 35000);
    reset_network_pass_estimate();
    note_network_skipped();  // nothing to lower
    EXPECT_EQ(network_pass_estimate_us(), kUnmeasuredPassUs);
}

class MoveTimeSearch : public ::testing::Test {
protected:
    void SetUp() override {
        saved_threads = option_threads;
        saved_playouts = option_playouts;
        saved_nets = option_nets;
        init_network();
        option_nets = true;
        option_threads = 2;
        test::new_game(game, 19);
        position_play(game, kBlack, vertex_at(game, 3, 3));
        position_play(game, kWhite, vertex_at(game, 15, 15));
        game.move_number = 40;  // past the opening book
    }
    void TearDown() override {
        option_threads = saved_threads;
        option_playouts = saved_playouts;
        option_nets = saved_nets;
        reset_network_pass_estimate();
    }
    // The search's "Time:" report line.
    std::string search_time_line(int colour) {
        TranspositionTable table;
        TreeSearch search(&game);
        search.table = &table;
        testing::internal::CaptureStderr();
        search_move(search, colour, 0);
        const std::string log = testing::internal::GetCapturedStderr();
        used_network = search.use_network;
        const size_t at = log.find("Time: budget ");
        return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
    }
    Game game;
    bool used_network = true;
    int saved_threads = 1, saved_playouts = 0;
    bool saved_nets = true;
};

// What the driver must report for a budget, from the pass estimate it will
// see: the recorded one, or the passes timed lately when they were slower.
std::string expected_root(int32_t budget_cs) {
    const int64_t pass = std::max(network_pass_estimate_us(), network_pass_recent_us());
    const int passes = plan_move_time(budget_cs * int64_t{10000}, true, pass, kWindDownUs).root_passes;
    return passes > 0 ? "root priors: network (" + std::to_string(passes) + " network passes)"
                      : std::string("root priors: features (0 network passes)");
}

// The faults behind these: every 19x19 move evaluated the root eight times
// before it looked at its budget, so short moves overran their clocks.
TEST_F(MoveTimeSearch, ShortBudgetsTakeFewerRootPasses) {
    option_playouts = 1;
    // Absolute time, (1784 - 200) / 72 = 22 cs, with passes of 20 ms: room
    // for 4 of them at the root (fewer when the machine is slower now).
    clock_set(game, 1784, 0, 0, 0);
    ASSERT_EQ(clock_budget(game, kBlack), 22);
    reset_network_pass_estimate();
    record_network_passes(1, 20000);
    const std::string expected = expected_root(22);
    EXPECT_EQ(plan_move_time(220000, true, 20000, kWindDownUs).root_passes, 4);
    const std::string line = search_time_line(kBlack);
    EXPECT_NE(line.find("budget 22 cs"), std::string::npos) << line;
    EXPECT_NE(line.find(expected), std::string::npos) << line;
    EXPECT_EQ(line.find("(8 network passes)"), std::string::npos) << line;
}

TEST_F(MoveTimeSearch, NoRoomForAPassSearchesWithoutTheNetwork) {
    option_playouts = 1;
    clock_set(game, 1784, 0, 0, 0);
    reset_network_pass_estimate();
    record_network_passes(1, 300000);  // a slow device: 0.3 s a pass
    std::string line = search_time_line(kBlack);
    EXPECT_NE(line.find("root priors: features (0 network passes)"), std::string::npos) << line;
    EXPECT_FALSE(used_network);
    // Out of time altogether: the same.
    clock_set(game, 6000, 0, 0, 0);
    game.clock.remaining[kBlack] = -100;
    line = search_time_line(kBlack);
    EXPECT_NE(line.find("budget -100 cs"), std::string::npos) << line;
    EXPECT_NE(line.find("root priors: features"), std::string::npos) << line;
}

TEST_F(MoveTimeSearch, LongBudgetsKeepAllEightPasses) {
    option_playouts = 1;
    clock_set(game, 60000, 0, 0, 0);
    reset_network_pass_estimate();
    record_network_passes(1, 20000);
    ASSERT_EQ(expected_root(830), "root priors: network (8 network passes)");
    const std::string line = search_time_line(kWhite);
    EXPECT_NE(line.find("root priors: network (8 network passes)"), std::string::npos) << line;
    EXPECT_TRUE(used_network);
}

}  // namespace
}  // namespace korvi
