#include "board/clock.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "board/game.h"

namespace korvi {
namespace {

// A game whose board has only a size: the clock reads nothing else.
Game game_of_size(int size) {
    Game game{};
    game_construct(game);
    game.board_size = size;
    return game;
}

struct BudgetCase {
    const char* what;
    int size;
    int32_t main_time, byo_time, byo_stones, byo_periods;
    // Applied after clock_set: remaining time, in byo-yomi, periods left (-1 keeps).
    int32_t remaining;
    bool in_byo;
    int32_t periods_left;
    int32_t expected;
};

TEST(ClockBudget, CaseTable) {
    const BudgetCase cases[] = {
        {"ten minutes absolute, 72 moves", 19, 60000, 0, 0, 0, 60000, false, -1, 830},
        {"9x9 spreads over 16 moves", 9, 60000, 0, 0, 0, 60000, false, -1, 3737},
        {"less than the lag", 19, 60000, 0, 0, 0, 150, false, -1, 0},
        {"overtime goes negative", 19, 60000, 0, 0, 0, -500, false, -1, -500},
        {"byo-yomi time without stones or periods", 19, 60000, 3000, 0, 0, 5, false, -1,
         267840000},
        {"canadian, in byo-yomi", 19, 60000, 3000, 25, 0, 2800, true, -1, 104},
        {"canadian, main time", 19, 60000, 3000, 25, 0, 60000, false, -1, 752},
        {"stones win over periods", 19, 60000, 3000, 25, 5, 2800, true, -1, 104},
        {"japanese, main time", 19, 60000, 3000, 0, 5, 60000, false, -1, 3797},
        {"japanese, in byo-yomi", 19, 60000, 3000, 0, 5, 3000, true, -1, 2963},
        {"japanese, last period", 19, 60000, 3000, 0, 5, 3000, true, 1, 2798},
        {"budget never above remaining", 19, 60000, 3000, 0, 5, 1000, true, -1, 1000},
        {"2x2 expects no moves: divide by one", 2, 60000, 0, 0, 0, 60000, false, -1, 59800},
        {"2x2 japanese", 2, 0, 3000, 0, 3, 3000, true, -1, 3000},
        {"huge settings saturate", 19, INT_MAX, INT_MAX, 0, INT_MAX, INT_MAX, false, -1,
         INT_MAX},
        {"huge negative settings", 19, INT_MIN, INT_MIN, 1, INT_MIN, INT_MIN, true, -1, INT_MIN},
        {"negative stones", 19, 60000, 3000, -5, 0, 2800, true, -1, 0},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game game = game_of_size(c.size);
        clock_set(game, c.main_time, c.byo_time, c.byo_stones, c.byo_periods);
        game.clock.remaining[1] = c.remaining;
        game.clock.in_byo[1] = c.in_byo;
        if (c.periods_left >= 0) game.clock.periods_left[1] = c.periods_left;
        EXPECT_EQ(clock_budget(game, 1), c.expected);
        EXPECT_EQ(game.clock.moves_expected, c.size * c.size / 5);
    }
}

TEST(ClockSet, StartsBothColoursFromTheSettings) {
    Game game = game_of_size(13);
    clock_set(game, 30000, 1000, 10, 0);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(game.clock.remaining[c], 30000);
        EXPECT_EQ(game.clock.stones_left[c], 10);
        EXPECT_FALSE(game.clock.in_byo[c]);
    }
    EXPECT_EQ(game.clock.moves_expected, 33);

    // No main time: straight into a full byo-yomi period, not a 0 remaining.
    clock_set(game, 0, 3000, 0, 5);
    for (int c = 0; c < 2; ++c) {
        EXPECT_TRUE(game.clock.in_byo[c]);
        EXPECT_EQ(game.clock.remaining[c], 3000);
        EXPECT_EQ(game.clock.periods_left[c], 5);
    }
    // 3000 + (3000 * 4 - 200) / 33 - 200 = 3157, capped at the remaining time.
    EXPECT_EQ(clock_budget(game, 0), 3000);

    // clock_reset restores the same values after play.
    clock_charge(game.clock, 0, 4000);
    clock_reset(game.clock);
    EXPECT_EQ(game.clock.remaining[0], 3000);
    EXPECT_EQ(game.clock.periods_left[0], 5);
}

TEST(ClockCharge, EntersByoYomiWhenMainTimeRunsOut) {
    Game game = game_of_size(19);
    clock_set(game, 1000, 3000, 25, 0);
    clock_charge(game.clock, 0, 600);
    EXPECT_EQ(game.clock.remaining[0], 400);
    EXPECT_FALSE(game.clock.in_byo[0]);
    clock_charge(game.clock, 0, 600);
    EXPECT_TRUE(game.clock.in_byo[0]);
    EXPECT_EQ(game.clock.remaining[0], 3000);
    EXPECT_EQ(game.clock.stones_left[0], 25);
    EXPECT_FALSE(game.clock.in_byo[1]);
    EXPECT_EQ(game.clock.remaining[1], 1000);
}

TEST(ClockCharge, AbsoluteTimeEntersAnEmptyByoYomi) {
    Game game = game_of_size(19);
    clock_set(game, 1000, 0, 0, 0);
    clock_charge(game.clock, 1, 1200);
    EXPECT_TRUE(game.clock.in_byo[1]);
    EXPECT_EQ(game.clock.remaining[1], 0);
    EXPECT_EQ(clock_budget(game, 1), 0);
}

TEST(ClockCharge, CanadianPeriodRestartsAfterItsLastStone) {
    Game game = game_of_size(19);
    clock_set(game, 0, 3000, 25, 0);
    for (int stone = 1; stone < 25; ++stone) clock_charge(game.clock, 0, 100);
    EXPECT_EQ(game.clock.stones_left[0], 1);
    EXPECT_EQ(game.clock.remaining[0], 3000 - 24 * 100);
    clock_charge(game.clock, 0, 100);
    EXPECT_EQ(game.clock.stones_left[0], 25);
    EXPECT_EQ(game.clock.remaining[0], 3000);
}

TEST(ClockCharge, JapanesePeriodIsLostOnlyBySlowMoves) {
    Game game = game_of_size(19);
    clock_set(game, 0, 3000, 0, 3);
    clock_charge(game.clock, 0, 2999);
    EXPECT_EQ(game.clock.periods_left[0], 3);
    EXPECT_EQ(game.clock.remaining[0], 3000);
    clock_charge(game.clock, 0, 3001);
    EXPECT_EQ(game.clock.periods_left[0], 2);
    EXPECT_EQ(game.clock.remaining[0], 3000);
    // Out of periods the game goes on at byo_time a move.
    clock_charge(game.clock, 0, 5000);
    clock_charge(game.clock, 0, 5000);
    clock_charge(game.clock, 0, 5000);
    EXPECT_EQ(game.clock.periods_left[0], -1);
    EXPECT_EQ(game.clock.remaining[0], 3000);
}

TEST(ClockCharge, SaturatesInsteadOfOverflowing) {
    Game game = game_of_size(19);
    clock_set(game, INT_MIN + 10, 0, 0, 0);
    game.clock.in_byo[0] = false;
    game.clock.remaining[0] = INT_MIN + 10;
    clock_charge(game.clock, 0, INT_MAX);
    EXPECT_TRUE(game.clock.in_byo[0]);
}

TEST(ClockAdjust, SetsTimeAndTheCountOfTheSystemInUse) {
    Game game = game_of_size(19);
    clock_set(game, 60000, 3000, 25, 0);
    clock_adjust(game.clock, 1, 2500, 7);
    EXPECT_EQ(game.clock.remaining[1], 2500);
    EXPECT_TRUE(game.clock.in_byo[1]);
    EXPECT_EQ(game.clock.stones_left[1], 7);
    clock_adjust(game.clock, 0, 40000, 0);
    EXPECT_EQ(game.clock.remaining[0], 40000);
    EXPECT_FALSE(game.clock.in_byo[0]);
    EXPECT_EQ(game.clock.stones_left[0], 0);

    clock_set(game, 60000, 3000, 0, 5);
    clock_adjust(game.clock, 0, 3000, 2);
    EXPECT_EQ(game.clock.periods_left[0], 2);
    EXPECT_EQ(game.clock.stones_left[0], 0);
}

std::string clocks_text(const Clock& clock) {
    testing::internal::CaptureStderr();
    display_clocks(clock);
    return testing::internal::GetCapturedStderr();
}

TEST(ClockDisplay, Format) {
    Game game = game_of_size(19);
    clock_set(game, 60000, 0, 0, 0);
    EXPECT_EQ(clocks_text(game.clock), "Black time: 00:10:00\nWhite time: 00:10:00\n\n");

    game.clock.remaining[0] = 360000;
    game.clock.remaining[1] = -150;
    EXPECT_EQ(clocks_text(game.clock), "Black time: 01:00:00\nWhite time: 00:00:-1\n\n");

    game.clock.remaining[0] = 100 * (2 * 3600 + 3 * 60 + 4) + 99;
    game.clock.remaining[1] = -100 * 61;
    EXPECT_EQ(clocks_text(game.clock), "Black time: 02:03:04\nWhite time: 00:-1:-1\n\n");

    clock_set(game, 0, 3000, 25, 0);
    game.clock.stones_left[1] = 4;
    EXPECT_EQ(clocks_text(game.clock),
              "Black time: 00:00:30, 25 stones left\nWhite time: 00:00:30, 4 stones left\n\n");

    clock_set(game, 1000, 3000, 0, 5);
    game.clock.in_byo[1] = true;
    game.clock.periods_left[1] = 1;
    EXPECT_EQ(clocks_text(game.clock),
              "Black time: 00:00:10\nWhite time: 00:00:10, 1 period(s) of 30 seconds left\n\n");
}

TEST(TimeStamp, DifferenceInCentiseconds) {
    const TimeStamp a{10, 500000}, b{12, 250000};
    EXPECT_EQ(timestamp_diff_cs(a, b), 175);
    EXPECT_EQ(timestamp_diff_cs(b, a), 175);
    EXPECT_EQ(timestamp_diff_cs(a, a), 0);
    EXPECT_EQ(timestamp_diff_cs(TimeStamp{0, 9999}, TimeStamp{0, 0}), 0);
    EXPECT_EQ(timestamp_diff_cs(TimeStamp{0, 0}, TimeStamp{INT64_MAX / 2, 0}), INT_MAX);
    EXPECT_EQ(timestamp_diff_cs(TimeStamp{INT64_MAX / 2, 0}, TimeStamp{0, 0}), INT_MAX);

    TimeStamp first, second;
    timestamp_now(first);
    timestamp_now(second);
    EXPECT_TRUE(second.seconds > first.seconds ||
                (second.seconds == first.seconds && second.microseconds >= first.microseconds));
    EXPECT_GE(first.microseconds, 0);
    EXPECT_LT(first.microseconds, 1000000);
}

TEST(GameConstruct, DefaultClock) {
    Game game{};
    game_construct(game);
    const Clock& c = game.clock;
    EXPECT_EQ(c.main_time, 60000);
    EXPECT_EQ(c.byo_time, 0);
    EXPECT_EQ(c.byo_stones, 25);
    EXPECT_EQ(c.byo_periods, 0);
    EXPECT_EQ(c.moves_expected, 72);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(c.remaining[i], 60000);
        EXPECT_EQ(c.stones_left[i], 25);
        EXPECT_EQ(c.periods_left[i], 0);
        EXPECT_FALSE(c.in_byo[i]);
    }
    EXPECT_TRUE(game.history.empty());
}

}  // namespace
}  // namespace korvi
