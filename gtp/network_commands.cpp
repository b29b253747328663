/*
 * Thin wrappers that run a tool to its end and then reply, so an exception from the tool becomes
 * the failure reply.
 */
#include "gtp/network_commands.h"

#include <string>

#include "board/game.h"
#include "gtp/gtp_call.h"
#include "tools/netbench.h"
#include "tools/nettune.h"
#include "tools/predict.h"

namespace korvi {

void gtp_nettune(GtpCall& call) {
    std::string file, training = kDefaultTrainingFile, testing = kDefaultTestingFile;
    call.args >> file;
    if (file.empty()) throw GtpError(kSyntaxError);
    // Extraction at the end of the text leaves its string untouched, so an omitted name keeps its
    // default.
    call.args >> training >> testing;
    gather_training_data({file}, training, testing);
    gtp_ok(call);
}

void gtp_netbench(GtpCall& call) {
    netbench_run(call.game);
    gtp_ok(call);
}

void gtp_predict(GtpCall& call) {
    predict_run(call.game);
    gtp_ok(call);
}

}  // namespace korvi
