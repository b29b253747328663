// The network tools through the GTP dispatcher: replies, what they print,
// and that the game is left as it was.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "board/game.h"
#include "gtp/gtp_dispatch.h"

namespace korvi {
namespace {

// Runs GTP lines through gtp_execute with both standard streams captured, so a test can check the
// protocol reply on stdout apart from what a tool prints on stderr. Each test constructs a Game,
// sets its board size with init_game and only then executes commands.
struct Output {
    std::string out, err;
};

// Both captures are ended before returning, because googletest allows one active capture per
// stream and tests call this repeatedly.
Output execute(Game& game, const std::string& line) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    gtp_execute(game, line);
    Output o;
    o.err = ::testing::internal::GetCapturedStderr();
    o.out = ::testing::internal::GetCapturedStdout();
    return o;
}

TEST(NetworkTools, PredictListsTenMovesBestFirstAndKeepsTheGame) {
    Game game{};
    game_construct(game);
    init_game(game, 19);
    execute(game, "play b d4");
    const uint64_t hash = game.hash;
    const uint64_t moves = game.move_number;

    const Output o = execute(game, "predict");
    EXPECT_EQ(o.out, "= \n\n");
    std::istringstream lines(o.err);
    std::string line;
    const std::regex format("([a-hj-t](1[0-9]|[1-9])) ([0-9]+\\.[0-9]{2})%");
    // Above any percentage, so the first matching line passes the order check.
    double previous = 101.0;
    int count = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        // Lines of another shape are skipped without failing; the count of ten below catches a
        // change in the format.
        if (!std::regex_match(line, m, format)) continue;
        const double percent = std::stod(m[3]);
        EXPECT_LE(percent, previous) << line;
        EXPECT_NE(m[1], "d4");
        previous = percent;
        ++count;
    }
    // Exactly ten, although far more points are empty after one move.
    EXPECT_EQ(count, 10) << o.err;
    EXPECT_EQ(game.hash, hash);
    EXPECT_EQ(game.move_number, moves);
}

TEST(NetworkTools, NetbenchOffNineteenMeasuresEmptyCallsWithRateZero) {
    Game game{};
    game_construct(game);
    init_game(game, 9);
    const Output o = execute(game, "netbench");
    EXPECT_EQ(o.out, "= \n\n");
    // 1000 calls that return at once: well under a centisecond, so no rate.
    EXPECT_NE(o.err.find("1000 predictions in  0.00 seconds -> 0 p/s\n"), std::string::npos) << o.err;
}

TEST(NetworkTools, NettuneNeedsAReadableCollection) {
    Game game{};
    game_construct(game);
    init_game(game, 19);
    EXPECT_EQ(execute(game, "nettune").out, "? syntax not understood\n\n");
    EXPECT_EQ(execute(game, "nettune /no/such/file.sgf").out, "? Error opening file\n\n");
}

}  // namespace
}  // namespace korvi
