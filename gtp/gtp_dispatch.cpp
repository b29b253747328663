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

enum class Listing {
    kListed,       // named by list_commands and known to known_command
    kUnlisted,     // accepted, not advertised: offline work and kgs-chat
    kListedAgain,  // a second listing of an earlier row's command, never run
};

struct CommandEntry {
    const char* name;
    Match match;
    bool replies;      // false: the command writes no reply (errors go to stderr)
    GtpHandler handler;
    Listing listing;
};

constexpr bool kReply = true;
constexpr bool kNoReply = false;
constexpr Listing kListed = Listing::kListed;
constexpr Listing kUnlisted = Listing::kUnlisted;

// The one list of the commands: the dispatcher, list_commands, known_command
// and the fuzz tests all read it. Tested top to bottom; the first entry that
// matches wins. A new command is its handler (gtp/<topic>_commands.h) and
// its row here. The listed rows come first, in the order list_commands
// gives them; whole-word matching makes the order matter only for names with
// a common first word.
const CommandEntry kCommands[] = {
    {"protocol_version", Match::kWhole, kReply, gtp_protocol_version, kListed},
    {"name", Match::kWhole, kReply, gtp_name, kListed},
    {"version", Match::kWhole, kReply, gtp_version, kListed},
    {"quit", Match::kWhole, kReply, gtp_quit, kListed},
    {"known_command", Match::kWord, kReply, gtp_known_command, kListed},
    {"list_commands", Match::kWord, kReply, gtp_list_commands, kListed},
    // quit stands in the list twice, as controllers have long seen it.
    {"quit", Match::kWhole, kReply, gtp_quit, Listing::kListedAgain},
    {"boardsize", Match::kWord, kReply, gtp_boardsize, kListed},
    {"clear_board", Match::kWord, kReply, gtp_clear_board, kListed},
    {"komi", Match::kWord, kReply, gtp_komi, kListed},
    {"play", Match::kWord, kReply, gtp_play, kListed},
    {"genmove", Match::kWord, kReply, gtp_genmove, kListed},
    {"showboard", Match::kWord, kReply, gtp_showboard, kListed},
    {"undo", Match::kWord, kReply, gtp_undo, kListed},
    {"final_score", Match::kWord, kReply, gtp_final_score, kListed},
    {"final_status_list", Match::kWord, kReply, gtp_final_status_list, kListed},
    {"time_settings", Match::kWord, kReply, gtp_time_settings, kListed},
    {"time_left", Match::kWord, kReply, gtp_time_left, kListed},
    {"influence", Match::kWord, kReply, gtp_influence, kListed},
    {"mc_score", Match::kWord, kReply, gtp_mc_score, kListed},
    {"kgs-genmove_cleanup", Match::kWord, kReply, gtp_kgs_genmove_cleanup, kListed},
    {"fixed_handicap", Match::kWord, kReply, gtp_fixed_handicap, kListed},
    {"place_free_handicap", Match::kWord, kReply, gtp_place_free_handicap, kListed},
    {"set_free_handicap", Match::kWord, kReply, gtp_set_free_handicap, kListed},
    {"loadsgf", Match::kWord, kReply, gtp_loadsgf, kListed},
    {"kgs-time_settings", Match::kWord, kReply, gtp_kgs_time_settings, kListed},
    {"auto", Match::kWord, kNoReply, gtp_auto, kUnlisted},
    {"bench", Match::kWord, kNoReply, gtp_bench, kUnlisted},
    {"go", Match::kWord, kNoReply, gtp_go, kUnlisted},
    {"kgs-chat", Match::kWord, kReply, gtp_kgs_chat, kUnlisted},
    {"tune", Match::kWord, kNoReply, gtp_tune, kUnlisted},
    {"genetune", Match::kWord, kReply, gtp_genetune, kUnlisted},
    {"genesplit", Match::kWord, kReply, gtp_genesplit, kUnlisted},
    {"pn", Match::kWord, kReply, gtp_pn, kUnlisted},
    {"nettune", Match::kWord, kReply, gtp_nettune, kUnlisted},
    {"netbench", Match::kWord, kReply, gtp_netbench, kUnlisted},
    {"predict", Match::kWord, kReply, gtp_predict, kUnlisted},
    {"bookgen", Match::kWord, kNoReply, gtp_bookgen, kUnlisted},
};

bool matches(const CommandEntry& entry, const std::string& text) {
    const std::string::size_type n = std::char_traits<char>::length(entry.name);
    if (text.compare(0, n, entry.name) != 0) return false;
    if (text.size() == n) return true;
    return entry.match == Match::kWord && text[n] == ' ';
}

const CommandEntry* find_command(const std::string& text) {
    for (const CommandEntry& entry : kCommands) {
        if (matches(entry, text)) return &entry;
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

std::vector<const char*> gtp_command_names(GtpCommandSet set) {
    std::vector<const char*> names;
    for (const CommandEntry& entry : kCommands) {
        const bool listed = entry.listing != Listing::kUnlisted;
        const bool own_row = entry.listing != Listing::kListedAgain;
        if (set == GtpCommandSet::kListed ? listed : own_row) names.push_back(entry.name);
    }
    return names;
}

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
