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
    // under its node's lock and the ownership counts under theirs.
    int32_t root_visits;
    double root_wins;
    int32_t node_count;
    uint64_t tree;
    uint64_t ownership;
};

TEST(SearchThreads, OneThreadSearchKeepsItsStatistics) {
    const OneThreadCase cases[] = {
        {"empty 9x9", 9, {}, 12345, 3000,
         3000, 1442.6481481187147, 3115, 0x6f4e2738f240aebbull, 0x4967b8f3df754f1dull},
        {"9x9 opening", 9, {{4, 4}, {2, 6}, {6, 2}, {2, 2}, {6, 6}}, 7, 2000,
         2000, 869.67222218550683, 2065, 0x80a8658f135fa0d4ull, 0xb3696947fadc321full},
        {"empty 19x19", 19, {}, 99, 400,
         400, 189.88905816371587, 420, 0xc2a0c3f302b7da3bull, 0x841426318303fd81ull},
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

}  // namespace
}  // namespace korvi
