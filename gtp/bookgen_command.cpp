/*
 * Takes one file name from the command's arguments and starts the book generation with it.
 */
#include "gtp/bookgen_command.h"

#include <string>

#include "board/log.h"
#include "gtp/gtp_call.h"
#include "tools/bookgen.h"

namespace korvi {

void gtp_bookgen(GtpCall& call) {
    std::string file_name;
    // Extraction stops at whitespace, so "my games.sgf" would yield just "my".
    if (!(call.args >> file_name)) {
        log_printf("bookgen: missing file name\n");
        return;
    }
    bookgen_run(file_name);
}

}  // namespace korvi
