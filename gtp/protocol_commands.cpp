/*
 * Fixed answers, plus two queries that read the dispatcher's own table, so the names they report
 * cannot drift from its listed rows.
 */
#include "gtp/protocol_commands.h"

#include <cstring>

#include "board/version.h"
#include "gtp/gtp_call.h"
#include "gtp/gtp_dispatch.h"

namespace korvi {

void gtp_protocol_version(GtpCall& call) { gtp_ok(call, "2"); }

void gtp_name(GtpCall& call) { gtp_ok(call, "Korvi"); }

void gtp_version(GtpCall& call) { gtp_ok(call, kKorviVersion); }

// Only replies; gtp_execute ends the program by recognising this handler's address.
void gtp_quit(GtpCall& call) { gtp_ok(call); }

void gtp_known_command(GtpCall& call) {
    const std::string name = arg_word(call);
    for (const char* entry : gtp_command_names(GtpCommandSet::kListed)) {
        // Unlisted commands answer false although they run, for example "known_command bench".
        if (name == entry) {
            gtp_ok(call, "true");
            return;
        }
    }
    gtp_ok(call, "false");
}

void gtp_list_commands(GtpCall& call) {
    std::string text;
    for (const char* entry : gtp_command_names(GtpCommandSet::kListed)) {
        if (!text.empty()) text += '\n';
        text += entry;
    }
    gtp_ok(call, text);
}

}  // namespace korvi
