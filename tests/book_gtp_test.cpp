// The book through the program: bookgen as a GTP command (no reply, file name
// case kept, failures on standard error and the engine goes on), and genmove
// answering from the book on the empty board.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/placement.h"
#include "board/position.h"
#include "search/book.h"
#include "sgf_test_files.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Output {
    std::string out;
    std::string err;
};

// Runs korvi_cpu in GTP mode inside a fresh folder (bookgen writes to the
// working directory).
struct BookProgram : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        dir = korvi::sgf_test::scratch_path("");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Output run(const std::string& input) {
        write_file(dir / "in", input);
        const std::string command = "cd '" + dir.string() + "' && '" KORVI_CPU_BINARY
                                    "' -g --noponder -t 1 < in > out 2> err";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return {read_file(dir / "out"), read_file(dir / "err")};
    }
};

TEST_F(BookProgram, BookgenKeepsTheFileNameCaseAndSendsNoReply) {
    std::string games;
    for (int i = 0; i < 10; ++i) games += "(;GM[1]SZ[19];B[pd];W[dp])\n";
    write_file(dir / "Tygem Games.SGF", games);
    write_file(dir / "Tygem", games);

    // The file name is one word: "Tygem" is read, not "Tygem Games.SGF".
    const Output r = run("bookgen Tygem \nname\nquit\n");
    EXPECT_EQ(r.out, "= Korvi\n\n= \n\n");
    EXPECT_NE(r.err.find("Total games in file: 10\n"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir / "BookData.h"),
              "static std::unordered_map<uint64, int> book_data = {\n"
              "{0x7962765DC8B554E, 10},\n"
              "{0x792F9903A20977EC, 10}};\n");
}

TEST_F(BookProgram, BookgenFailuresAreReportedAndTheEngineGoesOn) {
    const Output r = run("bookgen Missing.sgf\nbookgen\nname\nquit\n");
    EXPECT_EQ(r.out, "= Korvi\n\n= \n\n");
    EXPECT_NE(r.err.find("bookgen: cannot read Missing.sgf: Error opening file"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("bookgen: missing file name"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "BookData.h"));
}

// The reply's vertex text ("q16") as a point of the 19x19 board.
int vertex_of(const korvi::Board& board, const std::string& text) {
    const char letter = text[0];
    const int x = letter < 'i' ? letter - 'a' : letter - 'a' - 1;
    return korvi::vertex_at(board, x, std::stoi(text.substr(1)) - 1);
}

TEST_F(BookProgram, GenmoveOnTheEmptyBoardAnswersFromTheBook) {
    const Output r = run("genmove b\nquit\n");
    ASSERT_EQ(r.out.rfind("= ", 0), 0u) << r.out;
    const std::string::size_type end = r.out.find("\n\n");
    ASSERT_NE(end, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(end), "\n\n= \n\n");
    EXPECT_NE(r.err.find(" book moves, "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("MC winrate"), std::string::npos) << "the book answers without a search";

    korvi::Position empty;
    korvi::init_position(empty, 19, 7.5f);
    korvi::PlayoutPosition after = empty;
    korvi::place_stone_hashed(after, korvi::kBlack, vertex_of(empty, r.out.substr(2, end - 2)));
    EXPECT_TRUE(korvi::book_data.count(korvi::canonical_hash(after))) << r.out;
}

}  // namespace
