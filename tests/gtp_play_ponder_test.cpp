// The program on a live pipe, as a controller drives it: pondering must end
// when a command is waiting (also one already read into the input buffer)
// and at the end of input, and loadsgf must not read from anything that
// could block the command stream. A generous deadline only guards against a
// hang; nothing here measures speed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/live_program.h"
#include "tests/scratch_dir.h"

namespace {

using korvi::test::LiveProgram;

bool is_move_reply(const std::string& reply) {
    return reply.size() > 4 && reply.rfind("= ", 0) == 0 && reply.substr(reply.size() - 2) == "\n\n";
}

TEST(LivePipe, QuitSentWithGenmoveEndsPonderingAtOnce) {
    LiveProgram program({"-g", "-p", "30", "-t", "2"});
    ASSERT_TRUE(program.started());
    // The three lines arrive together: the line reader takes them all into
    // its buffer, so only the buffer can tell pondering that quit waits.
    program.send("boardsize 9\ngenmove b\nquit\n");
    EXPECT_EQ(program.wait_exit(), 0);
    const std::string& out = program.output();
    ASSERT_EQ(out.rfind("= \n\n", 0), 0u) << out;
    ASSERT_GE(out.size(), 8u);
    EXPECT_EQ(out.substr(out.size() - 4), "= \n\n") << out;
    EXPECT_TRUE(is_move_reply(out.substr(4, out.size() - 8))) << out;
}

TEST(LivePipe, EndOfInputDuringPonderingEndsTheProgram) {
    LiveProgram program({"-g", "-p", "30", "-t", "2"});
    ASSERT_TRUE(program.started());
    program.send("boardsize 9\ngenmove b\n");
    const std::string out = program.read_replies(2);
    ASSERT_TRUE(is_move_reply(out.substr(4))) << out;
    // The reply is out, so the program is pondering (or about to) now.
    program.close_input();
    EXPECT_EQ(program.wait_exit(), 0);
}

TEST(LivePipe, PonderingAfterTimeLeftEndsWithTheNextCommand) {
    LiveProgram program({"-g", "-p", "30", "-t", "2"});
    ASSERT_TRUE(program.started());
    program.send("boardsize 9\ntime_left w 30 0\n");
    EXPECT_EQ(program.read_replies(2), "= \n\n= \n\n");
    program.send("name\n");
    EXPECT_EQ(program.read_replies(3), "= \n\n= \n\n= Korvi\n\n");
    program.send("quit\n");
    EXPECT_EQ(program.wait_exit(), 0);
}

// The fault: GTP's clock without limit (time_settings 0 1 0) made genmove
// search for ever, so neither its reply nor any later command came. Now it
// thinks its default 5 s on 19x19 with the network (the deadline only
// guards against the hang), and pondering after it ends with the next command.
TEST(LivePipe, NoTimeLimitStillReplies) {
    LiveProgram program({"-g", "-t", "2"});
    ASSERT_TRUE(program.started());
    program.send(std::string("loadsgf ") + KORVI_SOURCE_DIR +
                 "/tests/data/board/tygem-2009-01-first8.sgf 80\ntime_settings 0 1 0\n");
    EXPECT_EQ(program.read_replies(2), "= \n\n= \n\n");
    program.send("genmove b\n");
    const std::string out = program.read_replies(3);
    ASSERT_TRUE(is_move_reply(out.substr(8))) << out;
    // The reply is out: the program ponders until this command.
    program.send("name\n");
    EXPECT_EQ(program.read_replies(4).substr(out.size()), "= Korvi\n\n");
    program.send("quit\n");
    EXPECT_EQ(program.wait_exit(), 0);
}

TEST(LivePipe, LoadsgfReadsOnlyRegularFiles) {
    const std::string dir = korvi::test::make_scratch_dir("korvi_live").string();
    const std::string fifo = dir + "/record.sgf", big = dir + "/big.sgf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        const int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "(;GM[1]SZ[9];B[ee])", 19), 19);
        ASSERT_EQ(ftruncate(fd, (16 << 20) + 1), 0);  // one byte over the cap
        close(fd);
    }

    LiveProgram program({"-g", "--noponder", "-t", "1"});
    ASSERT_TRUE(program.started());
    // Standard input is a pipe here: loadsgf /dev/stdin would otherwise eat
    // the commands that follow it.
    program.send("boardsize 9\nplay b c3\nloadsgf " + fifo + "\nloadsgf /dev/stdin\nloadsgf " + big +
                 "\nplay w c3\nundo\nundo\nquit\n");
    EXPECT_EQ(program.wait_exit(), 0);
    EXPECT_EQ(program.output(),
              "= \n\n= \n\n"
              "? cannot load file: not a regular file\n\n"
              "? cannot load file: not a regular file\n\n"
              "? cannot load file: file too large\n\n"
              "? illegal move\n\n"
              "= \n\n? cannot undo\n\n= \n\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
