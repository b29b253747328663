/*
 * Loads a record in two steps whose order matters: parsing fills in the properties, from which the
 * second step computes the nodes' positions.
 */
#include "sgf/record_loading.h"

#include "sgf/game_collection.h"
#include "sgf/record_apply.h"
#include "sgf/sgf_parser.h"

namespace korvi {

void load_game_text(GameRecordNode& node, std::string_view text) {
    parse_sgf_text(text, node);
    apply_node_properties(node);
}

void load_game_from_file(GameRecordNode& node, const std::string& file_name, int index) {
    const std::string text = read_game_text(file_name, index);
    load_game_text(node, text);
}

}  // namespace korvi
