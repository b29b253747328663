// nettune: records of one game, the record format, the by-game split and
// the shuffled files.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sgf/record_loading.h"
#include "sgf/record_node.h"
#include "tests/sgf_test_files.h"
#include "tools/nettune.h"

namespace korvi {
namespace {

// SGF point text of point index y * 19 + x (y = 0 is the bottom row).
std::string sgf_point(int index) {
    const int x = index % 19, y = index / 19;
    return {static_cast<char>('a' + x), static_cast<char>('a' + 18 - y)};
}

std::string game_text(const std::vector<int>& points, const std::string& tail = "") {
    std::string text = "(;GM[1]FF[4]SZ[19]KM[6.5]";
    for (size_t i = 0; i < points.size(); ++i)
        text += std::string(";") + (i % 2 ? "W[" : "B[") + sgf_point(points[i]) + "]";
    return text + tail + ")";
}

// As a collection reader hands it over: without the outer "(;" and ")".
std::vector<TrainingRecord> records_of(const std::string& text) {
    GameRecordNode root;
    load_game_text(root, text.substr(2, text.size() - 3));
    std::vector<TrainingRecord> records;
    game_training_records(root, records);
    return records;
}

int stones(const TrainingRecord& r) {
    int n = 0;
    for (int p : {1, 2})
        for (uint64_t w : r.planes[p]) n += __builtin_popcountll(w);
    return n;
}

std::vector<TrainingRecord> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), size_t(kTrainingHeaderBytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "KVNTREC1");
    EXPECT_EQ(bytes[8] | bytes[9] << 8, kTrainingRecordBytes);
    EXPECT_EQ((bytes.size() - kTrainingHeaderBytes) % kTrainingRecordBytes, 0u);
    std::vector<TrainingRecord> records;
    for (size_t at = kTrainingHeaderBytes; at + kTrainingRecordBytes <= bytes.size(); at += kTrainingRecordBytes)
        records.push_back(decode_training_record(bytes.data() + at));
    return records;
}

TEST(Nettune, RecordsFollowTheMainLine) {
    const std::vector<int> moves = {72, 288, 60, 300, 180, 181};
    const std::vector<TrainingRecord> records = records_of(game_text(moves));
    // The last two positions have no two further moves.
    ASSERT_EQ(records.size(), moves.size() - 2);
    for (size_t j = 0; j < records.size(); ++j) {
        EXPECT_EQ(records[j].played, moves[j]);
        EXPECT_EQ(records[j].next, moves[j + 1]);
        EXPECT_EQ(records[j].after, moves[j + 2]);
        EXPECT_EQ(stones(records[j]), static_cast<int>(j));
        // Side to move is the player of `played`: its own stones are plane 1.
        int own = 0;
        for (uint64_t w : records[j].planes[1]) own += __builtin_popcountll(w);
        EXPECT_EQ(own, static_cast<int>(j / 2));
    }
}

TEST(Nettune, PassesAndIllegalMovesEndTheGame) {
    // Two passes after six moves: the walk stops where a pass is among the next two.
    const std::vector<int> moves = {72, 288, 60, 300, 180, 181};
    EXPECT_EQ(records_of(game_text(moves, ";B[];W[]")).size(), 4u);
    // A pass in the middle stops the game there, before the positions after it.
    EXPECT_EQ(records_of(game_text({72, 288, 60}, ";B[];W[" + sgf_point(5) + "];B[" + sgf_point(6) + "]"))
                  .size(), 1u);
    // A ko retake at once is not a legal move: the game ends at it.
    //   . X O .        black captures at c18 (index 17*19+2), white retakes b18 at once
    //   X O . O
    //   . X O .
    const int c19 = 18 * 19 + 2, b19 = 18 * 19 + 1, a18 = 17 * 19, b18 = 17 * 19 + 1;
    const int d18 = 17 * 19 + 3, c17 = 16 * 19 + 2, b17 = 16 * 19 + 1, c18 = 17 * 19 + 2;
    const std::vector<int> ko = {b19, c19, a18, b18, b17, d18, 200, c17, c18, b18, 100, 101};
    ::testing::internal::CaptureStderr();
    const std::vector<TrainingRecord> records = records_of(game_text(ko));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(records.size(), 9u);
    EXPECT_NE(log.find("Mainline move not found"), std::string::npos) << log;
}

TEST(Nettune, OtherBoardSizesGiveNoRecords) {
    EXPECT_TRUE(records_of("(;GM[1]SZ[13];B[dd];W[jj];B[dj];W[jd])").empty());
}

TEST(Nettune, RecordEncodingRoundTrips) {
    std::mt19937_64 generator(3);
    TrainingRecord record{};
    record.played = 360;
    record.next = 0;
    record.after = 181;
    for (BitPlane& plane : record.planes) {
        for (uint64_t& word : plane) word = generator();
        plane[5] &= (uint64_t(1) << 41) - 1;  // 361 = 5 * 64 + 41 bits
    }
    unsigned char bytes[kTrainingRecordBytes];
    encode_training_record(record, bytes);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 360);
    const TrainingRecord back = decode_training_record(bytes);
    EXPECT_EQ(back.played, 360);
    EXPECT_EQ(back.next, 0);
    EXPECT_EQ(back.after, 181);
    EXPECT_EQ(back.planes, record.planes);
}

TEST(Nettune, GatherSplitsByGameAndShuffles) {
    // 250 games of six moves: four records each, the first one (empty board)
    // naming its game by its first move.
    std::string collection;
    for (int g = 0; g < 250; ++g)
        collection += game_text({g, 250 + g % 50, 300 + g % 7, 320, 330, 340}) + "\n";
    const std::string sgf = sgf_test::write_temp_file(collection);
    const std::string training = sgf + ".train", testing = sgf + ".test";

    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const NettuneSummary summary = gather_training_data({sgf}, training, testing);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(summary.games, 250);
    EXPECT_NE(log.find("Total games in file: 250\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Game 100, 400 total positions\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Game 200, 800 total positions\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Game 250"), std::string::npos);
    EXPECT_NE(log.find("Gathering pass done.\n"), std::string::npos);
    // Games 19, 39, ..., 239 are held out: 12 games, 48 records.
    EXPECT_EQ(summary.testing, 48);
    EXPECT_EQ(summary.training, 1000 - 48);
    EXPECT_EQ(out, "Shuffling training data...writing: 952 training positions.\n48 testing positions.\n");

    const std::vector<TrainingRecord> train_records = read_file(training);
    const std::vector<TrainingRecord> test_records = read_file(testing);
    ASSERT_EQ(train_records.size(), 952u);
    ASSERT_EQ(test_records.size(), 48u);
    std::set<int> test_games, train_games;
    for (const TrainingRecord& r : test_records)
        if (stones(r) == 0) test_games.insert(r.played);
    std::vector<int> train_order;
    for (const TrainingRecord& r : train_records)
        if (stones(r) == 0) {
            train_games.insert(r.played);
            train_order.push_back(r.played);
        }
    EXPECT_EQ(test_games.size(), 12u);
    EXPECT_EQ(train_games.size(), 238u);
    for (int g : test_games) EXPECT_EQ(g % 20, 19) << g;
    EXPECT_FALSE(std::is_sorted(train_order.begin(), train_order.end()));
    // No temporary bucket is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(sgf).parent_path()))
        EXPECT_EQ(entry.path().string().find(sgf + ".train.bucket"), std::string::npos);
    std::remove(training.c_str());
    std::remove(testing.c_str());
}

TEST(Nettune, MissingCollectionFailsAndWritesNothing) {
    const std::string dir = std::filesystem::temp_directory_path().string();
    const std::string training = dir + "/korvi_nettune_missing.train";
    EXPECT_THROW(gather_training_data({dir + "/korvi_no_such_file.sgf"}, training, training + ".test"),
                 std::exception);
    EXPECT_FALSE(std::filesystem::exists(training));
    EXPECT_FALSE(std::filesystem::exists(training + ".bucket000"));
}

TEST(Nettune, UnwritableOutputFailsWithItsName) {
    const std::string sgf = sgf_test::write_temp_file(game_text({72, 288, 60, 300}) + "\n");
    try {
        gather_training_data({sgf}, "/no/such/dir/out.train", "/no/such/dir/out.test");
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Error opening /no/such/dir/out.train.bucket000");
    }
}

// Two writers on one name would share their bucket files and the second
// rename would replace the first file; an output on an input collection
// would replace the games themselves. Both are refused before any work.
TEST(Nettune, OutputsThatNameTheSameFileAreRefused) {
    const std::string collection = game_text({72, 288, 60, 300}) + "\n";
    const std::string sgf = sgf_test::write_temp_file(collection);
    const std::string out = sgf + ".out";
    std::filesystem::remove(out);
    const std::string dotted = (std::filesystem::path(sgf).parent_path() / "." /
                                std::filesystem::path(sgf).filename()).string();
    struct Case {
        std::string training, testing;
    };
    for (const Case& c : {Case{out, out}, Case{sgf, out}, Case{out, dotted}}) {
        SCOPED_TRACE(c.training + " " + c.testing);
        ::testing::internal::CaptureStderr();
        EXPECT_THROW(gather_training_data({sgf}, c.training, c.testing), std::runtime_error);
        ::testing::internal::GetCapturedStderr();
        std::ifstream in(sgf, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  collection);
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(out + ".bucket000"));
    }
}

}  // namespace
}  // namespace korvi
