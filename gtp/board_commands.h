#pragma once
// The board and game commands: boardsize, clear_board, komi, play, undo,
// showboard, and kgs-chat (which always fails).

namespace korvi {

struct GtpCall;

void gtp_boardsize(GtpCall& call);
void gtp_clear_board(GtpCall& call);
// komi K: the komi of the current position and of every history entry.
void gtp_komi(GtpCall& call);
void gtp_play(GtpCall& call);
void gtp_undo(GtpCall& call);
void gtp_showboard(GtpCall& call);
void gtp_kgs_chat(GtpCall& call);

}  // namespace korvi
