// Canonical hash and book probe.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/move_tests.h"
#include "board/placement.h"
#include "board/position.h"
#include "data/book_data.h"
#include "search/book.h"

namespace korvi {
namespace {

using Point = std::pair<int, int>;  // (x, y), 0-based

// The images of (x, y) under the eight symmetries of an n x n board.
std::vector<Point> images(Point p, int n) {
    const auto [x, y] = p;
    const int rx = n - 1 - x, ry = n - 1 - y;
    return {{x, y}, {rx, y}, {x, ry}, {rx, ry}, {y, x}, {ry, x}, {y, rx}, {ry, rx}};
}

// A 19x19 game played from the start, colours alternating from black; a
// point (-1, -1) is a pass.
Position play_moves(const std::vector<Point>& moves, int size = 19) {
    Position p;
    init_position(p, size, 7.5f);
    for (const auto& [x, y] : moves) {
        position_play(p, p.to_move, x < 0 ? kPass : vertex_at(p, x, y));
    }
    return p;
}

TEST(CanonicalHash, KnownKeysForEverySymmetricPlacement) {
    EXPECT_EQ(canonical_hash(play_moves({})), 0x792F9903A20977ECULL);

    struct Case {
        const char* name;
        Point point;
        uint64_t key;
        size_t placements;
    };
    const Case cases[] = {
        {"4-4", {3, 3}, 0x07962765DC8B554EULL, 4},
        {"3-4", {2, 3}, 0x243C2B58AD2DD8BCULL, 8},
        {"3-3", {2, 2}, 0x205086526A638EC2ULL, 4},
    };
    for (const Case& c : cases) {
        const std::vector<Point> all = images(c.point, 19);
        const std::set<Point> distinct(all.begin(), all.end());
        EXPECT_EQ(distinct.size(), c.placements) << c.name;
        for (const Point& q : distinct) {
            const Position p = play_moves({q});
            EXPECT_EQ(p.to_move, kWhite);
            EXPECT_EQ(canonical_hash(p), c.key) << c.name << " at " << q.first << "," << q.second;
        }
    }
}

TEST(CanonicalHash, EqualForAllImagesOfAnAsymmetricGame) {
    // Black b1 and a2 capture white a1, so prisoners and an emptied point are
    // part of every image too.
    const std::vector<Point> game = {{3, 3}, {15, 16}, {1, 0}, {0, 0}, {0, 1},
                                     {9, 12}, {16, 3}, {2, 15}, {12, 7}};
    const Position original = play_moves(game);
    ASSERT_EQ(original.prisoners[kBlack], 1) << "the game should capture the a1 stone";
    const uint64_t key = canonical_hash(original);

    std::set<uint64_t> plain_hashes;
    for (int s = 0; s < 8; ++s) {
        std::vector<Point> mapped;
        for (const Point& q : game) mapped.push_back(images(q, 19)[s]);
        const Position image = play_moves(mapped);
        EXPECT_EQ(canonical_hash(image), key) << "symmetry " << s;
        plain_hashes.insert(image.hash);
    }
    // The images are really different positions.
    EXPECT_EQ(plain_hashes.size(), 8u);
}

TEST(CanonicalHash, SideToMoveAndPrisonersCountButPassesDoNot) {
    const Position base = play_moves({{3, 3}, {15, 15}, {9, 9}});

    PlayoutPosition other_side = base;
    other_side.to_move = kBlack;
    EXPECT_NE(canonical_hash(other_side), canonical_hash(base));

    // Two passes: same stones, same side to move, a pass count of 2.
    Position passed = base;
    position_pass(passed);
    position_pass(passed);
    EXPECT_NE(passed.hash, base.hash);
    EXPECT_EQ(canonical_hash(passed), canonical_hash(base));

    // Black b1, a2 with and without capturing a white stone at a1 on the way:
    // the same stones and side to move, prisoners 1 against 0.
    const Position captured = play_moves({{1, 0}, {0, 0}, {0, 1}});
    const Position quiet = play_moves({{1, 0}, {-1, -1}, {0, 1}});
    ASSERT_EQ(captured.prisoners[kBlack], 1);
    ASSERT_EQ(quiet.prisoners[kBlack], 0);
    ASSERT_EQ(captured.to_move, quiet.to_move);
    ASSERT_TRUE(std::equal(captured.square, captured.square + kMaxVertices, quiet.square));
    EXPECT_NE(canonical_hash(captured), canonical_hash(quiet));
}

// A position with no symmetry, so that each move leads to its own key.
struct ProbeFixture : ::testing::Test {
    Position position = play_moves({{3, 3}, {15, 16}, {9, 12}});  // white to move
    int first = 0;   // of the two book moves, the one legal_moves lists first
    int second = 0;
    BookMap book;
    int draws = 0;

    void SetUp() override {
        const int a = vertex_at(position, 5, 5);
        const int b = vertex_at(position, 12, 7);
        PlayoutPosition scratch = position;
        const std::vector<int> legal = legal_moves(scratch, kWhite);
        const bool a_first = std::find(legal.begin(), legal.end(), a) <
                             std::find(legal.begin(), legal.end(), b);
        first = a_first ? a : b;
        second = a_first ? b : a;
        book[key_after(first)] = 3;
        book[key_after(second)] = 7;
    }

    uint64_t key_after(int vertex) const {
        PlayoutPosition after = position;
        place_stone_hashed(after, kWhite, vertex);
        return canonical_hash(after);
    }

    std::optional<int> probe(uint32_t r) {
        return book_probe(position, kWhite, [this, r] { ++draws; return r; }, book);
    }
};

TEST_F(ProbeFixture, PicksByRunningTotalOfCounts) {
    // Running totals 3 then 10: threshold = r * 10 >> 32 picks the first hit
    // while it is below 3.
    const uint32_t boundary = static_cast<uint32_t>(((3ULL << 32) + 9) / 10);
    struct Case {
        uint32_t r;
        bool first;
    };
    for (const Case c : {Case{0, true}, Case{boundary - 1, true}, Case{boundary, false},
                         Case{0xFFFFFFFFu, false}}) {
        ::testing::internal::CaptureStderr();
        const std::optional<int> move = probe(c.r);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "2 book moves, 10 total positions\n");
        ASSERT_TRUE(move.has_value()) << c.r;
        EXPECT_EQ(*move, c.first ? first : second) << "r = " << c.r;
    }
    EXPECT_EQ(draws, 4);
}

TEST_F(ProbeFixture, OneDrawPerProbeAndOnlyInTheFirstThirtyMoves) {
    const PlayoutPosition before = position;

    book.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(probe(0).has_value());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(draws, 1) << "a miss still draws once";
    SetUp();

    position.move_number = kBookLastMoveNumber;  // 29
    draws = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(probe(0), std::optional<int>(first));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(draws, 1);

    position.move_number = kBookLastMoveNumber + 1;  // 30
    draws = 0;
    EXPECT_FALSE(probe(0).has_value());
    EXPECT_EQ(draws, 0) << "beyond move 29 the book is not consulted";

    position.move_number = before.move_number;
    EXPECT_TRUE(std::equal(before.square, before.square + kMaxVertices, position.square));
    EXPECT_EQ(position.hash, before.hash);
    EXPECT_EQ(position.to_move, before.to_move);
}

TEST_F(ProbeFixture, KoPointIsNeverABookMove) {
    // Whatever the book says, a move legal_moves excludes is never answered.
    position.ko_vertex = first;
    draws = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(probe(0), std::optional<int>(second));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "1 book moves, 7 total positions\n");
}

TEST(CompiledBook, MapHoldsEveryRecordInAscendingOrder) {
    const BookRecords table = compiled_book_records();
    EXPECT_EQ(book_data.size(), table.size);
    for (size_t i = 0; i < table.size; ++i) {
        if (i > 0) {
            EXPECT_LT(table.records[i - 1].key, table.records[i].key);
        }
        EXPECT_GE(table.records[i].count, 10);
        const auto found = book_data.find(table.records[i].key);
        ASSERT_NE(found, book_data.end());
        EXPECT_EQ(found->second, table.records[i].count);
    }
}

TEST(CompiledBook, EmptyBoardIsItsMostFrequentPositionAndCornerOpeningsAreIn) {
    const BookRecords table = compiled_book_records();
    ASSERT_GT(table.size, 0u);
    int32_t largest = 0;
    for (size_t i = 0; i < table.size; ++i) largest = std::max(largest, table.records[i].count);
    ASSERT_TRUE(book_data.count(0x792F9903A20977ECULL));
    EXPECT_EQ(book_data.at(0x792F9903A20977ECULL), largest);
    for (const uint64_t key : {0x07962765DC8B554EULL, 0x243C2B58AD2DD8BCULL, 0x205086526A638EC2ULL}) {
        EXPECT_TRUE(book_data.count(key)) << std::hex << key;
    }
}

TEST(CompiledBook, EmptyBoardProbeHitsEveryCornerOpening) {
    const Position empty = play_moves({});
    int draws = 0;
    ::testing::internal::CaptureStderr();
    const std::optional<int> move = book_probe(empty, kBlack, [&draws] { ++draws; return 0u; });
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(draws, 1);
    ASSERT_TRUE(move.has_value());

    // Every point whose single stone is in the book is a hit, so the total
    // is the sum of their counts (each 4-4 corner adds the 4-4 count).
    int hits = 0;
    int64_t total = 0;
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 19; ++x) {
            const auto found = book_data.find(canonical_hash(play_moves({{x, y}})));
            if (found == book_data.end()) continue;
            ++hits;
            total += found->second;
        }
    }
    EXPECT_GE(hits, 4 + 8 + 4);  // at least every 4-4, 3-4 and 3-3 point
    EXPECT_EQ(log, std::to_string(hits) + " book moves, " + std::to_string(total) +
                       " total positions\n");
    PlayoutPosition after = empty;
    place_stone_hashed(after, kBlack, *move);
    EXPECT_TRUE(book_data.count(canonical_hash(after)));
}

}  // namespace
}  // namespace korvi
