#pragma once
// bench: the playout benchmark on the current game. It writes no reply.

namespace korvi {

struct GtpCall;

void gtp_bench(GtpCall& call);

}  // namespace korvi
