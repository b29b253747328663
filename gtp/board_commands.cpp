#include "gtp/board_commands.h"

#include "board/board.h"
#include "board/clock.h"
#include "board/game.h"
#include "gtp/gtp_call.h"

namespace korvi {

void gtp_boardsize(GtpCall& call) {
    const int size = arg_int(call);
    if (size < 2 || size > kMaxBoardSize) throw GtpError("unacceptable size");
    init_game(call.game, size);
    gtp_ok(call);
}

void gtp_clear_board(GtpCall& call) {
    game_clear(call.game);
    gtp_ok(call);
}

void gtp_komi(GtpCall& call) {
    const float komi = arg_float(call);
    // The whole history: undo copies an entry back, and must not bring back
    // the komi the game had before this command.
    call.game.komi = komi;
    for (Position& entry : call.game.history) entry.komi = komi;
    gtp_ok(call);
}

void gtp_play(GtpCall& call) {
    // Controllers differ in how they write a pass; any mention of one passes
    // for the side to move. A resignation is never played: the game goes on.
    if (call.text.find("pass") != std::string::npos ||
        call.text.find("resign") != std::string::npos) {
        game_play(call.game, call.game.to_move, kPass);
        gtp_ok(call);
        return;
    }
    const std::string colour = arg_word(call);
    const std::string vertex = arg_word(call);
    if (!game_play_text(call.game, colour, vertex)) throw GtpError("illegal move");
    gtp_ok(call);
}

void gtp_undo(GtpCall& call) {
    if (!game_step_back(call.game)) throw GtpError("cannot undo");
    gtp_ok(call);
}

void gtp_showboard(GtpCall& call) {
    gtp_ok(call);
    display_position(call.game);
    display_clocks(call.game.clock);
}

void gtp_kgs_chat(GtpCall&) {
    throw GtpError("I'm a go bot, not a chat bot.");
}

}  // namespace korvi
