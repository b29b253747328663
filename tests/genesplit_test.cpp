#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/move_tests.h"
#include "board/options.h"
#include "board/random.h"
#include "gtp/gtp_dispatch.h"
#include "sgf/main_line_game.h"
#include "sgf/sgf_error.h"
#include "sgf/sgf_writer.h"
#include "tools/genesplit.h"
#include "tools/genetune.h"
#include "tests/sgf_test_files.h"
#include "tools/position_files.h"

namespace korvi {
namespace {

namespace fs = std::filesystem;

void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Game random_game(int moves, int32_t seed) {
    Game game;
    game_construct(game);
    init_game(game, 9);
    Taus88Rng rng = taus88_from_seed(seed);
    for (int i = 0; i < moves; ++i) {
        std::vector<int> legal = legal_moves(game, game.to_move);
        legal.pop_back();  // no passes: the main line keeps every move
        game_play_current(game, legal[random_below(rng, static_cast<uint32_t>(legal.size()))]);
    }
    return game;
}

// A judge that answers from a script and remembers the move numbers asked.
struct ScriptedJudge {
    std::deque<float> answers;
    std::vector<uint64_t> asked;

    float operator()(Game& game) {
        asked.push_back(game.move_number);
        EXPECT_EQ(game.history.size(), game.move_number + 1);
        const float t = answers.empty() ? 0.5f : answers.front();
        if (!answers.empty()) answers.pop_front();
        return t;
    }
};

TEST(Genesplit, DecisionBands) {
    struct Case {
        float t;
        SplitDecision decision;
    } cases[] = {
        {0.0f, SplitDecision::kNone},  {0.1f, SplitDecision::kNone},  {0.11f, SplitDecision::kLoss},
        {0.33f, SplitDecision::kLoss}, {0.34f, SplitDecision::kNone}, {0.4f, SplitDecision::kSkip},
        {0.5f, SplitDecision::kNone},  {0.6f, SplitDecision::kSkip},  {0.66f, SplitDecision::kNone},
        {0.7f, SplitDecision::kWin},   {0.9f, SplitDecision::kNone},  {1.0f, SplitDecision::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(genesplit_decision(c.t), c.decision) << c.t;
}

TEST(Genesplit, WritesTheFirstClearPositionOfEachGame) {
    const std::string dir = sgf_test::scratch_folder();
    const Game games[] = {random_game(10, 1), random_game(30, 2), random_game(40, 3), random_game(16, 4)};
    std::string collection;
    for (const Game& g : games) collection += write_game_record(g) + "\n";
    write_file(dir + "games.sgf", collection);
    write_file(position_file_name(dir, kLossPrefix, 3), "stale");

    // Game 1 is too short; game 2 is won at its first try (move 14); game 3
    // goes back past a 0.5 and a sure win to a loss at move 10; game 4 is
    // tried once, at move 0, and decides nothing.
    ScriptedJudge judge{{0.8f, 0.5f, 0.95f, 0.2f, 0.5f}, {}};
    genesplit_run(dir + "games.sgf", dir, std::ref(judge));
    EXPECT_EQ(judge.asked, (std::vector<uint64_t>{14, 24, 17, 10, 0}));

    EXPECT_FALSE(fs::exists(position_file_name(dir, kWinPrefix, 1)));
    EXPECT_FALSE(fs::exists(position_file_name(dir, kLossPrefix, 1)));
    EXPECT_FALSE(fs::exists(position_file_name(dir, kWinPrefix, 4)));
    EXPECT_FALSE(fs::exists(position_file_name(dir, kLossPrefix, 4)));
    const std::string won = position_file_name(dir, kWinPrefix, 2);
    const std::string lost = position_file_name(dir, kLossPrefix, 3);
    ASSERT_TRUE(fs::exists(won));
    EXPECT_NE(read_file(lost), "stale");

    // The records hold the games up to the judged move.
    const Game won_game = load_game_for_play(won, 999);
    EXPECT_EQ(won_game.history.size(), 15u);
    EXPECT_EQ(won_game.ko_hash, games[1].history[14].ko_hash);
    const Game lost_game = load_game_for_play(lost, 999);
    EXPECT_EQ(lost_game.ko_hash, games[2].history[10].ko_hash);

    // genetune reads them back under the same names.
    const GenetunePositionSets sets = load_position_sets(dir, 5);
    ASSERT_EQ(sets.win.size(), 1u);
    ASSERT_EQ(sets.loss.size(), 1u);
    EXPECT_TRUE(sets.draw.empty());
    EXPECT_EQ(sets.win[0].ko_hash, games[1].history[14].ko_hash);
}

TEST(Genesplit, AttemptsBeyondTheReplayAreLeftOut) {
    // Twenty nodes, but only the first black move is played: the second
    // and later black moves in a row are passed over, so move 4 never exists.
    std::string text = "(;SZ[9]";
    for (int i = 0; i < 20; ++i) {
        text += ";B[";
        text += static_cast<char>('a' + i % 9);
        text += static_cast<char>('a' + i / 9);
        text += "]";
    }
    text += ")";
    const std::string dir = sgf_test::scratch_folder();
    write_file(dir + "short.sgf", text);
    ScriptedJudge judge{{0.8f}, {}};
    genesplit_run(dir + "short.sgf", dir, std::ref(judge));
    EXPECT_TRUE(judge.asked.empty());
    EXPECT_FALSE(fs::exists(position_file_name(dir, kWinPrefix, 1)));
}

TEST(Genesplit, ReaderFailuresEndTheCommand) {
    const std::string dir = sgf_test::scratch_folder();
    try {
        genesplit_run(dir + "missing.sgf", dir);
        ADD_FAILURE() << "no failure";
    } catch (const SgfError& e) {
        EXPECT_STREQ(e.what(), kSgfErrorOpening);
    }

    // The first game is written before the second fails to load.
    write_file(dir + "broken.sgf", write_game_record(random_game(20, 5)) + "(;SZ[9];B[ee];W[ee])");
    ScriptedJudge judge{{0.8f}, {}};
    try {
        genesplit_run(dir + "broken.sgf", dir, std::ref(judge));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "game 2: Illegal move");
    }
    EXPECT_TRUE(fs::exists(position_file_name(dir, kWinPrefix, 1)));

    Game game;
    game_construct(game);
    init_game(game, 9);
    ::testing::internal::CaptureStdout();
    gtp_execute(game, "genesplit " + dir + "Missing.SGF");
    gtp_execute(game, "genesplit");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "? Error opening file\n\n? syntax not understood\n\n");
}

// A file that holds no complete game was not split: it fails with the
// reader's reason, as every other collection tool does, not as a success
// with nothing written.
TEST(Genesplit, AFileWithoutACompleteGameFails) {
    const std::string dir = sgf_test::scratch_folder();
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"empty.sgf", "", kSgfErrorNoGame},
                          Case{"prose.sgf", "no record here", kSgfErrorNoGame},
                          Case{"cut.sgf", "(;SZ[9];B[ee];W[cc]", kSgfErrorIncomplete}}) {
        SCOPED_TRACE(c.name);
        write_file(dir + c.name, c.text);
        ::testing::internal::CaptureStderr();
        try {
            genesplit_run(dir + c.name, dir);
            ADD_FAILURE() << "no failure";
        } catch (const SgfError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        ::testing::internal::GetCapturedStderr();
    }
}

TEST(Genesplit, SearchJudgesARealPosition) {
    const int threads = option_threads;
    const int playouts = option_playouts;
    const bool nets = option_nets;
    option_threads = 1;
    option_playouts = 16;
    option_nets = false;
    const std::string dir = sgf_test::scratch_folder();
    write_file(dir + "one.sgf", write_game_record(random_game(40, 6)));
    Game game;
    game_construct(game);
    init_game(game, 9);
    // The command writes into the working folder.
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    gtp_execute(game, "genesplit one.sgf");
    const std::string log = ::testing::internal::GetCapturedStderr();
    fs::current_path(here);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "= \n\n");
    EXPECT_NE(log.find("Total games in file: 1\n"), std::string::npos);
    EXPECT_NE(log.find("Score: "), std::string::npos);
    EXPECT_NE(log.find("GENETIC moving to next game\n"), std::string::npos);
    option_threads = threads;
    option_playouts = playouts;
    option_nets = nets;
}

}  // namespace
}  // namespace korvi
