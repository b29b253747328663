#include "sgf/sgf_writer.h"

#include <cstdio>

#include "board/scoring.h"
#include "board/version.h"

namespace korvi {

namespace {

// "%.*g" with 9 digits: the float's value in its shortest faithful form.
std::string float_text(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", 9, static_cast<double>(value));
    return text;
}

char point_letter(int index) {
    return static_cast<char>(index < 26 ? 'a' + index : 'A' + (index - 26));
}

std::string result_text(float score) {
    if (score > 0) return "RE[B+" + float_text(score) + "]";
    // A draw is "0": "W+-0" would name a winner.
    if (score == 0) return "RE[0]";
    return "RE[W+" + float_text(-score) + "]";
}

// Setup stones of the start position, and PL when the reader's turn after
// playing them is not the start's side to move.
std::string setup_text(const Game& game, const Position& start) {
    // The handicap stays the same through a game; the current position holds it.
    std::string black;
    std::string white;
    int black_count = 0;
    int white_count = 0;
    const int n = start.board_size;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const int v = vertex_at(start, x, y);
            if (start.square[v] == kBlack) {
                black += "[" + vertex_to_sgf_text(game, v) + "]";
                ++black_count;
            } else if (start.square[v] == kWhite) {
                white += "[" + vertex_to_sgf_text(game, v) + "]";
                ++white_count;
            }
        }
    }
    // HA is the scoring compensation the reader stores, so it carries the
    // position's own handicap, not a stone count: setup stones of a problem
    // are no handicap.
    std::string text;
    if (game.handicap != 0) text += "HA[" + std::to_string(game.handicap) + "]";
    if (black_count > 0) text += "AB" + black;
    if (white_count > 0) text += "AW" + white;
    // The reader plays setup stones as moves: the last one (AW after AB) hands
    // the turn to the other colour.
    const int derived = white_count > 0 ? kBlack : black_count > 0 ? kWhite : kBlack;
    if (start.to_move != derived) text += start.to_move == kWhite ? "PL[W]" : "PL[B]";
    return text;
}

}  // namespace

std::string vertex_to_sgf_text(const Game& game, int vertex) {
    const int n = game.board_size;
    if (vertex == kPass || vertex == kResign) return n < 20 ? "tt" : "";
    if (vertex < 0 || vertex >= game.vertex_count) return "error";
    const auto [x, y] = vertex_to_coords(game, vertex);
    if (x < 0 || x >= n || y < 0 || y >= n) return "error";
    return {point_letter(x), point_letter(n - 1 - y)};
}

std::string write_game_record(const Game& game) {
    std::string text = "(;GM[1]FF[4]RU[Chinese]";
    text += "SZ[" + std::to_string(game.board_size) + "]";
    text += "KM[" + float_text(game.komi) + "]";
    text += std::string("PB[Korvi ") + kKorviVersion + "]PW[Human]";
    text += result_text(score_after_dead_removal(game));
    if (!game.history.empty()) text += setup_text(game, game.history[0]);
    text += "\n";
    for (size_t i = 1; i < game.history.size(); ++i) {
        const Position& entry = game.history[i];
        text += entry.to_move == kWhite ? ";B[" : ";W[";
        text += vertex_to_sgf_text(game, entry.last_move) + "]";
        if (i % 10 == 0) text += "\n";
    }
    text += ")";
    return text;
}

}  // namespace korvi
