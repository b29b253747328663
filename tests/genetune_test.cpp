#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/pattern3x3.h"
#include "gtp/gtp_dispatch.h"
#include "sgf/sgf_writer.h"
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

// A record of a short 5x5 game: the position it ends in is what is loaded.
std::string small_record(const std::vector<const char*>& moves) {
    Game game;
    game_construct(game);
    init_game(game, 5);
    for (size_t i = 0; i < moves.size(); ++i) EXPECT_TRUE(game_play_text(game, i % 2 ? "w" : "b", moves[i]));
    return write_game_record(game);
}

// Passes at the end: every playout is scored at once, so the share won is
// exact. Black is to move.
PlayoutPosition finished_position(float komi) {
    Game game;
    game_construct(game);
    init_game(game, 5);
    game.komi = komi;
    game_play_text(game, "b", "c3");
    for (int i = 0; i < 3; ++i) game_play_current(game, kPass);
    return game;
}

TEST(Genetune, LoadsTheThreeSetsByNumberFromOne) {
    const std::string dir = sgf_test::scratch_folder();
    const std::string record = small_record({"c3", "d4"});
    write_file(position_file_name(dir, kWinPrefix, 0), record);  // never read
    write_file(position_file_name(dir, kWinPrefix, 1), record);
    write_file(position_file_name(dir, kWinPrefix, 3), record);
    write_file(position_file_name(dir, kLossPrefix, 1), "(;GM[2];B[aa])");  // not Go
    write_file(position_file_name(dir, kLossPrefix, 2), small_record({"b2"}));
    write_file(position_file_name(dir, kLossPrefix, 3), "(;SZ[5])");  // no move
    write_file(position_file_name(dir, kDrawPrefix, 2), record);
    fs::create_directory(position_file_name(dir, kDrawPrefix, 3));  // not a file
    write_file(position_file_name(dir, kWinPrefix, 4), record);  // beyond the count

    const GenetunePositionSets sets = load_position_sets(dir, 3);
    EXPECT_EQ(sets.win.size(), 2u);
    EXPECT_EQ(sets.loss.size(), 1u);
    EXPECT_EQ(sets.draw.size(), 1u);
    // The end of the main line, with its side to move.
    EXPECT_EQ(sets.loss[0].stones_on_board[kBlack], 1);
    EXPECT_EQ(sets.loss[0].to_move, kWhite);
    EXPECT_EQ(sets.win[0].stones_on_board[kWhite], 1);
}

TEST(Genetune, PositionErrorAgainstItsTarget) {
    // Black owns the board: 25 - 0.5 ahead with komi 0.5, behind with 30.
    const PlayoutPosition won = finished_position(0.5f);
    ASSERT_EQ(won.to_move, kBlack);
    EXPECT_FLOAT_EQ(position_error(won, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(position_error(won, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(position_error(won, 0.0f), 4.0f);
    const PlayoutPosition lost = finished_position(30.0f);
    EXPECT_FLOAT_EQ(position_error(lost, 0.0f), 0.0f);

    GenetunePositionSets sets;
    sets.win = {won};
    sets.loss = {won};
    sets.draw = {lost};
    EXPECT_FLOAT_EQ(pattern_fitness(sets), (0.0f + 4.0f + 1.0f) / 3);
}

TEST(Genetune, GenesScaleThePatternWeights) {
    install_gene_tables(std::vector<float>(kGeneCount, 2.0f));
    const int scaled = playout_tables_instance().pattern3x3_table[0][0xaaaa];
    install_gene_tables({1.0f});
    EXPECT_EQ(playout_tables_instance().pattern3x3_table[0][0xaaaa], 37);
    EXPECT_EQ(scaled, 74);
}

TEST(Genetune, OneTinyGenerationThenTheCompiledTablesAreBack) {
    const std::string dir = sgf_test::scratch_folder();
    write_file(position_file_name(dir, kWinPrefix, 1), small_record({"c3", "d4", "b3", "c4"}));
    write_file(position_file_name(dir, kLossPrefix, 1), small_record({"c3", "d4", "b3"}));
    GenetuneOptions options;
    options.directory = dir;
    options.pool_size = 3;
    options.files_per_set = 2;
    options.max_generations = 1;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(genetune_run(options));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Loaded 1 winning, 1 losing positions, 0 drawn\n"), std::string::npos);
    EXPECT_NE(log.find("Filling pool of 3 entries...done\nGetting pool errors...\n"), std::string::npos);
    EXPECT_NE(log.find("Pool 2\n"), std::string::npos);
    EXPECT_NE(log.find("New generation : 1\n"), std::string::npos);
    EXPECT_EQ(log.find("New generation : 2\n"), std::string::npos);

    // Every saved candidate: 60 genes in [0.1, 10), named by its error.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("matcher_", 0) != 0) continue;
        EXPECT_EQ(name.substr(name.size() - 4), ".txt");
        const float error = std::strtof(name.c_str() + 8, nullptr);
        EXPECT_NE(log.find("NMSE: " + std::to_string(error).substr(0, 6)), std::string::npos) << name;
        std::ifstream in(entry.path());
        std::vector<float> genes;
        for (float g; in >> g;) genes.push_back(g);
        ASSERT_EQ(genes.size(), static_cast<size_t>(kGeneCount));
        for (float g : genes) {
            EXPECT_GE(g, 0.0999f);
            EXPECT_LT(g, 10.0f);
        }
    }
    EXPECT_EQ(genetune_genes(), std::vector<float>{1.0f});
    EXPECT_EQ(playout_tables_instance().pattern3x3_table[0][0xaaaa], 37);
    EXPECT_EQ(playout_tables_instance().pattern3x3_table[1][0xaaa9], 39);
}

TEST(Genetune, NothingToMeasureFails) {
    const std::string dir = sgf_test::scratch_folder();
    GenetuneOptions options;
    options.directory = dir;
    EXPECT_FALSE(genetune_run(options));

    const fs::path here = fs::current_path();
    fs::current_path(dir);
    Game game;
    game_construct(game);
    init_game(game, 9);
    ::testing::internal::CaptureStdout();
    gtp_execute(game, "genetune");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "? no position files\n\n");
    fs::current_path(here);
}

}  // namespace
}  // namespace korvi
