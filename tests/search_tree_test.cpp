// Child linking, expansion thresholds, ordering and the transposition table.

#include <gtest/gtest.h>

#include <memory>

#include "search/search_node.h"
#include "search/transposition_table.h"
#include "search_fixtures.h"

namespace korvi {
namespace {

using test::set_children;
using test::ascii_position;
using test::child_vertices;

TEST(SearchTree, LinkKeepsTheBest35InDescendingPriorThenVertex) {
    Position p;
    init_position(p, 9, 7.5f);
    std::vector<ScoredMove> moves;
    // 35 distinct priors plus a zero-prior pass: the pass is the one dropped.
    for (int i = 0; i < 35; ++i) moves.push_back({0.01f * (i + 1), vertex_at(p, i % 9, i / 9)});
    moves.push_back({0.0f, kPass});
    SearchNode node;
    std::atomic<int32_t> count{0};
    // 36 moves go in and 35 children come out, so the list is cut after ranking by prior, not in
    // the order given. The pass gets no reserved place: with prior 0 it ranks last and falls off.
    link_children(node, count, p, moves);
    EXPECT_EQ(count.load(), 35);
    const auto v = child_vertices(node);
    ASSERT_EQ(v.size(), 35u);
    // The last move generated, i = 34, has the top prior 0.35 and sits at x 7, y 3. The first, i =
    // 0 with 0.01, must close the list.
    EXPECT_EQ(v.front(), vertex_at(p, 34 % 9, 34 / 9));
    EXPECT_EQ(v.back(), vertex_at(p, 0, 0));
    for (int x : v) EXPECT_NE(x, kPass);
    // node is a local, so this call releases what hangs below it and not node itself.
    delete_subtree(node);
}

TEST(SearchTree, LinkOrdersEqualPriorsByHigherVertexAndAcceptsEmptyLists) {
    Position p;
    init_position(p, 9, 7.5f);
    SearchNode node;
    std::atomic<int32_t> count{0};
    // An empty list does not use up the node's single linking: the next call still gives it
    // children.
    link_children(node, count, p, {});
    EXPECT_EQ(node.first_child.load(), nullptr);
    EXPECT_EQ(count.load(), 0);

    // Both get prior 0.5, so the vertex alone separates them. b lies on a higher row and must come
    // first, although a is listed before it.
    const int a = vertex_at(p, 2, 2), b = vertex_at(p, 6, 6);
    link_children(node, count, p, {{0.5f, a}, {0.5f, b}, {0.0f, kPass}, {0.9f, vertex_at(p, 4, 4)}});
    link_children(node, count, p, {{0.7f, vertex_at(p, 1, 1)}});  // a node gets children once
    EXPECT_EQ(child_vertices(node), (std::vector<int>{vertex_at(p, 4, 4), b, a, kPass}));
    // The second call adds nothing to the counter either: 4 from the first list, none for the 0.7
    // move.
    EXPECT_EQ(count.load(), 4);
    EXPECT_EQ(pass_child(node)->vertex, kPass);
    SearchNode* c = node.first_child.load();
    EXPECT_FLOAT_EQ(c->prior, 0.9f);
    EXPECT_EQ(c->visits.load(), 0);
    // A new child starts with 10 AMAF wins in 20 AMAF visits, an even 0.5, while its visits are
    // still 0.
    EXPECT_DOUBLE_EQ(c->amaf_wins.load(), 10.0);
    EXPECT_EQ(c->amaf_visits.load(), 20);
    EXPECT_EQ(c->valid.load(), 1);
    delete_subtree(node);
}

TEST(SearchTree, LinkTreatsNonFinitePriorsAsZero) {
    Position p;
    init_position(p, 9, 7.5f);
    SearchNode node;
    std::atomic<int32_t> count{0};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with every number, which would break a sort by prior. Counted as zero,
    // both NaN moves stay in the list but rank behind 0.3, even the one given first.
    link_children(node, count, p, {{nan, vertex_at(p, 1, 1)}, {0.3f, vertex_at(p, 2, 2)}, {nan, vertex_at(p, 3, 3)}});
    EXPECT_EQ(child_vertices(node).front(), vertex_at(p, 2, 2));
    EXPECT_EQ(child_vertices(node).size(), 3u);
    delete_subtree(node);
}

TEST(SearchTree, ExpansionThresholdTable) {
    // Black to move. Liberties: white a1 1, black a4 2, white b4 3,
    // white e2-e3 3, black d2 3, black b1-b2 4.
    const Position p = ascii_position({".....",
                                       "XO...",
                                       "....O",
                                       ".X.XO",
                                       "OX..."},
                                      kBlack);
    struct Case {
        int x, y, expected;
    };
    // The diagram's last row is y = 0, so a2 is {0, 1}. The lower threshold 5 applies beside an
    // opposing string with one or two liberties or an own string with one; an own string with two
    // still gives 15.
    const Case cases[] = {
        {0, 1, 5},   // a2: touches white a1 in atari
        {1, 4, 15},  // b5: white b4 has 3 liberties
        {0, 4, 15},  // a5: own a4 with 2 liberties only -> 15
        {3, 2, 15},  // d3: white e3 has 3 liberties, own d2 has 3
        {4, 4, 15},  // e5: nothing adjacent but e4 empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(child_expand_threshold(p, vertex_at(p, c.x, c.y)), c.expected) << c.x << "," << c.y;
    }
    // A pass touches no string, so it takes the higher threshold.
    EXPECT_EQ(child_expand_threshold(p, kPass), 15);

    // Black a3 in atari (a2 its last liberty); white a4 with two liberties.
    const Position q = ascii_position({".....", "O....", "XO...", ".....", "....."}, kBlack);
    EXPECT_EQ(child_expand_threshold(q, vertex_at(q, 0, 1)), 5);  // a2: own string in atari
    EXPECT_EQ(child_expand_threshold(q, vertex_at(q, 0, 4)), 5);  // a5: opponent with 2 liberties
}

// The entry keeps a pointer to n, so n must outlive it. Winrate and visits are passed in
// separately and need not match the counters in n.
ChildSortEntry entry(SearchNode& n, float winrate, int visits) { return {winrate, visits, &n}; }

// child_before must be a strict ordering, as standard sort comparators are: two equal entries give
// false in either order.
TEST(SearchTree, ChildBeforeRules) {
    SearchNode hi, lo;
    hi.prior = 0.6f;
    lo.prior = 0.2f;
    struct Case {
        int max_visits;
        ChildSortEntry a, b;
        bool expected;
        const char* why;
    };
    // Winrate decides only if both entries have more than half of max_visits and also clear a
    // fixed floor. With max 20, half is 10 and both 15 and 16 pass it, yet 15 misses the floor, so
    // the larger count wins.
    const Case cases[] = {
        {40, entry(hi, 0.0f, 0), entry(lo, 0.5f, 1), false, "unvisited never before visited"},
        {40, entry(lo, 0.5f, 1), entry(hi, 0.0f, 0), true, "visited before unvisited"},
        {0, entry(hi, 0.0f, 0), entry(lo, 0.0f, 0), true, "both unvisited: higher prior"},
        {0, entry(lo, 0.0f, 0), entry(hi, 0.0f, 0), false, "both unvisited: lower prior"},
        {0, entry(hi, 0.0f, 0), entry(hi, 0.0f, 0), false, "equal priors keep order"},
        {40, entry(lo, 0.9f, 30), entry(hi, 0.6f, 40), true, "both above half of 40: winrate"},
        {60, entry(lo, 0.9f, 30), entry(hi, 0.6f, 40), false, "30 not above half of 60: visits"},
        {20, entry(lo, 0.9f, 15), entry(hi, 0.6f, 16), false, "15 visits: visits decide"},
        {20, entry(lo, 0.6f, 16), entry(hi, 0.6f, 18), false, "equal winrates: visits"},
        {kMaxCount, entry(lo, 0.9f, kMaxCount - 1), entry(hi, 0.6f, kMaxCount), true,
         "no overflow near the top of the range"},
    };
    for (const Case& c : cases) EXPECT_EQ(child_before(c.max_visits, c.a, c.b), c.expected) << c.why;
}

TEST(SearchTree, OrderChildrenBestFirstForEachColour) {
    SearchNode node;
    const auto kids = set_children(node, {{110, 0.1f, 30, 27.0},    // black 0.9, white 0.1
                                          {111, 0.5f, 40, 24.0},    // black 0.6, white 0.4
                                          {112, 0.9f},              // unvisited, high prior
                                          {113, 0.95f},             // unvisited, higher prior
                                          {114, 0.0f}});
    // The highest count is 40, so 30 and 40 both exceed half of it and winrate ranks 110 before
    // 111.
    order_children(node, kBlack);
    EXPECT_EQ(test::child_vertices(node), (std::vector<int>{110, 111, 113, 112, 114}));
    // Only the visited pair swaps for white. Unvisited children have no winrate to turn round and
    // stay in order of prior.
    order_children(node, kWhite);
    EXPECT_EQ(test::child_vertices(node), (std::vector<int>{111, 110, 113, 112, 114}));
    // With 60 as the highest count, half is 30: 114 and 111 compare by winrate, 0.7 against 0.6,
    // while 110 falls behind 111 on visits despite its 0.9.
    kids[4]->visits.store(60);  // a third sibling far ahead: 30 is no longer above half
    kids[4]->wins.store(42.0);  // black 0.7
    order_children(node, kBlack);
    EXPECT_EQ(test::child_vertices(node), (std::vector<int>{114, 111, 110, 113, 112}));
    EXPECT_EQ(pass_child(node), nullptr);
    EXPECT_FLOAT_EQ(node_winrate(*node.first_child.load(), kBlack), 0.7f);
    delete_subtree(node);
    EXPECT_EQ(node.first_child.load(), nullptr);
}

TEST(SearchTree, RemoveChildUnlinksOnlyItsChild) {
    SearchNode node;
    const auto kids = set_children(node, {{101, 0.3f}, {102, 0.2f}, {103, 0.1f}});
    // The child to be removed gets a child of its own, to show that its subtree is dropped along
    // with it.
    set_children(*kids[1], {{107, 0.1f}});
    EXPECT_TRUE(remove_child(node, kids[1]));
    EXPECT_EQ(test::child_vertices(node), (std::vector<int>{101, 103}));
    EXPECT_EQ(kids[1]->first_child.load(), nullptr);
    SearchNode stranger;
    EXPECT_FALSE(remove_child(node, &stranger));
    delete_subtree(node);
}

class TranspositionTableTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so no entry carries over from one to the
    // next.
    std::unique_ptr<TranspositionTable> table = std::make_unique<TranspositionTable>();
};

TEST_F(TranspositionTableTest, AdoptsOnlyMoreVisitsOfTheSameHash) {
    const uint64_t h = 0x123456789abcdef0ull;
    SearchNode stored;
    stored.visits.store(50);
    stored.wins.store(30.5);
    table->store(h, stored);

    struct Case {
        uint64_t probe_hash;
        int node_visits;
        int expect_visits;
        double expect_wins;
        const char* why;
    };
    // Adoption needs an equal hash and strictly more stored visits. Flipping bit 40 leaves the low
    // 32 bits alone, so that probe reaches the same slot and is turned away by the full hash.
    const Case cases[] = {
        {h, 10, 50, 30.5, "more visits stored: adopted"},
        {h, 50, 50, 1.0, "equal visits: nothing adopted"},
        {h, 70, 70, 1.0, "node ahead: kept"},
        {h ^ (1ull << 40), 10, 10, 1.0, "same slot, other hash: nothing"},
        {0, 0, 0, 1.0, "never written entry matches hash 0 but has 0 visits"},
    };
    for (const Case& c : cases) {
        SearchNode n;
        n.visits.store(c.node_visits);
        // 1.0 wins and 33 AMAF visits are markers: the first shows whether probe wrote to the
        // node, the second that adoption leaves AMAF counts alone.
        n.wins.store(1.0);
        n.amaf_visits.store(33);
        table->probe(c.probe_hash, n);
        EXPECT_EQ(n.visits.load(), c.expect_visits) << c.why;
        EXPECT_DOUBLE_EQ(n.wins.load(), c.expect_wins) << c.why;
        EXPECT_EQ(n.amaf_visits.load(), 33) << c.why;
    }
}

TEST_F(TranspositionTableTest, StoreReplacesWhateverTheSlotHeld) {
    const uint64_t a = 0x0000000100000007ull;
    const uint64_t b = 0xffff000000000007ull;  // same low 32 bits: same slot
    ASSERT_EQ(TranspositionTable::slot_of(a), TranspositionTable::slot_of(b));
    SearchNode big, small;
    big.visits.store(900);
    big.wins.store(450.0);
    small.visits.store(3);
    small.wins.store(2.0);
    table->store(a, big);
    table->store(b, small);  // no comparison of visits
    // entry() returns whatever the slot holds without checking the hash, so asking for a shows b's
    // data. probe does check, and leaves probe_a at 0.
    EXPECT_EQ(table->entry(a).hash, b);
    EXPECT_EQ(table->entry(a).visits, 3);
    SearchNode probe_a;
    table->probe(a, probe_a);
    EXPECT_EQ(probe_a.visits.load(), 0);
    // A node ahead of its entry writes its own larger count.
    SearchNode ahead;
    ahead.visits.store(5000);
    ahead.wins.store(2500.0);
    // The entry holds 3 visits against 5000 here, so probe changes nothing and the store below
    // writes the larger count.
    table->probe(b, ahead);
    EXPECT_EQ(ahead.visits.load(), 5000);
    table->store(b, ahead);
    EXPECT_EQ(table->entry(b).visits, 5000);
    EXPECT_EQ(TranspositionTable::slot_of(500000), 0u);
}

// Every caller shares this one table and its entries, unlike the fixture's tests, which build
// their own.
TEST(TranspositionTableInstance, IsOneObject) { EXPECT_EQ(&transposition_table(), &transposition_table()); }

}  // namespace
}  // namespace korvi
