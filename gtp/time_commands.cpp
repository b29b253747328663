#include "gtp/time_commands.h"

#include <cstdint>
#include <limits>
#include <string>

#include "board/clock.h"
#include "board/colour_word.h"
#include "board/game.h"
#include "gtp/gtp_call.h"
#include "gtp/move_commands.h"

namespace korvi {

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// A count that may not be negative; too large for 64 bits is a syntax error
// like any other unreadable number.
int64_t arg_count(GtpCall& call) {
    long long value;
    if (!(call.args >> value) || value < 0) throw GtpError(kSyntaxError);
    return value;
}

int32_t saturate(int64_t value) { return value > kInt32Max ? kInt32Max : static_cast<int32_t>(value); }

// Seconds to centiseconds without overflow.
int32_t arg_centiseconds(GtpCall& call) {
    const int64_t seconds = arg_count(call);
    return seconds > kInt32Max / 100 ? kInt32Max : static_cast<int32_t>(seconds * 100);
}

int32_t arg_stones(GtpCall& call) { return saturate(arg_count(call)); }

// "none" is GTP's clock without limit: a byo-yomi time with no stones.
constexpr int32_t kNoLimitByoTime = 100;

}  // namespace

void gtp_time_settings(GtpCall& call) {
    const int32_t main_time = arg_centiseconds(call);
    const int32_t byo_time = arg_centiseconds(call);
    const int32_t stones = arg_stones(call);
    clock_set(call.game, main_time, byo_time, stones, 0);
    gtp_ok(call);
}

void gtp_time_left(GtpCall& call) {
    const std::string word = arg_word(call);
    const int32_t time = arg_centiseconds(call);
    const int32_t stones = arg_stones(call);
    const int colour = colour_from_word(word);
    if (colour < 0) throw GtpError("Color in time adjust not understood.");
    clock_adjust(call.game.clock, colour, time, stones);
    gtp_ok(call);
    ponder_after_reply(call.game);
}

void gtp_kgs_time_settings(GtpCall& call) {
    const std::string mode = arg_word(call);
    // One of four words, exactly: a word that merely contains one is refused.
    const auto has = [&mode](const char* text) { return mode == text; };
    if (has("none")) {
        clock_set(call.game, 0, kNoLimitByoTime, 0, 0);
    } else if (has("absolute")) {
        const int32_t main_time = arg_centiseconds(call);
        clock_set(call.game, main_time, 0, 0, 0);
    } else if (has("canadian")) {
        const int32_t main_time = arg_centiseconds(call);
        const int32_t byo_time = arg_centiseconds(call);
        const int32_t stones = arg_stones(call);
        clock_set(call.game, main_time, byo_time, stones, 0);
    } else if (has("byoyomi")) {
        const int32_t main_time = arg_centiseconds(call);
        const int32_t byo_time = arg_centiseconds(call);
        const int32_t periods = arg_stones(call);
        // No periods leaves the main time alone: stored as a byo-yomi time,
        // the clock would read it as having no limit at all.
        clock_set(call.game, main_time, periods == 0 ? 0 : byo_time, 0, periods);
    } else {
        throw GtpError(kSyntaxError);
    }
    gtp_ok(call);
}

}  // namespace korvi
