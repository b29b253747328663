#include "sgf/main_line_game.h"

#include <algorithm>

#include "sgf/record_loading.h"
#include "sgf/sgf_error.h"
#include "sgf/sgf_point.h"

namespace korvi {

namespace {

// The point on the game's own board; off it or occupied is an illegal move.
int checked_move(const Game& game, const std::string& text) {
    int vertex = 0;
    try {
        vertex = sgf_point_to_vertex(game, text);
    } catch (const SgfError&) {
        throw SgfError(kSgfErrorMove);
    }
    if (vertex != kPass && game.square[vertex] != kEmpty) throw SgfError(kSgfErrorMove);
    return vertex;
}

bool has_setup(const GameRecordNode& node) {
    for (const char* name : {"AB", "AW", "AE", "PL"})
        if (first_property_value(node, name)) return true;
    return false;
}

}  // namespace

Game position_after_main_line(const GameRecordNode& root, int move_count) {
    Game game;
    game_construct(game);
    static_cast<Position&>(game) = root.position;
    // One history entry per move, known up front: growing the vector of
    // large positions entry by entry would copy the whole history again and
    // again.
    const size_t moves = std::min<size_t>(main_line_length(root), static_cast<size_t>(std::max(move_count, 0)));
    game.history.reserve(moves + 1);
    game_anchor_history(game);

    int expected = root.position.to_move;
    const GameRecordNode* node = &root;
    for (int i = 1; i <= move_count; ++i) {
        node = first_child_node(*node);
        if (!node) break;
        if (has_setup(*node)) {
            // Stones put on or taken off mid-record: the node's position (its
            // move included) becomes the start, as the root's is.
            if (node->position.board_size != game.board_size) throw SgfError(kSgfErrorMove);
            static_cast<Position&>(game) = node->position;
            game_anchor_history(game);
            expected = game.to_move;
            continue;
        }
        const std::string* text = first_property_value(*node, expected == kWhite ? "W" : "B");
        if (!text) continue;
        // A node whose SZ restarted its board holds no move of this game.
        if (node->position.board_size != game.board_size) throw SgfError(kSgfErrorMove);
        game_play_current(game, checked_move(game, *text));
        expected = 1 - expected;
    }
    return game;
}

Game load_game_for_play(const std::string& file_name, int move_count) {
    GameRecordNode root;
    load_game_from_file(root, file_name, 0);
    return position_after_main_line(root, move_count);
}

}  // namespace korvi
