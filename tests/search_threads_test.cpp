// The tree and the ownership counts under many search threads, and the
// statistics of a one-thread search, which must not change with the way the
// threads share them.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/game.h"
#include "board/ownership.h"
#include "board/random.h"
#include "search/reports.h"
#include "search/search_driver.h"
#include "search/simulation.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"
#include "search/worker.h"
#include "search_fixtures.h"

namespace korvi {
namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0x100000001B3ull;
}

uint64_t bits_of(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Every statistic of every node, depth first in list order.
uint64_t tree_digest(const SearchNode& node, uint64_t h = 0) {
    h = mix(h, static_cast<uint64_t>(node.vertex));
    h = mix(h, static_cast<uint64_t>(node.visits.load()));
    h = mix(h, bits_of(node.wins.load()));
    h = mix(h, static_cast<uint64_t>(node.amaf_visits.load()));
    h = mix(h, bits_of(node.amaf_wins.load()));
    h = mix(h, node.valid.load());
    for (const SearchNode* c = node.first_child.load(); c; c = c->next_sibling) h = tree_digest(*c, h);
    return h;
}

uint64_t ownership_digest() {
    const OwnershipStats& stats = ownership_stats_instance();
    uint64_t h = mix(static_cast<uint64_t>(ownership_playouts(stats)),
                     static_cast<uint64_t>(ownership_black_wins(stats)));
    for (int v = 0; v < kMaxVertices; ++v) {
        h = mix(h, static_cast<uint64_t>(ownership_black_owned(stats, v)));
        h = mix(h, static_cast<uint64_t>(ownership_winner_owned(stats, v)));
    }
    return h;
}

struct OneThreadCase {
    const char* name;
    int size;
    std::vector<std::pair<int, int>> moves;  // (x, y), alternating from black
    int32_t seed;
    int simulations;
    // Recorded from the search as it was when every statistic was updated
    // under its node's lock and the ownership counts under theirs (the move
    // priors come from the compiled-in feature weights: a new table means
    // recording them again with that older search). The playouts changed
    // since (no self-atari of more than five stones, no extension into a
    // ladder): recorded again from this search on one thread.
    int32_t root_visits;
    double root_wins;
    int32_t node_count;
    uint64_t tree;
    uint64_t ownership;
};

TEST(SearchThreads, OneThreadSearchKeepsItsStatistics) {
    const OneThreadCase cases[] = {
        {"empty 9x9", 9, {}, 12345, 3000,
         3000, 1346.4654320200957, 3150, 0x78966926d0de0186ull, 0x83b0af98cd23945dull},
        {"9x9 opening", 9, {{4, 4}, {2, 6}, {6, 2}, {2, 2}, {6, 6}}, 7, 2000,
         2000, 837.44320987444519, 2205, 0x9032f8aa2d45c94eull, 0x1f4154f801f26c91ull},
        {"empty 19x19", 19, {}, 99, 400,
         400, 177.71731302533311, 420, 0x7628ba24c3cb820bull, 0x2b8a6614fa33acecull},
    };
    for (const OneThreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        test::new_game(game, c.size);
        int colour = kBlack;
        for (auto [x, y] : c.moves) {
            game_play(game, colour, vertex_at(game, x, y));
            colour = 1 - colour;
        }
        TranspositionTable table;
        TreeSearch search(&game);
        search.use_network = false;
        search.table = &table;
        ownership_reset(ownership_stats_instance());
        random_instance() = taus88_from_seed(c.seed);
        PlayoutResult result;
        for (int i = 0; i < c.simulations; ++i) simulate_from_root(search, result);

        const uint64_t tree = tree_digest(search.root);
        const uint64_t owned = ownership_digest();
        char figures[160];
        std::snprintf(figures, sizeof figures, "now: %d, %.17g, %d, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull",
                      search.root.visits.load(), search.root.wins.load(), search.node_count.load(), tree,
                      owned);
        SCOPED_TRACE(figures);
        EXPECT_EQ(search.root.visits.load(), c.root_visits);
        EXPECT_EQ(search.root.wins.load(), c.root_wins);
        EXPECT_EQ(search.node_count.load(), c.node_count);
        EXPECT_EQ(tree, c.tree);
        EXPECT_EQ(owned, c.ownership);
        EXPECT_EQ(ownership_playouts(ownership_stats_instance()), c.simulations);
    }
    ownership_reset(ownership_stats_instance());
}

// Checks every node under `node` against the bounds its statistics cannot
// leave: a simulation adds one visit and between -0.05 and 1.05 wins, an AMAF
// credit one AMAF visit and at most 1.05 AMAF wins, from 10 in 20.
void expect_within_bounds(const SearchNode& node, int depth = 0) {
    const int32_t visits = node.visits.load();
    const double wins = node.wins.load();
    const int32_t amaf_visits = node.amaf_visits.load();
    const double amaf_wins = node.amaf_wins.load();
    const double slack = 1e-9 * (1 + visits + amaf_visits);
    ASSERT_GE(visits, 0) << "depth " << depth;
    ASSERT_GE(wins, -0.05 * visits - slack) << "depth " << depth;
    ASSERT_LE(wins, 1.05 * visits + slack) << "depth " << depth;
    ASSERT_GE(amaf_visits, 20) << "depth " << depth;
    ASSERT_GE(amaf_wins, 10.0 - slack) << "depth " << depth;
    ASSERT_LE(amaf_wins, 10.0 + 1.05 * (amaf_visits - 20) + slack) << "depth " << depth;
    for (const SearchNode* c = node.first_child.load(); c; c = c->next_sibling) {
        expect_within_bounds(*c, depth + 1);
        if (testing::Test::HasFatalFailure()) return;
    }
}

// `threads` threads run `each` simulations from the root of a fresh tree
// while the calling thread reorders the root's children and reads one
// point's ownership counts over and over, as the driver and the move
// features do; `check_point` judges each read.
template <class CheckPoint>
std::unique_ptr<TreeSearch> search_on_threads(Game& game, TranspositionTable& table, int threads, int each,
                                              int point, CheckPoint check_point) {
    auto search = std::make_unique<TreeSearch>(&game);
    search->use_network = false;
    search->table = &table;
    search->threads = threads;  // credits gathered per thread, as in a real search
    ownership_reset(ownership_stats_instance());
    std::atomic<int> running{threads};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&search, &running, each] {
            PlayoutResult result;
            for (int i = 0; i < each; ++i) simulate_from_root(*search, result);
            flush_amaf_credits(*search);
            running.fetch_sub(1);
        });
    }
    for (int round = 0; running.load() > 0; ++round) {
        check_point(ownership_point(ownership_stats_instance(), point));
        if (round % 16 == 0) order_children(search->root, round % 32 == 0 ? kBlack : kWhite);
        std::this_thread::yield();
    }
    for (std::thread& t : pool) t.join();
    return search;
}

TEST(SearchThreads, ManyThreadsOnASmallBoardCountEverySimulation) {
    constexpr int kThreads = 16;
    constexpr int kEach = 150;
    Game game;
    test::new_game(game, 7);
    TranspositionTable table;
    int reads = 0;
    const int point = vertex_at(game, 3, 3);
    auto search = search_on_threads(game, table, kThreads, kEach, point, [&reads](OwnershipPoint p) {
        ++reads;
        EXPECT_GE(p.black_owned, 0);
        EXPECT_LE(p.black_owned, p.playouts);
        EXPECT_LE(p.winner_owned, p.playouts);
        EXPECT_LE(p.black_wins, p.playouts);
    });
    EXPECT_GT(reads, 0);
    const SearchNode& root = search->root;
    EXPECT_EQ(root.visits.load(), kThreads * kEach);
    EXPECT_EQ(search->node_count.load(), test::tree_size(root) - 1);
    int64_t child_visits = 0;
    for (const SearchNode* c = root.first_child.load(); c; c = c->next_sibling) {
        child_visits += c->visits.load();
    }
    EXPECT_LE(child_visits, root.visits.load());
    expect_within_bounds(root);

    const OwnershipStats& stats = ownership_stats_instance();
    const int64_t playouts = ownership_playouts(stats);
    EXPECT_EQ(playouts, kThreads * kEach);  // one playout per simulation
    EXPECT_LE(ownership_black_wins(stats), playouts);
    for (int v = 0; v < kMaxVertices; ++v) {
        const OwnershipPoint p = ownership_point(stats, v);
        ASSERT_EQ(p.playouts, playouts);
        ASSERT_EQ(p.black_owned, ownership_black_owned(stats, v)) << v;
        ASSERT_EQ(p.winner_owned, ownership_winner_owned(stats, v)) << v;
        ASSERT_GE(p.black_owned, 0) << v;
        ASSERT_LE(p.black_owned, playouts) << v;
        ASSERT_GE(p.winner_owned, 0) << v;
        ASSERT_LE(p.winner_owned, playouts) << v;
    }
    ownership_reset(ownership_stats_instance());
}

// Black owns the whole board with five eyes: every playout ends at once
// with every point black's and a black win, so a reader that caught a
// playout half added would see a point owned in more playouts than it counts.
TEST(SearchThreads, OwnershipReadersSeeWholePlayouts) {
    constexpr int kThreads = 16;
    constexpr int kEach = 400;
    const Position settled = test::ascii_position({"XXXXXXX",
                                                   "X.XXX.X",
                                                   "XXXXXXX",
                                                   "XXX.XXX",
                                                   "XXXXXXX",
                                                   "X.XXX.X",
                                                   "XXXXXXX"},
                                                  kBlack);
    Game game;
    test::new_game(game, 7);
    static_cast<Position&>(game) = settled;
    TranspositionTable table;
    const int point = vertex_at(game, 0, 0);
    int64_t reads = 0;
    auto search = search_on_threads(game, table, kThreads, kEach, point, [&reads](OwnershipPoint p) {
        ++reads;
        ASSERT_EQ(p.black_owned, p.playouts);
        ASSERT_EQ(p.winner_owned, p.playouts);
        ASSERT_EQ(p.black_wins, p.playouts);
    });
    EXPECT_GT(reads, 0);
    EXPECT_EQ(search->root.visits.load(), kThreads * kEach);
    EXPECT_EQ(ownership_playouts(ownership_stats_instance()), kThreads * kEach);
    ownership_reset(ownership_stats_instance());
}

// Credits gathered on a thread land on the children exactly as the same
// credits written one at a time do, but only when written out; a thread that
// moves to another search drops what it held for the earlier one unwritten.
TEST(SearchThreads, GatheredAmafCreditsLandAsDirectOnes) {
    Game game;
    test::new_game(game, 9);
    TranspositionTable table;
    // More parents than one batch holds, so a batch also fills up.
    constexpr int kParents = 100;
    struct Tree {
        std::unique_ptr<TreeSearch> search;
        std::vector<SearchNode> parents;
        std::vector<std::vector<SearchNode*>> children;
        Tree(Game& game, TranspositionTable& table)
            : search(std::make_unique<TreeSearch>(&game)), parents(kParents) {
            search->table = &table;
            search->threads = 2;
            for (SearchNode& p : parents) {
                children.push_back(
                    test::set_children(p, {{100, 0.5f}, {101, 0.3f}, {102, 0.2f}, {kPass, 0.1f}}));
            }
        }
        ~Tree() {
            for (SearchNode& p : parents) delete_subtree(p);
        }
    };
    Tree gathered(game, table);
    Tree direct(game, table);
    // (child, side, score ratio): wins, losses and jigo of both colours.
    const struct {
        int child;
        int side;
        float s;
    } credits[] = {{0, kBlack, 12.0f}, {0, kBlack, -3.0f}, {1, kWhite, -7.5f}, {1, kWhite, 4.0f},
                   {2, kBlack, 0.0f},  {0, kWhite, 0.0f},  {2, kBlack, 1.0f},  {1, kBlack, 30.0f}};
    for (int p = 0; p < kParents; ++p) {
        for (const auto& c : credits) {
            gather_child_amaf(*gathered.search, gathered.parents[p],
                              *gathered.children[p][c.child], c.side, c.s);
            credit_child_amaf(*direct.children[p][c.child], c.side, c.s);
        }
    }
    // The last parents' credits are still held by this thread.
    EXPECT_EQ(gathered.children[kParents - 1][0]->amaf_visits.load(), 20);
    flush_amaf_credits(*gathered.search);
    for (int p = 0; p < kParents; ++p) {
        for (int k = 0; k < 4; ++k) {
            const SearchNode& g = *gathered.children[p][k];
            const SearchNode& d = *direct.children[p][k];
            ASSERT_EQ(g.amaf_visits.load(), d.amaf_visits.load()) << p << " " << k;
            ASSERT_NEAR(g.amaf_wins.load(), d.amaf_wins.load(), 1e-9) << p << " " << k;
            ASSERT_EQ(g.visits.load(), 0);
        }
    }
    EXPECT_EQ(direct.children[0][0]->amaf_visits.load(), 23);

    // Moving on to another search forgets the first one's credits.
    Tree other(game, table);
    gather_child_amaf(*gathered.search, gathered.parents[0], *gathered.children[0][3], kBlack, 5.0f);
    gather_child_amaf(*other.search, other.parents[0], *other.children[0][3], kBlack, 5.0f);
    flush_amaf_credits(*gathered.search);  // not this thread's search any more: nothing to write
    EXPECT_EQ(gathered.children[0][3]->amaf_visits.load(), 20);
    flush_amaf_credits(*other.search);
    EXPECT_EQ(other.children[0][3]->amaf_visits.load(), 21);
    EXPECT_DOUBLE_EQ(other.children[0][3]->amaf_wins.load(), 10.0 + (1.0f + 0.05f * 5.0f));
}

// Stores of the same slot from many threads (a store that finds another one
// writing leaves the slot to it) beside probes and reads: every entry seen or
// adopted is one store's whole (visits, wins) pair.
TEST(SearchThreads, ConcurrentStoresLeaveWholeEntries) {
    TranspositionTable table;
    const uint64_t hash = 0x123456789abcdefull;
    std::atomic<int> writers{8};
    std::vector<std::thread> pool;
    for (int t = 0; t < 8; ++t) {
        pool.emplace_back([&table, &writers, hash, t] {
            SearchNode node;
            for (int i = 1; i <= 2000; ++i) {
                const int32_t visits = t * 100000 + i;
                node.visits.store(visits);
                node.wins.store(0.5 * visits);
                table.store(hash, node);
            }
            writers.fetch_sub(1);
        });
    }
    int64_t torn = 0;
    while (writers.load() > 0) {
        const TranspositionEntry e = table.entry(hash);
        if (e.hash == hash && e.wins != 0.5 * e.visits) ++torn;
        SearchNode fresh;
        table.probe(hash, fresh);
        if (fresh.visits.load() > 0 && fresh.wins.load() != 0.5 * fresh.visits.load()) ++torn;
    }
    for (std::thread& t : pool) t.join();
    EXPECT_EQ(torn, 0);
    const TranspositionEntry last = table.entry(hash);
    EXPECT_EQ(last.hash, hash);
    EXPECT_EQ(last.wins, 0.5 * last.visits);
    EXPECT_EQ(last.visits % 100000, 2000);  // some thread's final store
}

}  // namespace
}  // namespace korvi
