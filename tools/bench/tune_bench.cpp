// Time of one fitting pass, fast against plain, on samples of real games.
//
// Usage: korvi_bench_tune COLLECTION GAMES [MIN_COUNT]
//   Draws the samples of the first GAMES games as tune does (fixed seed),
//   keeps the patterns seen at least MIN_COUNT times (default 5000), then
//   runs two passes each way from the same start and checks that both give
//   the very same weights. Single thread. The pass's progress lines go to
//   standard error (send them to /dev/null); the figures to standard output.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "board/random.h"
#include "platform/bench_args.h"
#include "sgf/game_collection.h"
#include "sgf/record_loading.h"
#include "sgf/record_node.h"
#include "tools/tune.h"
#include "tests/support/tune_reference.h"

namespace {

using namespace korvi;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool same_weights(const PatternWeights& a, const PatternWeights& b, const std::vector<uint64_t>& good) {
    if (a.feature_weights != b.feature_weights) return false;
    for (uint64_t p : good)
        if (a.pattern_weights.at(p) != b.pattern_weights.at(p)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    char usage[128];
    std::snprintf(usage, sizeof usage, "usage: %s COLLECTION GAMES >= 1 [MIN_COUNT >= 1]\n", argv[0]);
    if (argc > 1 && bench_help_arg(argv[1])) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc < 3 || argc > 4) {
        std::fputs(usage, stderr);
        return 2;
    }
    int games = 0, min_count = kGoodPatternCount;
    if (!bench_int_arg(argv[2], 1, 100000000, games)) return bench_refuse(argv[0], "game count", argv[2], usage);
    if (argc > 3 && !bench_int_arg(argv[3], 1, 2147483647, min_count))
        return bench_refuse(argv[0], "minimum count", argv[3], usage);
    std::vector<TunePosition> positions;
    TuneSamples samples;
    GameTextReader reader;
    open_game_texts(reader, argv[1]);
    Taus88Rng rng = taus88_from_seed(7);
    std::string text;
    for (int g = 0; g < games && next_game_text(reader, text); ++g) {
        GameRecordNode root;
        bool complete = true;
        try {
            load_game_text(root, text);
        } catch (const std::exception&) {
            complete = false;
        }
        for (TunePosition& s : tune_sample_game(root, rng, complete)) {
            tune_add_sample(samples, s);
            positions.push_back(std::move(s));
        }
    }
    const std::vector<uint64_t> good = tune_good_patterns(samples, min_count);
    std::printf("%zu samples, %lld candidates, %zu good patterns\n", samples.size(),
                static_cast<long long>(samples.all_positions), good.size());

    PatternWeights fast, plain;
    TuneFit fit = tune_start(samples, good, fast);
    plain.feature_weights.assign(kFeatureCount, 1.0f);
    for (int pass = 1; pass <= 2; ++pass) {
        const Clock::time_point t0 = Clock::now();
        tune_pass(samples, fit, fast, pass);
        const double fast_seconds = seconds_since(t0);
        const Clock::time_point t1 = Clock::now();
        tune_pass_plain(positions, good, plain);
        const double plain_seconds = seconds_since(t1);
        std::printf("pass %d: fast %.3f s, plain %.3f s (x%.1f), weights %s\n", pass, fast_seconds,
                    plain_seconds, plain_seconds / fast_seconds,
                    same_weights(fast, plain, good) ? "identical" : "DIFFERENT");
    }
    return 0;
}
