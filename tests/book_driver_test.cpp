// The book as the search driver uses it: during the first 30 moves a book
// position is answered at once, without a search and without a clock charge.

#include <gtest/gtest.h>

#include <string>

#include "board/game.h"
#include "board/placement.h"
#include "quick_search_options.h"
#include "search/book.h"
#include "search/search_driver.h"
#include "search/tree_search.h"

namespace korvi {
namespace {

class BookDriver : public ::testing::Test {
protected:
    void SetUp() override {
        game_construct(game);
        init_game(game, 19);
    }

    bool in_book_after(int colour, int vertex) const {
        PlayoutPosition after = game;
        place_stone_hashed(after, colour, vertex);
        return book_data.count(canonical_hash(after)) > 0;
    }

    testing::QuickSearchOptions options{1};
    Game game;
};

TEST_F(BookDriver, BookMoveWithoutSearchOrClockCharge) {
    game.clock.remaining[kBlack] = 12345;
    const Clock clock_before = game.clock;
    TreeSearch search(&game);
    ::testing::internal::CaptureStderr();
    const int move = search_move(search, kBlack, 0);
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find(" book moves, "), std::string::npos) << log;
    EXPECT_EQ(log.find("MC winrate"), std::string::npos) << log;
    EXPECT_TRUE(in_book_after(kBlack, move)) << move;
    EXPECT_EQ(search.root.first_child.load(), nullptr);
    EXPECT_EQ(search.root.visits.load(), 0);
    EXPECT_EQ(search.node_count.load(), 0);
    EXPECT_EQ(search.best_winrate, 0.0f);
    EXPECT_EQ(game.clock.remaining[kBlack], clock_before.remaining[kBlack]);
    EXPECT_EQ(game.clock.in_byo[kBlack], clock_before.in_byo[kBlack]);
    EXPECT_EQ(game.clock.stones_left[kBlack], clock_before.stones_left[kBlack]);
}

TEST_F(BookDriver, BookUpToMove29ThenSearch) {
    // The empty board is the book's most frequent position; only the move
    // number tells the two cases apart.
    struct Case {
        uint64_t move_number;
        bool book;
    };
    for (const Case c : {Case{kBookLastMoveNumber, true}, Case{kBookLastMoveNumber + 1, false}}) {
        game.move_number = c.move_number;
        TreeSearch search(&game);
        ::testing::internal::CaptureStderr();
        const int move = search_move(search, kBlack, 0);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find(" book moves, ") != std::string::npos, c.book) << c.move_number << log;
        EXPECT_EQ(log.rfind("MC winrate=", 0) == 0, !c.book) << c.move_number << log;
        if (c.book) {
            EXPECT_TRUE(in_book_after(kBlack, move));
        }
    }
}

}  // namespace
}  // namespace korvi
