/*
 * Turns the results of the scoring code into replies. Both score commands share score_text and
 * differ in how they count: one passes the komi to a simple area count, the other scores after
 * dead stones are removed.
 */
#include "gtp/score_commands.h"

#include <cstdio>

#include "board/game.h"
#include "board/influence.h"
#include "board/scoring.h"
#include "gtp/gtp_call.h"

namespace korvi {

std::string score_text(float score) {
    const double s = score;
    char text[64];
    // For example, -3.5 gives "W+3.5", with the sign turned into the colour, and 0.05 gives "0".
    if (s < -0.1) {
        std::snprintf(text, sizeof text, "W+%3.1f", -s);
    } else if (s > 0.1) {
        std::snprintf(text, sizeof text, "B+%3.1f", s);
    } else {
        return "0";
    }
    return text;
}

void gtp_mc_score(GtpCall& call) {
    gtp_ok(call, score_text(count_simple_area(call.game, call.game.komi)));
}

void gtp_final_score(GtpCall& call) {
    gtp_ok(call, score_text(score_after_dead_removal(call.game)));
}

void gtp_final_status_list(GtpCall& call) {
    const std::string status = arg_word(call);
    if (status == "alive") {
        gtp_ok(call, final_status_text(call.game, true));
    } else if (status == "dead") {
        gtp_ok(call, final_status_text(call.game, false));
    } else if (status == "seki") {
        gtp_ok(call);  // stones in seki are listed as alive
    } else {
        throw GtpError("unknown status");
    }
}

void gtp_influence(GtpCall& call) {
    gtp_ok(call);
    // The reply is already out, so an exception from here on reaches standard error only.
    print_influence(call.game, wide_influence(call.game));
}

}  // namespace korvi
