#pragma once
// A game-record tree: one node per SGF node, each holding the position
// reached after its own move and setup properties.
//
// Nodes own their children by value; the first child is the main line.
// Appending a child can move the existing children in memory, so never keep
// a pointer or reference to a child across an append to the same parent.
//
// Records are untrusted input. The reader bounds every tree it builds
// (kMaxRecordNodes, kMaxRecordDepth, kMaxRecordValues) and every position it
// computes (kMaxPositionPlays), so a hostile file costs at most a few hundred
// megabytes and a shallow stack: copying and destroying a tree recurse once
// per level, nothing else does.

#include <map>
#include <string>
#include <vector>

#include "board/position.h"

namespace korvi {

constexpr int kMaxRecordNodes = 10000;
constexpr int kMaxRecordDepth = 1000;     // levels below the root
constexpr int kMaxRecordValues = 100000;  // property values in one record
// Plays (moves, passes and setup stones) in one position's history. Bounds
// the hash histories that every node copies from its parent.
constexpr int kMaxPositionPlays = 2000;

struct GameRecordNode {
    Position position;
    std::vector<GameRecordNode> children;
    // Equal names keep their values in the order read (multimap inserts at
    // the upper bound of the key).
    std::multimap<std::string, std::string> properties;

    // A fresh node as record_node_init leaves it.
    GameRecordNode();
};

// No children, no properties, an empty 25x25 position with komi 7.5.
void record_node_init(GameRecordNode& node);

// Deep copy: position, children (recursively) and properties.
void record_node_copy(GameRecordNode& destination, const GameRecordNode& source);

// Appends a copy of child and returns the new last child.
GameRecordNode& append_child_node(GameRecordNode& node, const GameRecordNode& child);

// The main-line child, or null for a leaf.
GameRecordNode* first_child_node(GameRecordNode& node);
const GameRecordNode* first_child_node(const GameRecordNode& node);

// Nodes after this one along first children (0 for a leaf).
unsigned main_line_length(const GameRecordNode& node);

// Adds (name, value) after any entries of the same name.
void add_property_value(GameRecordNode& node, const std::string& name, const std::string& value);

// First value of a property, or null when the node has none.
const std::string* first_property_value(const GameRecordNode& node, const std::string& name);

}  // namespace korvi
