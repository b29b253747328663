// Random and hostile GTP lines through gtp_execute, on every board size.
// After each line: at most one reply, well formed; the board and hash
// invariants hold; and a failure reply left the game as it was.
//
// The seed is fixed, so a failure names a line that reproduces it; longer
// runs outside CI set KORVI_FUZZ_SEED and KORVI_FUZZ_LINES. The commands
// come from the dispatcher's table; those that can run for long (auto, pn,
// bench), need the network (predict, netbench), read or write files in the
// working folder (nettune, bookgen, genesplit, genetune) or may not return
// (tune) are left out.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/game.h"
#include "board_invariants.h"
#include "gtp/gtp_dispatch.h"
#include "quick_search_options.h"

namespace korvi {
namespace {

// The replies of one line's output: every one begins with "=" or "?" and
// ends with exactly one empty line. Returns the first letters of the
// replies, or "!" + the output when it is not a sequence of replies.
std::string reply_kinds(const std::string& out) {
    std::string kinds;
    size_t at = 0;
    while (at < out.size()) {
        if (out[at] != '=' && out[at] != '?') return "!" + out;
        const size_t end = out.find("\n\n", at);
        if (end == std::string::npos) return "!" + out;
        kinds += out[at];
        at = end + 2;
    }
    return kinds;
}

// What a refused command must leave as it was.
struct GameDigest {
    std::string squares;
    uint64_t hash, ko_hash, move_number;
    size_t history, hash_history;
    int32_t board_size, to_move, handicap, passes;
    float komi;
    int32_t clock[8];

    static GameDigest of(const Game& g) {
        GameDigest d{};
        d.squares.assign(reinterpret_cast<const char*>(g.square), sizeof g.square);
        d.hash = g.hash;
        d.ko_hash = g.ko_hash;
        d.move_number = g.move_number;
        d.history = g.history.size();
        d.hash_history = g.hash_history.size();
        d.board_size = g.board_size;
        d.to_move = g.to_move;
        d.handicap = g.handicap;
        d.passes = g.passes;
        d.komi = g.komi;
        const Clock& c = g.clock;
        const int32_t clock[8] = {c.main_time, c.byo_time, c.byo_stones, c.byo_periods,
                                  c.remaining[0], c.remaining[1], c.stones_left[0], c.stones_left[1]};
        std::memcpy(d.clock, clock, sizeof clock);
        return d;
    }
    bool operator==(const GameDigest& o) const {
        return squares == o.squares && hash == o.hash && ko_hash == o.ko_hash &&
               move_number == o.move_number && history == o.history &&
               hash_history == o.hash_history && board_size == o.board_size &&
               to_move == o.to_move && handicap == o.handicap && passes == o.passes &&
               std::memcmp(&komi, &o.komi, sizeof komi) == 0 &&
               std::memcmp(clock, o.clock, sizeof clock) == 0;
    }
};

// Hostile records, written once into the test's temporary folder.
std::vector<std::string> write_hostile_records() {
    const std::vector<std::string> texts = {
        "",
        "(;GM[1]SZ[9];B[ee];W[ee])",                       // occupied
        "(;GM[1]SZ[0])", "(;GM[1]SZ[26])", "(;SZ[-3])", "(;SZ[99999999999999999999])",
        "(;SZ[nan])", "(;KM[nan])", "(;KM[1e400])", "(;KM[-inf])", "(;HA[1e10])", "(;HA[-1])",
        "(;GM[2])", "(;SZ[5];B[zz])", "(;SZ[25];B[tt];W[yy])", "(;SZ[2];B[aa];W[bb];B[ab])",
        "(;SZ[9]AB[aa][aa]AW[aa])", "(;SZ[9]AB[aa:cc])", "(;SZ[3];B[aa];W[ba];B[ab];W[bb])",
        "(;B[aa", "(;B[aa]\\", "(;C[\xff\xfe\x80]B[\xc3\xa9])", "((((", "))))(;)", ";;;;",
        "(;SZ[9];B[];W[];B[tt];W[ee])", "(;SZ[19]PL[W];W[dd];B[pp])", "(;SZ[9]\0;B[aa])",
        std::string(3000, '(') + ";SZ[9]", "(" + std::string(12000, ';') + ")",
        "(;SZ[4]" + std::string(200, ';') + "B[aa];W[aa])",
    };
    std::vector<std::string> names;
    const std::string dir = std::filesystem::temp_directory_path().string() + "/";
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string name = dir + "korvi_fuzz_" + std::to_string(i) + ".sgf";
        std::ofstream(name, std::ios::binary) << texts[i];
        names.push_back(name);
    }
    names.push_back(dir);                       // a folder
    names.push_back(dir + "korvi_fuzz_none.sgf");  // no such file
    names.push_back("/dev/null");
    names.push_back(KORVI_SOURCE_DIR "/tests/data/sgf/tygem-2009-01-first20.sgf");
    names.push_back(KORVI_SOURCE_DIR "/tests/data/play/game9.sgf");
    return names;
}

// Left out of the lines; see the top of the file.
const std::set<std::string> kLeftOut = {"auto",    "pn",        "predict",  "netbench", "nettune",
                                        "bookgen", "genesplit", "genetune", "tune",     "bench"};

// The dispatcher's commands but those left out, with more weight on the
// commands that build and unbuild games, then forms the dispatcher must
// refuse or drop.
std::vector<std::string> fuzzed_commands() {
    std::vector<std::string> names;
    for (const char* name : gtp_command_names(GtpCommandSet::kAll)) {
        if (!kLeftOut.count(name)) names.push_back(name);
    }
    for (const char* more : {"play", "play", "play", "undo", "exit", "#", "", "PLAY", "Name",
                             " name", "name "}) {
        names.push_back(more);
    }
    return names;
}

class LineMaker {
public:
    LineMaker(uint32_t seed, std::vector<std::string> records)
        : rng_(seed), commands_(fuzzed_commands()), records_(std::move(records)) {}

    std::string line() {
        const int r = pick(100);
        if (r < 4) return random_bytes();
        if (r < 10) return "boardsize " + std::to_string(2 + pick(24));
        std::string text = pick(5) == 0 ? std::to_string(pick(1000)) + " " : "";
        const std::string& name = commands_[pick(static_cast<int>(commands_.size()))];
        text += name;
        if (name == "loadsgf" && pick(4) != 0) {
            text += " " + records_[pick(static_cast<int>(records_.size()))];
        }
        if (name == "play" && pick(2) == 0) {
            // Mostly real moves, so that games grow and captures happen.
            text += std::string(pick(2) ? " b " : " w ") + static_cast<char>("abcdefghjklmnopqrstuvwxyz"[pick(25)]) +
                    std::to_string(1 + pick(25));
            return text;
        }
        const int args = pick(4);
        for (int i = 0; i < args; ++i) text += (pick(8) == 0 ? "\t" : " ") + token();
        return text;
    }

private:
    static constexpr const char* kWords[] = {
        "b", "w", "black", "white", "B", "White", "pass", "resign", "alive", "dead", "seki",
        "none", "absolute", "canadian", "byoyomi", "a1", "t19", "z25", "y25", "i5", "A1", "aa",
        "a", "a0", "a-1", "a99999999999", "j10", "e5", "c3", "b2", "#", "=", "?", "known_command"};
    static constexpr const char* kNumbers[] = {
        "0", "1", "2", "3", "5", "9", "13", "19", "25", "26", "-1", "-2147483648", "2147483647",
        "2147483648", "99999999999999999999", "nan", "NaN", "inf", "-inf", "1e39", "1e-45",
        "3.5", "-0", "0x10", "007", "+4", "1e3"};
    static constexpr const char* kOdd[] = {"\xff", "\x80", "\xc3\xa9", "\xe2\x80\x8b", "\x01", "\x7f",
                                           "\r", "\x1b[2J"};

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <size_t N>
    const char* one_of(const char* const (&list)[N]) { return list[pick(static_cast<int>(N))]; }

    std::string token() {
        const int r = pick(20);
        if (r < 9) return one_of(kWords);
        if (r < 17) return one_of(kNumbers);
        if (r < 19) return std::string(one_of(kOdd)) + one_of(kWords);
        return std::string(pick(2) ? 300 : 70000, '9');
    }

    std::string random_bytes() {
        std::string s(1 + pick(40), ' ');
        for (char& c : s) c = static_cast<char>(pick(256));
        return s;
    }

    std::mt19937 rng_;
    std::vector<std::string> commands_;
    std::vector<std::string> records_;
};

class GtpFuzz : public ::testing::Test {
protected:
    testing::QuickSearchOptions options{8};
};

// A left-out name the table no longer has would let the command, renamed,
// into the lines.
TEST(GtpFuzzCommands, LeftOutNamesAreTheDispatchersCommands) {
    const std::vector<const char*> all = gtp_command_names(GtpCommandSet::kAll);
    const std::set<std::string> names(all.begin(), all.end());
    EXPECT_EQ(names.size(), all.size()) << "a command has two rows";
    for (const std::string& name : kLeftOut) EXPECT_EQ(names.count(name), 1u) << name;
}

TEST_F(GtpFuzz, RandomLinesKeepTheProtocolAndTheGame) {
    Game game;
    game_construct(game);
    init_game(game, 9);
    const char* seed = std::getenv("KORVI_FUZZ_SEED");
    const char* lines = std::getenv("KORVI_FUZZ_LINES");
    LineMaker maker(seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261231u,
                    write_hostile_records());
    const int count = lines ? std::atoi(lines) : 3000;
    int replies[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const std::string line = maker.line();
        const GameDigest before = GameDigest::of(game);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        gtp_execute(game, line);
        ::testing::internal::GetCapturedStderr();
        const std::string out = ::testing::internal::GetCapturedStdout();

        const std::string where = "line " + std::to_string(i) + ": " + line.substr(0, 120);
        const std::string kinds = reply_kinds(out);
        ASSERT_LE(kinds.size(), 1u) << where << "\n" << out;
        ASSERT_EQ(testing::position_invariant_violation(game), "") << where;
        ASSERT_LT(game.move_number, game.history.size()) << where;
        if (!kinds.empty()) ++replies[kinds == "?"];
        if (kinds == "?") {
            ASSERT_TRUE(GameDigest::of(game) == before) << where << " failed but changed the game";
        }
    }
    // Both kinds of reply in good number, or the lines test too little.
    EXPECT_GT(replies[0], count / 5);
    EXPECT_GT(replies[1], count / 5);
}

}  // namespace
}  // namespace korvi
