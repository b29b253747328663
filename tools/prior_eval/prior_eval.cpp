// Move prediction of the gamma model on games the fit has not seen: how often
// the played move has the highest gamma among the legal candidates (top-1)
// or is among the five highest (top-5). A tie with the played move counts
// against it, so equal gammas never flatter the figure.
//
// Usage: korvi_prior_eval COLLECTION GAMES [WEIGHTS_FILE...]
//   The positions are drawn as tune draws them (a third of the main-line
//   positions, fixed seed); the end-of-record pass samples are left out,
//   as the records hold no passes. Without a weights file ("r_fparam<N>.txt"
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
};

Score score(const PatternWeights& weights, const std::vector<TunePosition>& samples) {
    Score result;
    for (const TunePosition& s : samples) {
        const float played = move_gamma(weights, s.candidates[s.played]);
        int at_least = 0;  // other candidates at least as strong as the played move
        for (size_t c = 0; c < s.candidates.size(); ++c)
            if (static_cast<int>(c) != s.played && move_gamma(weights, s.candidates[c]) >= played) ++at_least;
        ++result.positions;
        result.top1 += at_least < 1;
        result.top5 += at_least < 5;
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
            std::printf("%s: top-1 %.2f%%, top-5 %.2f%% (%lld positions)\n", name.c_str(),
                        100.0 * s.top1 / s.positions, 100.0 * s.top5 / s.positions,
                        static_cast<long long>(s.positions));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
