/*
 * Every move here follows the same path: search on a temporary tree, play the result into the
 * game, then show it. The GTP commands take the colour from the argument and reply with the
 * vertex, while go and auto use the side to move and write no reply. Pondering builds its own tree
 * on the position after the move.
 */
#include "gtp/move_commands.h"

#include "board/board.h"
#include "board/clock.h"
#include "board/colour_word.h"
#include "board/game.h"
#include "board/log.h"
#include "board/options.h"
#include "gtp/gtp_call.h"
#include "search/ponder.h"
#include "search/search_driver.h"
#include "search/tree_search.h"

namespace korvi {

namespace {

int arg_colour(GtpCall& call) {
    const int colour = colour_from_word(arg_word(call));
    if (colour < 0) throw GtpError("syntax error");
    return colour;
}

// One search on its own object; the object is gone before the move is
// played, so nothing of the tree outlives the call.
int search_once(Game& game, int colour, int flags) {
    TreeSearch search(&game);
    return search_move(search, colour, flags);
}

}  // namespace

void ponder_after_reply(Game& game) {
    if (!option_ponder || game.last_move == kResign) return;
    TreeSearch search(&game);
    ponder_until_input(search);
}

void gtp_genmove(GtpCall& call) {
    const int colour = arg_colour(call);
    const int move = search_once(call.game, colour, 0);
    game_play(call.game, colour, move);
    gtp_ok(call, vertex_text(call.game, move));
    // Must follow the reply: pondering lasts until input arrives, and a controller still waiting
    // for the move may send none.
    ponder_after_reply(call.game);
}

void gtp_kgs_genmove_cleanup(GtpCall& call) {
    const int colour = arg_colour(call);
    // Before the search, so that it starts from a position with earlier passes cleared.
    position_clear_passes(call.game);
    const int move = search_once(call.game, colour, kAvoidPass);
    game_play(call.game, colour, move);
    gtp_ok(call, vertex_text(call.game, move));
}

void gtp_go(GtpCall& call) {
    const int move = search_once(call.game, call.game.to_move, 0);
    game_play_current(call.game, move);
    log_printf("%s\n", vertex_text(call.game, move).c_str());
}

void gtp_auto(GtpCall& call) {
    Game& game = call.game;
    // The test comes last, so one move is played even when the game already stands at two passes.
    do {
        const int move = search_once(game, game.to_move, 0);
        game_play_current(game, move);
        display_position(game);
        display_clocks(game.clock);
    } while (game.passes < 2);
}

}  // namespace korvi
