// A record's main line replayed into a Game, as loadsgf and genesplit use it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sgf/game_collection.h"
#include "sgf/main_line_game.h"
#include "sgf/record_loading.h"
#include "sgf/sgf_error.h"
#include "sgf_test_files.h"

namespace korvi {
namespace {

using sgf_test::fixture;
using sgf_test::write_temp_file;

int at(int size, int x, int y) { return (y + 1) * (size + 2) + x + 1; }

std::string load_error(const std::string& file, int moves = 999) {
    try {
        load_game_for_play(file, moves);
    } catch (const SgfError& e) {
        return e.what();
    }
    return "";
}

TEST(SgfMainLine, MoveCountLimitsTheReplay) {
    const std::string file = write_temp_file("(;GM[1]SZ[9];B[ee];W[])");
    struct CountCase {
        int moves;
        uint64_t move_number;
        size_t history;
        int centre;
    };
    const CountCase cases[] = {{999, 2, 3, kBlack}, {2, 2, 3, kBlack}, {1, 1, 2, kBlack}, {0, 0, 1, kEmpty}, {-5, 0, 1, kEmpty}};
    for (const CountCase& c : cases) {
        const Game game = load_game_for_play(file, c.moves);
        EXPECT_EQ(game.board_size, 9);
        EXPECT_EQ(game.move_number, c.move_number) << c.moves;
        EXPECT_EQ(game.history.size(), c.history) << c.moves;
        EXPECT_EQ(game.square[at(9, 4, 4)], c.centre) << c.moves;
    }
    const Game game = load_game_for_play(file, 999);
    EXPECT_EQ(game.last_move, kPass);
    EXPECT_EQ(game.to_move, kBlack);
    // The clock of a brand-new game, whatever the record says.
    EXPECT_EQ(game.clock.main_time, 60000);
    EXPECT_EQ(game.clock.remaining[kBlack], 60000);
}

TEST(SgfMainLine, SetupIsTheAnchoredStart) {
    const Game game = load_game_for_play(write_temp_file("(;GM[1]SZ[9]KM[0.5]HA[2]AB[cc][gg]PL[W];W[ee];B[dd])"), 999);
    ASSERT_EQ(game.history.size(), 3u);
    const Position& start = game.history[0];
    EXPECT_EQ(start.move_number, 0u);
    EXPECT_EQ(start.square[at(9, 2, 6)], kBlack);
    EXPECT_EQ(start.square[at(9, 6, 2)], kBlack);
    EXPECT_EQ(start.to_move, kWhite);
    EXPECT_EQ(game.square[at(9, 4, 4)], kWhite);
    EXPECT_EQ(game.square[at(9, 3, 5)], kBlack);
    EXPECT_FLOAT_EQ(game.komi, 0.5f);
    EXPECT_EQ(game.handicap, 2);
}

// Setup below the root: the game goes on from that node's position, which
// is its new start, with the side to move that the setup left.
TEST(SgfMainLine, SetupBelowTheRootStartsAfresh) {
    const std::string file =
        write_temp_file("(;GM[1]SZ[9]AB[aa][ba][ca]AW[ab][bb][cb];B[ee];W[dd];AE[ba][ee]PL[B];B[ee])");
    const Game game = load_game_for_play(file, 999);
    EXPECT_EQ(game.square[at(9, 1, 8)], kEmpty);  // ba, cleared
    EXPECT_EQ(game.square[at(9, 4, 4)], kBlack);  // ee, cleared and played again
    EXPECT_EQ(game.square[at(9, 3, 5)], kWhite);  // dd
    EXPECT_EQ(game.move_number, 1u);
    EXPECT_EQ(game.history.size(), 2u);
    EXPECT_EQ(game.history[0].square[at(9, 4, 4)], kEmpty);
    EXPECT_EQ(game.to_move, kWhite);

    const Game at_setup = load_game_for_play(file, 3);
    EXPECT_EQ(at_setup.move_number, 0u);
    EXPECT_EQ(at_setup.to_move, kBlack);
    EXPECT_EQ(at_setup.square[at(9, 4, 4)], kEmpty);

}

TEST(SgfMainLine, MovesOfTheWrongColourArePassedOver) {
    const Game game = load_game_for_play(write_temp_file("(;SZ[9];B[aa];B[bb];C[comment only];W[cc];W[dd];B[ee])"), 999);
    EXPECT_EQ(game.move_number, 3u);
    EXPECT_EQ(game.square[at(9, 0, 8)], kBlack);
    EXPECT_EQ(game.square[at(9, 1, 7)], kEmpty);
    EXPECT_EQ(game.square[at(9, 2, 6)], kWhite);
    EXPECT_EQ(game.square[at(9, 3, 5)], kEmpty);
    EXPECT_EQ(game.square[at(9, 4, 4)], kBlack);
}

// Every refusal of the reader reaches the caller of the loader with its
// message; the loader builds its own game, so the caller's stays untouched.
TEST(SgfMainLine, RefusalsReachTheCaller) {
    struct RefusalCase {
        const char* bytes;
        const char* error;
    };
    const RefusalCase cases[] = {
        {"(;GM[2];B[aa])", kSgfErrorNotGo},
        {"(;SZ[26])", kSgfErrorSize},
        {"(;SZ[1])", kSgfErrorSize},
        {"(;SZ[9];B[zz])", kSgfErrorPoint},
        {"(;SZ[9];B[ee];W[ee])", kSgfErrorMove},
        {"(;SZ[9]KM[nan])", kSgfErrorKomi},
        {"(;SZ[9]", kSgfErrorIncomplete},
        {"", kSgfErrorNoGame},
        // A size changed below the root: the move is not on the game's board.
        {"(;SZ[19];B[pd]SZ[9];W[ee])", kSgfErrorMove},
        // Setup below the root that would capture a stone: refused whole.
        {"(;SZ[9];B[aa];W[ab]AW[ba];B[cc];W[aa])", kSgfErrorSetup},
    };
    for (const RefusalCase& c : cases) EXPECT_EQ(load_error(write_temp_file(c.bytes)), c.error) << c.bytes;
    EXPECT_EQ(load_error(fixture("no_such_file.sgf")), kSgfErrorOpening);
    EXPECT_EQ(load_error(write_temp_file("(;SZ[9];B[ee];W[ee])"), 1), kSgfErrorMove);  // the record fails as a whole
}

// Real games: the replayed game ends on exactly the position the record tree
// computed for the last main-line node, hashes and histories included.
TEST(SgfMainLine, RealGamesReplayToTheTreePositions) {
    const std::string file = fixture("tygem-2009-01-first20.sgf");
    const std::vector<std::string> texts = split_game_texts(file);
    ASSERT_EQ(texts.size(), 20u);
    for (size_t g = 0; g < texts.size(); ++g) {
        GameRecordNode root;
        load_game_text(root, texts[g]);
        const unsigned length = main_line_length(root);
        ASSERT_GT(length, 50u);
        const GameRecordNode* last = &root;
        while (first_child_node(*last)) last = first_child_node(*last);
        const Game game = position_after_main_line(root, 999);
        EXPECT_EQ(game.move_number, length) << "game " << g;
        EXPECT_EQ(game.history.size(), length + 1u);
        EXPECT_EQ(std::memcmp(game.square, last->position.square, sizeof game.square), 0) << "game " << g;
        EXPECT_EQ(game.hash, last->position.hash) << "game " << g;
        EXPECT_EQ(game.ko_hash_history, last->position.ko_hash_history) << "game " << g;
        EXPECT_EQ(game.prisoners[0], last->position.prisoners[0]);
        EXPECT_EQ(game.prisoners[1], last->position.prisoners[1]);
        EXPECT_FLOAT_EQ(game.komi, 6.5f);
    }
}

}  // namespace
}  // namespace korvi
