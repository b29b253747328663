#include "tools/genetune.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "board/log.h"
#include "board/ownership.h"
#include "board/pattern3x3.h"
#include "board/playout.h"
#include "board/random.h"
#include "data/playout_patterns.h"
#include "sgf/record_loading.h"
#include "tools/position_files.h"

namespace korvi {

namespace {

constexpr float kStartError = 1000.0f;
constexpr float kEliteMargin = 0.00001f;
constexpr int kMaxLineSteps = 1000;
constexpr float kMaxPatternWeight = 127.99f;  // 32767 / 256, the int16 ceiling

struct PositionSet {
    const char* prefix;
    float target;
};
constexpr PositionSet kSets[] = {{kWinPrefix, 1.0f}, {kLossPrefix, 0.0f}, {kDrawPrefix, 0.5f}};

using Genes = std::vector<float>;

struct GenetunePool {
    std::vector<Genes> genes;
    std::vector<float> errors;
    float best = kStartError;
};

bool readable_position_file(const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) return false;
    const auto size = std::filesystem::file_size(name, ec);
    return !ec && size <= static_cast<uintmax_t>(kMaxPositionFileBytes);
}

// The end of the main line, or false when the file is not a usable record.
bool load_position(const std::string& name, PlayoutPosition& position) {
    if (!readable_position_file(name)) return false;
    try {
        GameRecordNode root;
        load_game_from_file(root, name, 0);
        if (main_line_length(root) == 0) return false;
        const GameRecordNode* node = &root;
        for (int step = 0; step < kMaxLineSteps && first_child_node(*node); ++step)
            node = first_child_node(*node);
        position = node->position;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

float fresh_gene(Taus88Rng& rng) {
    const int k = static_cast<int>(random_below(rng, 20000));
    return std::pow(10.0f, static_cast<float>(k) * 0.0001f - 1.0f);
}

// Tournament of four draws: the lowest error wins, ties keep the earlier.
int pick_parent(const GenetunePool& pool, Taus88Rng& rng) {
    const uint32_t size = static_cast<uint32_t>(pool.genes.size());
    int chosen = static_cast<int>(random_below(rng, size));
    float best = pool.errors[chosen];
    for (int i = 1; i < 4; ++i) {
        const int j = static_cast<int>(random_below(rng, size));
        if (pool.errors[j] < best) {
            best = pool.errors[j];
            chosen = j;
        }
    }
    return chosen;
}

Genes make_child(const Genes& father, const Genes& mother, Taus88Rng& rng) {
    Genes child(kGeneCount);
    for (int g = 0; g < kGeneCount; ++g) {
        if (random_below(rng, 20) == 0) {
            child[g] = fresh_gene(rng);
        } else {
            child[g] = random_below(rng, 2) != 0 ? mother[g] : father[g];
        }
    }
    return child;
}

std::string error_text(float error) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", 9, static_cast<double>(error));
    return text;
}

void write_genes(const std::string& directory, float error, const Genes& genes) {
    const std::string name = directory + "matcher_" + error_text(error) + ".txt";
    std::ofstream out(name, std::ios::trunc);
    for (float g : genes) out << g << "\n";
    out.close();
    if (!out) log_printf("genetune: cannot write %s\n", name.c_str());
}

float evaluate(const Genes& genes, const GenetunePositionSets& sets) {
    install_gene_tables(genes);
    return pattern_fitness(sets);
}

// Puts the compiled-in tables and genes back however the run ends.
struct CompiledTablesRestore {
    ~CompiledTablesRestore() {
        genetune_genes() = {1.0f};
        auto* tables = new PlayoutPatternTables;
        build_playout_pattern_tables(*tables);
        replace_playout_tables(tables);
    }
};

}  // namespace

std::vector<float>& genetune_genes() {
    static std::vector<float> genes{1.0f};
    return genes;
}

GenetunePositionSets load_position_sets(const std::string& directory, int count) {
    GenetunePositionSets sets;
    for (const PositionSet& set : kSets) {
        for (int i = 1; i <= count; ++i) {
            PlayoutPosition position;
            if (!load_position(position_file_name(directory, set.prefix, i), position)) continue;
            if (set.target > 0.75f) {
                sets.win.push_back(position);
            } else if (set.target < 0.25f) {
                sets.loss.push_back(position);
            } else {
                sets.draw.push_back(position);
            }
        }
    }
    log_printf("Loaded %d winning, %d losing positions, %d drawn\n", static_cast<int>(sets.win.size()),
               static_cast<int>(sets.loss.size()), static_cast<int>(sets.draw.size()));
    return sets;
}

float position_error(const PlayoutPosition& position, float target) {
    ownership_reset(ownership_stats_instance());
    mc_estimate(position, kWarmUpPlayouts);
    int wins = 0;
    for (int i = 0; i < kErrorPlayouts; ++i) {
        PlayoutPosition copy = position;
        PlayoutResult result;
        playout_result_clear(result);
        run_playout(result, copy, false);
        const float score = position.to_move == kBlack ? result.score : -result.score;
        if (score > 0) ++wins;
    }
    const float share = static_cast<float>(wins) * (1.0f / kErrorPlayouts);
    const float e = 2.0f * (share - target);
    return e * e;
}

float pattern_fitness(const GenetunePositionSets& sets) {
    float sum = 0.0f;
    for (const PlayoutPosition& p : sets.win) sum += position_error(p, 1.0f);
    for (const PlayoutPosition& p : sets.loss) sum += position_error(p, 0.0f);
    for (const PlayoutPosition& p : sets.draw) sum += position_error(p, 0.5f);
    const size_t total = sets.win.size() + sets.loss.size() + sets.draw.size();
    return sum / static_cast<float>(total);
}

void install_gene_tables(const std::vector<float>& genes) {
    genetune_genes() = genes;
    std::vector<float> values(playout_pattern_values, playout_pattern_values + kPlayoutPatternCount);
    if (!genes.empty()) {
        for (int i = 0; i < kPlayoutPatternCount; ++i)
            values[i] = std::min(values[i] * genes[i % genes.size()], kMaxPatternWeight);
    }
    auto* tables = new PlayoutPatternTables;
    build_playout_pattern_tables(*tables, playout_pattern_keys, values.data(), kPlayoutPatternCount);
    replace_playout_tables(tables);
}

bool genetune_run(const GenetuneOptions& options) {
    const GenetunePositionSets sets = load_position_sets(options.directory, options.files_per_set);
    if (sets.win.empty() && sets.loss.empty() && sets.draw.empty()) {
        log_printf("genetune: no position files to measure\n");
        return false;
    }
    const CompiledTablesRestore restore;
    Taus88Rng& rng = random_instance();
    log_printf("Starting MSE: %f\n", pattern_fitness(sets));

    // 1. The pool, each entry measured.
    const int size = std::max(options.pool_size, 1);
    GenetunePool pool;
    log_printf("Filling pool of %d entries...", size);
    pool.genes.assign(size, Genes(kGeneCount));
    for (Genes& genes : pool.genes)
        for (float& g : genes) g = fresh_gene(rng);
    pool.errors.assign(size, kStartError);
    log_printf("done\n");
    log_printf("Getting pool errors...\n");
    for (int i = 0; i < size; ++i) {
        pool.errors[i] = evaluate(pool.genes[i], sets);
        pool.best = std::min(pool.best, pool.errors[i]);
        log_printf("MSE: %f BMSE: %f Pool %d\n", pool.errors[i], pool.best, i);
    }

    // 2. Generations: each entry meets a child of two tournament winners.
    for (int generation = 1; pool.best > 0.0f; ++generation) {
        for (int c = 0; c < size; ++c) {
            const int father = pick_parent(pool, rng);
            const int mother = pick_parent(pool, rng);
            const Genes child = make_child(pool.genes[father], pool.genes[mother], rng);
            const float n = evaluate(child, sets);
            if (n < pool.best) {
                pool.best = n;
                pool.genes[c] = child;
                pool.errors[c] = n;
                write_genes(options.directory, n, child);
            }
            const float o = pool.errors[c];
            const char* verdict = "ELITE";
            if (pool.best < o - kEliteMargin) {
                verdict = n < o ? "Good" : "Bad";
                if (n < o) {
                    pool.genes[c] = child;
                    pool.errors[c] = n;
                }
            }
            log_printf("E: %3d OMSE: %f NMSE: %f BMSE: %f father %3d mother %3d %s\n", c, o, n, pool.best,
                       father, mother, verdict);
        }
        log_printf("New generation : %d\n", generation);
        if (options.max_generations > 0 && generation >= options.max_generations) break;
    }
    return true;
}

}  // namespace korvi
