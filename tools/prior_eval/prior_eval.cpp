// Move prediction of the gamma model on games the fit has not seen: how often
// the played move has the highest gamma among the legal candidates (top-1)
// or is among the five highest (top-5). Strict figures count a tie with the
// played move against it; the shared figures give a tie its expected share
// under a random order of the tied moves (symmetric points of an opening
// position have equal gammas).
//
// Usage: korvi_prior_eval COLLECTION GAMES [WEIGHTS_FILE...]
//   The positions are drawn as tune draws them (a third of the main-line
//   positions; fixed seeds for the draws and for the playouts, so that runs
//   repeat); the end-of-record pass samples are left out, as the records
//   hold no passes. Without a weights file ("r_fparam<N>.txt"
//   as tune writes it) the compiled-in tables are scored.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/log.h"
#include "board/pattern_weights.h"
#include "board/random.h"
#include "sgf/game_collection.h"
#include "sgf/record_loading.h"
#include "sgf/record_node.h"
#include "tools/tune.h"

namespace {

using namespace korvi;

// Reads the three sections of a tune weights file.
PatternWeights read_weights_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> sections[3];
    int section = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            if (++section > 2) throw std::runtime_error(path + ": too many sections");
            continue;
        }
        if (line.back() == ',') line.pop_back();
        sections[section].push_back(line);
    }
    if (sections[0].size() != static_cast<size_t>(kFeatureCount) || sections[1].size() != sections[2].size())
        throw std::runtime_error(path + ": not a tune weights file");
    PatternWeights weights;
    for (const std::string& f : sections[0]) weights.feature_weights.push_back(std::stof(f));
    for (size_t i = 0; i < sections[1].size(); ++i)
        weights.pattern_weights[std::stoull(sections[1][i])] = std::stof(sections[2][i]);
    weights.pattern_count = weights.pattern_weights.size();
    return weights;
}

struct Score {
    int64_t positions = 0, top1 = 0, top5 = 0;
    double shared1 = 0, shared5 = 0;
};

// Chance that the played move lands among the first k when the `equal`
// other moves tied with it are ordered at random after `stronger` ones.
double share_in_top(int k, int stronger, int equal) {
    const int room = k - stronger;
    if (room <= 0) return 0.0;
    return room >= equal + 1 ? 1.0 : double(room) / double(equal + 1);
}

Score score(const PatternWeights& weights, const std::vector<TunePosition>& samples) {
    Score result;
    for (const TunePosition& s : samples) {
        const float played = move_gamma(weights, s.candidates[s.played]);
        int stronger = 0, equal = 0;  // among the other candidates
        for (size_t c = 0; c < s.candidates.size(); ++c) {
            if (static_cast<int>(c) == s.played) continue;
            const float g = move_gamma(weights, s.candidates[c]);
            stronger += g > played;
            equal += g == played;
        }
        ++result.positions;
        result.top1 += stronger + equal < 1;
        result.top5 += stronger + equal < 5;
        result.shared1 += share_in_top(1, stronger, equal);
        result.shared5 += share_in_top(5, stronger, equal);
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s COLLECTION GAMES [WEIGHTS_FILE...]\n", argv[0]);
        return 2;
    }
    try {
        const std::string collection = argv[1];
        const int games = std::stoi(argv[2]);
        std::vector<TunePosition> samples;
        GameTextReader reader;
        open_game_texts(reader, collection);
        // The playouts behind the ownership features draw from the thread's
        // generator: seeded too, or two runs score different samples.
        random_instance() = taus88_from_seed(20091202);
        Taus88Rng rng = taus88_from_seed(20091201);
        std::string text;
        for (int g = 0; g < games && next_game_text(reader, text); ++g) {
            GameRecordNode root;
            bool complete = true;
            try {
                load_game_text(root, text);
            } catch (const std::exception&) {
                complete = false;
            }
            for (TunePosition& s : tune_sample_game(root, rng, complete))
                if (static_cast<size_t>(s.played) + 1 < s.candidates.size()) samples.push_back(std::move(s));
        }
        std::printf("%zu positions from %s\n", samples.size(), collection.c_str());

        std::vector<std::pair<std::string, PatternWeights>> models;
        if (argc == 3) models.emplace_back("compiled-in", pattern_weights_instance());
        for (int i = 3; i < argc; ++i) models.emplace_back(argv[i], read_weights_file(argv[i]));
        for (const auto& [name, weights] : models) {
            const Score s = score(weights, samples);
            std::printf("%s: top-1 %.2f%%, top-5 %.2f%%; ties shared: top-1 %.2f%%, top-5 %.2f%% (%lld positions)\n",
                        name.c_str(), 100.0 * s.top1 / s.positions, 100.0 * s.top5 / s.positions,
                        100.0 * s.shared1 / s.positions, 100.0 * s.shared5 / s.positions,
                        static_cast<long long>(s.positions));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
