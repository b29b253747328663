#pragma once
// The time commands: time_settings, time_left, kgs-time_settings. They change
// only the game's clock. Times arrive in seconds and are kept in
// centiseconds, saturated to the clock's 32-bit range; negative numbers are
// refused, so no value a controller sends can overflow the budget.

namespace korvi {

struct GtpCall;

// time_settings MAIN BYO STONES (Canadian, or absolute when BYO is 0).
void gtp_time_settings(GtpCall& call);
// time_left COLOUR TIME STONES; ponders after the reply.
void gtp_time_left(GtpCall& call);
// kgs-time_settings none | absolute MAIN | canadian MAIN BYO STONES |
// byoyomi MAIN BYO PERIODS (absolute MAIN when PERIODS is 0); any other
// mode word is refused with "syntax not understood".
void gtp_kgs_time_settings(GtpCall& call);

}  // namespace korvi
