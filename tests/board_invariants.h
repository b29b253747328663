#pragma once
// Invariant checker for Board and PlayoutPosition, meant to run after every
// move of a test. Each check returns "" when everything holds, otherwise a
// description of the first violation found, so a failing EXPECT shows what
// broke and where:
//
//     EXPECT_EQ(board_invariant_violation(board), "");
//     EXPECT_EQ(position_invariant_violation(position), "");
//
// Cost is linear in the board (each string is walked once), so it can run
// after every move of long random games.

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/position.h"
#include "board/zobrist.h"

namespace korvi::testing {

// Bounds for the no-string liberty entry. It moves by one per stone placed
// or removed within a move and is pinned back to 0x4000 after each; what
// matters is that it never looks short of liberties nor wraps around.
constexpr int kSentinelFloor = 0x1000;
constexpr int kSentinelCeiling = 0x7000;

inline std::string board_invariant_violation(const Board& b) {
    std::ostringstream out;
    const int n = b.board_size;
    const int w = n + 2;
    if (n < 2 || n > kMaxBoardSize) return "board_size out of range";
    if (b.vertex_count != w * w) return "vertex_count is not (N+2)^2";
    const int dir4[4] = {-w, 1, w, -1};
    const int dir8[8] = {-w - 1, -w, -w + 1, -1, 1, w - 1, w, w + 1};
    for (int i = 0; i < 4; ++i)
        if (b.dir4[i] != dir4[i]) return "dir4 wrong";
    for (int i = 0; i < 8; ++i)
        if (b.dir8[i] != dir8[i]) return "dir8 wrong";
    if (b.to_move != kBlack && b.to_move != kWhite) return "to_move not 0 or 1";

    if (b.next_stone[kNoString] != kNoString || b.string_id[kNoString] != kNoString)
        return "no-string entry 729 changed";
    if (b.string_liberties[kNoString] < kSentinelFloor ||
        b.string_liberties[kNoString] > kSentinelCeiling) {
        out << "no-string liberty sentinel drifted to " << b.string_liberties[kNoString];
        return out.str();
    }

    // Contents, ids of non-stones, stone counts.
    int stones[2] = {0, 0};
    int empties = 0;
    for (int v = 0; v < b.vertex_count; ++v) {
        const int x = v % w - 1;
        const int y = v / w - 1;
        const bool inside = x >= 0 && x < n && y >= 0 && y < n;
        const int sq = b.square[v];
        if (!inside && sq != kOffBoard) {
            out << "off-board vertex " << v << " holds " << sq;
            return out.str();
        }
        if (inside && sq == kOffBoard) {
            out << "interior vertex " << v << " marked off-board";
            return out.str();
        }
        if (sq > kOffBoard) {
            out << "vertex " << v << " holds contents " << sq;
            return out.str();
        }
        if (sq == kBlack || sq == kWhite) {
            ++stones[sq];
        } else {
            if (sq == kEmpty) ++empties;
            if (b.string_id[v] != kNoString) {
                out << "non-stone vertex " << v << " has string id " << b.string_id[v];
                return out.str();
            }
        }
    }
    if (stones[0] != b.stones_on_board[0] || stones[1] != b.stones_on_board[1]) {
        out << "stones_on_board " << b.stones_on_board[0] << "/" << b.stones_on_board[1]
            << " but board holds " << stones[0] << "/" << stones[1];
        return out.str();
    }

    // Neighbour counts of every interior point.
    for (int v = 0; v < b.vertex_count; ++v) {
        if (b.square[v] == kOffBoard) continue;
        int expected = 0;
        for (int d = 0; d < 4; ++d) {
            const int sq = b.square[v + dir4[d]];
            if (sq == kBlack) expected += 0x1;
            else if (sq == kWhite) expected += 0x10;
            else if (sq == kEmpty) expected += 0x100;
            else expected += 0x11;
        }
        if (b.neighbour_counts[v] != expected) {
            out << "neighbour_counts of " << v << " is 0x" << std::hex << b.neighbour_counts[v]
                << ", neighbours give 0x" << expected;
            return out.str();
        }
    }

    // Strings: every stone names a root of its colour; each root's ring holds
    // exactly its stones, once each; liberty counts are exact and non-zero.
    std::vector<int> seen(kMaxVertices, 0);
    std::vector<int> liberty_mark(kMaxVertices, -1);
    int walked = 0;
    for (int v = 0; v < b.vertex_count; ++v) {
        const int sq = b.square[v];
        if (sq != kBlack && sq != kWhite) continue;
        const int root = b.string_id[v];
        if (root >= b.vertex_count || b.square[root] != sq || b.string_id[root] != root) {
            out << "stone " << v << " has root " << root << " that is not a root of its string";
            return out.str();
        }
        if (root != v) continue;
        int count = 0;
        int liberties = 0;
        int s = root;
        do {
            if (b.string_id[s] != root || seen[s]) {
                out << "ring of string " << root << " reaches " << s;
                return out.str();
            }
            seen[s] = 1;
            ++count;
            for (int d = 0; d < 4; ++d) {
                const int e = s + dir4[d];
                if (b.square[e] == kEmpty && liberty_mark[e] != root) {
                    liberty_mark[e] = root;
                    ++liberties;
                }
            }
            s = b.next_stone[s];
            if (count > b.string_stones[root]) break;
        } while (s != root);
        if (count != b.string_stones[root] || s != root) {
            out << "string " << root << " counts " << b.string_stones[root]
                << " stones, its ring does not close after that many";
            return out.str();
        }
        if (liberties != b.string_liberties[root]) {
            out << "string " << root << " counts " << b.string_liberties[root]
                << " liberties, has " << liberties;
            return out.str();
        }
        if (liberties == 0) {
            out << "string " << root << " left on the board without liberties";
            return out.str();
        }
        walked += count;
    }
    if (walked != stones[0] + stones[1]) return "some stones lie in no root's ring";

    // Empty list: every empty interior point exactly once, index consistent.
    if (b.empty_count != empties) {
        out << "empty_count " << b.empty_count << " but " << empties << " empty points";
        return out.str();
    }
    std::vector<int> listed(kMaxVertices, 0);
    for (int i = 0; i < b.empty_count; ++i) {
        const int v = b.empty_list[i];
        if (v >= b.vertex_count || b.square[v] != kEmpty || listed[v]) {
            out << "empty_list[" << i << "] = " << v << " is not a fresh empty point";
            return out.str();
        }
        listed[v] = 1;
        if (b.empty_index[v] != i) {
            out << "empty_index of " << v << " is " << b.empty_index[v] << ", listed at " << i;
            return out.str();
        }
    }
    return "";
}

// Board invariants, then both hashes against their recomputation and the
// position's own bookkeeping.
inline std::string position_invariant_violation(const PlayoutPosition& p) {
    std::string board = board_invariant_violation(p);
    if (!board.empty()) return board;
    std::ostringstream out;
    if (p.passes < 0 || p.passes > kMaxPassCount) return "passes out of 0..4";
    if (p.ko_hash != compute_ko_hash(p)) return "ko_hash differs from its recomputation";
    PlayoutPosition copy = p;
    const uint64_t full = compute_full_hash(copy) ^ pass_hash_term(p.passes);
    if (p.hash != full) {
        out << std::hex << "hash 0x" << p.hash << " differs from its recomputation 0x" << full;
        return out.str();
    }
    if (p.ko_vertex > 0 && (p.ko_vertex >= p.vertex_count || p.square[p.ko_vertex] != kEmpty)) {
        out << "ko_vertex " << p.ko_vertex << " is not an empty point";
        return out.str();
    }
    return "";
}

// Everything of the board mechanics that two routines playing the same
// stones must agree on (to_move and the playout scratch aside). Whole arrays
// are compared, stale entries included, so the two boards must have started
// as copies of one another; "" when they agree, else the first field that
// differs.
inline std::string board_difference(const Board& a, const Board& b) {
#define KORVI_COMPARE(field)                                              \
    if (std::memcmp(&a.field, &b.field, sizeof(a.field)) != 0) return #field;
    KORVI_COMPARE(square)
    KORVI_COMPARE(next_stone)
    KORVI_COMPARE(string_id)
    KORVI_COMPARE(string_liberties)
    KORVI_COMPARE(string_stones)
    KORVI_COMPARE(neighbour_counts)
    KORVI_COMPARE(prisoners)
    KORVI_COMPARE(stones_on_board)
    KORVI_COMPARE(empty_count)
    KORVI_COMPARE(vertex_count)
    KORVI_COMPARE(board_size)
#undef KORVI_COMPARE
    if (std::memcmp(a.empty_list, b.empty_list, sizeof(a.empty_list[0]) * a.empty_count) != 0)
        return "empty_list";
    for (int i = 0; i < a.empty_count; ++i)
        if (a.empty_index[a.empty_list[i]] != b.empty_index[a.empty_list[i]]) return "empty_index";
    return "";
}

}  // namespace korvi::testing
