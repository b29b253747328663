// The final choice (pass and resign rules), the reports and whole searches.

#include <gtest/gtest.h>

#include <memory>

#include "board/clock.h"
#include "board/game.h"
#include "board/move_tests.h"
#include "board/options.h"
#include "board/zobrist.h"
#include "network/network.h"
#include "search/move_time.h"
#include "search/reports.h"
#include "search/search_driver.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"
#include "search_fixtures.h"

namespace korvi {
namespace {

using test::set_children;

// Winrates here are easier to read than win totals; the loops below turn each entry into a
// test::ChildSpec, which takes a prior and a sum of wins instead.
struct ChildSpec {
    int vertex;
    int visits;
    float winrate;  // black's view
};

// One position for choose_final_move: the inputs copied into MoveChoiceContext, the root's
// children, and the move and stderr text that must come out.
struct ChoiceCase {
    const char* why;
    int colour;
    bool avoid_pass;
    int last_move;
    uint64_t move_number;
    // Black's view for both colours, like the winrates: -2 lets White win by passing, +4 makes
    // White's pass lose.
    float score;
    std::vector<ChildSpec> children;  // already in best-first order
    int expected;
    // Compared with the whole of stderr, so an empty string means that nothing may be printed.
    const char* messages;
};

TEST(SearchChoice, PassAndResignRules) {
    // The function gets a root and a context but no position, so these two vertices only have to
    // differ from each other and from kPass.
    const int a = 30, b = 31;
    // The resign rows move one input at a time across its limit. On 9x9 the move number must
    // exceed 81 / 3 = 27, so 28 resigns and 27 plays on; 91 visits resign and 90 do not; a winrate
    // of 0.05 resigns and 0.1 does not. White's 0.95 is turned round to 0.05 first. After an
    // opponent's pass, a pass child with 150 visits against 300 is preferred at 0.93 but not at
    // 0.89, while one with 100 visits is passed over even at 0.99 and the score decides.
    const ChoiceCase cases[] = {
        {"unvisited first child is returned as it is", kBlack, false, kPass, 60, -5.0f,
         {{a, 0, 0.0f}, {kPass, 0, 0.0f}}, a, ""},
        {"avoid pass: next non-pass child", kBlack, true, kPass, 10, 0.0f,
         {{kPass, 50, 0.6f}, {a, 20, 0.5f}}, a, "Preferring not to pass.\n"},
        {"avoid pass: only the pass", kBlack, true, 5, 10, 0.0f, {{kPass, 50, 0.6f}}, kPass,
         "Pass is the only acceptable move.\n"},
        {"avoid pass: unvisited alternative counts as 1.0, no resign", kBlack, true, 5, 60, 0.0f,
         {{kPass, 100, 0.01f}, {a, 0, 0.0f}}, a, "Preferring not to pass.\n"},
        {"avoid pass: resign on the alternative's winrate, first child's visits", kBlack, true, 5, 60,
         0.0f, {{kPass, 100, 0.5f}, {a, 10, 0.05f}}, kResign,
         "Preferring not to pass.\nScore looks bad. Resigning.\n"},
        {"resign: bad, visited enough, late enough", kBlack, false, 5, 28, 0.0f, {{a, 91, 0.05f}},
         kResign, "Score looks bad. Resigning.\n"},
        {"resign: 27 moves is not more than 81 / 3", kBlack, false, 5, 27, 0.0f, {{a, 91, 0.05f}}, a,
         ""},
        {"resign: 90 visits are not enough", kBlack, false, 5, 60, 0.0f, {{a, 90, 0.05f}}, a, ""},
        {"resign: 0.1 is not below the threshold", kBlack, false, 5, 60, 0.0f, {{a, 200, 0.1f}}, a, ""},
        {"resign: white's view", kWhite, false, 5, 60, 0.0f, {{a, 200, 0.95f}}, kResign,
         "Score looks bad. Resigning.\n"},
        {"after a pass: strong pass child preferred, but passing loses", kBlack, false, kPass, 60, -3.0f,
         {{a, 300, 0.95f}, {kPass, 150, 0.93f}}, a,
         "Preferring to pass since it's 93.00% compared to 95.00%.\nPassing loses :-(\n"
         "Avoiding pass because it loses.\n"},
        {"after a pass: strong pass child preferred and passing wins", kBlack, false, kPass, 60, 3.0f,
         {{a, 300, 0.95f}, {kPass, 150, 0.93f}}, kPass,
         "Preferring to pass since it's 93.00% compared to 95.00%.\nPassing wins :-)\n"},
        {"after a pass: pass child not good enough", kBlack, false, kPass, 60, 3.0f,
         {{a, 300, 0.95f}, {kPass, 150, 0.89f}}, a, ""},
        {"after a pass: small pass child, passing loses, play on", kBlack, false, kPass, 60, -1.0f,
         {{a, 300, 0.6f}, {kPass, 100, 0.99f}}, a, "Passing loses, I'll play on\n"},
        {"after a pass: no pass child, passing wins", kBlack, false, kPass, 60, 2.0f, {{a, 300, 0.6f}},
         kPass, "Passing wins, I'll pass out\nPassing wins :-)\n"},
        {"after a pass: white wins by passing when black is behind", kWhite, false, kPass, 60, -2.0f,
         {{a, 300, 0.4f}}, kPass, "Passing wins, I'll pass out\nPassing wins :-)\n"},
        {"pass chosen, score 0 counts as winning", kBlack, false, 5, 60, 0.0f,
         {{kPass, 300, 0.6f}, {a, 10, 0.5f}}, kPass, "Passing wins :-)\n"},
        {"pass chosen but loses: first non-pass child", kWhite, false, 5, 60, 4.0f,
         {{kPass, 300, 0.4f}, {a, 10, 0.5f}, {b, 5, 0.5f}}, a,
         "Passing loses :-(\nAvoiding pass because it loses.\n"},
        {"pass chosen, loses, no alternative", kBlack, false, 5, 60, -4.0f, {{kPass, 300, 0.6f}},
         kPass, "Passing loses :-(\nNo alternative to passing.\n"},
    };
    for (const ChoiceCase& c : cases) {
        SearchNode root;
        std::vector<test::ChildSpec> specs;
        for (const ChildSpec& s : c.children) {
            // A node stores a sum of wins, not a rate: 0.95 over 300 visits becomes 285. An
            // unvisited child gets 0 wins whatever its winrate says. The prior is the same for all
            // children, so it cannot favour one.
            specs.push_back({s.vertex, 0.1f, s.visits, static_cast<double>(s.winrate) * s.visits});
        }
        set_children(root, specs);
        MoveChoiceContext ctx;
        ctx.colour = c.colour;
        ctx.avoid_pass = c.avoid_pass;
        ctx.last_move = c.last_move;
        ctx.board_size = 9;
        ctx.move_number = c.move_number;
        // The score is handed over as a callable; here it returns the table's number, so no
        // playouts are needed. It refers to c, which lives as long as this round of the loop.
        ctx.score = [&c] { return c.score; };
        float best = 0.0f;
        // GoogleTest allows one stderr capture at a time, so each start needs its
        // GetCapturedStderr before the next one, also where the text is not used.
        testing::internal::CaptureStderr();
        const int move = choose_final_move(root, ctx, best);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(move, c.expected) << c.why;
        EXPECT_EQ(printed, c.messages) << c.why;
        // With an unvisited first child there is no winrate to report, so best must still read 0
        // after the call.
        if (c.children[0].visits == 0) {
            EXPECT_EQ(best, 0.0f) << c.why;
        }
        // The root is a local variable, but the children hung below it have to be released before
        // the next case builds its own.
        delete_subtree(root);
    }
}

// Two ways to stop early are covered. Either the first child's lower bound lies above the second's
// upper bound, or the best winrate is so high or so low that more search changes nothing. The
// expected bounds fit a margin of 1.5 / sqrt(visits): 0.8 - 1.5 / sqrt(1000) = 0.7526 and 0.3 +
// 1.5 / sqrt(100) = 0.45. For 0.6 against 0.58 they overlap (0.553 and 0.641), so the search goes
// on.
TEST(SearchChoice, EarlyExitRule) {
    struct Case {
        const char* why;
        std::vector<ChildSpec> children;  // any order: the rule orders them
        bool expected;
        // The six decimals show float rounding, as in 45.000001, so a change of number type or of
        // the order of the arithmetic can break the match without changing the decision.
        const char* message;
    };
    const Case cases[] = {
        {"first clearly ahead", {{30, 1000, 0.8f}, {31, 100, 0.3f}}, true,
         "Allowing early exit: low: 75.256585% > high: 45.000001%\n"},
        {"too close to call", {{30, 1000, 0.6f}, {31, 600, 0.58f}}, false, ""},
        {"decided: the best move wins anyway", {{30, 1000, 0.97f}, {31, 900, 0.96f}}, true,
         "Allowing early exit: score: 97.000003%\n"},
        {"decided: lost anyway", {{30, 1000, 0.05f}, {31, 900, 0.04f}}, true,
         "Allowing early exit: score: 5.000000%\n"},
        {"second child unvisited", {{30, 10, 0.5f}, {31, 0, 0.0f}}, true, ""},
        {"only one child", {{30, 10, 0.5f}}, true, ""},
        {"first child unvisited", {{30, 0, 0.0f}, {31, 0, 0.0f}}, false, ""},
    };
    for (const Case& c : cases) {
        SearchNode root;
        std::vector<test::ChildSpec> specs;
        for (const ChildSpec& s : c.children) {
            specs.push_back({s.vertex, 0.1f, s.visits, static_cast<double>(s.winrate) * s.visits});
        }
        set_children(root, specs);
        testing::internal::CaptureStderr();
        EXPECT_EQ(early_exit(root, kBlack), c.expected) << c.why;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.why;
        delete_subtree(root);
    }
}

// Gives each test a new 9x9 game and puts back the three process-wide options the tests overwrite.
// A test that changes another global, such as the network pass estimate, has to reset it itself.
class SearchGame : public ::testing::Test {
protected:
    void SetUp() override {
        saved_threads = option_threads;
        saved_playouts = option_playouts;
        saved_nets = option_nets;
        test::new_game(game, 9);
    }
    // GoogleTest runs this after a failed ASSERT too, so a test that stops halfway does not pass
    // its options on to the next one.
    void TearDown() override {
        option_threads = saved_threads;
        option_playouts = saved_playouts;
        option_nets = saved_nets;
    }
    // 19x19, one stone down, past the opening book, searched with the network.
    static void start_network_game(Game& big, int threads, int playouts) {
        // Call this before constructing the TreeSearch: the tests check use_network right after
        // construction. The options set here are put back by the fixture's TearDown.
        init_network();
        option_nets = true;
        option_threads = threads;
        option_playouts = playouts;
        test::new_game(big, 19);
        position_play(big, kBlack, vertex_at(big, 3, 3));
        // Only the counter is raised; the board still holds a single stone.
        big.move_number = 40;
    }
    Game game;
    int saved_threads = 1, saved_playouts = 0;
    bool saved_nets = true;
};

// The figures can be followed from the stored numbers. The root's 9 wins in 15 visits give 60%, e5
// has 6 / 10 and d4 has 2 / 5. The N column divides each prior by their sum of 60, so 45 becomes
// 75% and 15 becomes 25%. The table's last line counts the first child's 10 visits, while the
// status line counts the root's 15.
TEST_F(SearchGame, RootReportAndStatusLineFormats) {
    TreeSearch search(&game);
    SearchNode& root = search.root;
    root.visits.store(15);
    root.wins.store(9.0);
    // Priors as move gammas give them, far above 1: shown as shares.
    const auto kids = set_children(root, {{vertex_at(game, 4, 4), 45.0f, 10, 6.0},
                                          {vertex_at(game, 3, 3), 15.0f, 5, 2.0},
                                          {kPass, 0.0f}});
    // The returned nodes are in the order of the list above, so the first is e5. Its 22 wins in 40
    // replace the default AMAF figures that d4 still shows.
    SearchNode* e5 = kids[0];
    e5->amaf_wins.store(22.0);
    e5->amaf_visits.store(40);
    // A grandchild, f6, makes e5's line of play two moves long; the lines of d4 and pass stop
    // after one.
    set_children(*e5, {{vertex_at(game, 5, 5), 0.3f, 3, 1.0}});

    testing::internal::CaptureStderr();
    print_root_stats(search, game, root);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "  e5 ->      10 (U: 60.00%) (R: 55.00%:      40) (N: 75.0%) PV: e5 f6 \n"
              "  d4 ->       5 (U: 40.00%) (R: 50.00%:      20) (N: 25.0%) PV: d4 \n"
              "pass ->       0 (U:  0.00%) (R:  0.00%:      20) (N:  0.0%) PV: pass \n"
              "====================================\n"
              "10 visits, score 60.00% (from 60.00%) PV: e5 f6 \n");

    testing::internal::CaptureStderr();
    print_status_line(search);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Nodes: 15, Win: 60.00%, PV: e5 f6 \n");

    // The score bonus can lift a rate past 1 or below 0: every report shows
    // 0..100.
    root.wins.store(15.3555);
    // These values leave the range on purpose: 10.25 / 10 is 102.5% and must print as 100, and
    // -0.5 / 40 is below zero and must print as 0. The root's 15.3555 / 15 is over 1 as well.
    e5->wins.store(10.25);
    e5->amaf_wins.store(-0.5);
    testing::internal::CaptureStderr();
    print_status_line(search);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Nodes: 15, Win: 100.00%, PV: e5 f6 \n");
    testing::internal::CaptureStderr();
    print_root_stats(search, game, root);
    const std::string table = testing::internal::GetCapturedStderr();
    EXPECT_NE(table.find("  e5 ->      10 (U: 100.00%) (R:  0.00%:      40)"), std::string::npos) << table;
    EXPECT_NE(table.find("10 visits, score 100.00% (from 100.00%)"), std::string::npos) << table;

    // Unvisited first child: no table at all; a fresh root shows 0.
    TreeSearch fresh(&game);
    // One capture covers both reports, so the single status line expected below also proves that
    // the table printed nothing. The unvisited child still appears as the line of play.
    set_children(fresh.root, {{vertex_at(game, 2, 2), 0.5f}});
    testing::internal::CaptureStderr();
    print_root_stats(fresh, game, fresh.root);
    print_status_line(fresh);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Nodes: 0, Win:  0.00%, PV: c3 \n");
}

// Checks a move independently of the search: pass is legal, and any other vertex must be on the
// board, empty, not the ko point and not suicide. The range test has to come before the array
// access. Repetition of an earlier whole-board position is not checked, and resignation has to be
// handled by the caller.
bool legal_for(Game& game, int colour, int v) {
    if (v == kPass) return true;
    if (v < 0 || v >= game.vertex_count || game.square[v] != kEmpty) return false;
    if (v == game.ko_vertex) return false;
    // suicide_test works on a copy, so the check cannot disturb the game under test.
    Board copy = game;
    return !suicide_test(copy, v, colour);
}

TEST_F(SearchGame, PlayoutLimitedSearchReturnsALegalMoveAndChargesTheClock) {
    option_nets = false;
    for (int threads : {1, 4}) {
        option_threads = threads;
        option_playouts = 1;
        // Declared before the search that points to it, so it is destroyed after it.
        TranspositionTable table;
        TreeSearch search(&game);
        search.table = &table;
        testing::internal::CaptureStderr();
        const int move = search_move(search, kBlack, 0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(legal_for(game, kBlack, move)) << move;
        // playouts 1: the main thread runs 2 simulations; each worker at least one.
        if (threads == 1) {
            EXPECT_EQ(search.root.visits.load(), 2);
        }
        // With several threads the total depends on scheduling, so only a lower bound holds: 2
        // from the main thread and 1 from each of three workers make at least 5.
        EXPECT_GE(search.root.visits.load(), 2 + (threads - 1));
        // rfind with position 0 matches only at the start, so the log has to begin with this text.
        EXPECT_EQ(log.rfind("MC winrate=", 0), 0u) << log;
        // search_move returns a move without playing it; the side to move is unchanged and the
        // next thread count starts from the same position.
        EXPECT_EQ(game.to_move, kBlack);
    }
    option_threads = 2;
    option_playouts = 300;
    // No main time left, a period of 30 s / 25 stones ahead: the move still
    // thinks, and the charge moves white into byo-yomi with this move as the
    // period's first stone.
    game.clock.remaining[kWhite] = 0;
    game.clock.in_byo[kWhite] = false;
    // The clock counts hundredths of a second, so 3000 is the 30 s period.
    game.clock.byo_time = 3000;
    game.clock.byo_stones = 25;
    // Read before the search, because search_move charges the clock and changes what this would
    // return.
    const int32_t budget = clock_budget(game, kWhite);
    EXPECT_GT(budget, 0);
    TreeSearch search(&game);
    testing::internal::CaptureStderr();
    const int move = search_move(search, kWhite, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(legal_for(game, kWhite, move));
    EXPECT_EQ(game.to_move, kWhite);
    EXPECT_TRUE(game.clock.in_byo[kWhite]);
    // The move just made uses up one of the 25 stones. The time left is only bounded from above,
    // since a fast search may cost next to nothing.
    EXPECT_EQ(game.clock.stones_left[kWhite], 24);
    EXPECT_LE(game.clock.remaining[kWhite], 3000);
}

TEST_F(SearchGame, QuickMoveRule) {
    struct Case {
        const char* why;
        bool network;
        int last_move;
        std::vector<float> priors;  // list order
        bool expected;
    };
    const Case cases[] = {
        {"dominant first prior", true, 40, {0.51f, 0.1f, 0.05f}, true},
        {"exactly five times is not enough", true, 40, {0.5f, 0.1f}, false},
        {"single child", true, 40, {0.2f}, true},
        {"no children", true, 40, {}, false},
        {"after a pass", true, kPass, {0.9f, 0.01f}, false},
        {"without the network", false, 40, {0.9f, 0.01f}, false},
        // A root kept from the last search is ordered by visits, not priors.
        {"kept root: the runner-up prior further down", true, 40, {0.3f, 0.05f, 0.25f}, false},
        {"kept root: the dominant prior not first", true, 40, {0.05f, 0.01f, 0.8f}, true},
    };
    for (const Case& c : cases) {
        game.last_move = c.last_move;
        TreeSearch search(&game);
        // Set by hand, so the rule can be tested without loading a network.
        search.use_network = c.network;
        std::vector<test::ChildSpec> specs;
        for (size_t i = 0; i < c.priors.size(); ++i) specs.push_back({30 + static_cast<int>(i), c.priors[i]});
        set_children(search.root, specs);
        EXPECT_EQ(is_quick_move(search), c.expected) << c.why;
    }
}

// A root kept from the last search runs no network pass at the root, so it
// must not feed the pass-time estimate (timing nothing halved it each move).
TEST_F(SearchGame, KeptRootLeavesThePassEstimate) {
    Game big;
    start_network_game(big, 1, 2);
    TreeSearch search(&big);
    ASSERT_TRUE(search.use_network);
    // Children that exist before search_move is called are what makes this a kept root.
    set_children(search.root, {{vertex_at(big, 15, 15), 0.4f}, {vertex_at(big, 15, 3), 0.35f},
                               {vertex_at(big, 3, 15), 0.25f}});
    reset_network_pass_estimate();
    // Eight passes taking 160000 microseconds together set the estimate to 20000 each, the value
    // that must survive the search.
    record_network_passes(8, 8 * 20000);
    testing::internal::CaptureStderr();
    search_move(search, kWhite, 0);
    const std::string log = testing::internal::GetCapturedStderr();
    // Makes sure the search really reached the stage that reports network priors; otherwise an
    // unchanged estimate would prove nothing.
    ASSERT_NE(log.find("root priors: network (8 network passes)"), std::string::npos) << log;
    EXPECT_EQ(network_pass_estimate_us(), 20000);
    reset_network_pass_estimate();
}

TEST_F(SearchGame, NetworkSearchOn19x19GivesALegalMove) {
    Game big;
    start_network_game(big, 2, 40);
    TreeSearch search(&big);
    ASSERT_TRUE(search.use_network);
    testing::internal::CaptureStderr();
    const int move = search_move(search, kWhite, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(legal_for(big, kWhite, move)) << move;
    EXPECT_NE(move, kResign);
    // Network children: at most 35, the pass among them only with prior 0.
    EXPECT_GT(test::child_count_of(search.root), 0);
    EXPECT_LE(test::child_count_of(search.root), 35);
    for (SearchNode* c = search.root.first_child.load(); c; c = c->next_sibling) {
        if (c->vertex == kPass) {
            EXPECT_EQ(c->prior, 0.0f);
        }
        // Black's first stone stands on this point, so it must not be offered as a move.
        EXPECT_NE(c->vertex, vertex_at(big, 3, 3));
    }
}

TEST_F(SearchGame, AfterTwoPassesTheRootStaysEmptyAndNothingIsCharged) {
    option_nets = false;
    option_threads = 2;
    option_playouts = 20;
    position_play(game, kBlack, kPass);
    position_play(game, kWhite, kPass);
    const int32_t before = game.clock.remaining[kBlack];
    TreeSearch search(&game);
    testing::internal::CaptureStderr();
    EXPECT_EQ(search_move(search, kBlack, 0), kPass);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(search.root.first_child.load(), nullptr);
    // A limit of 20 playouts gives at least 21 simulations, just as a limit of 1 gives 2 in the
    // single-threaded test above.
    EXPECT_GE(search.root.visits.load(), 21);  // the simulations still ran
    EXPECT_EQ(game.clock.remaining[kBlack], before);
    // With no first child there is no winrate to take, so the value stays 0.
    EXPECT_EQ(search.best_winrate, 0.0f);
}

TEST_F(SearchGame, BestWinrateIsTheFirstChildsAfterTheSearch) {
    option_nets = false;
    option_threads = 2;
    option_playouts = 300;
    TreeSearch search(&game);
    testing::internal::CaptureStderr();
    search_move(search, kWhite, 0);
    testing::internal::GetCapturedStderr();
    const SearchNode* first = search.root.first_child.load();
    ASSERT_NE(first, nullptr);
    ASSERT_GT(first->visits.load(), 0);
    // Exact equality is intended: both sides come from the same node's counts. It holds only if
    // the best child has been put first and no worker thread still adds results once search_move
    // has returned.
    EXPECT_EQ(search.best_winrate, node_winrate(*first, kWhite));
}

TEST_F(SearchGame, RootMovesThatRepeatAPositionArePruned) {
    option_nets = false;
    option_threads = 1;
    option_playouts = 50;
    const int banned = vertex_at(game, 4, 4);
    // The move is tried on a copy to get the hashes it would lead to; the real game keeps its
    // empty board.
    Position after = game;
    position_play(after, kBlack, banned);
    // Puts the position after e5 into the past, so playing e5 would repeat it. Both histories get
    // one entry, at the front, which leaves their latest entries in place.
    game.ko_hash_history.insert(game.ko_hash_history.begin(), after.ko_hash);
    game.hash_history.insert(game.hash_history.begin(), after.hash);
    TreeSearch search(&game);
    testing::internal::CaptureStderr();
    const int move = search_move(search, kBlack, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(move, banned);
    ASSERT_NE(search.root.first_child.load(), nullptr);
    for (int v : test::child_vertices(search.root)) EXPECT_NE(v, banned);
    // Pruning must not take the pass away.
    EXPECT_NE(pass_child(search.root), nullptr);
}

TEST_F(SearchGame, SearchingForTheOtherColourKeepsTheHashExact) {
    option_nets = false;
    option_threads = 1;
    option_playouts = 10;
    // Plays the same stone on a copy to get the reference hash, with White to move. The search for
    // Black then has to switch the side exactly once, so the game's hash may differ from it by
    // kSideToMoveKey alone.
    Position expected = game;
    position_play(expected, kBlack, vertex_at(game, 2, 2));
    position_play(game, kBlack, vertex_at(game, 2, 2));  // white to move now
    ASSERT_EQ(game.to_move, kWhite);
    TreeSearch search(&game);
    testing::internal::CaptureStderr();
    search_move(search, kBlack, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.to_move, kBlack);
    EXPECT_EQ(game.hash, expected.hash ^ kSideToMoveKey);
    EXPECT_EQ(game.board_size, 9);
}

TEST_F(SearchGame, SelfPlayEndsByTwoPassesOrResignation) {
    option_nets = false;
    option_threads = 3;
    option_playouts = 150;
    bool ended = false;
    // The cap keeps a game that never finishes from hanging the test; reaching it leaves ended
    // false and fails the check at the end.
    for (int ply = 0; ply < 400 && !ended; ++ply) {
        const int colour = game.to_move;
        TreeSearch search(&game);
        testing::internal::CaptureStderr();
        const int move = search_move(search, colour, 0);
        testing::internal::GetCapturedStderr();
        // Handled before the legality check, because a resignation is not a move on the board and
        // must not be played.
        if (move == kResign) {
            ended = true;
            break;
        }
        ASSERT_TRUE(legal_for(game, colour, move)) << "ply " << ply << " move " << move;
        // The search only chooses, so the move is played here; this also updates the pass count
        // that ends the game and the side to move read at the next ply.
        position_play(game, colour, move);
        if (game.passes >= 2) ended = true;
    }
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace korvi
