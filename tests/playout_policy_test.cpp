#include "board/playout_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/ladder.h"
#include "board/move_tests.h"
#include "board/placement.h"
#include "board/random.h"
#include "board_fixture.h"
#include "board_invariants.h"

namespace korvi {
namespace {

using testing::point;
using testing::position_from_rows;

// Every code weighs 1.0 (256), so only the liberty and distance factors
// tell candidates apart.
const PlayoutPatternTables& uniform_tables() {
    static const PlayoutPatternTables tables = [] {
        PlayoutPatternTables t;
        build_playout_pattern_tables(t, nullptr, nullptr, 0);
        return t;
    }();
    return tables;
}

const uint16_t* uniform_table() {
    return reinterpret_cast<const uint16_t*>(uniform_tables().pattern3x3_table[0].data());
}

std::vector<int> candidate_list(PlayoutPosition& p) {
    const int count = playout_tactical_candidates(p);
    return std::vector<int>(p.candidates, p.candidates + count);
}

std::vector<int> points(const Board& b, const std::vector<const char*>& texts) {
    std::vector<int> out;
    for (const char* t : texts) out.push_back(point(b, t));
    return out;
}

TEST(PlayoutPolicy, CapturesTheLastMovesStringInAtari) {
    // White's b4 has one liberty, b5; every other point around it is black.
    Position p = position_from_rows({"X . X . .",
                                     "X O X . .",
                                     "X X X . .",
                                     ". . . . .",
                                     ". . . . ."});
    p.last_move = point(p, "b4");
    EXPECT_EQ(candidate_list(p), points(p, {"b5"}));

    uint32_t total = 0;
    ASSERT_EQ(playout_tactical_roulette(p, 1, uniform_table(), total), 1);
    EXPECT_EQ(total, 256u * 14);  // opponent string in atari next to it

    for (int seed = 1; seed <= 5; ++seed) {
        Position q = p;
        Taus88Rng rng = taus88_from_seed(seed);
        EXPECT_EQ(play_playout_move(q, rng, uniform_tables()), point(q, "b5"));
        EXPECT_EQ(q.square[point(q, "b4")], kEmpty);
        EXPECT_EQ(q.to_move, kWhite);
        EXPECT_EQ(q.last_move, point(q, "b5"));
        EXPECT_EQ(q.move_number, p.move_number + 1);
        EXPECT_EQ(testing::board_invariant_violation(q), "");
    }
}

TEST(PlayoutPolicy, EscapeOfAnOwnStringInAtariComesFirstAndWeighsMost) {
    // White c2 put black c3 in atari; c4 extends to three liberties. The
    // escape is two rows from the last stone: far, and next to an own string
    // with one liberty.
    Position p = position_from_rows({". . . . .",
                                     ". . . . .",
                                     ". O X O .",
                                     ". . O . .",
                                     ". . . . ."});
    p.last_move = point(p, "c2");
    const std::vector<int> list = candidate_list(p);
    // Escape, then the empty neighbours of c2 in NW, N, NE, W, E order.
    EXPECT_EQ(list, points(p, {"c4", "b1", "c1", "d1", "b2", "d2"}));
    EXPECT_TRUE(p.capture_points.empty());

    uint32_t total = 0;
    const int entries =
        playout_tactical_roulette(p, static_cast<int>(list.size()), uniform_table(), total);
    ASSERT_EQ(entries, 6);
    const int32_t expected[] = {20480, 20736, 20992, 21248, 21504, 21760};
    for (int i = 0; i < entries; ++i) {
        EXPECT_EQ(p.roulette[i].vertex, list[i]);
        EXPECT_EQ(p.roulette[i].cumulative_weight, expected[i]) << "entry " << i;
    }
    EXPECT_EQ(total, 21760u);
}

TEST(PlayoutPolicy, CounterCaptureIsOfferedForAnOwnStringInAtari) {
    // White c4 leaves black c3 in atari; its neighbour b3 is in atari too.
    // Offered: the extension c2, the capture b2, then the points around c4.
    Position p = position_from_rows({". . . . .",
                                     ". X O . .",
                                     "X O X O .",
                                     ". . . . .",
                                     ". . . . ."});
    p.last_move = point(p, "c4");
    EXPECT_EQ(candidate_list(p), points(p, {"c2", "b2", "d4", "b5", "c5", "d5"}));
    EXPECT_TRUE(p.capture_points.empty());
}

TEST(PlayoutPolicy, HopelessStringLeavesItsLibertyToTheOpponent) {
    // Black c3 in atari after white c4: extending to c2 is a self-atari and
    // no white neighbour is in atari, so c2 is carried over as a capture.
    Position p = position_from_rows({". . . . .",
                                     ". . O . .",
                                     ". O X O .",
                                     ". O . O .",
                                     ". . . . ."});
    p.last_move = point(p, "c4");
    const std::vector<int> list = candidate_list(p);
    EXPECT_EQ(std::find(list.begin(), list.end(), point(p, "c2")), list.end());
    ASSERT_EQ(p.capture_points.size(), 1);
    EXPECT_EQ(p.capture_points[0], point(p, "c2"));

    // Black plays elsewhere; white's next tactical list starts with c2.
    quick_play(p, point(p, "e1"));
    const std::vector<int> reply = candidate_list(p);
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply[0], point(p, "c2"));
    EXPECT_TRUE(p.capture_points.empty());
}

// White's f4 puts black e3-e4 in atari; extending at e5 keeps two
// liberties, d5 and e6, and white ladders the string to the top-left edge.
const std::vector<std::string> kLadderedExtension = {". . . . . . . . .",
                                                     ". . . . . . . . .",
                                                     ". . . . . . . . .",
                                                     ". . . . . . . . .",
                                                     ". . . . . O . . .",
                                                     ". . . O X O . . .",
                                                     ". . . O X O . . .",
                                                     ". . . . O . . . .",
                                                     ". . . . . . . . ."};

std::vector<std::string> with_stones(std::vector<std::string> rows,
                                     const std::vector<std::pair<const char*, char>>& stones) {
    for (const auto& [vertex, stone] : stones) {
        const char column = vertex[0];
        const int x = column - 'a' - (column > 'i' ? 1 : 0);
        rows[rows.size() - std::stoi(vertex + 1)][2 * x] = stone;
    }
    return rows;
}

TEST(PlayoutPolicy, ExtensionIntoALadderIsNoEscape) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool caught;  // what the ladder reader says of e5
        std::vector<const char*> candidates;
        std::vector<const char*> capture_points;
    };
    const Case cases[] = {
        // Lost: e5 is neither the escape nor a near point of f4, and white's
        // next move is offered the capture.
        {"working ladder", kLadderedExtension, true, {"g3", "g4", "g5"}, {"e5"}},
        // Black c7 stands on the ladder's path.
        {"ladder breaker", with_stones(kLadderedExtension, {{"c7", 'X'}}), false,
         {"e5", "g3", "g4", "e5", "g5"}, {}},
        // White e2 is in atari: the counter-capture at e1 stays offered.
        {"counter-capture", with_stones(kLadderedExtension, {{"d2", 'X'}, {"f2", 'X'}}), true,
         {"e1", "g3", "g4", "g5"}, {}},
        // e5 joins black e6, whose one other liberty is d6: two in all, and
        // white's atari at d6 leaves the string a single liberty.
        {"joined string keeps two liberties",
         with_stones(kLadderedExtension, {{"e6", 'X'}, {"e7", 'O'}, {"f6", 'O'}}), true,
         {"g3", "g4", "g5"}, {"e5"}},
        // With f6 empty the joined string has three liberties.
        {"joined string gets three liberties",
         with_stones(kLadderedExtension, {{"e6", 'X'}, {"e7", 'O'}}), false,
         {"e5", "g3", "g4", "e5", "g5"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = position_from_rows(c.rows);
        p.last_move = point(p, "f4");
        ASSERT_EQ(ladder_read(p, kBlack, point(p, "e5"), 0), c.caught);
        EXPECT_EQ(candidate_list(p), points(p, c.candidates));
        EXPECT_EQ(std::vector<int>(p.capture_points.begin(), p.capture_points.end()),
                  points(p, c.capture_points));
    }

    // Both rules share the tactical phase: black never runs out along the
    // ladder, and after a tenuki white's list starts with the capture.
    for (PlayoutRules rules : {PlayoutRules::kSearch, PlayoutRules::kScoring}) {
        for (int seed = 1; seed <= 20; ++seed) {
            Position p = position_from_rows(kLadderedExtension);
            p.last_move = point(p, "f4");
            Taus88Rng rng = taus88_from_seed(seed);
            const int move = play_playout_move(p, rng, uniform_tables(), rules);
            EXPECT_NE(move, point(p, "e5")) << "seed " << seed;
            EXPECT_EQ(p.capture_points.size(), 1) << "seed " << seed;
        }
    }
    Position p = position_from_rows(kLadderedExtension);
    p.last_move = point(p, "f4");
    candidate_list(p);
    quick_play(p, point(p, "a1"));
    const std::vector<int> reply = candidate_list(p);
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply[0], point(p, "e5"));
}

TEST(PlayoutPolicy, EscapesAgreeWithTheLadderReaderInRandomGames) {
    // The policy reads only where its own quick test cannot rule the ladder
    // out; everywhere else the reader would find no ladder anyway. So an own
    // string's liberty is a candidate exactly when it is no self-atari and
    // the reader does not catch it.
    Taus88Rng rng = taus88_from_seed(17);
    int caught = 0, escapes = 0;
    for (int size : {9, 13, 19}) {
        for (int game = 0; game < 20; ++game) {
            Position p;
            init_position(p, size, 7.5f);
            for (int move = 0; move < size * size * 2 && p.passes < 2; ++move) {
                const int last = p.last_move;
                if (last > 0 && p.square[last] == 1 - p.to_move) {
                    Position q = p;
                    const std::vector<int> list = candidate_list(q);
                    for (int d = 0; d < 4; ++d) {
                        const int g = last + p.dir4[d];
                        if (p.square[g] != p.to_move || liberties_at(p, g) != 1) continue;
                        int liberty = -1;
                        for (int v = 0; v < p.vertex_count && liberty < 0; ++v) {
                            if (p.square[v] != kEmpty) continue;
                            for (int e = 0; e < 4; ++e)
                                if (p.square[v + p.dir4[e]] == p.to_move &&
                                    p.string_id[v + p.dir4[e]] == p.string_id[g])
                                    liberty = v;
                        }
                        ASSERT_GE(liberty, 0);
                        if (playout_self_atari(p, liberty, p.to_move)) continue;
                        const bool lost = ladder_read(p, p.to_move, liberty, 0);
                        const bool listed =
                            std::find(list.begin(), list.end(), liberty) != list.end();
                        EXPECT_NE(listed, lost) << vertex_text(p, liberty) << " size " << size;
                        (lost ? caught : escapes) += 1;
                    }
                }
                play_playout_move(p, rng, uniform_tables());
            }
        }
    }
    EXPECT_GT(caught, 50);
    EXPECT_GT(escapes, 500);
}

TEST(PlayoutPolicy, CarriedOverPointIsDroppedOnceFilled) {
    Position p = position_from_rows({". . . . .",
                                     ". . O . .",
                                     ". O X O .",
                                     ". O . O .",
                                     ". . . . ."});
    p.last_move = point(p, "c4");
    candidate_list(p);
    ASSERT_EQ(p.capture_points.size(), 1);
    // White captures at c2 without the policy's help; when the list is read
    // next, c2 is occupied and not offered again.
    quick_play(p, point(p, "e1"));
    quick_play(p, point(p, "c2"));
    ASSERT_EQ(p.square[point(p, "c3")], kEmpty);
    quick_play(p, point(p, "e2"));
    for (int v : candidate_list(p)) EXPECT_NE(v, point(p, "c2"));
}

TEST(PlayoutPolicy, StaleCarriedOverPointOffTheBoardIsIgnored) {
    // A capture point left from a larger board (the list survives resets)
    // lies beyond this board's vertices, where stale memory may look like an
    // empty point next to a string in atari. It must never be offered.
    Position p = position_from_rows({". . . . .",
                                     ". . . . .",
                                     ". . O . .",
                                     ". . . . .",
                                     ". . . . ."});
    p.last_move = point(p, "c3");
    const int stale = 400;  // a 19x19 vertex; this board has 49
    p.square[stale] = kEmpty;
    p.square[stale + 1] = kWhite;
    p.string_id[stale + 1] = stale + 1;
    p.string_liberties[stale + 1] = 1;
    p.capture_points.push_back(stale);
    for (int v : candidate_list(p)) EXPECT_LT(v, p.vertex_count);
    EXPECT_TRUE(p.capture_points.empty());
}

TEST(PlayoutPolicy, KoPointIsNeverChosen) {
    // Black c3 has just taken the white stone b3 in a ko: white's retake at
    // b3 would capture and is a near candidate, but the ko bans it.
    Position p = position_from_rows({". . . . .",
                                     ". X O . .",
                                     "X O . O .",
                                     ". X O . .",
                                     ". . . . ."});
    p.to_move = kBlack;
    quick_play(p, point(p, "c3"));
    ASSERT_EQ(p.ko_vertex, point(p, "b3"));
    ASSERT_EQ(p.square[point(p, "b3")], kEmpty);
    ASSERT_EQ(p.to_move, kWhite);
    const std::vector<int> list = candidate_list(p);
    EXPECT_NE(std::find(list.begin(), list.end(), point(p, "b3")), list.end());

    for (int seed = 1; seed <= 300; ++seed) {
        Position q = p;
        Taus88Rng rng = taus88_from_seed(seed);
        EXPECT_NE(play_playout_move(q, rng, uniform_tables()), point(p, "b3")) << seed;
    }
    // The random phase refuses it too.
    EXPECT_FALSE(playout_move_ok(p, kWhite, point(p, "b3"), true));
}

TEST(PlayoutPolicy, TacticalWeightThresholds) {
    // Hand-made candidates on an empty 9x9 board with the last stone at e5:
    // d4 is next to it, b8 far away; no strings touch either.
    Position p = position_from_rows({".........", ".........", ".........",
                                     ".........", "....O....", ".........",
                                     ".........", ".........", "........."});
    p.last_move = point(p, "e5");
    p.candidates[0] = point(p, "d4");
    p.candidates[1] = point(p, "b8");
    struct Case {
        uint16_t entry;
        int entries;
        int32_t near_weight;  // 0 when dropped
        int32_t far_weight;
    };
    const Case cases[] = {
        {256, 2, 256, 5120},  // 1.0 next to the last stone just enters
        {255, 1, 0, 5100},    // exactly 255 is dropped, far moves still enter
        {12, 0, 0, 0},        // 240 far: below the threshold
        {13, 1, 0, 260},
        {0, 0, 0, 0},         // weight 0 never enters
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> table(kPattern3x3Codes, c.entry);
        uint32_t total = 0;
        const int entries = playout_tactical_roulette(p, 2, table.data(), total);
        ASSERT_EQ(entries, c.entries) << "entry " << c.entry;
        EXPECT_EQ(total, static_cast<uint32_t>(c.near_weight + c.far_weight));
        if (c.near_weight > 0) {
            EXPECT_EQ(p.roulette[0].vertex, point(p, "d4"));
            EXPECT_EQ(p.roulette[0].cumulative_weight, c.near_weight);
        }
        if (c.far_weight > 0) {
            EXPECT_EQ(p.roulette[entries - 1].vertex, point(p, "b8"));
            EXPECT_EQ(p.roulette[entries - 1].cumulative_weight, c.near_weight + c.far_weight);
        }
    }
    // The ko point is skipped whatever its weight.
    p.ko_vertex = point(p, "b8");
    std::vector<uint16_t> table(kPattern3x3Codes, 256);
    uint32_t total = 0;
    EXPECT_EQ(playout_tactical_roulette(p, 2, table.data(), total), 1);
    EXPECT_EQ(total, 256u);
}

TEST(PlayoutPolicy, RandomPhaseWeights) {
    // No opponent stone was played last, so the random phase decides; with
    // fewer than 128 empty points it walks once and leaves its single entry
    // in the roulette: the table entry, divided by 64 for a self-atari,
    // raised to at least 1.
    Position base = position_from_rows({". O . O .",
                                        "O . O X .",
                                        ". O X . X",
                                        "O X . X .",
                                        ". . X . ."});
    ASSERT_EQ(base.last_move, 0);
    for (uint16_t entry : {0, 1, 127, 200, 300}) {
        PlayoutPatternTables tables;
        tables.pattern3x3_table[0].assign(kPattern3x3Codes, static_cast<int16_t>(entry));
        tables.pattern3x3_table[1] = tables.pattern3x3_table[0];
        bool saw_self_atari = false, saw_plain = false;
        for (int seed = 1; seed <= 60; ++seed) {
            Position p = base;
            Taus88Rng rng = taus88_from_seed(seed);
            const int move = play_playout_move(p, rng, tables);
            ASSERT_GT(move, 0);
            ASSERT_EQ(p.roulette[0].vertex, move);
            const bool self_atari = playout_self_atari(base, move, kBlack);
            (self_atari ? saw_self_atari : saw_plain) = true;
            int expected = self_atari ? entry >> 6 : entry;
            if (expected == 0) expected = 1;
            EXPECT_EQ(p.roulette[0].cumulative_weight, expected)
                << "entry " << entry << " move " << vertex_text(base, move);
        }
        EXPECT_TRUE(saw_self_atari && saw_plain) << "fixture should offer both kinds";
    }
}

TEST(PlayoutPolicy, RandomPhaseKeepsSmallSacrificesButNotBigOnes) {
    // A self-atari is playable in the random phase while it leaves at most
    // five stones in atari.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int colour;
        const char* vertex;
        bool ok_without_self_atari;
        bool ok_with_self_atari;
    };
    const Case cases[] = {
        {"two liberties", {". . . .", ". . . .", "X X X .", ". . X ."}, kWhite, "a2", true, true},
        {"lone throw-in", {". . . .", ". . . .", "X X X .", ". . X ."}, kWhite, "b1", false, true},
        {"two stones", {". . . .", ". . . .", "X X X .", "O . . X"}, kWhite, "b1", false, true},
        {"three stones", {". . . .", ". . . .", "X X X X", "O O . . "}, kWhite, "c1", false, true},
        {"two strings joined", {". . . . .", ". . . . .", ". . . . .", "X X X X X", "O . O . X"},
         kWhite, "b1", false, true},
        {"five stones", {". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .",
                         ". . . . . . .", "X X X X X X X", "O O O O . . X"},
         kWhite, "e1", false, true},
        {"six stones", {". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
                        ". . . . . . . .", ". . . . . . . .", "X X X X X X X X", "O O O O O . . X"},
         kWhite, "f1", false, false},
        {"captures", {". . . .", "X X X .", "O O X .", ". O X ."}, kBlack, "a1", true, true},
    };
    for (const Case& c : cases) {
        Position p = position_from_rows(c.rows, c.colour);
        const int v = point(p, c.vertex);
        EXPECT_EQ(playout_move_ok(p, c.colour, v, false), c.ok_without_self_atari) << c.name;
        EXPECT_EQ(playout_move_ok(p, c.colour, v, true), c.ok_with_self_atari) << c.name;
    }
}

TEST(PlayoutPolicy, RandomPhaseDoesNotFillTheEyeOfABigString) {
    // Black's two strings share the liberties a5 and b3. b3 takes white's b4
    // and lives; a5 would put all eight stones in atari. White's three
    // eyes are refused to black, so black's only move is b3; white itself
    // has no move at all (b3 and a5 are suicides, the rest its own eyes).
    const Position base = position_from_rows({". X X O .",
                                              "X O X O O",
                                              "X . X O .",
                                              "X X O O O",
                                              "O O O . O"});
    ASSERT_EQ(base.last_move, 0);  // no tactical phase
    for (int seed = 1; seed <= 20; ++seed) {
        Position p = base;
        Taus88Rng rng = taus88_from_seed(seed);
        EXPECT_EQ(play_playout_move(p, rng, uniform_tables()), point(p, "b3")) << "seed " << seed;
        Position q = base;
        q.to_move = kWhite;
        EXPECT_EQ(play_playout_move(q, rng, uniform_tables()), kPass) << "seed " << seed;
    }
}

TEST(PlayoutPolicy, SelfAtariAndEyeAgreeWithTheBoardMoveTests) {
    // The policy's inline tests must give the board's answers on every empty
    // point of positions from long random games.
    Taus88Rng rng = taus88_from_seed(11);
    for (int size : {5, 9, 13}) {
        Position p;
        init_position(p, size, 7.5f);
        for (int move = 0; move < size * size * 2 && p.passes < 2; ++move) {
            for (int i = 0; i < p.empty_count; ++i) {
                const int v = p.empty_list[i];
                for (int c : {kBlack, kWhite}) {
                    ASSERT_EQ(playout_self_atari(p, v, c), ends_in_atari_test(p, c, v))
                        << vertex_text(p, v) << " colour " << c;
                    ASSERT_EQ(playout_own_eye(p, c, v), eye_shape_test(p, c, v))
                        << vertex_text(p, v) << " colour " << c;
                }
            }
            play_playout_move(p, rng, uniform_tables());
        }
    }
}

TEST(PlayoutPolicy, PassesWhenEveryPointIsRefused) {
    // The one empty point is black's own eye: black passes.
    Position eye = position_from_rows({"X X X", "X . X", "X X X"});
    Taus88Rng rng = taus88_from_seed(3);
    EXPECT_EQ(play_playout_move(eye, rng, uniform_tables()), kPass);
    EXPECT_EQ(eye.passes, 1);
    EXPECT_EQ(eye.to_move, kWhite);
    EXPECT_EQ(eye.last_move, kPass);
    // White may take it: the surrounding string is in atari.
    EXPECT_EQ(play_playout_move(eye, rng, uniform_tables()), point(eye, "b2"));
    EXPECT_EQ(eye.stones_on_board[kBlack], 0);
    EXPECT_EQ(eye.passes, 0);

    // Every empty point is walled in by white strings with liberties to
    // spare: black has nothing to play, twice in a row.
    Position walled = position_from_rows({". O .", "O . O", ". O ."});
    for (int pass = 1; pass <= 2; ++pass) {
        walled.to_move = kBlack;
        EXPECT_EQ(play_playout_move(walled, rng, uniform_tables()), kPass);
        EXPECT_EQ(walled.passes, pass);
    }
    const int ko_before = walled.ko_vertex;
    walled.to_move = kBlack;
    play_playout_move(walled, rng, uniform_tables());
    EXPECT_EQ(walled.ko_vertex, ko_before);  // a pass keeps the ko point
}

TEST(PlayoutPolicy, RefusesSuicideInTheRandomPhase) {
    // Black a1 fills the last liberty of both its strings, a2 and b1, and
    // captures nothing: a suicide, refused even though self-ataris are
    // allowed in the random phase.
    Position p = position_from_rows({". . O .",
                                     "O O . .",
                                     "X O . .",
                                     ". X O ."});
    const int a1 = point(p, "a1");
    ASSERT_EQ(p.string_liberties[p.string_id[point(p, "a2")]], 1);
    ASSERT_EQ(p.string_liberties[p.string_id[point(p, "b1")]], 1);
    EXPECT_FALSE(playout_move_ok(p, kBlack, a1, true));
    EXPECT_TRUE(playout_self_atari(p, a1, kBlack));
    // For white a1 captures both black stones.
    p.to_move = kWhite;
    EXPECT_TRUE(playout_move_ok(p, kWhite, a1, false));
}

}  // namespace
}  // namespace korvi
