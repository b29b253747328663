/*
 * Estimates which side dominates each point by spreading stone values outward and then shrinking
 * the result, positive for black and negative for white. The wide and narrow maps share both steps
 * and differ only in the erosion count: stones the playouts deem lost are first lifted from a
 * copy, then the map is computed from that copy. Printing combines a finished map with a board to
 * show stones and influence together.
 */
#include "board/influence.h"

#include <string>

#include "board/log.h"
#include "board/ownership.h"

namespace korvi {

// Only the square contents change in the copy; its string and liberty data still describe the full
// board, which is enough for influence_map.
Board board_without_dead(const Board& board) {
    Board copy = board;
    const OwnershipStats& stats = ownership_stats_instance();
    const int n = board.board_size;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int v = vertex_at(board, x, y);
            // Single precision, as the thresholds are. With no playout there
            // is no share: black stones count as dead, white ones as alive.
            const OwnershipPoint counts = ownership_point(stats, v);
            const bool known = counts.playouts > 0;
            const float share =
                known ? static_cast<float>(counts.black_owned) / static_cast<float>(counts.playouts) : 0.0f;
            // Both limits favour keeping the stone: black owning 1 playout in 5 keeps a black
            // stone, and 4 in 5 still keeps a white one.
            if (copy.square[v] == kBlack && !(known && share >= 0.2f)) copy.square[v] = kEmpty;
            if (copy.square[v] == kWhite && known && share > 0.8f) copy.square[v] = kEmpty;
        }
    }
    return copy;
}

InfluenceMap influence_map(const Board& board, int erosions) {
    const int count = board.vertex_count;
    InfluenceMap map(count, 0);
    for (int v = 0; v < count; ++v) {
        if (board.square[v] == kBlack) map[v] = 128;
        if (board.square[v] == kWhite) map[v] = -128;
    }
    InfluenceMap work = map;

    // Each pass reads the map as it stood at the start of the pass and
    // writes the working copy; off-board points stay 0 and are never counted.
    auto run_pass = [&](bool dilate) {
        for (int v = 0; v < count; ++v) {
            if (board.square[v] == kOffBoard) continue;
            int positive = 0, negative = 0, nonpositive = 0, nonnegative = 0;
            for (int d : board.dir4) {
                const int u = v + d;
                if (board.square[u] == kOffBoard) continue;
                positive += map[u] > 0;
                negative += map[u] < 0;
                nonpositive += map[u] <= 0;
                nonnegative += map[u] >= 0;
            }
            const int value = map[v];
            int next = value;
            if (dilate) {
                // A point touched by both signs stays put: an empty point with two positive
                // neighbours goes from 0 to 2, with one of each it stays 0.
                if (value >= 0 && negative == 0) {
                    next += positive;
                } else if (value <= 0 && positive == 0) {
                    next -= negative;
                }
            } else if (value > 0 && nonpositive > 0) {
                // One step per pass however many neighbours differ, so a value stops at 0 and
                // never changes sign. The board edge does not erode.
                next = value - 1;
            } else if (value < 0 && nonnegative > 0) {
                next = value + 1;
            }
            work[v] = next;
        }
        map = work;
    };
    for (int i = 0; i < 5; ++i) run_pass(true);
    for (int i = 0; i < erosions; ++i) run_pass(false);
    return map;
}

InfluenceMap wide_influence(const Board& board) {
    return influence_map(board_without_dead(board), kWideErosions);
}

InfluenceMap narrow_influence(const Board& board) {
    return influence_map(board_without_dead(board), kNarrowErosions);
}

void print_influence(const Board& board, const InfluenceMap& map) {
    const int n = board.board_size;
    std::string text;
    text.reserve(static_cast<size_t>(n) * (2 * n + 1));
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const int v = vertex_at(board, x, y);
            const int contents = board.square[v];
            // Stones on a zero point also print as a dot; lower-case b or w marks a stone inside
            // the other side's influence.
            const char* cell = ". ";
            if (map[v] > 0) {
                cell = contents == kBlack ? "X " : contents == kWhite ? "w " : "x ";
            } else if (map[v] < 0) {
                cell = contents == kBlack ? "b " : contents == kWhite ? "O " : "o ";
            }
            text += cell;
        }
        text += '\n';
    }
    log_printf("%s", text.c_str());
}

}  // namespace korvi
