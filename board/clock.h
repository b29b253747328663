#pragma once
// Both players' clocks in centiseconds (on platform/time_stamp's stamps) and
// the thinking budget of one move.
//
// Settings are not validated: zero or negative values reach the rules as they
// are. All arithmetic on them is done in 64 bits and saturated to the 32-bit
// range, so no setting can overflow or divide by zero.

#include <cstdint>

#include "platform/time_stamp.h"

namespace korvi {

struct Game;

struct Clock {
    int32_t main_time;
    int32_t byo_time;      // 0: absolute time
    int32_t byo_stones;    // Canadian: stones per byo_time, 0 unused
    int32_t byo_periods;   // Japanese: periods, 0 unused
    int32_t moves_expected;
    int32_t remaining[2];
    int32_t stones_left[2];
    int32_t periods_left[2];
    bool in_byo[2];
    TimeStamp start[2];
};

// Safety margins, each a quarter of the time it is taken from and never more
// than these: the lag allowance of a move's share (and of the time pool the
// share is spread from), and the transport margin kept before the end of the
// time a move may take.
constexpr int32_t kClockLag = 200;
constexpr int32_t kTransportMargin = 50;
// Thinking time of a move on a clock with no limit (byo-yomi time without
// stones or periods, GTP's "time_settings 0 1 0"): 5 seconds.
constexpr int32_t kNoLimitBudget = 500;

// Stores the settings and restarts both colours (start stamps taken now,
// black first); moves_expected from the game's board size.
void clock_set(Game& game, int32_t main_time, int32_t byo_time, int32_t byo_stones,
               int32_t byo_periods);
// Both colours back to the stored settings. A colour with no main time starts
// in byo-yomi with a full byo-yomi time. Start stamps and moves_expected stay.
void clock_reset(Clock& clock);
// time_left: remaining = time; a non-zero stone count means byo-yomi and sets
// the stones (Canadian) or periods (Japanese) left, a zero count main time
// (on a clock that has main time).
void clock_adjust(Clock& clock, int colour, int32_t time, int32_t stones);
// "Black time: hh:mm:ss[, ...]" ("Black time: no limit" on a clock without
// limit) and the white line, then an empty line, on standard error.
void display_clocks(const Clock& clock);
// Byo-yomi time without stones or periods: no time limit at all.
bool clock_unlimited(const Clock& clock);
// The longest the colour's next move may take without losing on time or
// costing a byo-yomi period: the time left in absolute time or in the
// current period, in main time the main time plus the first period. The
// largest int32 on a clock with no limit.
int32_t clock_move_limit(const Clock& clock, int colour);
// Thinking budget of one move for colour, in centiseconds; first stores
// moves_expected = size * size / 5 (a 2x2 board's 0 counts as 1 in divisions).
// Everything the move costs must fit in it: it already keeps the transport
// margin before clock_move_limit. Positive whenever that limit is; negative
// when the colour is already out of time.
int32_t clock_budget(Game& game, int colour);
// Charges `used` centiseconds to colour and moves it through byo-yomi. A move
// that runs past the main time spends the rest in its first period, of which
// it is the first stone.
void clock_charge(Clock& clock, int colour, int32_t used);

}  // namespace korvi
