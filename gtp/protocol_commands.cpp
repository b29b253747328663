#include "gtp/protocol_commands.h"

#include <cstring>

#include "board/version.h"
#include "gtp/gtp_call.h"
#include "gtp/gtp_dispatch.h"

namespace korvi {

const std::array<const char*, 27> gtp_commands = {
    "protocol_version", "name", "version", "quit", "known_command", "list_commands", "quit",
    "boardsize", "clear_board", "komi", "play", "genmove", "showboard", "undo", "final_score",
    "final_status_list", "time_settings", "time_left", "influence", "mc_score",
    "kgs-genmove_cleanup", "fixed_handicap", "place_free_handicap", "set_free_handicap",
    "loadsgf", "kgs-time_settings", ""};

void gtp_protocol_version(GtpCall& call) { gtp_ok(call, "2"); }

void gtp_name(GtpCall& call) { gtp_ok(call, "Korvi"); }

void gtp_version(GtpCall& call) { gtp_ok(call, kKorviVersion); }

void gtp_quit(GtpCall& call) { gtp_ok(call); }

void gtp_known_command(GtpCall& call) {
    const std::string name = arg_word(call);
    for (const char* entry : gtp_commands) {
        if (*entry == '\0') break;
        if (name == entry) {
            gtp_ok(call, "true");
            return;
        }
    }
    gtp_ok(call, "false");
}

void gtp_list_commands(GtpCall& call) {
    std::string text;
    for (const char* entry : gtp_commands) {
        if (*entry == '\0') break;
        if (!text.empty()) text += '\n';
        text += entry;
    }
    gtp_ok(call, text);
}

}  // namespace korvi
