#include "gtp/tool_commands.h"

#include "gtp/gtp_call.h"
#include "tools/pn.h"

namespace korvi {

void gtp_pn(GtpCall& call) {
    pn_scan_board(call.game);
    gtp_ok(call);
}

}  // namespace korvi
