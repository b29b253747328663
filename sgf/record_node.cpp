#include "sgf/record_node.h"

namespace korvi {

namespace {

// Every node starts from the same empty position, and nearly every one is
// overwritten by its parent's when positions are applied: copying a ready
// one costs a fraction of initialising it. The hash keys are compile-time
// tables, so the copy is valid from the first use on.
const Position& blank_record_position() {
    static const Position blank = [] {
        Position position;
        init_position(position, kMaxBoardSize, 7.5f);
        return position;
    }();
    return blank;
}

}  // namespace

GameRecordNode::GameRecordNode() : position(blank_record_position()) {}

void record_node_init(GameRecordNode& node) { node = GameRecordNode(); }

void record_node_copy(GameRecordNode& destination, const GameRecordNode& source) {
    if (&destination != &source) destination = source;
}

GameRecordNode& append_child_node(GameRecordNode& node, const GameRecordNode& child) {
    node.children.push_back(child);
    return node.children.back();
}

GameRecordNode* first_child_node(GameRecordNode& node) {
    return node.children.empty() ? nullptr : &node.children.front();
}

const GameRecordNode* first_child_node(const GameRecordNode& node) {
    return node.children.empty() ? nullptr : &node.children.front();
}

unsigned main_line_length(const GameRecordNode& node) {
    unsigned length = 0;
    for (const GameRecordNode* n = first_child_node(node); n; n = first_child_node(*n)) ++length;
    return length;
}

void add_property_value(GameRecordNode& node, const std::string& name, const std::string& value) {
    node.properties.emplace(name, value);
}

const std::string* first_property_value(const GameRecordNode& node, const std::string& name) {
    // lower_bound, not find: find may return any of several equal keys.
    auto it = node.properties.lower_bound(name);
    return it == node.properties.end() || it->first != name ? nullptr : &it->second;
}

}  // namespace korvi
