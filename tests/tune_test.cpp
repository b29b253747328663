// tune: the minorization-maximization pass against hand-worked numbers and
// against a plain reading of the update, pattern choice, the weight and
// samples files, sampling of real and damaged records, and the command's
// failures.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/pattern_weights.h"
#include "board/random.h"
#include "gtp/gtp_line.h"
#include "sgf/record_loading.h"
#include "sgf/record_node.h"
#include "sgf_test_files.h"
#include "tools/tune.h"
#include "tests/support/tune_reference.h"

namespace korvi {
namespace {

namespace fs = std::filesystem;

FeatureSet candidate(int32_t code, std::initializer_list<int> bits) {
    FeatureSet f;
    f.pattern_code = code;
    for (int b : bits) set_feature_bit(f, b);
    return f;
}

TuneSamples make_samples(const std::vector<TunePosition>& positions) {
    TuneSamples samples;
    for (const TunePosition& p : positions) tune_add_sample(samples, p);
    return samples;
}

std::string captured_pass(const TuneSamples& samples, TuneFit& fit, PatternWeights& weights, int pass) {
    testing::internal::CaptureStderr();
    tune_pass(samples, fit, weights, pass);
    return testing::internal::GetCapturedStderr();
}

// Two samples, worked by hand. Sample A: {f0 f1, pattern 7} played, {-};
// sample B: {f0, pattern 7}, {f0}, {f1} played. All weights start at 1.
//   pattern 7: wins 1 + 1, D = 2/2 + 1/2 + 1/3, weight 2 / (11/6) = 12/11
//   f0 (gammas with pattern 7 at 12/11): A: 12/11 of 1 + 12/11;
//      B: (12/11 + 1) of 12/11 + 2; wins 2
//   f1 (wins 3) sees f0's new weight.
TEST(Tune, PassMatchesHandWorkedUpdate) {
    const std::vector<TunePosition> positions = {
        {0, {candidate(7, {0, 1}), candidate(9, {})}},
        {2, {candidate(7, {0}), candidate(9, {0}), candidate(9, {1})}},
    };
    const TuneSamples samples = make_samples(positions);
    PatternWeights weights;
    TuneFit fit = tune_start(samples, {7}, weights);
    const std::string log = captured_pass(samples, fit, weights, 1);

    const double p7 = 2.0 / (1.0 + 0.5 + 1.0 / 3.0);
    EXPECT_FLOAT_EQ(weights.pattern_weights.at(7), static_cast<float>(p7));
    const double g7 = static_cast<float>(p7);
    const double d0 = 1.0 + g7 / (g7 + 1.0) + (g7 + 1.0) / (g7 + 2.0);
    const double f0 = 2.0 / d0;
    EXPECT_FLOAT_EQ(weights.feature_weights[0], static_cast<float>(f0));
    const double w0 = static_cast<float>(f0);
    const double d1 = 1.0 + (g7 * w0) / (g7 * w0 + 1.0) + 1.0 / (g7 * w0 + w0 + 1.0);
    EXPECT_FLOAT_EQ(weights.feature_weights[1], static_cast<float>(3.0 / d1));
    // A feature no candidate carries: 1 win over D = 2 / (1 + 1).
    EXPECT_EQ(weights.feature_weights[5], 1.0f);

    EXPECT_NE(log.find("Candidate gammas...5 done\n"), std::string::npos);
    EXPECT_NE(log.find("Pattern 0:     2 wins in 2 samples, mean share per weight 0.916667, "
                       "weight 1.000000 -> 1.090909\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Feature 5:     1 wins in 2 samples, mean share per weight 0.500000, "
                       "weight 1.000000 -> 1.000000\n"),
              std::string::npos);
    EXPECT_NE(log.find("Pass 1 done\n"), std::string::npos);
}

// Random samples with dense and sparse bits, several passes: the fast pass
// must give the very same bits as the plain reading.
TEST(Tune, FastPassIsBitIdenticalToPlainUpdate) {
    Taus88Rng rng = taus88_from_seed(12345);
    std::vector<TunePosition> positions;
    for (int s = 0; s < 120; ++s) {
        TunePosition p;
        const int n = 2 + static_cast<int>(random_below(rng, 30));
        for (int c = 0; c < n; ++c) {
            FeatureSet f;
            f.pattern_code = 0x100 + static_cast<int32_t>(random_below(rng, 12));
            for (int b = 0; b < kFeatureCount; ++b)
                if (random_below(rng, b < 20 ? 3 : 12) == 0) set_feature_bit(f, b);
            p.candidates.push_back(f);
        }
        p.played = static_cast<int32_t>(random_below(rng, n));
        positions.push_back(p);
    }
    const TuneSamples samples = make_samples(positions);
    const std::vector<uint64_t> good = tune_good_patterns(samples, 150);
    ASSERT_GT(good.size(), 3u);
    ASSERT_LT(good.size(), 12u);

    PatternWeights fast, plain;
    TuneFit fit = tune_start(samples, good, fast);
    plain.feature_weights.assign(kFeatureCount, 1.0f);
    for (int pass = 1; pass <= 4; ++pass) {
        captured_pass(samples, fit, fast, pass);
        tune_pass_plain(positions, good, plain);
        for (int j = 0; j < kFeatureCount; ++j)
            ASSERT_EQ(fast.feature_weights[j], plain.feature_weights[j]) << "pass " << pass << " feature " << j;
        for (uint64_t p : good)
            ASSERT_EQ(fast.pattern_weights.at(p), plain.pattern_weights.at(p)) << "pass " << pass << " code " << p;
    }
    EXPECT_NE(fast.feature_weights[0], 1.0f);
}

TEST(Tune, GoodPatternsNeedTheCountAndFollowFallingCount) {
    TunePosition p;
    const auto add = [&p](int32_t code, int times) {
        for (int i = 0; i < times; ++i) p.candidates.push_back(candidate(code, {}));
    };
    add(0x30, 5000);
    add(0x10, 4999);  // one short
    add(0x20, 5000);  // ties with 0x30: ascending code first
    add(0x40, 6000);
    add(0xFFFFFF, 5001);
    const TuneSamples samples = make_samples({p});
    int distinct = 0;
    const std::vector<uint64_t> good = tune_good_patterns(samples, kGoodPatternCount, &distinct);
    EXPECT_EQ(good, (std::vector<uint64_t>{0x40, 0xFFFFFF, 0x20, 0x30}));
    EXPECT_EQ(distinct, 5);
}

TEST(Tune, KeepCutsTheGoodPatternsToTheMostFrequent) {
    TunePosition p;
    const auto add = [&p](int32_t code, int times) {
        for (int i = 0; i < times; ++i) p.candidates.push_back(candidate(code, {}));
    };
    add(0x30, 3);
    add(0x20, 3);  // ties with 0x30 at the cut: the lower code stays
    add(0x40, 7);
    add(0x50, 1);  // under min_count, never kept
    const TuneSamples samples = make_samples({p});
    struct Case {
        size_t keep;
        std::vector<uint64_t> good;
    };
    for (const Case& c : {Case{0, {0x40, 0x20, 0x30}}, Case{2, {0x40, 0x20}}, Case{1, {0x40}},
                          Case{10, {0x40, 0x20, 0x30}}}) {
        int distinct = 0;
        EXPECT_EQ(tune_good_patterns(samples, 2, &distinct, c.keep), c.good) << "keep " << c.keep;
        EXPECT_EQ(distinct, 4);
    }
}

TEST(Tune, SamplesFilesConcatenateInOrderAndRejectBadFiles) {
    FeatureSet high = candidate(-5, {0, 109});  // a negative code and the top bit survive
    const TuneSamples first = make_samples({{1, {candidate(7, {3}), high}}, {0, {candidate(0xFFFFFF, {})}}});
    const TuneSamples second = make_samples({{2, {candidate(9, {}), candidate(9, {64}), candidate(1, {63})}}});
    const fs::path dir = fs::temp_directory_path() / "korvi_tune_samples";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string a = (dir / "a").string(), b = (dir / "b").string();
    ASSERT_TRUE(tune_save_samples(a, first));
    ASSERT_TRUE(tune_save_samples(b, second));

    const TuneSamples both = tune_load_samples({a, b});
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both.played, (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(both.first, (std::vector<int64_t>{0, 2, 3, 6}));
    EXPECT_EQ(both.all_positions, 6);
    std::vector<FeatureSet> expected = first.candidates;
    expected.insert(expected.end(), second.candidates.begin(), second.candidates.end());
    ASSERT_EQ(both.candidates.size(), expected.size());
    for (size_t c = 0; c < expected.size(); ++c) {
        EXPECT_EQ(both.candidates[c].pattern_code, expected[c].pattern_code) << c;
        EXPECT_EQ(both.candidates[c].bits[0], expected[c].bits[0]) << c;
        EXPECT_EQ(both.candidates[c].bits[1], expected[c].bits[1]) << c;
    }
    EXPECT_EQ(tune_load_samples({}).size(), 0u);

    // Not a samples file, cut short, a count the header does not hold, missing.
    std::string bytes;
    {
        std::ifstream in(a, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto write = [&dir](const std::string& name, const std::string& content) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    };
    std::string more_candidates = bytes;
    more_candidates[16] = 1;  // the candidate total, low byte: 3 -> 1
    for (const std::string& bad : {write("text", "r_fparam1.txt\n"), write("short", bytes.substr(0, bytes.size() - 3)),
                                   write("count", more_candidates), (dir / "missing").string()}) {
        try {
            tune_load_samples({a, bad});
            ADD_FAILURE() << bad << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(tune_save_samples((dir / "no" / "such").string(), first));
    fs::remove_all(dir);
}

// The playouts draw from the thread's generator: seeding it and handing it
// to the gathering fixes every sample.
TEST(Tune, GatheringWithASeededGeneratorRepeats) {
    std::ifstream in(sgf_test::fixture("tygem-2009-01-first20.sgf"));
    std::string games, line;
    for (int i = 0; i < 2 && std::getline(in, line); ++i) games += line + "\n";
    const std::string input = sgf_test::write_temp_file(games);
    const auto gather = [&input](int32_t seed) {
        random_instance() = taus88_from_seed(seed);
        testing::internal::CaptureStderr();
        TuneSamples samples = tune_gather(input, random_instance());
        testing::internal::GetCapturedStderr();
        return samples;
    };
    const TuneSamples once = gather(11), again = gather(11), other = gather(12);
    ASSERT_GT(once.size(), 0u);
    EXPECT_EQ(once.played, again.played);
    EXPECT_EQ(once.first, again.first);
    ASSERT_EQ(once.candidates.size(), again.candidates.size());
    bool same_features = true;
    for (size_t c = 0; c < once.candidates.size(); ++c)
        same_features &= once.candidates[c].pattern_code == again.candidates[c].pattern_code &&
                         once.candidates[c].bits[0] == again.candidates[c].bits[0] &&
                         once.candidates[c].bits[1] == again.candidates[c].bits[1];
    EXPECT_TRUE(same_features);
    EXPECT_NE(once.first, other.first);  // another seed draws other positions
    random_instance() = seed_thread_generator();
    fs::remove(input);
}

std::vector<std::string> file_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Tune, WeightFileHoldsFeaturesThenCodesThenWeights) {
    PatternWeights weights;
    weights.feature_weights.assign(kFeatureCount, 1.0f);
    weights.feature_weights[0] = 0.247502f;
    weights.feature_weights[1] = 428.71834f;
    weights.pattern_weights[0xaaaaaa] = 0.5647671f;
    const fs::path path = fs::temp_directory_path() / "korvi_tune_weights.txt";
    ASSERT_TRUE(tune_write_weights(path.string(), weights, {0xaaaaaa, 0xFFFFFF}));
    const std::vector<std::string> lines = file_lines(path.string());
    ASSERT_EQ(lines.size(), 110u + 1 + 2 + 1 + 2);
    EXPECT_EQ(lines[0], "0.247502");
    EXPECT_EQ(lines[1], "428.718");
    EXPECT_EQ(lines[2], "1");
    EXPECT_EQ(lines[110], "");
    EXPECT_EQ(lines[111], "11184810,");
    EXPECT_EQ(lines[112], "16777215,");
    EXPECT_EQ(lines[113], "");
    EXPECT_EQ(lines[114], "0.564767,");
    EXPECT_EQ(lines[115], "1,");  // a good code without a weight yet

    ASSERT_TRUE(tune_write_weights(path.string(), weights, {}));
    const std::vector<std::string> bare = file_lines(path.string());
    ASSERT_EQ(bare.size(), 112u);  // truncated, both pattern sections empty
    EXPECT_EQ(bare[110], "");
    EXPECT_EQ(bare[111], "");
    fs::remove(path);
    EXPECT_FALSE(tune_write_weights("/nonexistent/dir/r_fparam1.txt", weights, {}));
    EXPECT_EQ(tune_weights_file_name(12), "r_fparam12.txt");
}

// Runs f with the working directory moved to a fresh temporary folder.
template <class F>
void in_temp_dir(const std::string& name, F f) {
    const fs::path old = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    f(dir);
    fs::current_path(old);
    fs::remove_all(dir);
}

TEST(Tune, RunOnRealGamesWritesWeightFilesEachPass) {
    std::ifstream in(sgf_test::fixture("tygem-2009-01-first20.sgf"));
    std::string games, line;
    for (int i = 0; i < 4 && std::getline(in, line); ++i) games += line + "\n";
    const std::string input = sgf_test::write_temp_file(games);

    in_temp_dir("korvi_tune_run", [&](const fs::path& dir) {
        testing::internal::CaptureStderr();
        tune_run(input, 2);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Total games in file: 4\n"), std::string::npos);
        EXPECT_NE(log.find("Gathering pass done.\n"), std::string::npos);
        EXPECT_NE(log.find("Good patterns: "), std::string::npos);
        EXPECT_NE(log.find("Pass 2 done\n"), std::string::npos);
        // The candidates scored each pass are those gathered.
        const size_t last_game = log.rfind("Game 4,");
        ASSERT_NE(last_game, std::string::npos);
        const std::string game_line = log.substr(last_game, log.find('\n', last_game) - last_game);
        const std::string candidates = game_line.substr(game_line.rfind(", ") + 2);
        EXPECT_NE(log.find("Candidate gammas..." + candidates.substr(0, candidates.find(' ')) + " done\n"),
                  std::string::npos)
            << game_line;

        for (const char* name : {"r_fparam1.txt", "r_fparam2.txt"}) {
            const std::vector<std::string> lines = file_lines((dir / name).string());
            ASSERT_GE(lines.size(), 112u) << name;
            EXPECT_EQ(lines[110], "");
            const size_t patterns = (lines.size() - 112) / 2;
            EXPECT_EQ(lines.size(), 112 + 2 * patterns);
            EXPECT_EQ(lines[111 + patterns], "");
            for (int j = 0; j < 110; ++j) EXPECT_GT(std::stof(lines[j]), 0.0f) << name << " " << j;
            for (size_t i = 0; i < patterns; ++i) {
                EXPECT_EQ(lines[111 + i].back(), ',');
                EXPECT_GT(std::stof(lines[112 + patterns + i]), 0.0f);
            }
        }
        EXPECT_FALSE(fs::exists(dir / "r_fparam3.txt"));
    });
    fs::remove(input);
}

TEST(Tune, CollectionWithoutSamplesStopsWithAMessage) {
    // Games that fail at their root: nothing of them is a position to sample.
    const std::string input = sgf_test::write_temp_file("(;GM[2];B[aa];W[bb])\n(;SZ[99];B[aa])\n");
    in_temp_dir("korvi_tune_empty", [&](const fs::path& dir) {
        testing::internal::CaptureStderr();
        tune_run(input);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Total games in file: 2\n"), std::string::npos);
        EXPECT_NE(log.find("no position sampled from " + input + ", nothing to fit"), std::string::npos)
            << log;
        EXPECT_FALSE(fs::exists(dir / "r_fparam1.txt"));
    });
    fs::remove(input);
}

// A small collection reaches a fixed point within a few passes; passes
// after it would write the same weights to a new file each, thousands a
// second, for as long as the disk lasts.
TEST(Tune, StopsOnceAPassChangesNoWeight) {
    const std::string input =
        sgf_test::write_temp_file("(;GM[1]SZ[19];B[pd];W[dp];B[pp];W[dd];B[qf];W[nc])\n");
    in_temp_dir("korvi_tune_fixed_point", [&](const fs::path& dir) {
        random_instance() = taus88_from_seed(7);  // which positions are sampled
        testing::internal::CaptureStderr();
        tune_run(input);
        const std::string log = testing::internal::GetCapturedStderr();
        const size_t at = log.find(" changed no weight, done\n");
        ASSERT_NE(at, std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
        const size_t from = log.rfind("tune: pass ", at);
        const int last = std::stoi(log.substr(from + 11, at - from - 11));
        ASSERT_GE(last, 2);
        EXPECT_EQ(file_lines((dir / tune_weights_file_name(last)).string()),
                  file_lines((dir / tune_weights_file_name(last - 1)).string()));
        EXPECT_FALSE(fs::exists(dir / tune_weights_file_name(last + 1)));
    });
    fs::remove(input);
}

GameRecordNode load(const std::string& text, bool& complete) {
    GameRecordNode root;
    complete = true;
    try {
        load_game_text(root, text);
    } catch (const std::exception&) {
        complete = false;
    }
    return root;
}

TEST(Tune, DamagedRecordIsSampledOnlyWhereItLoaded) {
    bool complete = true;
    // The third move is off the 9x9 board.
    const GameRecordNode root = load("GM[1]SZ[9];B[cc];W[gg];B[zz];W[dd];B[ee]", complete);
    ASSERT_FALSE(complete);
    EXPECT_EQ(loaded_main_line_length(root), 2u);
    bool whole = false;
    const GameRecordNode full = load("GM[1]SZ[9];B[cc];W[gg];B[dd]", whole);
    ASSERT_TRUE(whole);
    EXPECT_EQ(loaded_main_line_length(full), 3u);

    // Over many draws: never more than the two loaded positions, never a
    // pass sample (the record did not end there).
    for (int seed = 1; seed <= 30; ++seed) {
        Taus88Rng rng = taus88_from_seed(seed);
        const std::vector<TunePosition> samples = tune_sample_game(root, rng, false);
        ASSERT_LE(samples.size(), 2u);
        for (const TunePosition& s : samples) {
            EXPECT_LT(size_t(s.played) + 1, s.candidates.size()) << "pass sampled";
            EXPECT_EQ(s.candidates.back().pattern_code, 0xFFFFFF);
        }
    }
}

// At the end of a record: the mover's pass, then the mover's pass again after
// the opponent passed. White's stones at b1 and a2 make a1 suicide for black
// only, so black's list has 81 - 2 - 1 points and the pass.
TEST(Tune, PassSamplesDescribeThePlayerWhoPasses) {
    bool complete = false;
    const GameRecordNode root = load("GM[1]SZ[9]AW[ba][ab]", complete);
    ASSERT_TRUE(complete);
    bool seen_both = false;
    for (int seed = 1; seed <= 300 && !seen_both; ++seed) {
        Taus88Rng rng = taus88_from_seed(seed);
        const std::vector<TunePosition> samples = tune_sample_game(root, rng);
        if (samples.size() < 2) continue;
        seen_both = true;
        for (const TunePosition& s : samples) {
            ASSERT_EQ(s.candidates.size(), 79u);
            EXPECT_EQ(s.played, 78);
        }
        EXPECT_TRUE(feature_bit(samples[0].candidates.back(), 65));  // pass after no pass
        EXPECT_TRUE(feature_bit(samples[1].candidates.back(), 66));  // pass after a pass
    }
    EXPECT_TRUE(seen_both);

    // Ended in two passes: at most its three main-line positions.
    const GameRecordNode ended = load("GM[1]SZ[9];B[cc];W[];B[]", complete);
    for (int seed = 1; seed <= 30; ++seed) {
        Taus88Rng rng = taus88_from_seed(seed);
        EXPECT_LE(tune_sample_game(ended, rng).size(), 3u);
    }
}

TEST(Tune, FileNameKeepsItsCase) {
    EXPECT_EQ(gtp_clean_line("tune Games/Tygem.SGF"), "tune Games/Tygem.SGF");
    EXPECT_EQ(gtp_clean_line("nettune Big.sgf A.bin"), "nettune Big.sgf A.bin");
    EXPECT_EQ(gtp_clean_line("genesplit Split.SGF"), "genesplit Split.SGF");
}

}  // namespace
}  // namespace korvi
