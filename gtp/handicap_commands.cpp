/*
 * Each handler checks for an empty board before reading arguments, hands the placement to the game
 * and replies last. A refusal is thrown as GtpError before any reply is written, so the dispatcher
 * still owes the one failure reply.
 */
#include "gtp/handicap_commands.h"

#include <string>
#include <vector>

#include "board/board.h"
#include "board/game.h"
#include "gtp/gtp_call.h"
#include "search/search_driver.h"
#include "search/tree_search.h"

namespace korvi {

namespace {

void require_empty_board(const Game& game) {
    if (!game_board_empty(game)) throw GtpError(kBoardNotEmpty);
}

// A missing or unreadable count is 0, which every caller refuses.
int count_or_zero(GtpCall& call) {
    int n = 0;
    // The reset matters for overflow: a number too large for int leaves INT_MAX in n, not 0.
    if (!(call.args >> n)) n = 0;
    return n;
}

// Where a search for black (not passing) would play.
int searched_handicap_stone(Game& game) {
    TreeSearch search(&game);
    return search_move(search, kBlack, kAvoidPass);
}

}  // namespace

void gtp_fixed_handicap(GtpCall& call) {
    require_empty_board(call.game);
    const int n = count_or_zero(call);
    if (!game_place_handicap(call.game, n)) throw GtpError(kBadHandicapCount);
    gtp_ok(call, occupied_list_text(call.game));
}

void gtp_place_free_handicap(GtpCall& call) {
    require_empty_board(call.game);
    const int n = count_or_zero(call);
    // The search goes in as a callback, for the stones that need a searched move.
    if (!game_place_free_handicap(call.game, n, searched_handicap_stone)) {
        throw GtpError(kBadHandicapCount);
    }
    gtp_ok(call, occupied_list_text(call.game));
}

void gtp_set_free_handicap(GtpCall& call) {
    require_empty_board(call.game);
    std::vector<std::string> vertices;
    std::string vertex;
    while (call.args >> vertex) vertices.push_back(vertex);
    // With no arguments the list is empty, and accepting it or not is the game's decision.
    if (!game_set_free_handicap(call.game, vertices)) throw GtpError("illegal move");
    gtp_ok(call);
}

}  // namespace korvi
