// Collections: counting, picking and splitting the games of a file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sgf/game_collection.h"
#include "sgf/record_loading.h"
#include "sgf/sgf_error.h"
#include "sgf_test_files.h"

namespace korvi {
namespace {

using sgf_test::fixture;
using sgf_test::write_temp_file;

// Turns the outcome of a call into a string, so one table can hold failures and successes alike.
// Exceptions other than SgfError pass through and fail the running test.
std::string error_of(void (*action)(const std::string&), const std::string& file) {
    try {
        action(file);
    } catch (const SgfError& e) {
        return e.what();
    }
    return "no error";
}

void do_tally(const std::string& file) { tally_file_games(file); }
void do_read(const std::string& file) { read_game_text(file, 0); }
void do_split(const std::string& file) { split_game_texts(file); }

// Three games with UTF-8 names, a high-bit byte right before a ")" and
// before a "(", a ":)" inside a comment and an escaped "]" before a "(".
TEST(SgfCollection, NonAsciiCollectionIsReadCompletelyByEverySplitter) {
    const std::string file = fixture("three_games_utf8.sgf");
    // The texts as read_game_text returns them, without the "(;" in front and the ")" behind. Line
    // breaks, the escaping backslash and high-bit bytes after the last value all stay.
    const std::vector<std::string> expected = {
        "GM[1]FF[4]SZ[9]PB[\xe6\x9d\x8e\xe6\x98\x8c\xe9\x95\x90]PW[J\xc3\xbcrgen]C[nice :) game];B[ee];W[cc]",
        "GM[1]SZ[9]PB[\xc5\x8ctake]PW[\xe5\xb7\x9d]\n;B[aa];W[bb]\xc3\xbc",
        "GM[1]SZ[9]C[see \\] here (];B[ii]\n(;W[aa])(;W[ab])",
    };
    EXPECT_EQ(tally_file_games(file), 3);
    ::testing::internal::CaptureStderr();
    const std::vector<std::string> split = split_game_texts(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(split.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read_game_text(file, static_cast<int>(i)), expected[i]) << "game " << i;
        // The split texts keep their closing mark, while read_game_text and the streaming reader
        // drop it.
        EXPECT_EQ(split[i], expected[i] + ")") << "game " << i;
    }

    GameTextReader reader;
    open_game_texts(reader, file);
    std::string text;
    std::vector<std::string> streamed;
    while (next_game_text(reader, text)) streamed.push_back(text);
    EXPECT_EQ(streamed, expected);
    EXPECT_FALSE(reader.unclosed_at_end);

    GameRecordNode third;
    // Game numbers count from zero, so 2 is the third game, whose root has B[ii] as its only
    // child.
    load_game_from_file(third, file, 2);
    ASSERT_EQ(third.children.size(), 1u);
    EXPECT_EQ(third.children[0].children.size(), 2u);  // both variations after B[ii]
    GameRecordNode first;
    load_game_from_file(first, file, 0);
    EXPECT_EQ(*first_property_value(first, "PB"), "\xe6\x9d\x8e\xe6\x98\x8c\xe9\x95\x90");
    EXPECT_EQ(main_line_length(first), 2u);
}

TEST(SgfCollection, GameTextDropsOnlyTheOpeningAndClosingMarks) {
    // Before the first game the ")" closes nothing and the "(" in brackets is value data, so
    // neither counts. A semicolon is dropped only when it directly follows the opening mark: "(
    // ;B[aa])" becomes " ;B[aa]", blank and semicolon kept.
    const std::string file = write_temp_file("junk ) [ ( ] (;GM[1]SZ[9];B[ee];W[])\n( ;B[aa])(GM[1])");
    EXPECT_EQ(tally_file_games(file), 3);
    EXPECT_EQ(read_game_text(file, 0), "GM[1]SZ[9];B[ee];W[]");
    EXPECT_EQ(read_game_text(file, 1), " ;B[aa]");
    EXPECT_EQ(read_game_text(file, 2), "GM[1]");
}

// A file whose game cannot be read is an error, never an empty game.
TEST(SgfCollection, MissingOrIncompleteGamesAreErrors) {
    struct FileCase {
        const char* bytes;
        int games;            // tally
        const char* first;    // error of read_game_text(0) and split_game_texts
    };
    // In the fourth case the value never ends, so the "(;B)" after it is data and the game stays
    // open. In the fifth the "(" sits in a closed value and adds no nesting, so the single ")"
    // ends the game.
    const FileCase cases[] = {
        {"", 0, kSgfErrorNoGame},
        {"not a record at all\n", 0, kSgfErrorNoGame},
        {"(;GM[1]SZ[9];B[ee]", 0, kSgfErrorIncomplete},
        {"(;GM[1]C[unclosed value (;B)", 0, kSgfErrorIncomplete},
        {"(;GM[1]C[lone ( in a comment];B[aa])", 1, "no error"},
    };
    for (const FileCase& c : cases) {
        const std::string file = write_temp_file(c.bytes);
        EXPECT_EQ(tally_file_games(file), c.games) << c.bytes;
        EXPECT_EQ(error_of(do_read, file), c.first) << c.bytes;
        EXPECT_EQ(error_of(do_split, file), c.first) << c.bytes;
    }
    // Game 0 reads normally although the game after it is cut off. Game 2 does not exist and
    // throws as well. split_game_texts returns the finished game and only reports the other,
    // whereas it threw above when no game was finished.
    const std::string two = write_temp_file("(;B[aa])(;W[bb]");
    EXPECT_EQ(read_game_text(two, 0), "B[aa]");
    try {
        read_game_text(two, 1);
        ADD_FAILURE() << "cut-off second game read";
    } catch (const SgfError& e) {
        EXPECT_STREQ(e.what(), kSgfErrorIncomplete);
    }
    EXPECT_THROW(read_game_text(two, 2), SgfError);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(split_game_texts(two), std::vector<std::string>{"B[aa])"});
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");  // the cut-off game is reported
}

TEST(SgfCollection, UnreadableFileIsAnOpeningError) {
    const std::string missing = fixture("no_such_file.sgf");
    for (auto action : {do_tally, do_read, do_split}) EXPECT_EQ(error_of(action, missing), kSgfErrorOpening);
    GameRecordNode node;
    EXPECT_THROW(load_game_from_file(node, missing, 0), SgfError);
}

TEST(SgfCollection, FileNameKeepsItsCase) {
    GameRecordNode root;
    // The fixture's name mixes cases, so on a case-sensitive file system a loader that changed the
    // case would fail to open it.
    load_game_from_file(root, fixture("MixedCase.SGF"), 0);
    EXPECT_EQ(root.position.board_size, 13);
    EXPECT_EQ(main_line_length(root), 2u);
}

TEST(SgfCollection, StrayClosingBracketIsReportedWithItsLine) {
    const std::string file = write_temp_file("(;GM[1]C[a]b]\n;B[aa])\n(;W[bb]])");
    ::testing::internal::CaptureStderr();
    const std::vector<std::string> texts = split_game_texts(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tag error on line 0Tag error on line 2");
    EXPECT_EQ(texts.size(), 2u);
}

// The tools read collections through the streaming reader: many games, and
// chunk borders falling anywhere inside them.
TEST(SgfCollection, StreamingReaderAcrossChunkBorders) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        std::string game = "GM[1]SZ[19]C[game " + std::to_string(i) + " \\] (]";
        for (int m = 0; m < i % 23; ++m) game += m % 2 ? ";W[dd]" : ";B[pp]";
        expected.push_back(game);
        bytes += "(;" + game + ")\r\n";
    }
    // The last game has no ")" and is not in expected: the reader must stop after 5000 games and
    // set unclosed_at_end instead of handing over the partial text.
    bytes += "(;GM[1];B[aa]";
    const std::string file = write_temp_file(bytes);
    GameTextReader reader;
    open_game_texts(reader, file);
    std::string text;
    size_t n = 0;
    while (next_game_text(reader, text)) {
        // Guards expected[n] against a surplus game. Being fatal, the checks in this loop also
        // stop at the first mismatch instead of reporting thousands.
        ASSERT_LT(n, expected.size());
        ASSERT_EQ(text, expected[n]) << "game " << n;
        ++n;
    }
    EXPECT_EQ(n, expected.size());
    EXPECT_TRUE(reader.unclosed_at_end);
}

// A folder must not read as an empty collection that a tool then reports
// as done (FIFOs and devices: sgf_collection_devices_test.cpp).
TEST(SgfCollection, AFolderIsRefusedBeforeReading) {
    const std::string folder = sgf_test::scratch_folder();
    EXPECT_EQ(error_of(do_tally, folder), "not a regular file");
    EXPECT_EQ(error_of(do_read, folder), "not a regular file");
    EXPECT_EQ(error_of(do_split, folder), "not a regular file");
}

}  // namespace
}  // namespace korvi
