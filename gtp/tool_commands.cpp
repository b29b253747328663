#include "gtp/tool_commands.h"

#include <string>

#include "gtp/gtp_call.h"
#include "tools/genesplit.h"
#include "tools/genetune.h"
#include "tools/pn.h"

namespace korvi {

void gtp_pn(GtpCall& call) {
    pn_scan_board(call.game);
    gtp_ok(call);
}

// The reader's failures leave as exceptions: the dispatcher turns them into
// the failure reply, after the files already written.
void gtp_genesplit(GtpCall& call) {
    const std::string file_name = arg_word(call);
    genesplit_run(file_name);
    gtp_ok(call);
}

void gtp_genetune(GtpCall& call) {
    if (!genetune_run()) {
        gtp_fail(call, "no position files");
        return;
    }
    gtp_ok(call);
}

}  // namespace korvi
