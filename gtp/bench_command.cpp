/*
 * Hands the call's game to the playout benchmark, leaving any arguments unread.
 */
#include "gtp/bench_command.h"

#include "board/playout_bench.h"
#include "gtp/gtp_call.h"

namespace korvi {

void gtp_bench(GtpCall& call) { playout_bench_run(call.game); }

}  // namespace korvi
