// Input planes on small 19x19 fixtures, and evaluate_position's result shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "board/ladder.h"
#include "board/random.h"
#include "network/backend.h"
#include "network/network.h"
#include "tests/board_fixture.h"

namespace korvi {
namespace {

using testing::point;
using testing::position_from_rows;

// A 19x19 board whose top rows are drawn (row 19 first); the rest is empty.
std::vector<std::string> top_rows(std::vector<std::string> drawn) {
    for (std::string& row : drawn) {
        std::string compact;
        for (char c : row)
            if (c != ' ') compact += c;
        row = compact + std::string(19 - compact.size(), '.');
    }
    while (drawn.size() < 19) drawn.push_back(std::string(19, '.'));
    return drawn;
}

InputPlanes planes_of(const PlayoutPosition& p) {
    InputPlanes planes{};
    input_planes(p, planes);
    return planes;
}

// Planes set at a point, as a list.
std::vector<int> planes_at(const InputPlanes& planes, const Board& b, const std::string& vertex) {
    const auto [x, y] = vertex_to_coords(b, point(b, vertex));
    std::vector<int> set;
    for (int p = 0; p < kNetInputPlanes; ++p)
        if (plane_test(planes[p], y * 19 + x)) set.push_back(p);
    return set;
}

int plane_count(const BitPlane& plane) {
    int n = 0;
    for (uint64_t w : plane) n += __builtin_popcountll(w);
    return n;
}

TEST(NetworkPlanes, StonesLibertiesAndTrialMoves) {
    //   a b c
    //   X O . .   19    a19 black, 1 liberty (a18); b19 white, 1 liberty (c19)
    //   . X . .   18    b18 black, 3 liberties
    Position p = position_from_rows(top_rows({"X O . .", ". X . ."}), kBlack);
    const InputPlanes planes = planes_of(p);
    using V = std::vector<int>;
    EXPECT_EQ(planes_at(planes, p, "a19"), (V{1, 3}));
    EXPECT_EQ(planes_at(planes, p, "b18"), (V{1, 5}));
    EXPECT_EQ(planes_at(planes, p, "b19"), (V{2, 7, 23}));  // komi 7.5: plane 23 too
    // a18: black joins a19 and b18 (a17, b17, c18: 3 liberties); white there
    // captures a19 and has a19 and a17 (2).
    EXPECT_EQ(planes_at(planes, p, "a18"), (V{0, 13, 16}));
    // c19: black captures b19 (b19, d19, c18: 3); white joins b19 (d19, c18: 2).
    EXPECT_EQ(planes_at(planes, p, "c19"), (V{0, 13, 16}));
    EXPECT_EQ(planes_at(planes, p, "k10"), (V{0, 14, 18}));

    // White to move swaps own and opponent.
    p.to_move = kWhite;
    const InputPlanes swapped = planes_of(p);
    EXPECT_EQ(planes_at(swapped, p, "a19"), (V{2, 7}));
    EXPECT_EQ(planes_at(swapped, p, "b19"), (V{1, 3, 23}));
    EXPECT_EQ(planes_at(swapped, p, "a18"), (V{0, 12, 17}));
}

TEST(NetworkPlanes, SuicideSetsNoLibertyPlane) {
    //   . O   19    a19 is suicide for black; white there joins b19 and a18
    //   O .   18    (c19, b18, a17: 3 liberties).
    Position p = position_from_rows(top_rows({". O", "O ."}), kBlack);
    using V = std::vector<int>;
    EXPECT_EQ(planes_at(planes_of(p), p, "a19"), (V{0, 17}));
}

TEST(NetworkPlanes, LadderPlane) {
    // Black k4 in atari; extending at k5 (*) runs into a ladder:
    //   . . . . . . . . . * O . .   row 5
    //   . . . . . . . . O X O . .   row 4
    //   . . . . . . . . . O . . .   row 3
    std::vector<std::string> rows(19, std::string(19, '.'));
    auto put = [&](const std::string& v, char c) {
        const int x = v[0] < 'i' ? v[0] - 'a' : v[0] - 'a' - 1;
        rows[19 - std::stoi(v.substr(1))][x] = c;
    };
    put("k4", 'X');
    put("j4", 'O');
    put("l4", 'O');
    put("k3", 'O');
    put("l5", 'O');
    Position caught = position_from_rows(rows, kBlack);
    ASSERT_TRUE(ladder_read(caught, kBlack, point(caught, "k5"), 0));
    EXPECT_TRUE(plane_test(planes_of(caught)[19], (5 - 1) * 19 + 9));
    EXPECT_EQ(plane_count(planes_of(caught)[19]), 1);

    // Black stones on both diagonals the ladder can run along break it.
    put("d11", 'X');
    put("r11", 'X');
    Position broken = position_from_rows(rows, kBlack);
    ASSERT_FALSE(ladder_read(broken, kBlack, point(broken, "k5"), 0));
    EXPECT_EQ(plane_count(planes_of(broken)[19]), 0);

    // White to move: no own string in atari, nothing is marked.
    caught.to_move = kWhite;
    EXPECT_EQ(plane_count(planes_of(caught)[19]), 0);
}

TEST(NetworkPlanes, LadderPlaneNeedsTwoEmptyNeighboursAndNoSelfAtari) {
    // a19 black in atari; extending to a18 next to white b18 leaves one
    // liberty (a17): a self-atari, so nothing is read.
    Position self_atari = position_from_rows(top_rows({"X O", ". O"}), kBlack);
    EXPECT_EQ(plane_count(planes_of(self_atari)[19]), 0);
    // b19 black between white a19 and c19: its liberty b18 has three empty
    // neighbours (a18, c18, b17), so nothing is read.
    Position three = position_from_rows(top_rows({"O X O"}), kBlack);
    EXPECT_EQ(plane_count(planes_of(three)[19]), 0);
}

TEST(NetworkPlanes, KoLastMovesAndPasses) {
    //   . X O . .   19
    //   X O . O .   18    black c18 captures b18: ko at b18
    //   . X O . .   17
    Position p = position_from_rows(top_rows({". X O . .", "X O . O .", ". X O . ."}), kBlack);
    position_play(p, kBlack, point(p, "c18"));  // captures b18: ko at b18
    ASSERT_EQ(p.ko_vertex, point(p, "b18"));
    const InputPlanes planes = planes_of(p);  // white to move
    const int b18 = (18 - 1) * 19 + 1, c18 = (18 - 1) * 19 + 2;
    EXPECT_TRUE(plane_test(planes[20], b18));
    EXPECT_EQ(plane_count(planes[20]), 1);
    EXPECT_TRUE(plane_test(planes[21], c18));
    EXPECT_EQ(plane_count(planes[21]), 1);
    EXPECT_EQ(plane_count(planes[22]), 0);  // the move before was the fixture set-up

    position_play(p, kWhite, point(p, "k10"));
    const InputPlanes after = planes_of(p);
    EXPECT_EQ(plane_count(after[20]), 0);
    EXPECT_TRUE(plane_test(after[21], (10 - 1) * 19 + 9));
    EXPECT_TRUE(plane_test(after[22], c18));

    position_play(p, kBlack, kPass);  // a pass as the last move clears both
    const InputPlanes passed = planes_of(p);
    EXPECT_EQ(plane_count(passed[21]), 0);
    EXPECT_EQ(plane_count(passed[22]), 0);

    p.ko_vertex = 0;
    EXPECT_EQ(plane_count(planes_of(p)[20]), 0);
}

TEST(NetworkPlanes, KomiPlaneMarksWhiteStones) {
    struct Case { float komi; int handicap; int to_move; bool marked; };
    const Case cases[] = {
        {7.5f, 0, kBlack, true}, {7.5f, 0, kWhite, true}, {-7.5f, 0, kBlack, true},
        {0.5f, 0, kBlack, false}, {-0.5f, 0, kBlack, false}, {0.0f, 0, kBlack, false},
        {0.51f, 0, kWhite, true}, {7.5f, 2, kBlack, false},
    };
    for (const Case& c : cases) {
        Position p = position_from_rows(top_rows({"X O O", ". X ."}), c.to_move, c.komi);
        p.handicap = c.handicap;
        const InputPlanes planes = planes_of(p);
        const BitPlane& white = planes[c.to_move == kWhite ? 1 : 2];
        EXPECT_EQ(planes[23] == white, c.marked) << "komi " << c.komi << " handicap " << c.handicap;
        EXPECT_EQ(plane_count(planes[23]), c.marked ? 2 : 0) << "komi " << c.komi;
    }
}

TEST(NetworkEvaluate, OtherBoardSizesGiveNothingAndDrawNothing) {
    NeuralNetwork& net = init_network();
    for (int size : {9, 13, 25}) {
        Position p;
        init_position(p, size, 7.5f);
        const Taus88Rng before = random_instance();
        for (int mode : {1, 2}) EXPECT_TRUE(evaluate_position(net, p, mode).empty()) << size;
        const Taus88Rng& after = random_instance();
        EXPECT_TRUE(before.s1 == after.s1 && before.s2 == after.s2 && before.s3 == after.s3);
    }
}

TEST(NetworkEvaluate, EmptyPointsInVertexOrderSummingToOne) {
    NeuralNetwork& net = init_network();
    Position p;
    init_position(p, 19, 7.5f);
    for (int mode : {1, 2}) {
        const std::vector<ScoredMove> moves = evaluate_position(net, p, mode);
        ASSERT_EQ(moves.size(), 361u);
        double sum = 0;
        for (size_t i = 0; i < moves.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(moves[i - 1].vertex, moves[i].vertex);
            }
            sum += moves[i].prior;
        }
        EXPECT_NEAR(sum, 1.0, 1e-4);
    }
    position_play(p, kBlack, point(p, "d4"));
    position_play(p, kWhite, point(p, "q16"));
    position_play(p, kBlack, point(p, "q4"));
    const std::vector<ScoredMove> moves = evaluate_position(net, p, 1);
    ASSERT_EQ(moves.size(), 358u);
    double sum = 0;
    for (const ScoredMove& m : moves) {
        EXPECT_EQ(p.square[m.vertex], kEmpty);
        sum += m.prior;
    }
    EXPECT_LE(sum, 1.0 + 1e-4);
}

TEST(NetworkEvaluate, ModeTwoIsTheMeanOfTheEightPasses) {
    NeuralNetwork& net = init_network();
    Position p = position_from_rows(top_rows({". . X O", ". X O .", ". . . ."}), kBlack);
    position_play(p, kBlack, point(p, "d4"));
    InputPlanes planes = planes_of(p);
    std::vector<double> mean;
    for (int s = 0; s < kSymmetryCount; ++s) {
        const std::vector<ScoredMove> pass = forward_symmetry(net, p, planes, s);
        mean.resize(pass.size());
        for (size_t k = 0; k < pass.size(); ++k) mean[k] += pass[k].prior / 8.0;
    }
    const std::vector<ScoredMove> averaged = evaluate_position(net, p, 2);
    ASSERT_EQ(averaged.size(), mean.size());
    for (size_t k = 0; k < mean.size(); ++k) EXPECT_NEAR(averaged[k].prior, mean[k], 1e-6);
}

// What a short move's root uses: the mean over a run of k symmetries from a
// random start, the same as mode 2 for all eight.
TEST(NetworkEvaluate, FewerSymmetriesAreTheMeanOfARunOfPasses) {
    NeuralNetwork& net = init_network();
    Position p = position_from_rows(top_rows({". . X O", ". X O .", ". . . ."}), kBlack);
    position_play(p, kBlack, point(p, "d4"));
    InputPlanes planes = planes_of(p);
    std::vector<std::vector<ScoredMove>> passes;
    for (int s = 0; s < kSymmetryCount; ++s) passes.push_back(forward_symmetry(net, p, planes, s));
    const auto matches_run = [&](const std::vector<ScoredMove>& got, int first, int count) {
        for (size_t k = 0; k < got.size(); ++k) {
            double mean = 0;
            for (int i = 0; i < count; ++i) mean += passes[(first + i) % kSymmetryCount][k].prior;
            if (std::abs(got[k].prior - mean / count) > 1e-6) return false;
        }
        return true;
    };
    for (int count : {0, 1, 3, 7, 8, 20}) {
        const int used = std::clamp(count, 1, kSymmetryCount);
        const std::vector<ScoredMove> got = evaluate_symmetries(net, p, count);
        ASSERT_EQ(got.size(), passes[0].size());
        int runs = 0;
        for (int first = 0; first < kSymmetryCount; ++first) runs += matches_run(got, first, used);
        EXPECT_GE(runs, 1) << count;
    }
    const std::vector<ScoredMove> all = evaluate_symmetries(net, p, 8);
    const std::vector<ScoredMove> mode2 = evaluate_position(net, p, 2);
    for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k].prior, mode2[k].prior);
}

TEST(NetworkEvaluate, SymmetryPassReadsBackThroughTheInverse) {
    // A pass of planes under symmetry s is the identity pass of the planes
    // already laid out through s, read back through the inverse. Meaningful
    // with trained weights: uniform ones make every pass equal.
    NeuralNetwork& net = init_network();
    Position empty;
    init_position(empty, 19, 7.5f);
    Position p = position_from_rows(top_rows({". . X O", ". X O .", ". . . X"}), kWhite);
    const InputPlanes planes = planes_of(p);
    for (int s = 0; s < kSymmetryCount; ++s) {
        InputPlanes laid_out{};
        for (int plane = 0; plane < kNetInputPlanes; ++plane)
            for (int i = 0; i < kNetPoints; ++i) {
                if (plane_test(planes[plane], symmetry_table().point[s][i])) plane_set(laid_out[plane], i);
            }
        const std::vector<ScoredMove> direct = forward_symmetry(net, empty, planes, s);
        const std::vector<ScoredMove> identity = forward_symmetry(net, empty, laid_out, 0);
        const int16_t* back = symmetry_table().point[kInverseSymmetry[s]];
        for (int b = 0; b < kNetPoints; ++b)
            ASSERT_NEAR(direct[b].prior, identity[back[b]].prior, 1e-6) << "s=" << s << " b=" << b;
    }
}

TEST(NetworkEvaluate, ConcurrentPassesMatchSequentialOnes) {
    NeuralNetwork& net = init_network();
    std::vector<Position> positions(4);
    std::vector<std::vector<ScoredMove>> sequential(4), parallel(4);
    for (int t = 0; t < 4; ++t) {
        init_position(positions[t], 19, 7.5f);
        for (int k = 0; k <= t; ++k) position_play(positions[t], k % 2, point(positions[t], "c3") + 2 * k);
        sequential[t] = forward_symmetry(net, positions[t], planes_of(positions[t]), t);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < 3; ++r)
                parallel[t] = forward_symmetry(net, positions[t], planes_of(positions[t]), t);
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) {
        ASSERT_EQ(parallel[t].size(), sequential[t].size());
        for (size_t k = 0; k < parallel[t].size(); ++k) EXPECT_EQ(parallel[t][k], sequential[t][k]);
    }
}

}  // namespace
}  // namespace korvi
