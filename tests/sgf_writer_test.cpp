/*
 * Checks the record text that write_game_record produces, by exact comparison and by round trip.
 * For a round trip a game is built from random or real moves, written, loaded again through
 * read_back, and compared with the first one history entry by history entry in
 * expect_same_positions. Exact comparisons of played games first cut out the result with
 * without_result. Random play starts from fixed seeds, so a failing game can be repeated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game.h"
#include "board/move_tests.h"
#include "board/random.h"
#include "sgf/main_line_game.h"
#include "sgf/record_loading.h"
#include "sgf/sgf_writer.h"
#include "sgf_test_files.h"

namespace korvi {
namespace {

using sgf_test::fixture;

Game new_game(int size, float komi = 7.5f) {
    Game game;
    game_construct(game);
    init_game(game, size);
    game.komi = komi;
    // The start entry already exists after init_game and holds its own komi, so it is set here
    // too; otherwise the game and its first position would disagree.
    game.history[0].komi = komi;
    return game;
}

// Plays `moves` random legal moves (a pass now and then) from a fixed seed.
void play_random(Game& game, int moves, int32_t seed) {
    Taus88Rng rng = taus88_from_seed(seed);
    for (int i = 0; i < moves; ++i) {
        std::vector<int> legal = legal_moves(game, game.to_move);
        int v = legal[random_below(rng, static_cast<uint32_t>(legal.size()))];
        if (random_below(rng, 12) == 0) v = kPass;
        game_play_current(game, v);
    }
}

// The record text without its RE property (the result comes from playouts).
std::string without_result(std::string text) {
    // Erases from "RE[" through the next "]", so "PW[Human]RE[0]" becomes "PW[Human]". Text
    // without the property comes back unchanged.
    const size_t at = text.find("RE[");
    if (at != std::string::npos) text.erase(at, text.find(']', at) - at + 1);
    return text;
}

Game read_back(const std::string& text) {
    GameRecordNode root;
    // Drops two bytes in front and one behind: the 8 bytes of "(;GM[1])" become the 5 of "GM[1]".
    // The text must therefore end in ")" with nothing after it.
    load_game_text(root, text.substr(2, text.size() - 3));  // as read_game_text gives it
    return position_after_main_line(root, 999);
}

void expect_same_positions(const Game& written, const Game& read) {
    // Fatal, because the loop below indexes read.history by the length of written.history. It
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(read.history.size(), written.history.size());
    EXPECT_EQ(read.board_size, written.board_size);
    EXPECT_EQ(read.komi, written.komi);
    EXPECT_EQ(read.handicap, written.handicap);
    for (size_t i = 0; i < written.history.size(); ++i) {
        const Position& a = written.history[i];
        const Position& b = read.history[i];
        EXPECT_EQ(b.ko_hash, a.ko_hash) << "entry " << i;
        EXPECT_EQ(b.to_move, a.to_move) << "entry " << i;
        EXPECT_EQ(b.prisoners[0], a.prisoners[0]) << "entry " << i;
        EXPECT_EQ(b.prisoners[1], a.prisoners[1]) << "entry " << i;
    }
}

TEST(SgfWriter, PointTexts) {
    const Game g9 = new_game(9);
    const Game g21 = new_game(21);
    // Board rows count from the bottom and SGF rows from the top, so x 0, y 8 on 9x9 is "aa" and y
    // 0 is "ai". On 21x21, x 19 gives "t" and y 1 is row 20 - 1 = 19 from the top, again "t".
    // Column 9 on 9x9 lies just past the right edge.
    struct Case {
        const Game* game;
        int vertex;
        const char* text;
    } cases[] = {
        {&g9, vertex_at(g9, 0, 8), "aa"},   {&g9, vertex_at(g9, 0, 0), "ai"},
        {&g9, vertex_at(g9, 8, 0), "ii"},   {&g9, vertex_at(g9, 2, 6), "cc"},
        {&g9, kPass, "tt"},                 {&g9, kResign, "tt"},
        {&g9, -3, "error"},                 {&g9, g9.vertex_count, "error"},
        {&g9, 0, "error"},                  {&g9, vertex_at(g9, 9, 3), "error"},
        // On 21x21 "tt" is a point, so a pass is written as an empty value.
        {&g21, kPass, ""},                  {&g21, vertex_at(g21, 19, 1), "tt"},
    };
    for (const Case& c : cases) EXPECT_EQ(vertex_to_sgf_text(*c.game, c.vertex), c.text) << c.vertex;
}

TEST(SgfWriter, HeaderOfAnEmptyGame) {
    EXPECT_EQ(write_game_record(new_game(9)),
              "(;GM[1]FF[4]RU[Chinese]SZ[9]KM[7.5]PB[Korvi 0.7.0]PW[Human]RE[W+7.5]\n)");
    // Nine significant digits of the float; a zero score is a draw.
    EXPECT_EQ(write_game_record(new_game(5, 0.1f)),
              "(;GM[1]FF[4]RU[Chinese]SZ[5]KM[0.100000001]PB[Korvi 0.7.0]PW[Human]RE[W+0.100000001]\n)");
    EXPECT_EQ(write_game_record(new_game(5, 0.0f)),
              "(;GM[1]FF[4]RU[Chinese]SZ[5]KM[0]PB[Korvi 0.7.0]PW[Human]RE[0]\n)");
}

TEST(SgfWriter, TenMovesALine) {
    Game game = new_game(9);
    const char* moves[] = {"e5", "c3", "g7", "c7", "g3", "e3", "e7", "c5", "g5", "d4",
                           "f6", "d6", "f4", "b2", "h8", "b8", "h2", "a1", "j9", "a9",
                           "j1", "b5", "h5"};
    // Even indexes are black's. Column letters skip i, so "j9" is the ninth column and is written
    // "ia".
    for (int i = 0; i < 23; ++i) ASSERT_TRUE(game_play_text(game, i % 2 ? "w" : "b", moves[i]));
    game_play_current(game, kPass);
    const std::string text = without_result(write_game_record(game));
    EXPECT_EQ(text,
              "(;GM[1]FF[4]RU[Chinese]SZ[9]KM[7.5]PB[Korvi 0.7.0]PW[Human]\n"
              ";B[ee];W[cg];B[gc];W[cc];B[gg];W[eg];B[ec];W[ce];B[ge];W[df]\n"
              ";B[fd];W[dd];B[ff];W[bh];B[hb];W[bb];B[hh];W[ai];B[ia];W[aa]\n"
              ";B[ii];W[be];B[he];W[tt])");

    // Ten moves fill the line exactly, so a line break comes before the ")". The 8 bytes compared
    // are the 6 of ";W[df]" plus those two.
    Game ten = new_game(9);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(game_play_text(ten, i % 2 ? "w" : "b", moves[i]));
    const std::string ten_text = write_game_record(ten);
    EXPECT_EQ(ten_text.substr(ten_text.size() - 8), ";W[df]\n)");
}

TEST(SgfWriter, SetupStonesHandicapAndTurn) {
    Game game = new_game(9);
    ASSERT_TRUE(game_place_handicap(game, 2));
    play_random(game, 5, 3);
    std::string text = without_result(write_game_record(game));
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "(;GM[1]FF[4]RU[Chinese]SZ[9]KM[7.5]PB[Korvi 0.7.0]PW[Human]HA[2]AB[cg][gc]");
    expect_same_positions(game, read_back(write_game_record(game)));

    // A start position with white stones and white to move: both survive.
    Game problem = new_game(7, 6.0f);
    game_play(problem, kBlack, vertex_at(problem, 1, 1));
    game_play(problem, kWhite, vertex_at(problem, 2, 2));
    game_play(problem, kWhite, vertex_at(problem, 4, 4));
    // Makes the position reached so far the start, so the three stones are written as AB and AW
    // instead of as moves. The turn is then set in both the game and history[0], since the
    // anchored entry keeps its own to_move.
    game_anchor_history(problem);
    problem.to_move = kWhite;
    problem.history[0].to_move = kWhite;
    play_random(problem, 6, 4);
    text = without_result(write_game_record(problem));
    EXPECT_NE(text.find("AB[bf]AW[ce][ec]PL[W]\n;W["), std::string::npos) << text;
    expect_same_positions(problem, read_back(write_game_record(problem)));
}

TEST(SgfWriter, RandomGamesReadBackUnchanged) {
    const int sizes[] = {5, 9, 13, 19, 21, 25};
    int32_t seed = 11;
    for (int size : sizes) {
        Game game = new_game(size);
        play_random(game, size * size / 2, ++seed);
        // Kept to show that writing a record leaves the game's history length and hash as they
        // were.
        const Game before = game;
        const std::string text = write_game_record(game);
        expect_same_positions(game, read_back(text));
        EXPECT_EQ(game.history.size(), before.history.size());
        EXPECT_EQ(game.hash, before.hash);
    }
}

TEST(SgfWriter, RealGameReadsBackUnchanged) {
    GameRecordNode root;
    load_game_from_file(root, fixture("tygem-2009-01-first20.sgf"), 3);
    const Game game = position_after_main_line(root, 999);
    ASSERT_GT(game.history.size(), 100u);
    expect_same_positions(game, read_back(write_game_record(game)));
}

// The result of a game that ended with two passes counts its dead stones:
// white's b5 (a5 is a suicide for white) is black's, B+9 with komi 0 rather
// than the B+6 of a count that keeps it.
TEST(SgfWriter, ResultOfAFinishedGameRemovesDeadStones) {
    Game game = new_game(9, 0.0f);
    // Two walls split the board: black has columns a to e, 45 points, and white the other four,
    // 36, which gives B+9. With b5 left on the board, a5 would touch both colours and count for
    // nobody: 43 against 37, B+6.
    for (int y = 1; y <= 9; ++y) {
        ASSERT_TRUE(game_play_text(game, "b", "e" + std::to_string(y)));
        ASSERT_TRUE(game_play_text(game, "w", "f" + std::to_string(y)));
    }
    for (const char* v : {"a4", "b4", "a6", "b6", "c5"}) ASSERT_TRUE(game_play_text(game, "b", v));
    ASSERT_TRUE(game_play_text(game, "w", "b5"));
    game_play_current(game, kPass);
    game_play_current(game, kPass);
    const std::string text = write_game_record(game);
    EXPECT_NE(text.find("RE[B+9]"), std::string::npos) << text;
}

}  // namespace
}  // namespace korvi
