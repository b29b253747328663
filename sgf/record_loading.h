#pragma once
// Text or file to a record tree with every node's position computed.
//
// Both fill `node` in place and leave it holding what was read and applied
// up to a failure (the collection tools use a game as far as it went);
// callers that need all-or-nothing load into a fresh node and discard it on
// failure.

#include <string>
#include <string_view>

#include "sgf/record_node.h"

namespace korvi {

// Parses one game's text into node and applies its properties.
void load_game_text(GameRecordNode& node, std::string_view text);

// Game `index` (0-based) of the file (read_game_text), then load_game_text.
void load_game_from_file(GameRecordNode& node, const std::string& file_name, int index);

}  // namespace korvi
