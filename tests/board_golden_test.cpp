// Golden trace over eight real 19x19 games (the first records of
// tygem-2009-01, copied to tests/data/board/): every move is played with
// place_stone_hashed and checked against the invariants and against
// place_stone_fast; each game's hash sequence is folded into one digest.
//
// The digests and final counts were recorded from this implementation.
// They guard speed work on the placement code: a change of any of them
// means the board mechanics or the hashing changed.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "board/placement.h"
#include "board/position.h"
#include "tests/board_invariants.h"

namespace korvi {
namespace {

struct RecordedMove {
    int colour;
    int x, y;  // y = 0 is the bottom row
};

// Main-line moves of one record line: ";B[pd]" and ";W[dd]" (SGF letters,
// rows counted from the top). The records hold no passes.
std::vector<RecordedMove> record_moves(const std::string& line) {
    std::vector<RecordedMove> moves;
    for (size_t i = 0; i + 5 < line.size(); ++i) {
        if (line[i] != ';' || (line[i + 1] != 'B' && line[i + 1] != 'W') || line[i + 2] != '[' ||
            line[i + 5] != ']')
            continue;
        moves.push_back(
            {line[i + 1] == 'B' ? kBlack : kWhite, line[i + 3] - 'a', 18 - (line[i + 4] - 'a')});
    }
    return moves;
}

struct GameTrace {
    uint64_t digest;
    int moves;
    int prisoners_black;
    int prisoners_white;
};

GameTrace play_record(const std::string& line) {
    Position p;
    init_position(p, 19, 6.5f);
    Board fast = p;
    uint64_t digest = p.hash;
    int played = 0;
    for (const RecordedMove& m : record_moves(line)) {
        const int v = vertex_at(p, m.x, m.y);
        EXPECT_EQ(p.square[v], kEmpty) << "move " << played << " on an occupied point";
        if (p.square[v] != kEmpty) break;
        position_play(p, m.colour, v);
        place_stone_fast(fast, m.colour, v);
        ++played;
        const std::string violation = testing::position_invariant_violation(p);
        const std::string difference = testing::board_difference(p, fast);
        EXPECT_EQ(violation, "") << "move " << played;
        EXPECT_EQ(difference, "") << "move " << played;
        if (!violation.empty() || !difference.empty()) break;
        digest = digest * 0x100000001B3ULL ^ p.hash ^ (p.ko_hash << 1) ^
                 static_cast<uint64_t>(p.ko_vertex + 1);
    }
    return {digest, played, p.prisoners[kBlack], p.prisoners[kWhite]};
}

TEST(BoardGolden, RealGamesReplayToRecordedTraces) {
    std::ifstream in(std::string(KORVI_SOURCE_DIR) + "/tests/data/board/tygem-2009-01-first8.sgf");
    ASSERT_TRUE(in) << "missing tests/data/board/tygem-2009-01-first8.sgf";
    const GameTrace expected[] = {
        {0xAB42FEB58DACBEDFULL, 258, 10, 6}, {0x3822A1C660959F2DULL, 175, 1, 4},
        {0xC3665EBC8373B293ULL, 180, 7, 5},  {0x375E67DE86BBDDDCULL, 249, 16, 6},
        {0x9618B32981612F57ULL, 178, 2, 2},  {0x9474A25314D68171ULL, 206, 10, 8},
        {0xB544AC0E8C0A2762ULL, 210, 6, 4},  {0x74E4F7F91D7BFE2AULL, 105, 2, 0},
    };
    std::string line;
    int game = 0;
    while (std::getline(in, line) && game < 8) {
        SCOPED_TRACE(game);
        const GameTrace trace = play_record(line);
        EXPECT_EQ(trace.digest, expected[game].digest);
        EXPECT_EQ(trace.moves, expected[game].moves);
        EXPECT_EQ(trace.prisoners_black, expected[game].prisoners_black);
        EXPECT_EQ(trace.prisoners_white, expected[game].prisoners_white);
        ++game;
    }
    EXPECT_EQ(game, 8);
}

}  // namespace
}  // namespace korvi
