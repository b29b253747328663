#pragma once
// The GTP dispatcher: one input line in, at most one reply out.

#include <string>
#include <vector>

namespace korvi {

struct Game;
struct GtpCall;

using GtpHandler = void (*)(GtpCall&);

enum class GtpCommandSet {
    kListed,  // what list_commands and known_command advertise, in list order;
              // quit stands in it twice, as controllers have long seen it
    kAll,     // every command the dispatcher runs, each once; offline work and
              // kgs-chat are accepted but not listed
};

// The names of the dispatcher's command table, in its order.
std::vector<const char*> gtp_command_names(GtpCommandSet set);

// Cleans the line, drops lines that get no reply, takes off the id, runs the
// first matching command of the table and writes its reply. Nothing in the
// line can end the process: a handler's exception becomes its failure reply
// (or a message on standard error for commands without reply). Returns false
// when the program should end (quit after its reply, exit), true otherwise.
bool gtp_execute(Game& game, const std::string& line);

// Runs one handler. Whatever it throws becomes its one failure reply when a
// reply is still owed (`replies` and none written yet), else a line on
// standard error; nothing propagates.
void gtp_run_handler(GtpHandler handler, GtpCall& call, bool replies);

}  // namespace korvi
