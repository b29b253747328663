// bookgen over small synthetic collections: what is counted, the threshold,
// key order and the exact text of the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/position.h"
#include "search/book.h"
#include "sgf_test_files.h"
#include "tools/bookgen.h"

namespace korvi {
namespace {

const char* const kHeader = "static std::unordered_map<uint64, int> book_data = {\n";

std::string repeat(const std::string& game, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += game + "\n";
    return out;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string output_path() {
    const auto path = sgf_test::scratch_path(".h");
    std::filesystem::remove(path);
    return path.string();
}

// Canonical key after the given 19x19 moves (SGF point texts, alternating
// from black).
uint64_t key_after(const std::vector<std::string>& moves) {
    Position p;
    init_position(p, 19, 6.5f);
    for (const std::string& m : moves) {
        const int x = m[0] - 'a';
        const int y = 18 - (m[1] - 'a');
        position_play(p, p.to_move, vertex_at(p, x, y));
    }
    return canonical_hash(p);
}

TEST(BookEntryText, FullWidthUpperCaseKeys) {
    struct Case {
        uint64_t key;
        int32_t count;
        const char* text;
    };
    const Case cases[] = {
        {0x792F9903A20977ECULL, 107176, "{0x792F9903A20977EC, 107176}"},
        {0x07962765DC8B554EULL, 10, "{0x7962765DC8B554E, 10}"},  // 15 significant digits
        {0xFFFFFFFFFFFFFFFFULL, 12, "{0xFFFFFFFFFFFFFFFF, 12}"},
        {0x00000001ABCDEF00ULL, 10, "{0x1ABCDEF00, 10}"},
        {0x12345678ULL, 10, "{0x12345678, 10}"},
        {0x2AULL, 10, "{0x0000002A, 10}"},  // at least eight digits
    };
    for (const Case& c : cases) EXPECT_EQ(book_entry_text(c.key, c.count), c.text);
}

TEST(Bookgen, CountsMainLinePositionsAndKeepsTenOrMore) {
    std::string collection;
    // 9 clean games and one that breaks at its third move: the position
    // after B[pd] is seen 10 times and kept, the one after B[pd] W[dp] only 9
    // times (the broken game never reaches a legal third move) and dropped.
    collection += repeat("(;GM[1]FF[4]SZ[19]KM[6.5];B[pd];W[dp];B[pp])", 9);
    collection += repeat("(;GM[1]FF[4]SZ[19]KM[6.5];B[pd];W[dp];B[z])", 1);
    // Exactly 10 times each: kept.
    collection += repeat("(;GM[1]SZ[19];B[cc];W[qq];B[qc])", 10);
    // Two black moves in a row: only the empty board counts, so the 4-4
    // position does not climb to 20.
    collection += repeat("(;GM[1]SZ[19];B[dd];B[pp])", 10);
    // Other sizes count nothing at all.
    collection += repeat("(;GM[1]SZ[9];B[ee];W[cc];B[gg])", 71);
    const std::string input = sgf_test::write_temp_file(collection);
    const std::string output = output_path();

    ::testing::internal::CaptureStderr();
    bookgen_run(input, output);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log,
              "Total games in file: 101\n"
              "Game 100, 5 total positions\n"
              "5 total positions\n"
              "4 filtered positions\n");

    const uint64_t empty = key_after({});
    const uint64_t four_four = key_after({"pd"});
    const uint64_t three_three = key_after({"cc"});
    const uint64_t both_three_three = key_after({"cc", "qq"});
    ASSERT_EQ(empty, 0x792F9903A20977ECULL);
    ASSERT_EQ(four_four, 0x07962765DC8B554EULL);
    ASSERT_EQ(three_three, 0x205086526A638EC2ULL);

    std::vector<std::pair<uint64_t, int>> expected = {
        {empty, 30}, {four_four, 10}, {three_three, 10}, {both_three_three, 10}};
    std::sort(expected.begin(), expected.end());
    std::string text = kHeader;
    for (size_t i = 0; i < expected.size(); ++i) {
        char entry[64];
        std::snprintf(entry, sizeof entry, "{0x%08llX, %d}",
                      static_cast<unsigned long long>(expected[i].first), expected[i].second);
        text += entry;
        text += i + 1 < expected.size() ? ",\n" : "";
    }
    text += "};\n";
    EXPECT_EQ(read_file(output), text);
}

TEST(Bookgen, CollectionWithoutNineteenByNineteenGames) {
    const std::string input = sgf_test::write_temp_file(repeat("(;GM[1]SZ[13];B[gg];W[dd])", 12));
    const std::string output = output_path();
    ::testing::internal::CaptureStderr();
    bookgen_run(input, output);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_file(output), std::string(kHeader) + "};\n");
}

TEST(Bookgen, UnreadableInputOrOutputIsReportedNotFatal) {
    const std::string output = output_path();
    ::testing::internal::CaptureStderr();
    bookgen_run("/nonexistent/Games.sgf", output);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bookgen: cannot read /nonexistent/Games.sgf: Error opening file"),
              std::string::npos)
        << log;
    EXPECT_FALSE(std::filesystem::exists(output)) << "nothing is written for an unread collection";

    const std::string input = sgf_test::write_temp_file(repeat("(;SZ[19];B[pd];W[dp])", 10));
    ::testing::internal::CaptureStderr();
    bookgen_run(input, "/nonexistent/dir/BookData.h");
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("2 filtered positions\n"), std::string::npos) << log;
    EXPECT_NE(log.find("bookgen: cannot write /nonexistent/dir/BookData.h"), std::string::npos)
        << log;
}

}  // namespace
}  // namespace korvi
