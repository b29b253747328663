// Fits the playout 3x3 pattern list to the moves of real games and writes it
// as a source file.
//
//   korvi_fit3x3 GAMES_DIR OUTPUT.cpp [HOLDOUT_MONTH]
//
// GAMES_DIR holds tygem-2009-MM.sgf.xz collections; each is unpacked by xz
// into a scratch file in the temporary folder and read with the shared SGF
// reader. Every
// sixteenth position of every game of the other months is a competition:
// each legal candidate of the side to move (empty, not the ko point, not
// suicide) is represented by its canonical 3x3 code with atari
// flags, colours relative to the mover, exactly as the playout looks it up;
// the played move wins. The 806 codes seen most often as candidates get one
// strength each, fitted by minorization-maximization of the Bradley-Terry
// model; every other code shares one strength held at 1.0 (the table's
// weight for unlisted codes), and the four anchor rows below are held at
// their values, so the fitted strengths come out on the table's footing.
// Strengths are clamped to [0, 127.99]. The held-out month (default 12) is
// only used to report how often the played move has the highest weight.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/move_tests.h"
#include "board/pattern3x3.h"
#include "sgf/game_collection.h"
#include "sgf/record_loading.h"
#include "sgf/record_node.h"
#include "sgf/sgf_error.h"

namespace korvi {
namespace {

constexpr int kKeep = 806;
constexpr int kOther = kKeep;  // index of the shared strength of unlisted codes
constexpr int kSampleEvery = 16;
constexpr int kIterations = 300;
constexpr double kMaxStrength = 127.99;

struct Anchor {
    int code;
    double value;
};
constexpr Anchor kAnchors[] = {
    {0xaaaa, 0.145405}, {0xaabf, 0.00337177}, {0x6aaa, 0.202233}, {0x2aaa, 0.154211}};

// One sampled position: the played move's code and every candidate's code.
struct Competition {
    int winner;
    std::vector<int> codes;
};

// Fills `comp` from the position before a move of `colour` at `v`; false
// when the move is not among the legal candidates (ko retake, suicide).
bool gather(const PlayoutPosition& before, int colour, int v, Competition& comp) {
    Board board = before;  // suicide_test marks the board while it looks
    const int ko = before.ko_vertex;
    if (v == ko || suicide_test(board, v, colour)) return false;
    comp.codes.clear();
    comp.winner = -1;
    for (int i = 0; i < board.empty_count; ++i) {
        const int e = board.empty_list[i];
        if (e == ko || suicide_test(board, e, colour)) continue;
        int code = pattern3x3_code(board, e);
        if (colour == kWhite) code = pattern3x3_colour_swap(code);
        comp.codes.push_back(code);
        if (e == v) comp.winner = code;
    }
    return comp.winner >= 0;
}

// Unpacks `path` into `scratch` with xz, run directly (no shell sees the
// path); exits the program when that fails.
void unpack(const std::string& path, const std::string& scratch) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, scratch.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string xz = "xz", dc = "-dc", file = path;
    char* argv[] = {xz.data(), dc.data(), file.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    const int spawned = posix_spawnp(&pid, "xz", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cannot unpack %s with xz\n", path.c_str());
        std::exit(1);
    }
}

// Replays every 19x19 game of a compressed collection through the shared
// record reader and hands each sampled competition to `sink`. A record that
// fails part way is used up to the failure. Returns the number of games.
template <typename Sink>
int replay_collection(const std::string& path, const std::string& scratch, Sink&& sink) {
    unpack(path, scratch);
    GameTextReader reader;
    open_game_texts(reader, scratch);
    std::string text;
    Competition comp;
    int games = 0;
    while (next_game_text(reader, text)) {
        GameRecordNode root;
        try {
            load_game_text(root, text);
        } catch (const SgfError&) {
        }
        if (root.position.board_size != 19) continue;
        ++games;
        const GameRecordNode* node = &root;
        int m = 0;
        while (const GameRecordNode* child = first_child_node(*node)) {
            const int v = child->position.last_move;
            const int colour = first_property_value(*child, "B") != nullptr ? kBlack : kWhite;
            if (v > 0 && (m + games) % kSampleEvery == 0 &&
                gather(node->position, colour, v, comp))
                sink(comp);
            node = child;
            ++m;
        }
    }
    std::remove(scratch.c_str());
    return games;
}

// Shortest decimal text that reads back as the same float, as a C++ literal.
std::string float_literal(float value) {
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtof(text, nullptr) == value) break;
    }
    std::string s = text;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

std::string month_path(const std::string& dir, int month) {
    char name[64];
    std::snprintf(name, sizeof name, "/tygem-2009-%02d.sgf.xz", month);
    return dir + name;
}

// What the fit reads and the tables it shares between its phases.
struct Fit {
    std::string dir;
    int holdout = 12;
    std::string scratch;
    // Canonical forms are looked up a few hundred million times.
    std::vector<int32_t> canonical;
    std::vector<int> kept;      // the listed codes, anchors first
    std::vector<int16_t> index; // code -> its row in `kept`, kOther when unlisted
    int train_games = 0;
    // Competitions as (index, count) runs: a 19x19 position has a few dozen
    // distinct codes among its candidates.
    std::vector<uint32_t> runs;       // index << 16 | count
    std::vector<uint32_t> run_start;  // per competition, then one past the end
    std::vector<double> wins;
    std::vector<double> gamma;
    size_t competitions() const { return run_start.size() - 1; }

    // Replays the months other than the held-out one; returns their games.
    template <typename Sink>
    int each_training_month(const char* done, Sink&& sink) {
        int games = 0;
        for (int month = 1; month <= 12; ++month) {
            if (month == holdout) continue;
            games += replay_collection(month_path(dir, month), scratch, sink);
            std::fprintf(stderr, "%s month %d\n", done, month);
        }
        return games;
    }
};

// Keeps the anchors and then the codes seen most often among the
// candidates of the training months; false when too few codes were seen.
bool choose_codes(Fit& fit) {
    std::vector<uint64_t> seen(kPattern3x3Codes, 0);
    fit.train_games = fit.each_training_month("counted", [&](const Competition& comp) {
        for (int code : comp.codes) ++seen[fit.canonical[code]];
    });
    std::vector<int> order;
    for (int c = 0; c < kPattern3x3Codes; ++c)
        if (seen[c] > 0) order.push_back(c);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return seen[a] != seen[b] ? seen[a] > seen[b] : a < b;
    });
    for (const Anchor& a : kAnchors) fit.kept.push_back(a.code);
    for (int c : order) {
        if (static_cast<int>(fit.kept.size()) == kKeep) break;
        if (std::find(fit.kept.begin(), fit.kept.end(), c) == fit.kept.end()) fit.kept.push_back(c);
    }
    if (static_cast<int>(fit.kept.size()) != kKeep) {
        std::fprintf(stderr, "only %zu distinct codes seen\n", fit.kept.size());
        return false;
    }
    fit.index.assign(kPattern3x3Codes, kOther);
    for (int i = 0; i < kKeep; ++i) fit.index[fit.kept[i]] = static_cast<int16_t>(i);
    return true;
}

// Second pass over the training months: every competition as its runs.
void gather_competitions(Fit& fit) {
    fit.wins.assign(kKeep + 1, 0.0);
    std::vector<uint16_t> tally(kKeep + 1, 0);
    std::vector<int> touched;
    fit.each_training_month("gathered", [&](const Competition& comp) {
        if (comp.winner < 0) return;
        fit.run_start.push_back(static_cast<uint32_t>(fit.runs.size()));
        touched.clear();
        for (int code : comp.codes) {
            const int i = fit.index[fit.canonical[code]];
            if (tally[i]++ == 0) touched.push_back(i);
        }
        for (int i : touched) {
            fit.runs.push_back(static_cast<uint32_t>(i) << 16 | tally[i]);
            tally[i] = 0;
        }
        fit.wins[fit.index[fit.canonical[comp.winner]]] += 1.0;
    });
    fit.run_start.push_back(static_cast<uint32_t>(fit.runs.size()));
}

// Minorization-maximization: gamma_i = W_i / sum_j c_ij / E_j, the anchors
// and the shared strength of unlisted codes held where they are.
void fit_strengths(Fit& fit) {
    std::vector<double>& gamma = fit.gamma;
    gamma.assign(kKeep + 1, 1.0);
    std::vector<bool> fixed(kKeep + 1, false);
    for (int a = 0; a < 4; ++a) {
        gamma[a] = kAnchors[a].value;
        fixed[a] = true;
    }
    fixed[kOther] = true;
    const size_t competitions = fit.competitions();
    std::vector<double> denom(kKeep + 1);
    for (int it = 0; it < kIterations; ++it) {
        std::fill(denom.begin(), denom.end(), 0.0);
        double log_likelihood = 0.0;
        for (size_t j = 0; j < competitions; ++j) {
            double e = 0.0;
            for (uint32_t r = fit.run_start[j]; r < fit.run_start[j + 1]; ++r)
                e += (fit.runs[r] & 0xffff) * gamma[fit.runs[r] >> 16];
            log_likelihood -= std::log(e);
            const double inv = 1.0 / e;
            for (uint32_t r = fit.run_start[j]; r < fit.run_start[j + 1]; ++r)
                denom[fit.runs[r] >> 16] += (fit.runs[r] & 0xffff) * inv;
        }
        for (int i = 0; i <= kKeep; ++i)
            if (fit.wins[i] > 0 && gamma[i] > 0) log_likelihood += fit.wins[i] * std::log(gamma[i]);
        double change = 0.0;
        for (int i = 0; i <= kKeep; ++i) {
            if (fixed[i] || denom[i] <= 0.0) continue;
            const double g = std::min(fit.wins[i] / denom[i], kMaxStrength);
            if (gamma[i] > 0) change = std::max(change, std::fabs(std::log((g + 1e-12) / gamma[i])));
            gamma[i] = g;
        }
        if (it % 20 == 0 || change < 1e-6)
            std::fprintf(stderr, "iteration %d: mean log-likelihood %.6f, max log change %.2e\n",
                         it, log_likelihood / competitions, change);
        if (change < 1e-6) break;
    }
}

struct HeldOut {
    size_t positions = 0;
    double top1 = 0, top5 = 0;  // fractions
};

// The held-out month: rank of the played move by its table entry, ties
// broken at random (the played move's expected chance to land within the
// first k places).
HeldOut held_out_accuracy(Fit& fit) {
    std::vector<int> entry(kPattern3x3Codes, kPattern3x3Unit);
    for (int i = 0; i < kKeep; ++i)
        entry[fit.kept[i]] = static_cast<int>(
            std::trunc(static_cast<double>(static_cast<float>(fit.gamma[i])) * 256.0));
    HeldOut h;
    replay_collection(month_path(fit.dir, fit.holdout), fit.scratch, [&](const Competition& comp) {
        if (comp.winner < 0) return;
        const int w = entry[fit.canonical[comp.winner]];
        int above = 0, equal = 0;  // equal excludes the played move itself
        bool self = false;
        for (int code : comp.codes) {
            const int e = entry[fit.canonical[code]];
            if (e > w) ++above;
            else if (e == w) {
                if (!self && code == comp.winner) self = true;
                else ++equal;
            }
        }
        auto within = [&](int k) {
            if (above >= k) return 0.0;
            const int slots = k - above;
            return std::min(1.0, static_cast<double>(slots) / (equal + 1));
        };
        h.top1 += within(1);
        h.top5 += within(5);
        ++h.positions;
    });
    h.top1 /= h.positions;
    h.top5 /= h.positions;
    std::fprintf(stderr, "held-out month %d: %zu positions, top-1 %.4f, top-5 %.4f\n", fit.holdout,
                 h.positions, h.top1, h.top5);
    return h;
}

bool write_source(const Fit& fit, const HeldOut& held, const std::string& output) {
    FILE* out = std::fopen(output.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", output.c_str());
        return false;
    }
    std::fprintf(out,
                 "// Generated by tools/fit3x3 (korvi_fit3x3); do not edit by hand. Remake from\n"
                 "// the repository root with\n"
                 "//   cmake --build build --target korvi_fit3x3 &&\n"
                 "//   build/tools/fit3x3/korvi_fit3x3 ../shared/data/games "
                 "data/playout_patterns.cpp %d\n"
                 "// Bradley-Terry strengths of the %d canonical 3x3 codes (side to move's\n"
                 "// colours, with atari flags) seen most often among the legal candidates of\n"
                 "// %zu positions (every %dth) of %d 19x19 games, months other than %02d;\n"
                 "// unlisted codes share strength 1.0 and the first four rows are held fixed.\n"
                 "// Held-out month %02d, %zu positions: the played move has the highest\n"
                 "// weight among the legal candidates in %.1f%% and is in the top 5 in %.1f%%\n"
                 "// (ties broken at random).\n",
                 fit.holdout, kKeep, fit.competitions(), kSampleEvery, fit.train_games, fit.holdout,
                 fit.holdout, held.positions, 100.0 * held.top1, 100.0 * held.top5);
    std::fprintf(out, "#include \"data/playout_patterns.h\"\n\nnamespace korvi {\n\n");
    std::fprintf(out, "const int kPlayoutPatternCount = %d;\n\n", kKeep);
    std::fprintf(out, "const int32_t playout_pattern_keys[] = {\n");
    for (int i = 0; i < kKeep; ++i)
        std::fprintf(out, "%s0x%05x,%s", i % 8 == 0 ? "    " : " ", fit.kept[i],
                     i % 8 == 7 || i == kKeep - 1 ? "\n" : "");
    std::fprintf(out, "};\n\nconst float playout_pattern_values[] = {\n");
    for (int i = 0; i < kKeep; ++i)
        std::fprintf(out, "%s%s,%s", i % 6 == 0 ? "    " : " ",
                     float_literal(static_cast<float>(fit.gamma[i])).c_str(),
                     i % 6 == 5 || i == kKeep - 1 ? "\n" : "");
    std::fprintf(out, "};\n\n}  // namespace korvi\n");
    std::fclose(out);
    std::fprintf(stderr, "wrote %s\n", output.c_str());
    return true;
}

}  // namespace
}  // namespace korvi

int main(int argc, char** argv) {
    using namespace korvi;
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s GAMES_DIR OUTPUT.cpp [HOLDOUT_MONTH]\n", argv[0]);
        return 1;
    }
    Fit fit;
    fit.dir = argv[1];
    const std::string output = argv[2];
    fit.holdout = argc > 3 ? std::atoi(argv[3]) : 12;
    if (fit.holdout < 1 || fit.holdout > 12) {
        std::fprintf(stderr, "holdout month must be 1..12\n");
        return 1;
    }
    std::string scratch = (std::filesystem::temp_directory_path() / "korvi_fit3x3_XXXXXX").string();
    const int scratch_fd = mkstemp(scratch.data());
    if (scratch_fd < 0) {
        std::fprintf(stderr, "cannot create a scratch file\n");
        return 1;
    }
    close(scratch_fd);
    fit.scratch = scratch;
    fit.canonical.resize(kPattern3x3Codes);
    for (int c = 0; c < kPattern3x3Codes; ++c) fit.canonical[c] = pattern3x3_canonical(c);

    if (!choose_codes(fit)) return 1;
    gather_competitions(fit);
    fit_strengths(fit);
    const HeldOut held = held_out_accuracy(fit);
    return write_source(fit, held, output) ? 0 : 1;
}
