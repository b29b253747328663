#include "gtp/gtp_dispatch.h"

#include <cstdio>
#include <exception>

#include "gtp/bench_command.h"
#include "gtp/board_commands.h"
#include "gtp/bookgen_command.h"
#include "gtp/gtp_call.h"
#include "gtp/gtp_line.h"
#include "gtp/gtp_reply.h"
#include "gtp/handicap_commands.h"
#include "gtp/loadsgf_command.h"
#include "gtp/move_commands.h"
#include "gtp/network_commands.h"
#include "gtp/protocol_commands.h"
#include "gtp/score_commands.h"
#include "gtp/time_commands.h"
#include "gtp/tool_commands.h"
#include "gtp/tune_command.h"

namespace korvi {

namespace {

enum class Match {
    kWhole,  // the command text is exactly the name
    kWord,   // the name, alone or followed by a blank and arguments
};

struct CommandEntry {
    const char* name;
    Match match;
    bool replies;      // false: the command writes no reply (errors go to stderr)
    GtpHandler handler;  // null: not available in this build yet, "unknown command"
};

constexpr bool kReply = true;
constexpr bool kNoReply = false;

// Tested top to bottom; the first entry that matches wins. A command that is
// not built yet has a null handler and answers "unknown command"; building
// it means writing its handler (gtp/<topic>_commands.h) and naming it in its
// row here. Commands are kept in this order although whole-word matching
// makes it matter only for names with a common first word.
const CommandEntry kCommands[] = {
    {"protocol_version", Match::kWhole, kReply, gtp_protocol_version},
    {"name", Match::kWhole, kReply, gtp_name},
    {"version", Match::kWhole, kReply, gtp_version},
    {"quit", Match::kWhole, kReply, gtp_quit},
    {"known_command", Match::kWord, kReply, gtp_known_command},
    {"list_commands", Match::kWord, kReply, gtp_list_commands},
    {"boardsize", Match::kWord, kReply, gtp_boardsize},
    {"clear_board", Match::kWord, kReply, gtp_clear_board},
    {"komi", Match::kWord, kReply, gtp_komi},
    {"play", Match::kWord, kReply, gtp_play},
    {"genmove", Match::kWord, kReply, gtp_genmove},
    {"kgs-genmove_cleanup", Match::kWord, kReply, gtp_kgs_genmove_cleanup},
    {"undo", Match::kWord, kReply, gtp_undo},
    {"showboard", Match::kWord, kReply, gtp_showboard},
    {"mc_score", Match::kWord, kReply, gtp_mc_score},
    {"final_score", Match::kWord, kReply, gtp_final_score},
    {"final_status_list", Match::kWord, kReply, gtp_final_status_list},
    {"time_settings", Match::kWord, kReply, gtp_time_settings},
    {"time_left", Match::kWord, kReply, gtp_time_left},
    {"auto", Match::kWord, kNoReply, gtp_auto},
    {"bench", Match::kWord, kNoReply, gtp_bench},
    {"go", Match::kWord, kNoReply, gtp_go},
    {"influence", Match::kWord, kReply, gtp_influence},
    {"fixed_handicap", Match::kWord, kReply, gtp_fixed_handicap},
    {"place_free_handicap", Match::kWord, kReply, gtp_place_free_handicap},
    {"set_free_handicap", Match::kWord, kReply, gtp_set_free_handicap},
    {"loadsgf", Match::kWord, kReply, gtp_loadsgf},
    {"kgs-chat", Match::kWord, kReply, gtp_kgs_chat},
    {"kgs-time_settings", Match::kWord, kReply, gtp_kgs_time_settings},
    {"tune", Match::kWord, kNoReply, gtp_tune},
    {"genetune", Match::kWord, kReply, gtp_genetune},
    {"genesplit", Match::kWord, kReply, gtp_genesplit},
    {"pn", Match::kWord, kReply, gtp_pn},
    {"nettune", Match::kWord, kReply, gtp_nettune},
    {"netbench", Match::kWord, kReply, gtp_netbench},
    {"predict", Match::kWord, kReply, gtp_predict},
    {"bookgen", Match::kWord, kNoReply, gtp_bookgen},
};

bool matches(const CommandEntry& entry, const std::string& text) {
    const std::string::size_type n = std::char_traits<char>::length(entry.name);
    if (text.compare(0, n, entry.name) != 0) return false;
    if (text.size() == n) return true;
    return entry.match == Match::kWord && text[n] == ' ';
}

const CommandEntry* find_command(const std::string& text) {
    for (const CommandEntry& entry : kCommands) {
        if (matches(entry, text)) return entry.handler ? &entry : nullptr;
    }
    return nullptr;
}

// A reply is still owed when the handler failed before writing one; after a
// reply (or for a command without one) the message can only go to stderr.
void report_failure(GtpCall& call, bool replies, const char* message) {
    if (replies && !call.replied) {
        gtp_fail(call, message);
    } else {
        std::fprintf(stderr, "%s\n", message);
    }
}

}  // namespace

void gtp_run_handler(GtpHandler handler, GtpCall& call, bool replies) {
    try {
        handler(call);
    } catch (const std::exception& e) {
        report_failure(call, replies, e.what());
    } catch (...) {
        report_failure(call, replies, "internal error");
    }
}

bool gtp_execute(Game& game, const std::string& line) {
    const std::string cleaned = gtp_clean_line(line);
    if (cleaned.empty()) return true;  // blank or comment only: no reply
    if (cleaned == "exit") return false;

    GtpCommandText cmd = gtp_split_id(cleaned);
    if (!cmd.id_valid) {
        gtp_reply_fail(kNoCommandId, "invalid command id");
        return true;
    }
    const CommandEntry* entry = find_command(cmd.text);
    GtpCall call(cmd.id, std::move(cmd.text), game);
    if (!entry) {
        gtp_fail(call, "unknown command");
        return true;
    }
    gtp_run_handler(entry->handler, call, entry->replies);
    return entry->handler != gtp_quit;
}

}  // namespace korvi
