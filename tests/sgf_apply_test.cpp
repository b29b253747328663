// Point decoding and the positions computed from a record's properties.

#include <gtest/gtest.h>

#include <string>

#include "sgf/record_apply.h"
#include "sgf/record_loading.h"
#include "sgf/sgf_error.h"
#include "sgf/sgf_point.h"
#include "board_invariants.h"

namespace korvi {
namespace {

constexpr int kRefused = -100;

int decode(int size, const std::string& text) {
    Position position;
    init_position(position, size, 7.5f);
    try {
        return sgf_point_to_vertex(position, text);
    } catch (const SgfError& e) {
        EXPECT_STREQ(e.what(), kSgfErrorPoint);
        return kRefused;
    }
}

int at(int size, int x, int y) { return (y + 1) * (size + 2) + x + 1; }

TEST(SgfPoint, DecodesColumnThenRowFromTheTop) {
    struct PointCase {
        int size;
        const char* text;
        int vertex;
    };
    const PointCase cases[] = {
        {19, "aa", at(19, 0, 18)},  {19, "sa", at(19, 18, 18)}, {19, "as", at(19, 0, 0)},
        {19, "dp", at(19, 3, 3)},   {9, "ee", at(9, 4, 4)},     {25, "yy", at(25, 24, 0)},
        {2, "bb", at(2, 1, 0)},     {19, "ab:cd", at(19, 0, 17)},
        // Passes: empty on every size, "tt" below 20x20 only.
        {2, "", kPass},             {19, "", kPass},            {25, "", kPass},
        {9, "tt", kPass},           {19, "tt", kPass},          {19, "ttx", kPass},
        {20, "tt", at(20, 19, 0)},  {21, "tt", at(21, 19, 1)},  {25, "tt", at(25, 19, 5)},
        // Outside the board, too short, not letters.
        {9, "jj", kRefused},        {9, "ja", kRefused},        {9, "aj", kRefused},
        {19, "a", kRefused},        {19, "t", kRefused},        {25, "Aa", kRefused},
        {19, "a1", kRefused},       {19, "[a", kRefused},       {19, "\xc3\xa9", kRefused},
    };
    for (const PointCase& c : cases) EXPECT_EQ(decode(c.size, c.text), c.vertex) << c.size << " " << c.text;
}

std::string load_error(const std::string& text, GameRecordNode& root) {
    try {
        load_game_text(root, text);
    } catch (const SgfError& e) {
        return e.what();
    }
    return "";
}

TEST(SgfApply, RefusesRecordsItCannotHold) {
    struct RefusalCase {
        const char* text;
        const char* error;  // "" when accepted
    };
    const RefusalCase cases[] = {
        {"GM[1]SZ[19]", ""},
        {"SZ[19]", ""},
        {"GM[2]SZ[19]", kSgfErrorNotGo},
        {"GM[]", kSgfErrorNotGo},
        {"GM[01]", kSgfErrorNotGo},
        {"SZ[2]", ""},
        {"SZ[25]", ""},
        {"SZ[26]", kSgfErrorSize},
        {"SZ[1]", kSgfErrorSize},
        {"SZ[0]", kSgfErrorSize},
        {"SZ[-19]", kSgfErrorSize},
        {"SZ[]", kSgfErrorSize},
        {"SZ[nine]", kSgfErrorSize},
        {"SZ[19:19]", kSgfErrorSize},
        {"SZ[99999999999999999999]", kSgfErrorSize},
        {"KM[6.5]", ""},
        {"KM[ -3 ]", ""},
        {"KM[inf]", kSgfErrorKomi},
        {"KM[nan]", kSgfErrorKomi},
        {"KM[1e300]", kSgfErrorKomi},  // finite as a double, not as a float
        {"KM[]", kSgfErrorKomi},
        {"KM[6.5 points]", kSgfErrorKomi},
        {"HA[0]", ""},
        {"HA[9]", ""},
        {"SZ[9]HA[81]", ""},
        {"SZ[9]HA[82]", kSgfErrorHandicap},
        {"HA[-1]", kSgfErrorHandicap},
        {"HA[1e12]", kSgfErrorHandicap},
        {"HA[nan]", kSgfErrorHandicap},
        {"HA[two]", kSgfErrorHandicap},
        {"SZ[9]AB[jj]", kSgfErrorPoint},
        {"SZ[9]AB[dd][dd]", kSgfErrorMove},
        {"SZ[9]AB[dd]AW[dd]", kSgfErrorMove},
        {"SZ[9];B[ee];W[ee]", kSgfErrorMove},
        {"SZ[9];B[e]", kSgfErrorPoint},
        {"SZ[9];B[ee];W[ff];SZ[30]", kSgfErrorSize},
        {"SZ[9]AE[jj]", kSgfErrorPoint},
        {"SZ[9]AE[aa][]AB[aa]", ""},  // clearing an empty point or a pass does nothing
        // A setup names every stone it leaves: one that captures, or leaves
        // its own string without liberties, refuses the record.
        {"SZ[9]AW[ab][ba]AB[aa]", kSgfErrorSetup},
        {"SZ[9]AB[aa]AW[ab][ba]", kSgfErrorSetup},
        {"SZ[9]AB[aa][ab]AW[ba][bb]", ""},
        {"SZ[9];B[aa];W[ab];B[ee];AW[ba]", kSgfErrorSetup},
        {"SZ[2]AB[aa][ab][ba]AW[bb]", kSgfErrorSetup},
    };
    for (const RefusalCase& c : cases) {
        GameRecordNode root;
        EXPECT_EQ(load_error(c.text, root), c.error) << c.text;
    }
}

TEST(SgfApply, FailureKeepsWhatWasApplied) {
    GameRecordNode root;
    EXPECT_EQ(load_error("SZ[9]KM[0.5];B[ee];W[dd];B[dd];W[cc]", root), kSgfErrorMove);
    const GameRecordNode& second = root.children[0].children[0];
    EXPECT_EQ(root.position.board_size, 9);
    EXPECT_EQ(second.position.square[at(9, 3, 5)], kWhite);
    EXPECT_EQ(second.position.square[at(9, 4, 4)], kBlack);
}

TEST(SgfApply, SetupStonesAndSideToMove) {
    struct SetupCase {
        const char* text;
        int black;  // stones of each colour on the root's board
        int white;
        int to_move;
    };
    const SetupCase cases[] = {
        {"SZ[19]AB[dd][pp]", 2, 0, kWhite},
        {"SZ[19]AB[dd][pp]AW[dp]", 2, 1, kBlack},
        {"SZ[19]AB[dd][pp]PL[B]", 2, 0, kBlack},
        {"SZ[19]AW[dd]PL[W]", 0, 1, kWhite},
        {"SZ[19]AB[dd]PL[x]", 1, 0, kWhite},
        {"SZ[19]AB[dd][]", 1, 0, kBlack},  // an empty point is a pass: the turn flips back
        // Property order in the text does not matter: SZ comes first.
        {"AB[aa]SZ[9]", 1, 0, kWhite},
        {"SZ[9]B[ee]", 0, 0, kBlack},  // the root's own move is never played
        // Points are cleared before stones are added.
        {"SZ[9]AB[aa]AE[aa]", 1, 0, kWhite},
    };
    for (const SetupCase& c : cases) {
        GameRecordNode root;
        load_game_text(root, c.text);
        int stones[3] = {0, 0, 0};
        const Position& p = root.position;
        for (int y = 0; y < p.board_size; ++y)
            for (int x = 0; x < p.board_size; ++x) ++stones[p.square[vertex_at(p, x, y)]];
        EXPECT_EQ(stones[kBlack], c.black) << c.text;
        EXPECT_EQ(stones[kWhite], c.white) << c.text;
        EXPECT_EQ(p.to_move, c.to_move) << c.text;
        // PL too leaves a hash that names the position.
        EXPECT_EQ(korvi::testing::position_invariant_violation(p), "") << c.text;
        EXPECT_EQ(p.hash_history.back(), p.hash) << c.text;
    }
    GameRecordNode root;
    load_game_text(root, "SZ[9]KM[0.5]HA[2]AB[cc][gg]");
    EXPECT_FLOAT_EQ(root.position.komi, 0.5f);
    EXPECT_EQ(root.position.handicap, 2);
    EXPECT_EQ(root.position.move_number, 2u);
}

// AE empties points below the root: a stone of a move, a setup stone, the
// middle of a string (whose two ends stay as strings of their own), and the
// point is free for a later move.
TEST(SgfApply, ClearedPointsLeaveASoundPosition) {
    GameRecordNode root;
    load_game_text(root, "SZ[9]AB[aa][ba][ca]AW[ab][bb][cb];B[ee];W[dd];AE[ba][ee]PL[B];B[ee]");
    const GameRecordNode& cleared = root.children[0].children[0].children[0];
    const Position& p = cleared.position;
    EXPECT_EQ(p.square[at(9, 1, 8)], kEmpty);  // ba
    EXPECT_EQ(p.square[at(9, 4, 4)], kEmpty);  // ee
    EXPECT_EQ(p.square[at(9, 0, 8)], kBlack);
    EXPECT_EQ(p.square[at(9, 2, 8)], kBlack);
    EXPECT_NE(p.string_id[at(9, 0, 8)], p.string_id[at(9, 2, 8)]);
    EXPECT_EQ(p.string_liberties[p.string_id[at(9, 0, 8)]], 1);  // ba only
    EXPECT_EQ(p.string_liberties[p.string_id[at(9, 2, 8)]], 2);  // ba and da
    EXPECT_EQ(p.string_liberties[p.string_id[at(9, 1, 7)]], 5);  // white gained ba
    EXPECT_EQ(p.stones_on_board[kBlack], 2);
    EXPECT_EQ(p.to_move, kBlack);
    EXPECT_EQ(korvi::testing::position_invariant_violation(p), "");
    EXPECT_EQ(p.hash_history.back(), p.hash);
    EXPECT_EQ(p.ko_hash_history.back(), p.ko_hash);

    // Clearing and setting again gives the hashes the plain setup gives.
    GameRecordNode plain;
    load_game_text(plain, "SZ[9]AB[aa][ca]AW[ab][bb][cb]AW[dd]");
    EXPECT_EQ(p.ko_hash, plain.position.ko_hash);

    const Position& after = cleared.children[0].position;
    EXPECT_EQ(after.square[at(9, 4, 4)], kBlack);
    EXPECT_EQ(korvi::testing::position_invariant_violation(after), "");
}

TEST(SgfApply, MovesOfTheWrongColourAreNotPlayed) {
    GameRecordNode root;
    load_game_text(root, "SZ[9];B[aa];B[bb];W[cc];W[dd];B[ee]");
    const GameRecordNode* n = &root;
    const int expected_stones[] = {1, 1, 2, 2, 3};
    for (int stones : expected_stones) {
        n = first_child_node(*n);
        ASSERT_NE(n, nullptr);
        int count = 0;
        for (int v = 0; v < n->position.vertex_count; ++v) count += n->position.square[v] < kEmpty;
        EXPECT_EQ(count, stones);
    }
    EXPECT_EQ(n->position.square[at(9, 4, 4)], kBlack);
    EXPECT_EQ(n->position.square[at(9, 1, 7)], kEmpty);  // bb was never played
    EXPECT_EQ(node_move_for_colour(root.children[0], kBlack), at(9, 0, 8));
    EXPECT_EQ(node_move_for_colour(root.children[0], kWhite), 0);
}

TEST(SgfApply, VariationsStartFromTheirParent) {
    GameRecordNode root;
    load_game_text(root, "SZ[9];B[aa](;W[bb];B[cc])(;W[cc];B[bb])");
    const GameRecordNode& b = root.children[0];
    ASSERT_EQ(b.children.size(), 2u);
    EXPECT_EQ(b.children[0].children[0].position.square[at(9, 2, 6)], kBlack);
    EXPECT_EQ(b.children[1].position.square[at(9, 2, 6)], kWhite);
    EXPECT_EQ(b.children[1].children[0].position.square[at(9, 1, 7)], kBlack);
    EXPECT_EQ(b.children[1].children[0].position.move_number, 3u);
}

// A Go record without SZ is 19x19: read on the largest board, its points
// would land six rows off and its moves would make another game.
TEST(SgfApply, ARootWithoutSizeIsNineteen) {
    for (const char* text : {"GM[1];B[dp];W[pd]", ";B[dp];W[pd]", "AB[dd];W[pp]"}) {
        SCOPED_TRACE(text);
        GameRecordNode root;
        load_game_text(root, text);
        EXPECT_EQ(root.position.board_size, 19);
        EXPECT_FLOAT_EQ(root.position.komi, 7.5f);
    }
    GameRecordNode root;
    load_game_text(root, "KM[0.5];B[dp];W[pd]");
    EXPECT_FLOAT_EQ(root.position.komi, 0.5f);
    const GameRecordNode& white = root.children[0].children[0];
    EXPECT_EQ(white.position.square[at(19, 3, 3)], kBlack);
    EXPECT_EQ(white.position.square[at(19, 15, 15)], kWhite);
}

TEST(SgfApply, SizeBelowTheRootStartsAgain) {
    GameRecordNode root;
    load_game_text(root, "SZ[19];B[pd];W[dp]SZ[9];B[ee]");
    const GameRecordNode& white = root.children[0].children[0];
    EXPECT_EQ(white.position.board_size, 9);
    EXPECT_EQ(white.position.move_number, 0u);
    EXPECT_EQ(white.children[0].position.square[at(9, 4, 4)], kBlack);
}

TEST(SgfApply, PositionsAreBoundedByThePlayLimit) {
    std::string passes = "SZ[9]AB";
    for (int i = 0; i <= kMaxPositionPlays; ++i) passes += "[]";
    GameRecordNode root;
    EXPECT_EQ(load_error(passes, root), kSgfErrorTooLarge);
}

}  // namespace
}  // namespace korvi

namespace korvi {
namespace {

// Garbled records: whatever the bytes, loading ends normally or with an
// SgfError, and a tree that loads holds sound positions on its main line.
TEST(SgfApply, GarbledRecordsFailCleanly) {
    const std::string alphabet = "();[]\\ \nBWABAWPLSZKMHAGMaesttz19.-\xc3\xa9";
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const std::string base = "GM[1]SZ[9]KM[6.5]AB[cc][gg];W[ee];B[dd](;W[ce];B[ec])(;W[tt];B[])";
    for (int round = 0; round < 3000; ++round) {
        std::string text = round % 3 ? base : "";
        const int edits = 1 + static_cast<int>(next() % 12);
        for (int e = 0; e < edits; ++e) {
            const size_t where = text.empty() ? 0 : next() % (text.size() + 1);
            const char c = alphabet[next() % alphabet.size()];
            if (next() % 3 == 0 && where < text.size()) {
                text.erase(where, 1);
            } else {
                text.insert(where, 1, c);
            }
        }
        GameRecordNode root;
        try {
            load_game_text(root, text);
        } catch (const SgfError&) {
            continue;
        }
        const GameRecordNode* node = &root;
        while ((node = first_child_node(*node)))
            ASSERT_EQ(korvi::testing::position_invariant_violation(node->position), "") << text;
    }
}

}  // namespace
}  // namespace korvi
