#include "sgf/record_apply.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/zobrist.h"
#include "sgf/sgf_error.h"
#include "sgf/sgf_point.h"

namespace korvi {

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whole text (blanks around allowed) as a number; false for anything else.
bool parse_long(const std::string& text, long& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    out = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE) return false;
    while (end < begin + text.size() && is_space(*end)) ++end;
    return end == begin + text.size();
}

bool parse_double(const std::string& text, double& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    if (end == begin) return false;
    while (end < begin + text.size() && is_space(*end)) ++end;
    return end == begin + text.size();
}

void apply_own_properties(GameRecordNode& node) {
    Position& position = node.position;
    if (const std::string* gm = first_property_value(node, "GM"); gm && *gm != "1")
        throw SgfError(kSgfErrorNotGo);
    if (const std::string* sz = first_property_value(node, "SZ")) {
        long size = 0;
        if (!parse_long(*sz, size) || size < 2 || size > kMaxBoardSize) throw SgfError(kSgfErrorSize);
        init_position(position, static_cast<int>(size), 7.5f);
    }
    if (const std::string* km = first_property_value(node, "KM")) {
        double komi = 0;
        // Checked after narrowing: a finite double can still overflow a float.
        if (!parse_double(*km, komi) || !std::isfinite(static_cast<float>(komi)))
            throw SgfError(kSgfErrorKomi);
        const int32_t handicap = position.handicap;
        init_position(position, position.board_size, static_cast<float>(komi));
        position.handicap = handicap;
    }
    if (const std::string* ha = first_property_value(node, "HA")) {
        double handicap = 0;
        const int points = position.board_size * position.board_size;
        // Bounded before the conversion: out-of-range float-to-int is undefined.
        if (!parse_double(*ha, handicap) || !(handicap >= 0 && handicap <= points))
            throw SgfError(kSgfErrorHandicap);
        position.handicap = static_cast<int32_t>(handicap);
    }
    // Setup: points cleared first, then black and white stones. A setup
    // describes a position, so nothing in it may capture: a stone that
    // leaves a string of either colour without liberties refuses the record.
    {
        auto [it, last] = node.properties.equal_range("AE");
        for (; it != last; ++it) {
            const int vertex = sgf_text_to_vertex(node, it->second);
            if (vertex >= 0 && position.square[vertex] <= kWhite) position_remove_stone(position, vertex);
        }
    }
    for (const char* name : {"AB", "AW"}) {
        const int colour = name[1] == 'B' ? kBlack : kWhite;
        auto [it, last] = node.properties.equal_range(name);
        for (; it != last; ++it) {
            const int vertex = sgf_text_to_vertex(node, it->second);
            const int stones = position.stones_on_board[kBlack] + position.stones_on_board[kWhite];
            play_into_node(node, colour, vertex);
            if (vertex >= 0 &&
                position.stones_on_board[kBlack] + position.stones_on_board[kWhite] != stones + 1)
                throw SgfError(kSgfErrorSetup);
        }
    }
    if (const std::string* pl = first_property_value(node, "PL")) {
        const int side = *pl == "W" ? kWhite : *pl == "B" ? kBlack : position.to_move;
        if (side != position.to_move) {
            // Keep the hash naming the position it now is.
            position.to_move = side;
            position.hash ^= kSideToMoveKey;
            if (!position.hash_history.empty()) position.hash_history.back() = position.hash;
        }
    }
}

struct Pending {
    GameRecordNode* node;
    size_t next_child;
};

}  // namespace

void apply_node_properties(GameRecordNode& node) {
    // A Go record that names no size is 19x19 (the blank node's board is the
    // largest, to hold any SZ that follows).
    if (!first_property_value(node, "SZ")) init_position(node.position, kDefaultRecordSize, 7.5f);
    apply_own_properties(node);
    std::vector<Pending> stack{{&node, 0}};
    while (!stack.empty()) {
        Pending& top = stack.back();
        if (top.next_child == top.node->children.size()) {
            stack.pop_back();
            continue;
        }
        GameRecordNode& parent = *top.node;
        GameRecordNode& child = parent.children[top.next_child++];
        child.position = parent.position;
        const int side = parent.position.to_move;
        if (const int move = node_move_for_colour(child, side)) play_into_node(child, side, move);
        apply_own_properties(child);
        stack.push_back({&child, 0});  // invalidates top; nothing appends children here
    }
}

int node_move_for_colour(const GameRecordNode& node, int colour) {
    const std::string* move = first_property_value(node, colour == kWhite ? "W" : "B");
    return move ? sgf_text_to_vertex(node, *move) : 0;
}

void play_into_node(GameRecordNode& node, int colour, int vertex) {
    Position& position = node.position;
    if (position.hash_history.size() > static_cast<size_t>(kMaxPositionPlays)) throw SgfError(kSgfErrorTooLarge);
    if (vertex == kPass || vertex == kResign) {
        position_play(position, colour, kPass);
        return;
    }
    if (vertex < 0 || vertex >= position.vertex_count || position.square[vertex] != kEmpty)
        throw SgfError(kSgfErrorMove);
    position_play(position, colour, vertex);
}

}  // namespace korvi
