#pragma once
// SGF text to record tree. Structure only: positions are computed
// afterwards (apply_node_properties).
//
// One variation level per "(...)": "(" appends a child to the level's
// current node and reads the variation into it, ";" appends a child and
// moves down to it, an upper-case run names a property whose "[...]" values
// go to the current node. A ")" that closes no variation read by this level
// ends it and is left for the enclosing one. Everything else outside values
// is ignored; a stray "[...]" (a value with no property name before it) is
// read and dropped, so value text is never taken for structure.
//
// Levels are kept on a heap stack, not the call stack. The reader raises
// SgfError(kSgfErrorTooLarge) past kMaxRecordNodes new nodes,
// kMaxRecordDepth levels below node or kMaxRecordValues values; what was read
// up to then stays in the tree. The end of the input ends everything,
// inside a value too (the value read so far is kept).

#include <istream>
#include <string_view>

#include "sgf/record_node.h"

namespace korvi {

// Reads from the stream up to its end or up to a ")" that closes nothing
// (left unread).
void parse_sgf_stream(std::istream& in, GameRecordNode& node);

// The same on a text in memory (the fast path of the collection readers).
void parse_sgf_text(std::string_view text, GameRecordNode& node);

}  // namespace korvi
