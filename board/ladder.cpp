#include "board/ladder.h"

#include "board/placement.h"

namespace korvi {
namespace {

constexpr int kMaxDepth = 5;

// Smallest liberty count among strings of `colour` next to v; 100 when none.
int min_neighbour_liberties(const Board& b, int v, int colour) {
    int least = 100;
    for (int d : b.dir4) {
        const int n = v + d;
        if (b.square[n] == colour) {
            const int libs = b.string_liberties[b.string_id[n]];
            if (libs < least) least = libs;
        }
    }
    return least;
}

// Up to two liberties of the string through p, in stone-list order starting
// at p and dir4 order around each stone. Returns how many were found.
int first_liberties(const Board& b, int p, int out[2]) {
    int found = 0;
    int s = p;
    do {
        if (empty_neighbours(b, s) > 0) {
            for (int d : b.dir4) {
                const int n = s + d;
                if (b.square[n] != kEmpty) continue;
                if (found == 1 && out[0] == n) continue;
                out[found++] = n;
                if (found == 2) return found;
            }
        }
        s = b.next_stone[s];
    } while (s != p);
    return found;
}

// Plays the attacker at v unless that stone would stand on a point surrounded
// by defender stones and the edge while capturing nothing: the fast placement
// must never make that move, and such a stone cannot atari anyone, so the
// attacker's choice simply fails. Returns whether the stone was played.
bool attacker_plays(Board& b, int attacker, int v) {
    const int defender = 1 - attacker;
    if ((b.neighbour_counts[v] & surround_mask[defender]) == surround_mask[defender] &&
        min_neighbour_liberties(b, v, defender) > 1) {
        return false;
    }
    place_stone_fast(b, attacker, v);
    return true;
}

// Steps 1 and 2, before anything is copied or played: does the chase start
// at all?
bool chase_starts(const Board& board, int colour, int vertex, int depth) {
    // Step 1. Bounded branching.
    if (depth > kMaxDepth) return false;
    if (vertex < 0 || vertex >= board.vertex_count || board.square[vertex] != kEmpty) return false;
    const int attacker = 1 - colour;

    // Step 2. An extension that captures an attacker string escapes.
    if (min_neighbour_liberties(board, vertex, attacker) <= 1) return false;

    // A point closed in by the attacker joins no defender string: nothing to
    // chase, and the fast placement may not be asked to make that suicide.
    return (board.neighbour_counts[vertex] & surround_mask[attacker]) != surround_mask[attacker];
}

// The read on `b`, a private copy that it plays on and leaves spent.
bool read_on(Board& b, int colour, int vertex, int depth) {
    if (!chase_starts(b, colour, vertex, depth)) return false;
    const int defender = b.to_move;
    const int attacker = 1 - colour;

    // Step 3. The extension.
    place_stone_fast(b, defender, vertex);
    int p = vertex;

    // Every pass either adds an attacker and a defender stone or captures;
    // the cap only guards against capture cycles that never fill the board.
    const int max_passes = 4 * b.vertex_count;
    for (int pass = 0; pass < max_passes; ++pass) {
        // Step 4. Each pass of the chase. Removed or in atari means caught;
        // three liberties escape.
        if (b.square[p] == kEmpty) return true;
        const int libs = b.string_liberties[b.string_id[p]];
        if (libs == 1) return true;
        if (libs > 2) return false;

        // The last defender stone touches an attacker string in atari.
        if (min_neighbour_liberties(b, p, attacker) == 1) return false;

        // The two liberties and how open they are.
        int lib[2];
        if (first_liberties(b, p, lib) < 2) return false;
        const int a = lib[0];
        const int c = lib[1];
        const int ea = empty_neighbours(b, a);
        const int ec = empty_neighbours(b, c);

        // Both liberties wide open: no atari holds the string.
        if (ea == 3 && ec == 3) return false;

        // No preferred side; the ladder works only if both ataris do. The
        // second try plays on this copy itself: nothing reads it afterwards.
        if (ea == ec) {
            Board b2;
            copy_board_in_use(b2, b);
            if (!attacker_plays(b2, attacker, a) || !read_on(b2, colour, c, depth + 1)) {
                return false;
            }
            return attacker_plays(b, attacker, c) && read_on(b, colour, a, depth + 1);
        }

        // Atari from the more open side, pushing the defender to the other.
        if (!attacker_plays(b, attacker, ea > ec ? a : c)) return false;

        // Extend on the last liberty. If the atari captured and gave the
        // string room again, there is no single liberty: read on from the top.
        if (b.string_liberties[b.string_id[p]] != 1) continue;
        int last[2] = {0, 0};
        if (first_liberties(b, p, last) != 1) return false;
        place_stone_fast(b, defender, last[0]);
        p = last[0];
    }
    return false;
}

}  // namespace

bool ladder_read(const Board& board, int colour, int vertex, int depth) {
    if (!chase_starts(board, colour, vertex, depth)) return false;
    Board b;
    copy_board_in_use(b, board);
    return read_on(b, colour, vertex, depth);
}

}  // namespace korvi
