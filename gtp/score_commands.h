#pragma once
// Scoring and analysis: mc_score, final_score, final_status_list, influence.
// None changes the game (the playouts they run only feed the ownership
// statistics).

#include <string>

namespace korvi {

struct GtpCall;

// "B+%3.1f" / "W+%3.1f" for a score beyond 0.1 either way, else "0".
std::string score_text(float score);

void gtp_mc_score(GtpCall& call);
void gtp_final_score(GtpCall& call);
// final_status_list alive|dead: one line per string; seki: empty (those
// stones count as alive); a missing word fails with "syntax not understood",
// any other with "unknown status".
void gtp_final_status_list(GtpCall& call);
// Replies first, then the map on standard error.
void gtp_influence(GtpCall& call);

}  // namespace korvi
