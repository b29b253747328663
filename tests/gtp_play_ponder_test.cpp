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

#include "tests/scratch_dir.h"

namespace {

constexpr int kDeadlineSeconds = 120;

class LiveProgram {
public:
    explicit LiveProgram(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        std::vector<std::string> argv_strings = {KORVI_CPU_BINARY};
        argv_strings.insert(argv_strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : argv_strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            close(in[1]);
            close(out[0]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_program_ = in[1];
        from_program_ = out[0];
        start_ = std::chrono::steady_clock::now();
    }
    ~LiveProgram() {
        close_input();
        if (from_program_ >= 0) close(from_program_);
        if (pid_ > 0 && status_ == kRunning) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0 && to_program_ >= 0; }

    // All of `text` in one write, as a controller that sends a batch.
    void send(const std::string& text) { ASSERT_EQ(write(to_program_, text.data(), text.size()), ssize_t(text.size())); }

    void close_input() {
        if (to_program_ >= 0) close(to_program_);
        to_program_ = -1;
    }

    // Standard output up to and including the n-th empty line (n replies),
    // or what came before the end of output or the deadline.
    std::string read_replies(int n) {
        while (count_replies() < n && read_some()) {
        }
        return output_;
    }

    // Exit status; -1 when the deadline passed (the program is then killed)
    // or it died from a signal.
    int wait_exit() {
        while (read_some()) {
        }
        for (;;) {
            int wstatus = 0;
            const pid_t r = waitpid(pid_, &wstatus, WNOHANG);
            if (r == pid_) {
                status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
                return status_;
            }
            if (past_deadline()) return -1;
            usleep(10000);
        }
    }

    const std::string& output() const { return output_; }

private:
    static constexpr int kRunning = -2;

    bool past_deadline() const {
        return std::chrono::steady_clock::now() - start_ > std::chrono::seconds(kDeadlineSeconds);
    }

    int count_replies() const {
        int n = 0;
        for (size_t at = output_.find("\n\n"); at != std::string::npos; at = output_.find("\n\n", at + 2)) ++n;
        return n;
    }

    // False at the end of output or past the deadline.
    bool read_some() {
        while (!past_deadline()) {
            pollfd p{from_program_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t got = read(from_program_, buf, sizeof buf);
            if (got <= 0) return false;
            output_.append(buf, static_cast<size_t>(got));
            return true;
        }
        return false;
    }

    pid_t pid_ = -1;
    int to_program_ = -1;
    int from_program_ = -1;
    int status_ = kRunning;
    std::string output_;
    std::chrono::steady_clock::time_point start_;
};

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
