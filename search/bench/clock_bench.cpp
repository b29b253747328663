// Moves on real clocks, as a controller sees them: a table of clock states,
// each set by time_settings (or kgs-time_settings) and time_left on a real
// position, then genmove, timed from writing the command to reading the
// reply. The program runs as a child on pipes, pondering as it would in a
// game. For each move: the budget the program gave itself, the wall time,
// the time that would lose the game or a byo-yomi period, what was left of
// it, and the visits.
//
//   korvi_bench_clock [--limited] [runs] [program [program arguments...]]
//   e.g. korvi_bench_clock 2 build/korvi_cpu -g -t 2
//
// --limited leaves out the clocks without limit (for a program that would
// search them for ever).
// Defaults: 2 runs of every case, this build's korvi_cpu with -g -t 2.
// 19x19 positions come from a game record of the test data (with the
// network), 9x9 from a fixed opening (feature priors, as on every board but
// 19x19). Ends with status 1 when some move used up its limit.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/clock.h"
#include "board/game.h"

using namespace korvi;

namespace {

struct ClockCase {
    const char* what;
    int size;
    // Settings in seconds; periods > 0 means Japanese byo-yomi. A byo-yomi
    // time without stones or periods is the clock without limit.
    int main_time, byo_time, byo_stones, byo_periods;
    // time_left before the move (seconds, stones or periods); time -1 sends none.
    int left_time, left_count;
    bool opponent_passed;  // the move answers a pass: the final choice scores the board
};

const ClockCase kCases[] = {
    {"19x19 30 s + 3 s / 10, main time", 19, 30, 3, 10, 0, 30, 0, false},
    {"19x19 30 s + 3 s / 10, main time 2 s", 19, 30, 3, 10, 0, 2, 0, false},
    {"19x19 30 s + 3 s / 10, period start", 19, 30, 3, 10, 0, 3, 10, false},
    {"19x19 30 s + 3 s / 10, last stone, 1 s", 19, 30, 3, 10, 0, 1, 1, false},
    {"19x19 30 s + 3 s / 10, after a pass", 19, 30, 3, 10, 0, 3, 10, true},
    {"19x19 120 s + 10 s / 5, main time", 19, 120, 10, 5, 0, 120, 0, false},
    {"19x19 120 s + 10 s / 5, period start", 19, 120, 10, 5, 0, 10, 5, false},
    {"19x19 10 min + 30 s / 25, main time", 19, 600, 30, 25, 0, 600, 0, false},
    {"19x19 japanese 30 s x 5, in byo-yomi", 19, 600, 30, 0, 5, 30, 5, false},
    {"19x19 japanese 1 s x 5, in byo-yomi", 19, 0, 1, 0, 5, 1, 5, false},
    {"19x19 absolute, 1 s left", 19, 60, 0, 0, 0, 1, 0, false},
    {"19x19 no limit (time_settings 0 1 0)", 19, 0, 1, 0, 0, -1, 0, false},
    {"9x9 10 s + 2 s / 5, main time", 9, 10, 2, 5, 0, 10, 0, false},
    {"9x9 10 s + 2 s / 5, main time 1 s", 9, 10, 2, 5, 0, 1, 0, false},
    {"9x9 10 s + 2 s / 5, period start", 9, 10, 2, 5, 0, 2, 5, false},
    {"9x9 10 s + 2 s / 5, last stone, 1 s", 9, 10, 2, 5, 0, 1, 1, false},
    {"9x9 20 s + 2 s / 5, main time", 9, 20, 2, 5, 0, 20, 0, false},
    {"9x9 no limit (time_settings 0 1 0)", 9, 0, 1, 0, 0, -1, 0, false},
};

// A 9x9 opening; black is to move after each even count of its moves.
const char* const kNineMoves[] = {"b e5", "w c4", "b g4", "w c6", "b f7", "w d3", "b g6", "w e7",
                                  "b f6", "w d6", "b c3", "w b3", "b d2", "w e3", "b f3", "w e2",
                                  "b c2", "w f2", "b g2", "w d4", "b e4", "w f4", "b g3", "w d7"};
constexpr int kNineMoveCount = sizeof kNineMoves / sizeof kNineMoves[0];

// The program on two pipes, standard error into a file.
class Engine {
public:
    Engine(const std::vector<std::string>& argv, const std::string& err_path) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, 2);
            close(in[1]);
            close(out[0]);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Engine() {
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool started() const { return pid_ > 0; }

    // Sends one command and returns its reply ("" when the program is gone).
    std::string call(const std::string& command) {
        const std::string line = command + "\n";
        if (write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
        for (;;) {
            const size_t end = buffer_.find("\n\n");
            if (end != std::string::npos) {
                std::string reply = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return reply;
            }
            char chunk[4096];
            const ssize_t got = read(from_, chunk, sizeof chunk);
            if (got <= 0) return "";
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::string buffer_;
};

std::string read_file_from(const std::string& path, size_t offset) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    return offset < all.size() ? all.substr(offset) : "";
}

// The number right after the last `key` in `log`, -1 when there is none.
long long last_number_after(const std::string& log, const std::string& key) {
    const size_t at = log.rfind(key);
    if (at == std::string::npos) return -1;
    return std::atoll(log.c_str() + at + key.size());
}

long long visits_of(const std::string& log) {
    // "\n%d visits, %d nodes, %d vps": the number before " visits, " on that line.
    const size_t at = log.rfind(" vps\n");
    if (at == std::string::npos) return -1;
    const size_t line = log.rfind('\n', at - 1);
    return std::atoll(log.c_str() + (line == std::string::npos ? 0 : line + 1));
}

std::vector<std::string> settings_commands(const ClockCase& c) {
    std::vector<std::string> cmds;
    char buf[128];
    if (c.byo_periods > 0) {
        std::snprintf(buf, sizeof buf, "kgs-time_settings byoyomi %d %d %d", c.main_time, c.byo_time,
                      c.byo_periods);
    } else {
        std::snprintf(buf, sizeof buf, "time_settings %d %d %d", c.main_time, c.byo_time, c.byo_stones);
    }
    cmds.push_back(buf);
    if (c.left_time >= 0) {
        std::snprintf(buf, sizeof buf, "time_left b %d %d", c.left_time, c.left_count);
        cmds.push_back(buf);
    }
    return cmds;
}

// The move's limit in centiseconds, from the same clock state the program has.
int32_t move_limit(const ClockCase& c) {
    Game game{};
    game_construct(game);
    game.board_size = c.size;
    clock_set(game, c.main_time * 100, c.byo_time * 100, c.byo_periods > 0 ? 0 : c.byo_stones,
              c.byo_periods);
    if (c.left_time >= 0) clock_adjust(game.clock, 0, c.left_time * 100, c.left_count);
    return clock_move_limit(game.clock, 0);
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    int first = 1;
    const bool limited = argc > first && std::string(argv[first]) == "--limited";
    if (limited) ++first;
    const int runs = argc > first ? std::max(1, std::atoi(argv[first])) : 2;
    std::vector<std::string> program;
    for (int i = first + 1; i < argc; ++i) program.push_back(argv[i]);
    if (program.empty()) program = {KORVI_CPU_BINARY, "-g", "-t", "2"};
    // The program's standard error, for its budgets and visits; kept for a look.
    const char* tmp = std::getenv("TMPDIR");
    const std::string err_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvi_bench_clock." +
                                 std::to_string(getpid()) + ".stderr";
    Engine engine(program, err_path);
    if (!engine.started() || engine.call("name").rfind("=", 0) != 0) {
        std::fprintf(stderr, "cannot run %s\n", program[0].c_str());
        return 2;
    }
    const std::string record = std::string(KORVI_SOURCE_DIR) + "/tests/data/board/tygem-2009-01-first8.sgf";

    std::printf("program:");
    for (const std::string& a : program) std::printf(" %s", a.c_str());
    std::printf("\n%-44s %4s %8s %8s %8s %8s %8s  %s\n", "clock state", "run", "budget", "wall", "limit",
                "left", "visits", "move");
    int over = 0, moves = 0;
    int row_of_size[2] = {0, 0};
    for (const ClockCase& c : kCases) {
        const int32_t limit = move_limit(c);
        if (limited && limit == 2147483647) continue;
        for (int run = 0; run < runs; ++run) {
            // A position of its own for every move, black to move, so that no
            // root starts from the statistics of an earlier one: the record's
            // game after 40, 48, 56, ... moves; the 9x9 opening after 2, 4, ...
            const int row = row_of_size[c.size == 19 ? 1 : 0]++;
            if (c.size == 19) {
                engine.call("loadsgf " + record + " " + std::to_string(40 + 8 * (row % 27)));
            } else {
                engine.call("boardsize 9");
                engine.call("clear_board");
                engine.call("komi 7");
                const int count = 2 + 2 * (row % (kNineMoveCount / 2));
                for (int m = 0; m < count; ++m) engine.call(std::string("play ") + kNineMoves[m]);
            }
            if (c.opponent_passed) engine.call("play w pass");
            for (const std::string& cmd : settings_commands(c)) engine.call(cmd);
            const size_t log_start = read_file_from(err_path, 0).size();
            const auto start = std::chrono::steady_clock::now();
            const std::string reply = engine.call("genmove b");
            const double wall_cs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 100.0;
            if (reply.empty()) {
                std::fprintf(stderr, "the program ended during \"%s\"\n", c.what);
                return 2;
            }
            const std::string log = read_file_from(err_path, log_start);
            const long long budget = last_number_after(log, "Time: budget ");
            const long long visits = visits_of(log);
            const bool unlimited = limit == 2147483647;
            const double left = unlimited ? 0.0 : limit - wall_cs;
            ++moves;
            if (!unlimited && left <= 0) ++over;
            char limit_text[16], left_text[16];
            std::snprintf(limit_text, sizeof limit_text, "%d", limit);
            std::snprintf(left_text, sizeof left_text, "%.1f", left);
            std::printf("%-44s %4d %8lld %8.1f %8s %8s %8lld  %s\n", c.what, run + 1, budget, wall_cs,
                        unlimited ? "none" : limit_text, unlimited ? "-" : left_text, visits,
                        reply.c_str());
            std::fflush(stdout);
        }
    }
    engine.call("quit");
    std::printf("times in centiseconds; %d moves, %d over their limit; the program's log: %s\n", moves,
                over, err_path.c_str());
    return over == 0 ? 0 : 1;
}
