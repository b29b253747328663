/*
 * Tests the genetune tuner from the bottom up: loading numbered position files into sets, scoring
 * positions by playouts, saving and reloading the state file, and whole runs of the tuner. Helpers
 * build tiny 5x5 games, so that a run with a pool of three and one generation stays small. The run
 * tests put position files, and in some cases a state file, into a scratch folder, start the run
 * there, then check its stderr log and the state file it leaves. The pattern tables and installed
 * genes are shared by the whole process, so a test that changes them must leave the compiled ones
 * in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/pattern3x3.h"
#include "gtp/gtp_dispatch.h"
#include "sgf/sgf_writer.h"
#include "tools/genetune.h"
#include "tools/genetune_state.h"
#include "tests/sgf_test_files.h"
#include "tools/position_files.h"

namespace korvi {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as given, which matters for the spoiled state files. An existing
// file is replaced, so one name can serve case after case.
void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A record of a short 5x5 game: the position it ends in is what is loaded.
std::string small_record(const std::vector<const char*>& moves) {
    Game game;
    game_construct(game);
    init_game(game, 5);
    // Colours alternate from black, so the number of moves fixes the side to move at the end:
    // three moves leave white to move, four leave black.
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
    // White, black and white pass in turn after black's stone, which brings the turn back to
    // black.
    for (int i = 0; i < 3; ++i) game_play_current(game, kPass);
    return game;
}

// An open 5x5 position, white to move after black's stones: the playouts
// split between the sides.
PlayoutPosition open_position(const std::vector<const char*>& black, float komi) {
    Game game;
    game_construct(game);
    init_game(game, 5);
    game.komi = komi;
    for (const char* v : black) {
        EXPECT_TRUE(game_play_text(game, "b", v));
        game_play_current(game, kPass);
    }
    return game;
}

// A file that cannot be opened gives an empty string and no failure of its own.
std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A pool of `size` entries with distinct genes, at the given place.
GenetuneState sample_state(int size, int generation, int entry) {
    GenetuneState state;
    state.generation = generation;
    state.entry = entry;
    for (int i = 0; i < size; ++i) {
        std::vector<float> genes(kGeneCount);
        for (int g = 0; g < kGeneCount; ++g) genes[g] = 0.1f + 0.123456789f * static_cast<float>(i * kGeneCount + g);
        // The index i * kGeneCount + g differs for each gene of the pool, so swapped entries or
        // genes would show after a reload. With 60 genes, entry 1 starts at 0.1 + 0.123456789 *
        // 60, about 7.51.
        state.genes.push_back(genes);
        // In generation 0 the pool is still being measured, so just the entries before `entry`
        // have a real error; from generation 1 on they all do. sample_state(3, 0, 2) gives 0.5,
        // about 0.83 and the start error.
        const bool measured = generation > 0 || i < entry;
        state.errors.push_back(measured ? 0.5f + 0.3333333f * static_cast<float>(i) : kGenetuneStartError);
    }
    // The loader refuses a state whose best is not its least error, so best is derived here. With
    // nothing measured yet it is the start error.
    state.best = *std::min_element(state.errors.begin(), state.errors.end());
    return state;
}

// Two small positions for a tiny run: one won, one lost. Where the
// backslash of the names separates folders, the folders are made.
void write_tiny_position_set(const std::string& dir) {
    const std::string won = position_file_name(dir, kWinPrefix, 1);
    const std::string lost = position_file_name(dir, kLossPrefix, 1);
    for (const std::string& name : {won, lost}) fs::create_directories(fs::path(name).parent_path());
    // Four moves leave black to move here, three leave white to move in the lost file, so a run
    // meets both sides.
    write_file(won, small_record({"c3", "d4", "b3", "c4"}));
    write_file(lost, small_record({"c3", "d4", "b3"}));
}

// With two files per set, numbers 1 and 2 are tried; write_tiny_position_set supplies number 1 for
// win and loss, and the gaps are passed over. The thread count keeps its default unless a test
// sets it.
GenetuneOptions tiny_run(const std::string& dir) {
    GenetuneOptions options;
    options.directory = dir;
    options.pool_size = 3;
    options.files_per_set = 2;
    options.max_generations = 1;
    return options;
}

// A gap or an unusable file must not end the load of its set: good files here come after a missing
// number or a refused one and still have to be found.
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

    // With a count of 3, numbers 1 to 3 are tried. Win finds 1 and 3, loss keeps just 2, and draw
    // keeps just 2, hence the sizes 2, 1 and 1.
    const GenetunePositionSets sets = load_position_sets(dir, 3);
    EXPECT_EQ(sets.win.size(), 2u);
    EXPECT_EQ(sets.loss.size(), 1u);
    EXPECT_EQ(sets.draw.size(), 1u);
    // The end of the main line, with its side to move.
    EXPECT_EQ(sets.loss[0].stones_on_board[kBlack], 1);
    // The only move of loss file 2 is black's b2, so one black stone with white to move shows that
    // the record was played to its end.
    EXPECT_EQ(sets.loss[0].to_move, kWhite);
    EXPECT_EQ(sets.win[0].stones_on_board[kWhite], 1);
}

// The expected values fit 4 * (share - target)^2, where share is the part of the playouts won by
// black, here the side to move. A share of 1 against the targets 1, 0.5 and 0 gives 0, 1 and 4.
TEST(Genetune, PositionErrorAgainstItsTarget) {
    // Black owns the board: 25 - 0.5 ahead with komi 0.5, behind with 30.
    const PlayoutPosition won = finished_position(0.5f);
    ASSERT_EQ(won.to_move, kBlack);
    EXPECT_FLOAT_EQ(position_error(won, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(position_error(won, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(position_error(won, 0.0f), 4.0f);
    // Komi 30 outweighs the 25 points of the board, so black loses each playout by 5 and the share
    // is 0.
    const PlayoutPosition lost = finished_position(30.0f);
    EXPECT_FLOAT_EQ(position_error(lost, 0.0f), 0.0f);

    GenetunePositionSets sets;
    sets.win = {won};
    sets.loss = {won};
    sets.draw = {lost};
    // The targets are 1 for win, 0 for loss and 0.5 for draw. The won position is exactly right in
    // the first set (0) and fully wrong in the second (4); the lost one is half off in the draw
    // set (1).
    EXPECT_FLOAT_EQ(pattern_fitness(sets), (0.0f + 4.0f + 1.0f) / 3);
}

TEST(Genetune, FitnessOnThreadsSumsEveryPositionInOrder) {
    // Certain outcomes: every error is exactly 0, 1 or 4, whatever thread
    // measures it, so any position lost, measured twice or given another
    // set's target shows.
    const PlayoutPosition won = finished_position(0.5f);
    const PlayoutPosition lost = finished_position(30.0f);
    GenetunePositionSets sets;
    // Win adds 4 for its one lost position, loss adds 4 for its one won position, and draw adds 1
    // for each of its three: 11 over 9 positions. As the sets differ in size, a mean of the three
    // set means, (1 + 2 + 1) / 3, would not pass.
    sets.win = {lost, won, won, won};
    sets.loss = {lost, won};
    sets.draw = {won, lost, lost};
    const float one = pattern_fitness(sets, 1);
    EXPECT_FLOAT_EQ(one, (4.0f + 4.0f + 3.0f) / 9);
    // Exact equality is fair in any order of adding, because small whole numbers are exact in a
    // float. Twenty threads outnumber the nine positions, so a thread without work must add
    // nothing.
    for (int threads : {2, 3, 8, 20}) EXPECT_EQ(pattern_fitness(sets, threads), one) << threads << " threads";
}

TEST(Genetune, FitnessOnThreadsMatchesOneThreadWithinPlayoutNoise) {
    GenetunePositionSets sets;
    const std::vector<std::vector<const char*>> stones = {{}, {"c3"}, {"b2"}, {"c3", "d4"}};
    for (const auto& black : stones) {
        for (float komi : {0.5f, 3.5f, 6.5f}) {
            // Four stone lists times three komi values give 12 positions, and each goes into both
            // sets, which makes the 24 errors counted below.
            sets.win.push_back(open_position(black, komi));
            sets.loss.push_back(open_position(black, komi));
        }
    }
    // 24 errors of 250 playouts each: the two means differ by about 0.04
    // (one standard deviation); a position left out or given the wrong
    // target moves a mean by far more.
    const float one = pattern_fitness(sets, 1);
    const float four = pattern_fitness(sets, 4);
    // Random playouts rule out an exact match here. The margin is about six times the expected
    // spread, so chance alone should hardly ever break it.
    EXPECT_NEAR(four, one, 0.25f);
    EXPECT_GT(one, 0.3f);  // not a set of certain outcomes
}

// The three states cover a pool with nothing measured, one partly measured, and a later
// generation. Floats are compared exactly, so the text must keep enough digits to give back the
// same value; nine significant digits do that for a float.
TEST(Genetune, StateFileRoundTrip) {
    const std::string dir = sgf_test::scratch_folder();
    const std::string name = dir + kGenetuneStateFile;
    for (const GenetuneState& saved : {sample_state(3, 0, 0), sample_state(3, 0, 2), sample_state(4, 7, 3)}) {
        ASSERT_TRUE(save_genetune_state(name, saved));
        // A finished save must leave nothing behind under its temporary name.
        EXPECT_FALSE(fs::exists(name + ".tmp"));
        GenetuneState loaded;
        std::string why;
        // The caller states the pool size and gene count it expects, and a file that disagrees is
        // refused, so the size follows each saved state: 3, 3, then 4.
        ASSERT_TRUE(load_genetune_state(name, static_cast<int>(saved.genes.size()), kGeneCount, loaded, why))
            << why;
        EXPECT_EQ(loaded.generation, saved.generation);
        EXPECT_EQ(loaded.entry, saved.entry);
        EXPECT_EQ(loaded.best, saved.best);
        EXPECT_EQ(loaded.errors, saved.errors);
        EXPECT_EQ(loaded.genes, saved.genes);
    }
}

TEST(Genetune, UnsoundStateFilesAreRefused) {
    const std::string dir = sgf_test::scratch_folder();
    const std::string name = dir + kGenetuneStateFile;
    ASSERT_TRUE(save_genetune_state(name, sample_state(3, 2, 1)));
    const std::string good = read_file(name);
    // Replaces the first match. A pattern that is absent would leave the text sound and the case
    // without meaning, so that counts as a failure by itself.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The leading line end ties the match to the first entry's line, which begins with its error,
    // and keeps it off the 0.5 in the header.
    const std::string first_error = "\n0.5 ";
    // Each case changes one detail of a file with pool 3, generation 2, entry 1. Entry 3 would be
    // legal, as it marks a finished generation, so the case beyond the pool uses 4. The text
    // 0.100000001 is the first gene, 0.1f written with nine digits.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut in the last gene", good.substr(0, good.size() - 10)},
        {"no end line", good.substr(0, good.rfind("end"))},
        {"another version", replaced("genetune state 1", "genetune state 2")},
        {"another pool size", replaced("pool 3", "pool 4")},
        {"another gene count", replaced("genes 60", "genes 59")},
        {"entry beyond the pool", replaced("entry 1", "entry 4")},
        {"negative generation", replaced("generation 2", "generation -1")},
        {"header number with junk", replaced("entry 1", "entry 1x")},
        {"best not the least error", replaced("best 0.5", "best 0.25")},
        {"error not a number", replaced(first_error, "\nnan ")},
        {"error of an entry not measured", replaced(first_error, "\n1000 ")},
        {"gene below zero", replaced(" 0.100000001 ", " -0.100000001 ")},
        {"gene with junk", replaced(" 0.100000001 ", " 0.100000001x ")},
        {"a gene short", replaced(" 0.100000001 ", " ")},
        {"text after the end", good + "0.5\n"},
    };
    for (const auto& c : cases) {
        write_file(name, c.text);
        // A refused load must leave the caller's state as it was. The entry is 0 here and 1 in the
        // saved file, so a value copied over too early would show.
        GenetuneState state = sample_state(3, 0, 0);
        const GenetuneState before = state;
        std::string why;
        EXPECT_FALSE(load_genetune_state(name, 3, kGeneCount, state, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(state.genes, before.genes) << c.what;
        EXPECT_EQ(state.entry, before.entry) << c.what;
    }
    // A pool still being filled: measured entries before the next, the start
    // error after it.
    ASSERT_TRUE(save_genetune_state(name, sample_state(3, 0, 1)));
    const std::string filling = read_file(name);
    GenetuneState state;
    std::string why;
    // The header now claims that entries 0 and 1 are measured, while entry 1 still carries the
    // start error, so the load must be refused. The 7 is the length of "entry 1".
    write_file(name, filling.substr(0, filling.find("entry 1")) + "entry 2" +
                         filling.substr(filling.find("entry 1") + 7));
    EXPECT_FALSE(load_genetune_state(name, 3, kGeneCount, state, why));
    EXPECT_FALSE(load_genetune_state(dir + "missing.txt", 3, kGeneCount, state, why));
}

// The first case stops inside generation 0: entry 2 is measured, then generation 1 runs in full.
// The second resumes at the last entry of generation 1. The third finds that generation complete,
// so no entry is measured again.
TEST(Genetune, ResumesFromTheSavedEntry) {
    const struct {
        int generation;
        int entry;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {0, 2, {"Pool 2\n", "E:   0 ", "E:   2 ", "New generation : 1\n"}, {"Pool 1\n", "Pool 0\n"}},
        {1, 2, {"E:   2 ", "New generation : 1\n"}, {"Pool ", "E:   0 ", "E:   1 "}},
        {1, 3, {"New generation : 1\n"}, {"Pool ", "\nE: "}},
    };
    for (const auto& c : cases) {
        const std::string dir = sgf_test::scratch_folder();
        write_tiny_position_set(dir);
        const std::string name = dir + kGenetuneStateFile;
        const GenetuneState saved = sample_state(3, c.generation, c.entry);
        ASSERT_TRUE(save_genetune_state(name, saved));
        GenetuneOptions options = tiny_run(dir);
        options.threads = 2;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(genetune_run(options));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Starting MSE: "), std::string::npos);
        char resuming[96];
        std::snprintf(resuming, sizeof resuming, "Resuming pool at generation %d entry %d, best %f\n",
                      c.generation, c.entry, static_cast<double>(saved.best));
        EXPECT_NE(log.find(resuming), std::string::npos) << log;
        EXPECT_EQ(log.find("Filling pool"), std::string::npos);
        for (const std::string& line : c.present) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        for (const std::string& line : c.absent) EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;

        // The saved pool went on: the entries before the resumed one of the
        // generation are as saved, every entry measured, the end reached.
        GenetuneState after;
        std::string why;
        ASSERT_TRUE(load_genetune_state(name, 3, kGeneCount, after, why)) << why;
        EXPECT_EQ(after.generation, 1);
        EXPECT_EQ(after.entry, 3);
        // Only a run resumed inside generation 1 must keep its earlier entries. Coming from
        // generation 0, the whole pool goes through generation 1 and may change, so nothing is
        // compared.
        for (int i = 0; i < (c.generation == 1 ? c.entry : 0); ++i) {
            EXPECT_EQ(after.genes[i], saved.genes[i]) << i;
            EXPECT_EQ(after.errors[i], saved.errors[i]) << i;
        }
        // A position's error is at most 4, reached when each playout goes against a target of 0 or
        // 1, so no measured mean can be higher.
        for (float e : after.errors) EXPECT_LE(e, 4.0f);
    }
}

// The three texts are unusable in different ways: one is cut to its first third, one is complete
// but holds a pool of 4 where the run wants 3, and one is no state at all. The run must still
// succeed with each.
TEST(Genetune, AnUnusableStateFileGivesAFreshStart) {
    const std::string cut = [] {
        const std::string dir = sgf_test::scratch_folder();
        save_genetune_state(dir + kGenetuneStateFile, sample_state(3, 1, 1));
        const std::string text = read_file(dir + kGenetuneStateFile);
        return text.substr(0, text.size() / 3);
    }();
    std::string other_pool;
    {
        const std::string dir = sgf_test::scratch_folder();
        save_genetune_state(dir + kGenetuneStateFile, sample_state(4, 1, 1));
        other_pool = read_file(dir + kGenetuneStateFile);
    }
    for (const std::string& text : {cut, other_pool, std::string("\x01\xff garbage\n")}) {
        const std::string dir = sgf_test::scratch_folder();
        write_tiny_position_set(dir);
        const std::string name = dir + kGenetuneStateFile;
        write_file(name, text);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(genetune_run(tiny_run(dir)));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("genetune: state file " + name + " is unusable ("), std::string::npos) << log;
        EXPECT_NE(log.find("; starting afresh\n"), std::string::npos) << log;
        EXPECT_NE(log.find("Filling pool of 3 entries...done\n"), std::string::npos);
        EXPECT_NE(log.find("Pool 0\n"), std::string::npos);
        EXPECT_EQ(log.find("Resuming"), std::string::npos);
        // The old file is kept aside, the new run saved its own.
        EXPECT_EQ(read_file(name + ".broken"), text);
        GenetuneState after;
        std::string why;
        EXPECT_TRUE(load_genetune_state(name, 3, kGeneCount, after, why)) << why;
    }
}

TEST(Genetune, GenesScaleThePatternWeights) {
    install_gene_tables(std::vector<float>(kGeneCount, 2.0f));
    // Copied into an int before the next install, which changes the shared tables.
    const int scaled = playout_tables_instance().pattern3x3_table[0][0xaaaa];
    // A single gene of 1 brings the compiled weights back. Other tests in the process read the
    // same tables, and the next one expects this 37 again.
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
        // The position files and the state file lie in the same folder and are passed over.
        if (name.rfind("matcher_", 0) != 0) continue;
        EXPECT_EQ(name.substr(name.size() - 4), ".txt");
        // The 8 skips "matcher_", and strtof stops at the dot of the ending:
        // "matcher_0.512345.txt" gives 0.512345.
        const float error = std::strtof(name.c_str() + 8, nullptr);
        // to_string writes six decimals, and the first six characters, such as "0.5123", are
        // compared, so rounding in the last digits does not matter.
        EXPECT_NE(log.find("NMSE: " + std::to_string(error).substr(0, 6)), std::string::npos) << name;
        std::ifstream in(entry.path());
        std::vector<float> genes;
        for (float g; in >> g;) genes.push_back(g);
        ASSERT_EQ(genes.size(), static_cast<size_t>(kGeneCount));
        for (float g : genes) {
            // Slightly below 0.1, to leave room for digits lost when a gene of 0.1 is written as
            // text.
            EXPECT_GE(g, 0.0999f);
            EXPECT_LT(g, 10.0f);
        }
    }
    // Measuring installs candidate genes, so the run has to put the compiled state back at its
    // end. Genes and table weights are both checked, since one could be restored without the
    // other.
    EXPECT_EQ(genetune_genes(), std::vector<float>{1.0f});
    EXPECT_EQ(playout_tables_instance().pattern3x3_table[0][0xaaaa], 37);
    EXPECT_EQ(playout_tables_instance().pattern3x3_table[1][0xaaa9], 39);

    // The whole run is saved: the end of generation 1, every entry measured.
    GenetuneState state;
    std::string why;
    ASSERT_TRUE(load_genetune_state(dir + kGenetuneStateFile, 3, kGeneCount, state, why)) << why;
    EXPECT_EQ(state.generation, 1);
    // An entry equal to the pool size marks the generation as finished.
    EXPECT_EQ(state.entry, 3);
    EXPECT_EQ(state.best, *std::min_element(state.errors.begin(), state.errors.end()));
    EXPECT_EQ(log.find("Resuming"), std::string::npos);
}

TEST(Genetune, NothingToMeasureFails) {
    const std::string dir = sgf_test::scratch_folder();
    GenetuneOptions options;
    options.directory = dir;
    EXPECT_FALSE(genetune_run(options));

    const fs::path here = fs::current_path();
    // The command names no folder and looks in the working one, so the test moves into the empty
    // folder. The working folder belongs to the whole process, hence the return at the end.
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
