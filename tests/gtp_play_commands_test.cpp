// The move, handicap, time and pondering commands run in-process on a game
// whose state is inspected directly: what the replies cannot show (the
// handicap count, the side to move, the clock in centiseconds) and what the
// searches make non-deterministic (which move is chosen).

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/clock.h"
#include "board/game.h"
#include "board/options.h"
#include "board/playout.h"
#include "board/scoring.h"
#include "gtp/gtp_dispatch.h"
#include "search/ponder.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"
#include "tests/board_invariants.h"

namespace korvi {
namespace {

struct Output {
    std::string out, err;
};

int count_stones(const Board& board, int colour) {
    int n = 0;
    for (int x = 0; x < board.board_size; ++x) {
        for (int y = 0; y < board.board_size; ++y) n += board.square[vertex_at(board, x, y)] == colour;
    }
    return n;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char c : text + " ") {
        if (c == ' ' || c == '\n') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    return out;
}

// Small, fast, single-threaded searches without the network and without
// pondering; the options are put back afterwards.
class PlayCommands : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {option_ponder, option_threads, option_playouts, option_nets};
        option_ponder = false;
        option_threads = 1;
        option_playouts = 40;
        option_nets = false;
        game_construct(game);
        init_game(game, 9);
    }
    void TearDown() override {
        option_ponder = saved_.ponder;
        option_threads = saved_.threads;
        option_playouts = saved_.playouts;
        option_nets = saved_.nets;
    }

    Output run(const std::string& line) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        gtp_execute(game, line);
        Output o;
        o.err = ::testing::internal::GetCapturedStderr();
        o.out = ::testing::internal::GetCapturedStdout();
        return o;
    }

    // The text of a success reply; fails the test on anything else.
    std::string ok_text(const std::string& line) {
        const Output o = run(line);
        EXPECT_EQ(o.out.rfind("= ", 0), 0u) << line << " -> " << o.out;
        EXPECT_GE(o.out.size(), 4u);
        if (o.out.size() < 4) return "";
        EXPECT_EQ(o.out.substr(o.out.size() - 2), "\n\n");
        return o.out.substr(2, o.out.size() - 4);
    }

    struct Saved {
        bool ponder;
        int threads, playouts;
        bool nets;
    } saved_{};
    Game game;
};

// Cleanup mode forgets the opponent's pass; the pass term must leave the
// hash with it, or every later hash and the superko history are off.
TEST_F(PlayCommands, CleanupAfterAPassKeepsTheHashExact) {
    ok_text("play b pass");
    ok_text("kgs-genmove_cleanup w");
    EXPECT_EQ(testing::position_invariant_violation(game), "");
    EXPECT_EQ(game.hash_history.back(), game.hash);
}

TEST_F(PlayCommands, GenmovePlaysTheMoveItAnswers) {
    const std::string move = ok_text("genmove b");
    EXPECT_EQ(game.move_number, 1u);
    EXPECT_EQ(game.to_move, kWhite);
    ASSERT_NE(move, "pass");
    ASSERT_NE(move, "resign");
    EXPECT_EQ(game.square[game.last_move], kBlack);
    EXPECT_EQ(vertex_text(game, game.last_move), move);

    // The colour named plays, whoever was to move.
    ok_text("genmove b");
    EXPECT_EQ(count_stones(game, kBlack), 2);
    EXPECT_EQ(count_stones(game, kWhite), 0);
    ok_text("genmove white");
    EXPECT_EQ(count_stones(game, kWhite), 1);
}

TEST_F(PlayCommands, MoveCommandArgumentErrorsChangeNothing) {
    const Position before = game;
    for (const char* line : {"genmove", "kgs-genmove_cleanup"}) {
        EXPECT_EQ(run(line).out, "? syntax not understood\n\n") << line;
    }
    for (const char* line : {"genmove x", "genmove bl", "kgs-genmove_cleanup red", "7 genmove 1"}) {
        const Output o = run(line);
        EXPECT_NE(o.out.find(" syntax error\n\n"), std::string::npos) << line << " -> " << o.out;
    }
    EXPECT_EQ(game.move_number, 0u);
    EXPECT_EQ(game.hash, before.hash);
    EXPECT_EQ(game.to_move, kBlack);
}

TEST_F(PlayCommands, TinyBoardsStillGetAReply) {
    for (int size : {2, 3}) {
        init_game(game, size);
        for (int ply = 0; ply < 6; ++ply) {
            const std::string move = ok_text(ply % 2 ? "genmove w" : "genmove b");
            EXPECT_FALSE(move.empty());
            EXPECT_EQ(game.move_number, static_cast<uint64_t>(ply + 1));
        }
    }
}

TEST_F(PlayCommands, CleanupAvoidsPassingAndClearsThePassCount) {
    game_play(game, kWhite, kPass);
    ASSERT_EQ(game.passes, 1);
    const std::string move = ok_text("kgs-genmove_cleanup b");
    EXPECT_NE(move, "pass");
    EXPECT_EQ(game.passes, 0);
    EXPECT_EQ(count_stones(game, kBlack), 1);
}

TEST_F(PlayCommands, GoAndAutoWriteNothingOnStandardOutput) {
    const Output go = run("go");
    EXPECT_EQ(go.out, "");
    EXPECT_EQ(game.move_number, 1u);
    const std::string shown = vertex_text(game, game.last_move) + "\n";
    EXPECT_NE(go.err.find(shown), std::string::npos) << go.err;

    init_game(game, 3);
    const Output a = run("auto");
    EXPECT_EQ(a.out, "");
    EXPECT_GE(game.passes, 2);
    EXPECT_NE(a.err.find("Black time:"), std::string::npos);
}

TEST_F(PlayCommands, AHopelessSearchResignsAndDoesNotPonder) {
    // White owns two thirds of the board behind a wall on f, black has no
    // stone, and many moves are gone.
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (x == 5 || (x + y) % 3 != 0) game_play(game, kWhite, vertex_at(game, x, y));
        }
    }
    option_playouts = 3000;
    option_ponder = true;
    const Output o = run("genmove b");
    ASSERT_EQ(o.out, "= resign\n\n") << o.err;
    EXPECT_EQ(game.last_move, kResign);
    // Pondering would end its report with the visit and node counts alone.
    EXPECT_EQ(o.err.find("nodes\n\n"), std::string::npos) << o.err;
}

TEST_F(PlayCommands, PlaceFreeHandicapPlacesExactlyTheCount) {
    struct Case {
        int size, count;
    };
    // 8x8 takes no star-point set of 5; 2x2 has no star points at all; 13x13
    // has no grid stage: the searches place the rest.
    for (const Case c : {Case{8, 5}, Case{2, 2}, Case{13, 11}, Case{9, 9}}) {
        SCOPED_TRACE(c.size);
        init_game(game, c.size);
        const std::string list = ok_text("place_free_handicap " + std::to_string(c.count));
        EXPECT_EQ(words(list).size(), static_cast<size_t>(c.count)) << list;
        EXPECT_EQ(count_stones(game, kBlack), c.count);
        EXPECT_EQ(count_stones(game, kWhite), 0);
        EXPECT_EQ(game.handicap, c.count);
        EXPECT_EQ(game.to_move, kWhite);
        EXPECT_EQ(game.move_number, 0u);
        EXPECT_EQ(game.history.size(), 1u);
    }
}

// The handicap is part of the start position that undo returns to: the
// score's compensation must not fall away after a move and its undo.
TEST_F(PlayCommands, HandicapSurvivesUndoToTheStart) {
    struct Case {
        int size;
        const char* command;
        int count;
    };
    for (const Case c : {Case{9, "fixed_handicap 2", 2}, Case{19, "fixed_handicap 9", 9},
                         Case{19, "place_free_handicap 12", 12}, Case{8, "place_free_handicap 5", 5},
                         Case{9, "set_free_handicap c3 g7", 2}}) {
        SCOPED_TRACE(c.command);
        init_game(game, c.size);
        ok_text(c.command);
        ASSERT_EQ(game.handicap, c.count);
        const float score = count_simple_area(game, game.komi + static_cast<float>(game.handicap));
        int empty = 0;
        for (int v = 0; v < game.vertex_count && !empty; ++v)
            if (game.square[v] == kEmpty) empty = v;
        game_play(game, kWhite, empty);
        ok_text("undo");
        EXPECT_EQ(game.handicap, c.count);
        EXPECT_EQ(game.history[0].handicap, c.count);
        EXPECT_EQ(count_simple_area(game, game.komi + static_cast<float>(game.handicap)), score);
    }

    // Given stones are the start too: a controller that placed them never
    // sees undo take one back.
    init_game(game, 9);
    ok_text("set_free_handicap c3 g7");
    ok_text("play w e5");
    ok_text("undo");
    EXPECT_EQ(run("undo").out, "? cannot undo\n\n");
    EXPECT_EQ(game.handicap, 2);
    EXPECT_EQ(count_stones(game, kBlack), 2);
}

// Komi belongs to the game, not to one position: a controller sets it after
// clear_board, and an undo back to the start must not bring the old komi back.
TEST_F(PlayCommands, KomiSurvivesUndo) {
    ok_text("komi 0.5");
    ok_text("play b e5");
    ok_text("undo");
    EXPECT_FLOAT_EQ(game.komi, 0.5f);
    EXPECT_EQ(ok_text("mc_score"), "W+0.5");

    ok_text("play b e5");
    ok_text("play w c3");
    ok_text("komi -3");
    ok_text("undo");
    ok_text("undo");
    EXPECT_FLOAT_EQ(game.komi, -3.0f);
    ok_text("play b e5");
    for (const Position& entry : game.history) EXPECT_FLOAT_EQ(entry.komi, -3.0f);
}

TEST_F(PlayCommands, HandicapCounts) {
    ok_text("fixed_handicap 4");
    EXPECT_EQ(game.handicap, 4);
    EXPECT_EQ(game.to_move, kWhite);

    init_game(game, 9);
    EXPECT_EQ(ok_text("set_free_handicap c3 g7 e5"), "");
    EXPECT_EQ(game.handicap, 3);
    EXPECT_EQ(count_stones(game, kBlack), 3);
    EXPECT_EQ(game.to_move, kWhite);
    EXPECT_EQ(game.move_number, 0u);

    init_game(game, 9);
    EXPECT_EQ(run("set_free_handicap c3 g7 g7").out, "? illegal move\n\n");
    EXPECT_EQ(game.handicap, 0);
    EXPECT_EQ(count_stones(game, kBlack), 0);
    EXPECT_EQ(game.move_number, 0u);
}

// A stone that fills the last liberty of its own string would be played as
// a suicide and take the string off the board, and the reply would list
// fewer stones than the handicap count it set.
TEST_F(PlayCommands, SetFreeHandicapRefusesAStoneWithoutLiberties) {
    struct Case {
        int size;
        const char* vertices;
    };
    for (const Case c : {Case{2, "a1 a2 b1 b2"}, Case{3, "a1 a2 a3 b1 b3 c1 c2 c3 b2"},
                         Case{3, "b2 a1 a2 a3 b1 b3 c1 c2 c3"}}) {
        SCOPED_TRACE(c.vertices);
        init_game(game, c.size);
        EXPECT_EQ(run(std::string("set_free_handicap ") + c.vertices).out, "? illegal move\n\n");
        EXPECT_EQ(count_stones(game, kBlack), 0);
        EXPECT_EQ(game.handicap, 0);
        EXPECT_EQ(game.move_number, 0u);
    }
    // Every stone but the last point keeps a liberty.
    init_game(game, 2);
    EXPECT_EQ(ok_text("set_free_handicap a1 a2 b1"), "");
    EXPECT_EQ(count_stones(game, kBlack), 3);
    EXPECT_EQ(game.handicap, 3);
}

TEST_F(PlayCommands, TimeCommandsSetCentiseconds) {
    ok_text("time_settings 300 30 10");
    const Clock& c = game.clock;
    EXPECT_EQ(c.main_time, 30000);
    EXPECT_EQ(c.byo_time, 3000);
    EXPECT_EQ(c.byo_stones, 10);
    EXPECT_EQ(c.byo_periods, 0);
    EXPECT_EQ(c.remaining[kBlack], 30000);
    EXPECT_EQ(c.remaining[kWhite], 30000);

    ok_text("time_left b 20 5");
    EXPECT_EQ(c.remaining[kBlack], 2000);
    EXPECT_TRUE(c.in_byo[kBlack]);
    EXPECT_EQ(c.stones_left[kBlack], 5);
    ok_text("time_left b 15 0");  // stones 0: the controller's main time
    EXPECT_EQ(c.remaining[kBlack], 1500);
    EXPECT_FALSE(c.in_byo[kBlack]);
    EXPECT_FALSE(c.in_byo[kWhite]);

    ok_text("kgs-time_settings byoyomi 600 30 5");
    EXPECT_EQ(c.main_time, 60000);
    EXPECT_EQ(c.byo_stones, 0);
    EXPECT_EQ(c.byo_periods, 5);
    ok_text("time_left w 25 3");
    EXPECT_EQ(c.periods_left[kWhite], 3);

    ok_text("time_settings 99999999999 21474837 99999999999");
    EXPECT_EQ(c.main_time, 2147483647);
    EXPECT_EQ(c.byo_time, 2147483647);
    EXPECT_EQ(c.byo_stones, 2147483647);
    EXPECT_EQ(c.remaining[kBlack], 2147483647);

    const Clock before = c;
    EXPECT_EQ(run("time_settings 1 -1 1").out, "? syntax not understood\n\n");
    EXPECT_EQ(run("kgs-time_settings canadian 1 1").out, "? syntax not understood\n\n");
    EXPECT_EQ(c.main_time, before.main_time);
    EXPECT_EQ(c.byo_time, before.byo_time);
    EXPECT_EQ(c.remaining[kBlack], before.remaining[kBlack]);
}

// Byo-yomi with no periods is no byo-yomi at all: the main time is all the
// player has, so the budget must come from it, never the no-limit budget of
// a byo-yomi time without stones or periods.
TEST_F(PlayCommands, ByoyomiWithoutPeriodsIsAbsoluteTime) {
    ok_text("kgs-time_settings byoyomi 60 30 0");
    const Clock& c = game.clock;
    EXPECT_EQ(c.main_time, 6000);
    EXPECT_EQ(c.byo_time, 0);
    EXPECT_EQ(c.byo_periods, 0);
    EXPECT_EQ(clock_budget(game, kBlack), (6000 - kClockLag) / (9 * 9 / 5));

    // With periods the byo-yomi time stays.
    ok_text("kgs-time_settings byoyomi 60 30 1");
    EXPECT_EQ(c.byo_time, 3000);
    EXPECT_EQ(c.byo_periods, 1);
}

TEST_F(PlayCommands, ExtremeClocksStillGiveAMove) {
    for (const char* setting : {"time_settings 0 0 0", "time_settings 0 1 0", "time_settings 0 1 1",
                                "kgs-time_settings byoyomi 0 1 0", "time_settings 99999999999 99999999999 1",
                                "time_settings 0 99999999999 0"}) {
        SCOPED_TRACE(setting);
        init_game(game, 5);
        ok_text(setting);
        ok_text("time_left b 0 0");
        EXPECT_FALSE(ok_text("genmove b").empty());
        EXPECT_EQ(game.move_number, 1u);
    }
}

TEST_F(PlayCommands, ExtremeKomiStillGivesMovesAndScores) {
    for (const char* komi : {"komi 1e30", "komi -1e30", "komi 3e38", "komi -2147483648"}) {
        SCOPED_TRACE(komi);
        init_game(game, 7);
        ok_text(komi);
        ok_text("genmove b");
        ok_text("genmove w");
        EXPECT_EQ(ok_text("mc_score").substr(0, 2), game.komi > 0 ? "W+" : "B+");
        ok_text("final_score");
        ok_text("final_status_list dead");
    }
}

TEST(KomiConversion, SaturatesBeyondTheBoard) {
    struct Case {
        float compensation;
        int stones;
    };
    const Case cases[] = {{7.5f, 7},       {-7.5f, -7},          {0.0f, 0},
                          {728.9f, 728},   {1e30f, kMaxVertices}, {-1e30f, -kMaxVertices},
                          {3e38f, kMaxVertices}, {-2147483648.0f, -kMaxVertices},
                          {std::numeric_limits<float>::quiet_NaN(), -kMaxVertices}};
    for (const Case& c : cases) EXPECT_EQ(compensation_stones(c.compensation), c.stones) << c.compensation;
}

TEST_F(PlayCommands, PonderingLeavesTheGameAndClockAlone) {
    game_play(game, kBlack, vertex_at(game, 4, 4));
    const Position before = game;
    const Clock clock = game.clock;
    option_threads = 3;
    int asked = 0;
    TreeSearch search(&game);
    ::testing::internal::CaptureStderr();
    ponder_until(search, [&asked] { return ++asked == 30; });
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(asked, 30);  // asked once after each of its own simulations
    EXPECT_GE(search.root.visits.load(), 30);
    EXPECT_NE(report.find(" visits, "), std::string::npos) << report;
    EXPECT_EQ(game.hash, before.hash);
    EXPECT_EQ(game.to_move, kWhite);
    EXPECT_EQ(game.move_number, before.move_number);
    EXPECT_EQ(count_stones(game, kBlack), 1);
    EXPECT_EQ(game.clock.remaining[kBlack], clock.remaining[kBlack]);
    EXPECT_EQ(game.clock.remaining[kWhite], clock.remaining[kWhite]);
}

TEST_F(PlayCommands, PonderingWithInputWaitingRunsOneSimulation) {
    TranspositionTable table;  // the process-wide one may know this position
    TreeSearch search(&game);
    search.table = &table;
    ::testing::internal::CaptureStderr();
    ponder_until(search, [] { return true; });
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(search.root.visits.load(), 1);
    EXPECT_NE(report.find("\n1 visits, "), std::string::npos) << report;
}

}  // namespace
}  // namespace korvi
