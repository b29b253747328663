#pragma once
// korvi_cpu on a live pipe, driven as a controller drives it: commands are
// written while it runs and replies read as they come. A generous deadline
// only guards against a hang; nothing here measures speed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvi::test {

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
    pid_t pid() const { return pid_; }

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

}  // namespace korvi::test
