/*
 * Cuts game records down to positions that a search finds won or lost, and saves each as its own
 * record. The run counts the games first, then reads them again one by one, replays each main line
 * into a Game and walks that Game backwards. At each stop the judge's winrate is turned into a
 * decision, which either ends the walk, with or without a file, or lets it go further back. The
 * same Game is shortened in place throughout, so a walk can only move towards the start.
 */
#include "tools/genesplit.h"

#include <fstream>
#include <stdexcept>

#include "board/game.h"
#include "board/log.h"
#include "search/search_driver.h"
#include "search/tree_search.h"
#include "sgf/game_collection.h"
#include "sgf/main_line_game.h"
#include "sgf/record_loading.h"
#include "sgf/sgf_writer.h"
#include "tools/position_files.h"

namespace korvi {

namespace {

constexpr int kMaxReplayMoves = 999;

// The game as it stood after move m: later history is cut off.
void rewind_to_move(Game& game, size_t m) {
    // Assigns only the Position part of the game, so the move number and the history have to be
    // brought into line separately below.
    static_cast<Position&>(game) = game.history[m];
    game.move_number = m;
    // Entries 0 to m stay, hence m + 1; the earlier stops of the walk still need them.
    game_history_resize(game, m + 1);
}

void write_record(const Game& game, const std::string& name) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    const std::string text = write_game_record(game);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing before the test flushes the buffer, so a write that fails only at that point is
    // reported too. A failure is logged and the run continues.
    out.close();
    if (!out) log_printf("genesplit: cannot write %s\n", name.c_str());
}

// Walks one game back until a decision; the game is cut as it goes.
void split_game(Game& game, unsigned main_line, int number, const std::string& directory,
                const PositionJudge& judge) {
    // Signed arithmetic lets a line shorter than 16 moves start below zero and make no attempt. A
    // main line of 30 moves is tried at 14, 7 and 0.
    for (long long m = static_cast<long long>(main_line) - kSplitTailMoves; m >= 0; m -= kSplitStep) {
        // A replay that stopped short (moves of the wrong colour passed
        // over) has no entry m: that attempt is left out.
        if (static_cast<size_t>(m) >= game.history.size()) continue;
        rewind_to_move(game, static_cast<size_t>(m));
        const float t = judge(game);
        log_printf("Score: %f\n", t);
        switch (genesplit_decision(t)) {
            case SplitDecision::kWin:
                write_record(game, position_file_name(directory, kWinPrefix, number));
                log_printf("Dumping WIN\n");
                return;
            case SplitDecision::kLoss:
                write_record(game, position_file_name(directory, kLossPrefix, number));
                log_printf("Dumping LOSS\n");
                return;
            // Nothing is written, so the numbers in the file names can have gaps.
            case SplitDecision::kSkip:
                log_printf("Skipping\n");
                return;
            case SplitDecision::kNone:
                // Leaves only the switch; the loop then tries 7 moves earlier.
                break;
        }
    }
}

}  // namespace

SplitDecision genesplit_decision(float t) {
    // The bounds are exclusive: 0.7 is a win, while 0.95 matches no range and falls through to
    // kNone.
    if (t > 0.66f && t < 0.9f) return SplitDecision::kWin;
    if (t > 0.1f && t < 0.34f) return SplitDecision::kLoss;
    if ((t > 0.5f && t < 0.66f) || (t > 0.34f && t < 0.5f)) return SplitDecision::kSkip;
    return SplitDecision::kNone;
}

float search_winrate(Game& game) {
    TreeSearch search(&game);
    search_move(search, game.to_move, kAvoidPass);
    return search.best_winrate;
}

void genesplit_run(const std::string& file_name, const std::string& directory, const PositionJudge& judge) {
    const int games = tally_file_games(file_name);
    log_printf("Total games in file: %d\n", games);
    GameTextReader reader;
    open_game_texts(reader, file_name);
    std::string text;
    // No complete game: the reader's first call raises why (none, or cut off).
    if (games == 0) next_game_text(reader, text);
    for (int i = 0; i < games && next_game_text(reader, text); ++i) {
        Game game;
        unsigned main_line = 0;
        try {
            GameRecordNode root;
            load_game_text(root, text);
            main_line = main_line_length(root);
            game = position_after_main_line(root, kMaxReplayMoves);
        } catch (const std::exception& e) {
            // Rethrowing ends the whole run at this game.
            throw std::runtime_error("game " + std::to_string(i + 1) + ": " + e.what());
        }
        split_game(game, main_line, i + 1, directory, judge);
        log_printf("GENETIC moving to next game\n");
    }
}

}  // namespace korvi
