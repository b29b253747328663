#include "board/clock.h"

#include <algorithm>
#include <limits>

#include "board/game.h"
#include "board/log.h"

namespace korvi {

namespace {

int32_t saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A 2x2 board expects 0 moves; spreading the time over one move is the
// closest sensible reading.
int64_t divisor(int32_t moves_expected) { return moves_expected > 0 ? moves_expected : 1; }

int32_t moves_expected_for(int size) { return saturate(int64_t{size} * size / 5); }

void restart_colour(Clock& clock, int c) {
    clock.in_byo[c] = clock.main_time <= 0;
    clock.remaining[c] = clock.in_byo[c] ? clock.byo_time : clock.main_time;
    clock.stones_left[c] = clock.byo_stones;
    clock.periods_left[c] = clock.byo_periods;
}

// The part of time t kept back as a safety margin: a quarter, at most `most`.
// It shrinks with short times so that what is left is positive and grows with t.
int64_t kept_back(int64_t t, int64_t most) { return t <= 0 ? 0 : std::min(most, t / 4); }

// Stones the remaining byo-yomi time is for: those left in the period when
// that count is sound, else a whole period's.
int64_t stones_to_play(const Clock& clock, int c) {
    const int32_t left = clock.stones_left[c];
    if (left >= 1 && left <= clock.byo_stones) return left;
    return clock.byo_stones > 0 ? clock.byo_stones : 1;
}

void print_colour(const Clock& clock, int c) {
    if (clock_unlimited(clock)) {
        log_printf("%s time: no limit\n", c == 0 ? "Black" : "White");
        return;
    }
    const int32_t rem = clock.remaining[c];
    const int32_t hours = rem / 360000;
    const int32_t minutes = (rem / 100 % 3600) / 60;
    const int32_t seconds = (rem / 100 % 3600) % 60;
    log_printf("%s time: %02d:%02d:%02d", c == 0 ? "Black" : "White", hours, minutes,
                 seconds);
    if (clock.in_byo[c]) {
        if (clock.byo_stones) {
            log_printf(", %d stones left", clock.stones_left[c]);
        } else if (clock.byo_periods) {
            log_printf(", %d period(s) of %d seconds left", clock.periods_left[c],
                         clock.byo_time / 100);
        }
    }
    log_printf("\n");
}

}  // namespace

void clock_set(Game& game, int32_t main_time, int32_t byo_time, int32_t byo_stones,
               int32_t byo_periods) {
    Clock& clock = game.clock;
    clock.main_time = main_time;
    clock.byo_time = byo_time;
    clock.byo_stones = byo_stones;
    clock.byo_periods = byo_periods;
    clock_reset(clock);
    timestamp_now(clock.start[0]);
    timestamp_now(clock.start[1]);
    clock.moves_expected = moves_expected_for(game.board_size);
}

void clock_reset(Clock& clock) {
    restart_colour(clock, 0);
    restart_colour(clock, 1);
}

void clock_adjust(Clock& clock, int colour, int32_t time, int32_t stones) {
    clock.remaining[colour] = time;
    // Stones 0 is the controller's main time. Our own charge can have moved
    // us into byo-yomi before the controller did (it sends whole seconds, so
    // 0.9 s left reads as 0); staying there would read the main time left
    // as a whole period's and leave every later move without thinking time.
    if (stones != 0) {
        clock.in_byo[colour] = true;
    } else if (clock.main_time > 0) {
        clock.in_byo[colour] = false;
    }
    if (clock.byo_stones) {
        clock.stones_left[colour] = stones;
    } else if (clock.byo_periods) {
        clock.periods_left[colour] = stones;
    }
}

void display_clocks(const Clock& clock) {
    print_colour(clock, 0);
    print_colour(clock, 1);
    log_printf("\n");
}

bool clock_unlimited(const Clock& clock) {
    return clock.byo_time > 0 && clock.byo_stones == 0 && clock.byo_periods == 0;
}

int32_t clock_move_limit(const Clock& clock, int colour) {
    if (clock_unlimited(clock)) return std::numeric_limits<int32_t>::max();
    const int64_t rem = clock.remaining[colour];
    if (clock.byo_time <= 0 || clock.in_byo[colour]) return saturate(rem);
    return saturate(rem + clock.byo_time);
}

// Each rule spreads a pool of time over the moves expected (or the stones of
// the period) and keeps a lag allowance back from the pool and from the
// move's share. On long clocks these are the full 2 s and the budgets those
// of the classic rules; on short ones they shrink to a quarter of what they
// are taken from, so that no clock with time on it gives a zero budget.
int32_t clock_budget(Game& game, int colour) {
    Clock& clock = game.clock;
    clock.moves_expected = moves_expected_for(game.board_size);
    if (clock_unlimited(clock)) return kNoLimitBudget;
    const int64_t me = divisor(clock.moves_expected);
    const int64_t rem = clock.remaining[colour];
    const int64_t byo = clock.byo_time;
    const int64_t spare_periods = std::max<int64_t>(int64_t{clock.periods_left[colour]} - 1, 0);
    const auto spread = [me](int64_t base, int64_t pool) {
        return base + (pool - kept_back(pool, kClockLag)) / me;
    };
    const auto less_lag = [](int64_t share) { return share - kept_back(share, kClockLag); };
    int64_t b;
    if (byo <= 0) {
        b = spread(0, rem);
    } else if (clock.in_byo[colour]) {
        if (clock.byo_stones) {
            b = (rem - kept_back(rem, kClockLag)) / stones_to_play(clock, colour);
        } else {
            b = less_lag(spread(byo, byo * spare_periods));
        }
    } else if (clock.byo_stones) {
        const int64_t q = byo / clock.byo_stones;
        b = less_lag(spread(q, rem + q));
    } else {
        b = less_lag(spread(byo, rem + byo * spare_periods));
    }
    // No move may run into the time that would lose the game or a period.
    const int64_t limit = clock_move_limit(clock, colour);
    const int64_t cap = limit - kept_back(limit, kTransportMargin);
    // A colour with time left thinks at least 1 cs, one with none stops at
    // once (a negative budget).
    return saturate(std::min(std::max<int64_t>(b, 1), cap));
}

void clock_charge(Clock& clock, int colour, int32_t used) {
    const int c = colour;
    clock.remaining[c] = saturate(int64_t{clock.remaining[c]} - used);
    if (clock.in_byo[c]) {
        if (clock.byo_stones) {
            clock.stones_left[c] = saturate(int64_t{clock.stones_left[c]} - 1);
            if (clock.stones_left[c] <= 0) {
                clock.stones_left[c] = clock.byo_stones;
                clock.remaining[c] = clock.byo_time;
            } else if (clock.byo_periods) {
                clock.remaining[c] = clock.byo_time;
            }
        } else if (clock.byo_periods) {
            // Running out of periods is not fatal: play goes on at byo_time a move.
            if (used > clock.byo_time) {
                clock.periods_left[c] = saturate(int64_t{clock.periods_left[c]} - 1);
            }
            clock.remaining[c] = clock.byo_time;
        }
    } else if (clock.remaining[c] <= 0) {
        // The move ran past the main time: what it used beyond it came out of
        // the first period, as on a real clock.
        const int64_t over = -int64_t{clock.remaining[c]};
        clock.in_byo[c] = true;
        clock.stones_left[c] = clock.byo_stones;
        clock.periods_left[c] = clock.byo_periods;
        clock.remaining[c] = clock.byo_time;
        if (clock.byo_stones) {
            clock.remaining[c] = saturate(clock.byo_time - over);
            clock.stones_left[c] = clock.byo_stones - 1;
            if (clock.stones_left[c] <= 0) {
                clock.stones_left[c] = clock.byo_stones;
                clock.remaining[c] = clock.byo_time;
            }
        } else if (clock.byo_periods && over > clock.byo_time) {
            clock.periods_left[c] = clock.byo_periods - 1;
        }
    }
}

}  // namespace korvi
