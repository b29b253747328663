/*
 * Reads the file name and move count, builds the recorded game apart from the current one, and
 * swaps it in once loading has succeeded.
 */
#include "gtp/loadsgf_command.h"

#include <exception>
#include <string>

#include "board/game.h"
#include "gtp/gtp_call.h"
#include "platform/checked_file.h"
#include "sgf/main_line_game.h"

namespace korvi {

namespace {

constexpr int kAllMoves = 999;

}  // namespace

void gtp_loadsgf(GtpCall& call) {
    const std::string name = arg_word(call);
    int moves = kAllMoves;
    // Unreadable text such as "x" sets moves to 0, the setup position, so restore the default.
    if (!(call.args >> moves)) moves = kAllMoves;

    Game loaded;
    try {
        const CheckedFile file(name, kMaxRecordBytes);
        loaded = load_game_for_play(file.path(), moves);
    } catch (const std::exception& e) {
        throw GtpError(std::string("cannot load file: ") + e.what());
    }
    call.game = std::move(loaded);
    gtp_ok(call);
}

}  // namespace korvi
