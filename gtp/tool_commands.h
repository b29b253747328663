#pragma once
// The offline tools of the command loop. Each runs on the command thread
// until it is done and then answers with the empty success reply; a file
// that cannot be read is a failure reply with the reader's message.
//
//   pn              proof-number life search on every string of the
//                   current position (tools/pn.h); the game is not changed
//   genesplit FILE  won and lost positions of a collection (tools/genesplit.h)
//   genetune        genetic search over playout pattern weights on those
//                   positions (tools/genetune.h)

namespace korvi {

struct GtpCall;

void gtp_pn(GtpCall& call);
void gtp_genesplit(GtpCall& call);
void gtp_genetune(GtpCall& call);

}  // namespace korvi
