#include "board/clock.h"

#include <algorithm>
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
    // Applied after clock_set: remaining time, in byo-yomi, periods and stones
    // left (-1 keeps what clock_set gave).
    int32_t remaining;
    bool in_byo;
    int32_t periods_left;
    int32_t stones_left;
    int32_t expected;
};

// Long clocks keep the classic budgets (full 2 s lag allowances); short ones
// shrink the allowances to a quarter of what they are taken from, and no
// budget reaches into the last quarter (at most 0.5 s) of the time that
// would lose the game or a period.
TEST(ClockBudget, CaseTable) {
    const BudgetCase cases[] = {
        // Long clocks: the classic numbers.
        {"ten minutes absolute, 72 moves", 19, 60000, 0, 0, 0, 60000, false, -1, -1, 830},
        {"9x9 spreads over 16 moves", 9, 60000, 0, 0, 0, 60000, false, -1, -1, 3737},
        {"canadian 10 min + 30 s / 25, main time", 19, 60000, 3000, 25, 0, 60000, false, -1, -1, 752},
        {"canadian, in byo-yomi", 19, 60000, 3000, 25, 0, 2800, true, -1, -1, 104},
        {"stones win over periods", 19, 60000, 3000, 25, 5, 2800, true, -1, -1, 104},
        {"japanese 10 min + 30 s x 5, main time", 19, 60000, 3000, 0, 5, 60000, false, -1, -1, 3797},
        {"japanese, last period: 2 s lag", 19, 60000, 3000, 0, 5, 3000, true, 1, -1, 2800},
        // Spare periods are not spent: a move ends 0.5 s before its period.
        {"japanese, in byo-yomi", 19, 60000, 3000, 0, 5, 3000, true, -1, -1, 2950},
        {"japanese, period partly used", 19, 60000, 3000, 0, 5, 1000, true, -1, -1, 950},
        {"japanese main time nearly out: may use the first period", 19, 60000, 3000, 0, 5, 100,
         false, -1, -1, 2965},
        // Short clocks: small but positive budgets.
        {"9x9 20 s + 2 s / 5, main time", 9, 2000, 200, 5, 0, 2000, false, -1, -1, 117},
        {"9x9 10 s + 2 s / 5, main time", 9, 1000, 200, 5, 0, 1000, false, -1, -1, 69},
        {"9x9 main time gone, byo-yomi not yet", 9, 1000, 200, 5, 0, 0, false, -1, -1, 31},
        {"9x9 2 s / 5, period start", 9, 1000, 200, 5, 0, 200, true, -1, 5, 30},
        {"9x9 2 s / 5, last stone: the rest of the period", 9, 1000, 200, 5, 0, 60, true, -1, 1, 45},
        {"19x19 30 s + 3 s / 10, main time", 19, 3000, 300, 10, 0, 3000, false, -1, -1, 52},
        {"19x19 30 s + 3 s / 10, period start", 19, 3000, 300, 10, 0, 300, true, -1, 10, 22},
        {"19x19 120 s + 10 s / 5, main time", 19, 12000, 1000, 5, 0, 12000, false, -1, -1, 275},
        {"19x19 120 s + 10 s / 5, period start", 19, 12000, 1000, 5, 0, 1000, true, -1, 5, 160},
        {"1 s japanese periods", 19, 0, 100, 0, 5, 100, true, -1, -1, 75},
        {"1 s for one stone", 19, 0, 100, 1, 0, 100, true, -1, 1, 75},
        {"absolute, less than the lag", 19, 60000, 0, 0, 0, 150, false, -1, -1, 1},
        {"absolute, overtime goes negative", 19, 60000, 0, 0, 0, -500, false, -1, -1, -500},
        {"canadian period overrun goes negative", 9, 0, 200, 5, 0, -30, true, -1, 3, -30},
        // No limit: a fixed think per move, whatever the remaining time says.
        {"byo-yomi time without stones or periods", 19, 60000, 3000, 0, 0, 5, false, -1, -1,
         kNoLimitBudget},
        {"time_settings 0 1 0", 19, 0, 100, 0, 0, 100, true, -1, -1, kNoLimitBudget},
        // Odd settings.
        {"2x2 expects no moves: divide by one", 2, 60000, 0, 0, 0, 60000, false, -1, -1, 59800},
        {"2x2 japanese", 2, 0, 3000, 0, 3, 3000, true, -1, -1, 2950},
        {"huge settings saturate", 19, INT_MAX, INT_MAX, 0, INT_MAX, INT_MAX, false, -1, -1,
         INT_MAX - 50},
        {"huge negative settings", 19, INT_MIN, INT_MIN, 1, INT_MIN, INT_MIN, true, -1, -1,
         INT_MIN},
        {"negative stones count as one", 19, 60000, 3000, -5, 0, 2800, true, -1, -1, 2600},
        {"stones left beyond the period count as a period", 9, 0, 200, 5, 0, 200, true, -1, 9, 30},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game game = game_of_size(c.size);
        clock_set(game, c.main_time, c.byo_time, c.byo_stones, c.byo_periods);
        game.clock.remaining[1] = c.remaining;
        game.clock.in_byo[1] = c.in_byo;
        if (c.periods_left >= 0) game.clock.periods_left[1] = c.periods_left;
        if (c.stones_left >= 0) game.clock.stones_left[1] = c.stones_left;
        EXPECT_EQ(clock_budget(game, 1), c.expected);
        EXPECT_EQ(game.clock.moves_expected, c.size * c.size / 5);
    }
}

// Every clock with time on it thinks, more with more time, and never into
// the margin before its limit.
TEST(ClockBudget, PositiveGrowingAndInsideTheLimit) {
    struct Setting {
        int size;
        int32_t main_time, byo_time, byo_stones, byo_periods;
        bool in_byo;
    };
    const Setting settings[] = {
        {9, 1000, 200, 5, 0, false}, {9, 1000, 200, 5, 0, true}, {19, 3000, 300, 10, 0, true},
        {19, 0, 100, 0, 5, true},    {19, 600, 0, 0, 0, false},  {19, 6000, 3000, 0, 5, false},
    };
    for (const Setting& s : settings) {
        Game game = game_of_size(s.size);
        clock_set(game, s.main_time, s.byo_time, s.byo_stones, s.byo_periods);
        game.clock.in_byo[0] = s.in_byo;
        int32_t previous = 0;
        const int32_t top = s.in_byo ? s.byo_time : s.main_time;
        for (int32_t rem = 1; rem <= top; ++rem) {
            SCOPED_TRACE(testing::Message() << "size " << s.size << " main " << s.main_time
                                            << " byo " << s.byo_time << " rem " << rem);
            game.clock.remaining[0] = rem;
            const int32_t b = clock_budget(game, 0);
            EXPECT_GE(b, previous);
            EXPECT_GT(b, 0);
            const int32_t limit = clock_move_limit(game.clock, 0);
            EXPECT_LE(b, limit - std::min(limit / 4, kTransportMargin));
            previous = b;
        }
    }
}

TEST(ClockMoveLimit, WhatLosesTheGameOrAPeriod) {
    Game game = game_of_size(19);
    clock_set(game, 3000, 300, 10, 0);
    EXPECT_EQ(clock_move_limit(game.clock, 0), 3300);  // main time, then the first period
    game.clock.in_byo[0] = true;
    game.clock.remaining[0] = 120;
    EXPECT_EQ(clock_move_limit(game.clock, 0), 120);
    clock_set(game, 6000, 0, 0, 0);
    EXPECT_EQ(clock_move_limit(game.clock, 1), 6000);
    clock_set(game, 0, 100, 0, 0);
    EXPECT_TRUE(clock_unlimited(game.clock));
    EXPECT_EQ(clock_move_limit(game.clock, 1), INT_MAX);
    clock_set(game, 0, 100, 0, 5);
    EXPECT_FALSE(clock_unlimited(game.clock));
    EXPECT_EQ(clock_move_limit(game.clock, 1), 100);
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
    // 3000 + (3000 * 4 - 200) / 33 - 200 = 3157, capped 0.5 s before the
    // end of the period.
    EXPECT_EQ(clock_budget(game, 0), 2950);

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
    // 200 cs past the main time: they come out of the first period, and the
    // move is its first stone.
    clock_charge(game.clock, 0, 600);
    EXPECT_TRUE(game.clock.in_byo[0]);
    EXPECT_EQ(game.clock.remaining[0], 2800);
    EXPECT_EQ(game.clock.stones_left[0], 24);
    EXPECT_FALSE(game.clock.in_byo[1]);
    EXPECT_EQ(game.clock.remaining[1], 1000);
}

TEST(ClockCharge, RunningPastTheMainTimeIntoAPeriod) {
    Game game = game_of_size(19);
    // One stone per period: the overrun move completes its period.
    clock_set(game, 1000, 3000, 1, 0);
    clock_charge(game.clock, 0, 1500);
    EXPECT_TRUE(game.clock.in_byo[0]);
    EXPECT_EQ(game.clock.remaining[0], 3000);
    EXPECT_EQ(game.clock.stones_left[0], 1);
    // Overrunning the whole first period leaves the colour out of time.
    clock_set(game, 1000, 300, 5, 0);
    clock_charge(game.clock, 0, 1400);
    EXPECT_EQ(game.clock.remaining[0], -100);
    EXPECT_LT(clock_budget(game, 0), 0);
    // Japanese: a period is lost only when the overrun is longer than one.
    clock_set(game, 1000, 3000, 0, 5);
    clock_charge(game.clock, 0, 3900);
    EXPECT_EQ(game.clock.periods_left[0], 5);
    EXPECT_EQ(game.clock.remaining[0], 3000);
    clock_charge(game.clock, 1, 4100);
    EXPECT_EQ(game.clock.periods_left[1], 4);
    EXPECT_EQ(game.clock.remaining[1], 3000);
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

// The controller sends whole seconds: with 1.5 s of main time it says 1, we
// charge a 1.49 s move against that and enter byo-yomi on our own, while the
// controller still has main time and says "0 0". Its word holds: a move with
// a whole period ahead gets a period's share, not nothing.
TEST(ClockAdjust, ControllerMainTimeTakesUsOutOfByoYomi) {
    Game game = game_of_size(19);
    clock_set(game, 12000, 1000, 5, 0);
    clock_adjust(game.clock, 0, 100, 0);
    clock_charge(game.clock, 0, 149);
    EXPECT_TRUE(game.clock.in_byo[0]);
    clock_adjust(game.clock, 0, 0, 0);
    EXPECT_FALSE(game.clock.in_byo[0]);
    EXPECT_GT(clock_budget(game, 0), 100);

    // Without main time there is nothing to go back to.
    clock_set(game, 0, 1000, 5, 0);
    clock_adjust(game.clock, 1, 700, 0);
    EXPECT_TRUE(game.clock.in_byo[1]);
    clock_set(game, 0, 1000, 0, 5);
    clock_adjust(game.clock, 1, 700, 0);
    EXPECT_TRUE(game.clock.in_byo[1]);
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
