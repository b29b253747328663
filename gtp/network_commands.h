#pragma once
// The network tools as GTP commands: nettune, netbench, predict. Each replies
// with an empty success; none changes the game.

namespace korvi {

struct GtpCall;

// nettune <collection> [training file] [testing file]
void gtp_nettune(GtpCall& call);
void gtp_netbench(GtpCall& call);
void gtp_predict(GtpCall& call);

}  // namespace korvi
