#include "board/scoring.h"

#include <algorithm>
#include <vector>

#include "board/playout.h"
#include "board/random.h"

namespace korvi {

namespace {

constexpr int kDeadStonePlayouts = 256;
constexpr int kSurvivalNeeded = 128;  // kept its colour in at least half

}  // namespace

float count_simple_area(const PlayoutPosition& pos, float compensation) {
    int black = pos.stones_on_board[kBlack];
    int white = pos.stones_on_board[kWhite];
    for (int i = 0; i < pos.empty_count; ++i) {
        const uint16_t counts = pos.neighbour_counts[pos.empty_list[i]];
        if (counts & surround_mask[kWhite]) {
            ++white;
        } else if (counts & surround_mask[kBlack]) {
            ++black;
        }
    }
    // The difference first: it is exact, so only the compensation rounds.
    return static_cast<float>(black) - static_cast<float>(white) - compensation;
}

PlayoutPosition dead_stone_start(const PlayoutPosition& position, int to_move) {
    PlayoutPosition start = position;
    // A finished game (two passes, or past the move cap) would end every
    // playout before its first move, yet the estimate asks what happens if
    // play went on. It judges the stones alone, so it neither answers the
    // last move nor keeps a ko ban: every start of one board is the same.
    // Playouts read neither hash.
    start.passes = 0;
    start.move_number = 0;
    start.to_move = to_move;
    start.ko_vertex = -1;
    start.last_move = kPass;
    start.prev_last_move = kPass;
    start.capture_points.clear();
    return start;
}

PointSet dead_stone_mask(const PlayoutPosition& position) {
    const int n = position.board_size;
    int kept[kMaxVertices] = {};
    PlayoutResult result{};
    // Half of the playouts with each side to move: whether a stone lives
    // must not hinge on whose turn the game ended on.
    const PlayoutPosition starts[2] = {dead_stone_start(position, kBlack),
                                       dead_stone_start(position, kWhite)};
    // The draws come from the stones too, so one board always gets one
    // answer: final_score and final_status_list agree, and asking again (or
    // after the passes) changes nothing. The thread's own stream goes on
    // afterwards as if the estimate had not run.
    Taus88Rng& rng = random_instance();
    const Taus88Rng saved = rng;
    rng = taus88_from_seed(static_cast<int32_t>(
        static_cast<uint32_t>(position.ko_hash ^ (position.ko_hash >> 32))));
    for (int i = 0; i < kDeadStonePlayouts; ++i) {
        PlayoutPosition copy = starts[i & 1];
        playout_result_clear(result);
        run_playout(result, copy, false, PlayoutRules::kScoring);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const int v = vertex_at(position, x, y);
                kept[v] += copy.square[v] == position.square[v];
            }
    }
    rng = saved;
    PointSet mask;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const int v = vertex_at(position, x, y);
            if (kept[v] < kSurvivalNeeded) mask.set(v);
        }
    return mask;
}

PointSet reachable_area(const PlayoutPosition& pos, int colour) {
    // A flood fill reaches the same fixed point as repeated board sweeps.
    PointSet area;
    int stack[kMaxVertices];
    int top = 0;
    for (int v = 0; v < pos.vertex_count; ++v)
        if (pos.square[v] == colour) {
            area.set(v);
            stack[top++] = v;
        }
    while (top > 0) {
        const int v = stack[--top];
        for (int d = 0; d < 4; ++d) {
            const int e = v + pos.dir4[d];
            if (pos.square[e] == kEmpty && !area.test(e)) {
                area.set(e);
                stack[top++] = e;
            }
        }
    }
    return area;
}

float score_after_dead_removal(const PlayoutPosition& position) {
    PlayoutPosition cleaned = position;
    const PointSet dead = dead_stone_mask(cleaned);
    // Only the colours matter from here on: strings and counts stay stale.
    for (int v = 0; v < cleaned.vertex_count; ++v)
        if (dead.test(v) && cleaned.square[v] <= kWhite) cleaned.square[v] = kEmpty;
    const PointSet black = reachable_area(cleaned, kBlack);
    const PointSet white = reachable_area(cleaned, kWhite);
    float score = -(static_cast<float>(cleaned.handicap) + cleaned.komi);
    const int n = cleaned.board_size;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const int v = vertex_at(cleaned, x, y);
            if (black.test(v) && !white.test(v)) score += 1.0f;
            if (white.test(v) && !black.test(v)) score -= 1.0f;
        }
    return score;
}

std::string final_status_text(const PlayoutPosition& position, bool list_alive) {
    const PointSet dead = dead_stone_mask(position);
    const int n = position.board_size;
    std::vector<std::string> lines;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const int v = vertex_at(position, x, y);
            if (position.square[v] > kWhite || dead.test(v) == list_alive) continue;
            const int root = position.string_id[v];
            std::string line;
            int s = root;
            do {
                if (!line.empty()) line += ' ';
                line += vertex_text(position, s);
                s = position.next_stone[s];
            } while (s != root);
            lines.push_back(line);
        }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace korvi
