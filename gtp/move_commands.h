#pragma once
// The commands that let the engine move: genmove, kgs-genmove_cleanup, go
// and auto. Each search runs on a fresh search object that lives for that
// one move.

namespace korvi {

struct Game;
struct GtpCall;

// genmove COLOUR: searches, plays and answers the move, then ponders.
void gtp_genmove(GtpCall& call);
// kgs-genmove_cleanup COLOUR: as genmove, but the search avoids passing so
// that dead stones get captured; never ponders.
void gtp_kgs_genmove_cleanup(GtpCall& call);
// go: one move for the side to move, shown on standard error; no reply.
void gtp_go(GtpCall& call);
// auto: the engine plays both sides until two passes in a row; the board
// after every move on standard error; no reply.
void gtp_auto(GtpCall& call);

// Ponders on a fresh search until input is waiting, when pondering is on
// and the game's last move is not a resignation. Called after a reply.
void ponder_after_reply(Game& game);

}  // namespace korvi
