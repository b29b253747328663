/*
 * Takes the next argument word as the file name for tune_run, or logs a message when there is
 * none.
 */
#include "gtp/tune_command.h"

#include <string>

#include "board/log.h"
#include "gtp/gtp_call.h"
#include "tools/tune.h"

namespace korvi {

void gtp_tune(GtpCall& call) {
    std::string file_name;
    if (!(call.args >> file_name)) {
        log_printf("tune: missing file name\n");
        return;
    }
    tune_run(file_name);
}

}  // namespace korvi
