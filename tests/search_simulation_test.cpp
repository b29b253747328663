// Selection, widening, backup, superko marking and the concurrent tree.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "board/game.h"
#include "search/expansion.h"
#include "search/reports.h"
#include "search/search_driver.h"
#include "search/simulation.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"
#include "search/worker.h"
#include "search_fixtures.h"

namespace korvi {
namespace {

using test::set_children;

// Both arguments of the width matter here: without the network the number of children considered
// grows with the parent's visits, and with it the full 35 are open from the first visit.
TEST(SearchSelection, WideningSizes) {
    struct Case {
        int visits, width;
    };
    // The pairs 28/29 and 39/40 stand on either side of a step, so an off-by-one in the rounding
    // shows at once. From 29 up to 290 each further child costs about 1.4 times the visits of the
    // one before. The last row checks that the largest count still gives the cap of 35.
    const Case cases[] = {{0, 2},      {1, 2},        {20, 2},       {28, 2},      {29, 3},
                          {39, 3},     {40, 4},       {55, 5},       {77, 6},      {107, 7},
                          {149, 8},    {208, 9},      {290, 10},     {1531, 15},   {8104, 20},
                          {42902, 25}, {227143, 30},  {1202605, 35}, {kMaxCount, 35}};
    for (const Case& c : cases) {
        EXPECT_EQ(selection_width(c.visits, false), c.width) << c.visits;
        EXPECT_EQ(selection_width(c.visits, true), 35) << c.visits;
    }
}

// Worked by hand, the visited network case is 0.5 * (8 / 10 + 0.02) + 0.6 = 1.01. The fresh
// pattern child gives 0.5 + sqrt(0.005 * 2.0 / 1) = 0.6, so zero visits must divide by 1 and not
// by 0.
TEST(SearchSelection, ValuesOfTheTwoRules) {
    // Network rule: an unvisited child with prior 0.1 where no sibling has
    // visits (x = 1, q = 1).
    EXPECT_FLOAT_EQ(network_child_value(0.1f, 0, 0.0f, 1.0f), 1.32f);
    // Visited: prior * (2q / (1 + visits) + 0.02) + r.
    EXPECT_FLOAT_EQ(network_child_value(0.5f, 9, 0.6f, 4.0f), 0.5f * (8.0f / 10.0f + 0.02f) + 0.6f);
    // Pattern rule: a fresh child (AMAF 10/20) with prior 2.0.
    EXPECT_FLOAT_EQ(pattern_child_value(2.0f, 0, 0.0f, 0.5f), 0.6f);
    // Visited: AMAF fades with ln(1 + visits) / 11.
    const float z = static_cast<float>(1.0 - std::log(1.0 + 10) / 11.0);
    // With 10 visits the fade z is 1 - ln(11) / 11, about 0.782. That makes about 0.422 * 0.782 +
    // 0.7 * 0.218 = 0.483, still mostly AMAF. At 59,874 visits ln(1 + visits) just passes 11, so z
    // has to be held at 0 or the AMAF term would turn negative.
    EXPECT_FLOAT_EQ(pattern_child_value(1.0f, 10, 0.7f, 0.4f),
                    (0.4f + std::sqrt(0.005f * 1.0f / 10.0f)) * z + 0.7f * (1.0f - z));
    // From 59,874 visits on the winrate alone counts.
    EXPECT_FLOAT_EQ(pattern_child_value(1.0f, 59874, 0.3f, 0.9f), 0.3f);
}

struct SelectCase {
    const char* why;
    bool network;
    bool white;
    // Sets the width under the pattern rule: 28 lets two children compete, 29 lets in a third.
    int parent_visits;
    // (prior, visits, wins, valid) per child in list order
    std::vector<std::tuple<float, int, double, bool>> children;
    int expected;  // index of the chosen child, -1 none
};

// Wins are counted for black whoever is choosing. In the white case 9 wins of 10 are worth 0.1 to
// white and 1 win of 10 is worth 0.9, so the second child is taken.
TEST(SearchSelection, ChoosesAsTheRulesSay) {
    const SelectCase cases[] = {
        {"network: equal values keep the earlier child", true, false, 0,
         {{0.3f, 0, 0.0, true}, {0.3f, 0, 0.0, true}}, 0},
        {"network: a prior above top / L keeps the scan going", true, false, 0,
         {{0.5f, 10, 0.0, true}, {0.25f, 0, 0.0, true}, {0.9f, 0, 0.0, true}}, 2},
        {"network: a prior below top / L ends the scan with every later child", true, false, 0,
         {{0.5f, 10, 0.0, true}, {0.01f, 0, 0.0, true}, {0.9f, 0, 0.0, true}}, 0},
        {"network: winrate is flipped for white", true, true, 0,
         {{0.4f, 10, 9.0, true}, {0.4f, 10, 1.0, true}}, 1},
        {"invalid children are skipped", true, false, 0,
         {{0.9f, 0, 0.0, false}, {0.1f, 0, 0.0, true}}, 1},
        {"no valid child", false, false, 0, {{0.9f, 0, 0.0, false}}, -1},
        {"pattern: only two children below 29 parent visits", false, false, 28,
         {{0.1f, 0, 0.0, true}, {0.1f, 0, 0.0, true}, {50.0f, 0, 0.0, true}}, 0},
        {"pattern: the third child counts from 29 visits", false, false, 29,
         {{0.1f, 0, 0.0, true}, {0.1f, 0, 0.0, true}, {50.0f, 0, 0.0, true}}, 2},
        {"pattern: invalid children do not use up the width", false, false, 0,
         {{0.1f, 0, 0.0, false}, {0.2f, 0, 0.0, true}, {0.3f, 0, 0.0, true}}, 2},
    };
    for (const SelectCase& c : cases) {
        SearchNode node;
        node.visits.store(c.parent_visits);
        std::vector<test::ChildSpec> specs;
        for (const auto& [prior, visits, wins, valid] : c.children) {
            // The vertices 100, 101, 102 only need to differ, because set_children finds each
            // child again by its vertex; two equal ones would both match the same node.
            specs.push_back({static_cast<int>(specs.size()) + 100, prior, visits, wins});
        }
        const auto kids = set_children(node, specs);
        // ChildSpec carries no validity, so the flag is written once the children exist. The list
        // returned by set_children is in the order of the specs, which is what lets index i serve
        // both.
        for (size_t i = 0; i < kids.size(); ++i) kids[i]->valid.store(std::get<3>(c.children[i]) ? 1 : 0);
        SearchNode* snapshot[36];
        int count = 0;
        SearchNode* chosen = select_child(node, c.white, c.network, snapshot, count);
        // The snapshot covers the whole list, including invalid children and those beyond the
        // selection width: the 28-visit case compares two children but still reports three.
        EXPECT_EQ(count, static_cast<int>(kids.size())) << c.why;
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : kids[c.expected]) << c.why;
        // The parent lives on the stack, so what has to be released here is the set of children
        // linked under it.
        delete_subtree(node);
    }
}

// The two statistics take different sides. Wins go up for a black win at any node, while AMAF wins
// go up when the player who moved into the node won, that is, the opponent of to_move.
TEST(SearchBackup, WinLossAndDrawCredits) {
    struct Case {
        const char* why;
        int to_move;
        float s;
        double wins_delta, amaf_delta;
    };
    // A win is worth 1 plus 0.05 times the score ratio: 0.1 for black gives 1.005 wins. A white
    // win by 0.2 takes 0.01 off black's wins, and adds 1.01 to AMAF wins only where black is to
    // move.
    const Case cases[] = {
        {"black win seen at a white-to-move node", kWhite, 0.1f, 1.0 + 0.05 * 0.1f, 1.0 + 0.05 * 0.1f},
        {"black win at a black-to-move node", kBlack, 0.1f, 1.0 + 0.05 * 0.1f, 0.0},
        {"white win at a black-to-move node", kBlack, -0.2f, 0.05 * -0.2f, 1.0 + 0.05 * 0.2f},
        {"white win at a white-to-move node", kWhite, -0.2f, 0.05 * -0.2f, 0.0},
        {"draw", kWhite, 0.0f, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        SearchNode n;
        // Starting from 2 wins in 4 visits shows that the backup adds to the totals and does not
        // overwrite them.
        n.visits.store(4);
        n.wins.store(2.0);
        backup_node(n, c.to_move, c.s);
        EXPECT_EQ(n.visits.load(), 5) << c.why;
        // A new node starts with 10 AMAF wins in 20 AMAF visits, so one credit makes 21.
        EXPECT_EQ(n.amaf_visits.load(), 21) << c.why;
        EXPECT_DOUBLE_EQ(n.wins.load(), 2.0 + c.wins_delta) << c.why;
        EXPECT_DOUBLE_EQ(n.amaf_wins.load(), 10.0 + c.amaf_delta) << c.why;
    }
}

// Here the side is given directly and a draw is worth half a win, unlike in backup_node, whose
// draw leaves the AMAF wins alone.
TEST(SearchBackup, ChildAmafCredits) {
    struct Case {
        int side;
        float s;
        double delta;
    };
    // The expected credit is computed in float and then widened, as EXPECT_DOUBLE_EQ allows only 4
    // units in the last place. The same sum done in double differs by far more than that and would
    // fail.
    const Case cases[] = {
        {kBlack, 0.1f, static_cast<double>(1.0f + 0.05f * 0.1f)},
        {kWhite, -0.1f, static_cast<double>(1.0f + 0.05f * 0.1f)},
        {kBlack, -0.1f, 0.0},
        {kWhite, 0.3f, 0.0},
        {kBlack, 0.0f, 0.5},
    };
    for (const Case& c : cases) {
        SearchNode k;
        credit_child_amaf(k, c.side, c.s);
        EXPECT_EQ(k.amaf_visits.load(), 21);
        EXPECT_DOUBLE_EQ(k.amaf_wins.load(), 10.0 + c.delta) << c.side << " " << c.s;
    }
}

// At the maximum, the visits and wins of backup_node must both stand still. Adding wins to a
// frozen count would push the winrate upward without limit, and counting on could overflow.
TEST(SearchBackup, CountsSaturate) {
    SearchNode n;
    n.visits.store(kMaxCount);
    n.wins.store(100.0);
    backup_node(n, kBlack, 0.5f);
    EXPECT_EQ(n.visits.load(), kMaxCount);
    EXPECT_DOUBLE_EQ(n.wins.load(), 100.0);
    SearchNode k;
    k.amaf_visits.store(kMaxCount);
    credit_child_amaf(k, kBlack, 0.5f);
    EXPECT_EQ(k.amaf_visits.load(), kMaxCount);
}

// A game on 9x9 with networks off and its own transposition table, so that
// earlier tests cannot lend the root statistics.
class SearchOnGame : public ::testing::Test {
protected:
    void SetUp() override {
        test::new_game(game, 9);
    }
    // Searches made in one test share the fixture's table through a raw pointer, so a later search
    // can adopt what an earlier one stored. The table has to outlive each simulation that uses it.
    std::unique_ptr<TreeSearch> make_search() {
        auto s = std::make_unique<TreeSearch>(&game);
        s->use_network = false;
        s->table = table.get();
        return s;
    }
    Game game;
    std::unique_ptr<TranspositionTable> table = std::make_unique<TranspositionTable>();
};

// Expansion needs more visits than the threshold of 1, read before the simulation adds its own.
// The first two simulations see 0 and 1 and play out at the root; the third sees 2, creates the
// children and passes through one of them.
TEST_F(SearchOnGame, LeafIsPlayedOutUntilItsVisitsPassTheThreshold) {
    auto search = make_search();
    PlayoutResult result;
    simulate_from_root(*search, result);
    simulate_from_root(*search, result);
    EXPECT_EQ(search->root.first_child.load(), nullptr);  // visits 1 == threshold 1
    EXPECT_EQ(search->root.visits.load(), 2);
    simulate_from_root(*search, result);
    ASSERT_NE(search->root.first_child.load(), nullptr);
    EXPECT_EQ(search->root.visits.load(), 3);
    int child_visits = 0;
    for (SearchNode* c = search->root.first_child.load(); c; c = c->next_sibling) child_visits += c->visits.load();
    EXPECT_EQ(child_visits, 1);
    // The node count leaves out the root, so after one expansion it equals the number of children.
    EXPECT_EQ(search->node_count.load(), test::child_count_of(search->root));
}

TEST_F(SearchOnGame, AdoptedVisitsExpandAFreshNodeAtOnce) {
    {
        auto first = make_search();
        PlayoutResult result;
        for (int i = 0; i < 5; ++i) simulate_from_root(*first, result);
    }
    // The first search is already destroyed at this point, so the table is the only way its five
    // visits can reach this root.
    auto second = make_search();
    PlayoutResult result;
    simulate_from_root(*second, result);  // adopts 5 visits > 1: expands now
    EXPECT_NE(second->root.first_child.load(), nullptr);
    EXPECT_EQ(second->root.visits.load(), 6);
}

TEST_F(SearchOnGame, NoExpansionBeyondTheNodeBound) {
    auto search = make_search();
    // One above the bound is the smallest count that blocks expansion. The five simulations take
    // the root well past the visit threshold, so the bound alone keeps it childless.
    search->node_count.store(kMaxTreeNodes + 1);
    PlayoutResult result;
    for (int i = 0; i < 5; ++i) simulate_from_root(*search, result);
    EXPECT_EQ(search->root.first_child.load(), nullptr);
    EXPECT_EQ(search->root.visits.load(), 5);
    search->node_count.store(kMaxTreeNodes);  // at the bound itself expansion still happens
    simulate_from_root(*search, result);
    EXPECT_NE(search->root.first_child.load(), nullptr);
}

// The fault: statistics adopted from the table let one simulation of a
// short move expand a whole pondered line, a network pass per node, long
// past the move's stop.
TEST_F(SearchOnGame, NoExpansionPastTheDeadline) {
    {
        auto first = make_search();
        PlayoutResult result;
        // Fifty visits left in the table give the next search's root far more than expansion asks
        // for, which leaves the deadline as the only thing holding it back.
        for (int i = 0; i < 50; ++i) simulate_from_root(*first, result);
    }
    auto search = make_search();
    EXPECT_FALSE(search->past_expand_deadline());  // none set
    search->expand_deadline_ns.store(0);  // long past
    EXPECT_TRUE(search->past_expand_deadline());
    PlayoutResult result;
    simulate_from_root(*search, result);  // 50 adopted visits, yet no expansion
    EXPECT_EQ(search->root.first_child.load(), nullptr);
    // The blocked simulation still plays out and is backed up: 50 adopted visits plus its own.
    EXPECT_EQ(search->root.visits.load(), 51);
    search->expand_deadline_ns.store(kNoExpandDeadline);
    simulate_from_root(*search, result);
    EXPECT_NE(search->root.first_child.load(), nullptr);
}

TEST_F(SearchOnGame, PositionAfterTwoPassesIsNeverExpanded) {
    position_play(game, kBlack, kPass);
    position_play(game, kWhite, kPass);
    SearchNode node;
    std::atomic<int32_t> count{0};
    Position p = game;
    expand_node(node, count, p, false, false);
    // Both values of the last argument are tried on the same node, so neither way of expanding may
    // add a child to a finished game.
    expand_node(node, count, p, false, true);
    EXPECT_EQ(node.first_child.load(), nullptr);
}

TEST_F(SearchOnGame, RepeatingChildIsMarkedInvalidAndTheParentStillLearns) {
    auto search = make_search();
    const int v = vertex_at(game, 4, 4);
    // Pretend the position after v stood on the board before.
    Position after = game;
    position_play(after, game.to_move, v);
    // Both histories receive the position, each with its own kind of hash, so they stay the same
    // length and their entries stay paired.
    game.ko_hash_history.insert(game.ko_hash_history.begin(), after.ko_hash);
    game.hash_history.insert(game.hash_history.begin(), after.hash);

    // Priors of 0.9 against 0.0 make the repeating move the first choice, so the simulation is
    // sure to run into it.
    SearchNode* repeat = set_children(search->root, {{v, 0.9f}, {kPass, 0.0f}})[0];
    // Two visits put the root past the playout threshold, and at that count the width of 2 covers
    // both children.
    search->root.visits.store(2);
    PlayoutResult result;
    simulate_from_root(*search, result);
    EXPECT_EQ(repeat->valid.load(), 0);
    EXPECT_EQ(repeat->visits.load(), 0);
    // The rejected child gets no visit, yet the simulation is not lost: the root goes from 2 to 3.
    EXPECT_EQ(search->root.visits.load(), 3);
    // The pass is never tested for repetition and is now the only choice.
    simulate_from_root(*search, result);
    EXPECT_EQ(pass_child(search->root)->visits.load(), 1);
    EXPECT_EQ(pass_child(search->root)->valid.load(), 1);
}

TEST_F(SearchOnGame, AllChildrenInvalidPlaysOutTheRoot) {
    auto search = make_search();
    // With its only child invalid the root has nothing to select, although it has a child list and
    // enough visits to descend.
    set_children(search->root, {{vertex_at(game, 2, 2), 0.5f}})[0]->valid.store(0);
    search->root.visits.store(2);
    PlayoutResult result;
    simulate_from_root(*search, result);
    EXPECT_EQ(search->root.visits.load(), 3);
    EXPECT_TRUE(result.valid);
}

TEST_F(SearchOnGame, ManyThreadsExpandingOneNodeMakeOneChildSet) {
    for (int round = 0; round < 20; ++round) {
        SearchNode node;
        std::atomic<int32_t> count{0};
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&] {
                // Each thread works on its own copy of the position; only the node and the counter
                // are shared.
                Position p = game;
                ready.fetch_add(1);
                // Spinning until all eight have arrived makes them enter expand_node nearly
                // together. Without it the first thread could finish before the last one starts,
                // and the race would go untested.
                while (ready.load() < 8) {
                }
                expand_node(node, count, p, false, false);
            });
        }
        for (auto& t : threads) t.join();
        const int children = test::child_count_of(node);
        // A thread that loses the race must add nothing to the counter either, or the count would
        // exceed the children actually linked.
        EXPECT_EQ(count.load(), children);
        EXPECT_EQ(children, 35);  // 80 empty points, capped
        delete_subtree(node);
    }
}

TEST_F(SearchOnGame, RootVisitsEqualSimulationsOnOneAndEightThreads) {
    for (int threads : {1, 8}) {
        auto search = make_search();
        // A new table for each round keeps the 150 visits of the one-thread run from being adopted
        // by the eight-thread root. Replacing it destroys the table make_search has just handed
        // out, so the search must be pointed at the new one before anything runs.
        table = std::make_unique<TranspositionTable>();
        search->table = table.get();
        const int per_thread = 150;
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back([&] {
                PlayoutResult result;
                for (int i = 0; i < per_thread; ++i) simulate_from_root(*search, result);
            });
        }
        for (auto& t : pool) t.join();
        EXPECT_EQ(search->root.visits.load(), threads * per_thread) << threads;
        // tree_size includes the root and node_count does not, hence the 1.
        EXPECT_EQ(search->node_count.load(), test::tree_size(search->root) - 1) << threads;
        int child_visits = 0;
        for (SearchNode* c = search->root.first_child.load(); c; c = c->next_sibling) child_visits += c->visits.load();
        // Not an equality, because simulations that end at the root before it is expanded give no
        // child a visit.
        EXPECT_LE(child_visits, threads * per_thread);
    }
}

TEST_F(SearchOnGame, WorkersRunUntilTheFlagClearsAndStopCleanly) {
    auto search = make_search();
    SearchThreads workers;
    workers.start(*search, 3);
    PlayoutResult result;
    for (int i = 0; i < 50; ++i) simulate_from_root(*search, result);
    workers.stop();
    // The caller's own 50 simulations count along with the workers', so 53 is the least possible
    // total.
    EXPECT_GE(search->root.visits.load(), 50 + 3);  // each worker completes one at least
    EXPECT_FALSE(search->run.load());
    EXPECT_FALSE(search->failed.load());
    workers.stop();  // twice is harmless
}

TEST_F(SearchOnGame, ReportsAndOrderingWhileWorkersRun) {
    // The main thread reorders lists (status line, early-exit test) while the
    // workers select, credit and expand through them: nothing may be lost.
    auto search = make_search();
    SearchThreads workers;
    workers.start(*search, 4);
    PlayoutResult result;
    // The status lines go to stderr; they are captured and then dropped to keep them out of the
    // test log.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 300; ++i) {
        simulate_from_root(*search, result);
        if (i % 10 == 0) print_status_line(*search);
        // Called for its side effect of reordering the root's children; the answer does not matter
        // here.
        if (i % 7 == 0) early_exit(search->root, kBlack);
    }
    workers.stop();
    testing::internal::GetCapturedStderr();
    // A child dropped from the list during a reorder would still be in node_count but no longer
    // reachable, and the two figures would part.
    EXPECT_EQ(search->node_count.load(), test::tree_size(search->root) - 1);
    int child_visits = 0;
    for (SearchNode* c = search->root.first_child.load(); c; c = c->next_sibling) child_visits += c->visits.load();
    EXPECT_LE(child_visits, search->root.visits.load());
    EXPECT_GE(search->root.visits.load(), 300 + 4);
}

}  // namespace
}  // namespace korvi
