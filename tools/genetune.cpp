#include "tools/genetune.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <thread>

#include "board/log.h"
#include "board/options.h"
#include "board/ownership.h"
#include "board/pattern3x3.h"
#include "board/playout.h"
#include "board/random.h"
#include "data/playout_patterns.h"
#include "sgf/record_loading.h"
#include "tools/genetune_state.h"
#include "tools/position_files.h"

namespace korvi {

namespace {

constexpr float kStartError = kGenetuneStartError;
constexpr float kEliteMargin = 0.00001f;
constexpr int kMaxLineSteps = 1000;
constexpr float kMaxPatternWeight = 127.99f;  // 32767 / 256, the int16 ceiling

struct PositionSet {
    const char* prefix;
    float target;
};
constexpr PositionSet kSets[] = {{kWinPrefix, 1.0f}, {kLossPrefix, 0.0f}, {kDrawPrefix, 0.5f}};

using Genes = std::vector<float>;

// The pool with the place the run has reached, as saved between candidates.
using GenetunePool = GenetuneState;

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

float evaluate(const Genes& genes, const GenetunePositionSets& sets, int threads) {
    install_gene_tables(genes);
    return pattern_fitness(sets, threads);
}

// The warm-up and the measured playouts of one position. The ownership
// statistics they add to are not reset here: no playout reads them, so what
// earlier positions left in them changes nothing.
float playout_error(const PlayoutPosition& position, float target) {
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

// The saved pool of an earlier run, when `name` holds a sound one for this
// pool size. An unusable file is reported and moved aside (never lost) so
// that the fresh run's saves do not overwrite it.
bool resume_pool(const std::string& name, int size, GenetunePool& pool) {
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) return false;
    std::string why;
    if (load_genetune_state(name, size, kGeneCount, pool, why)) return true;
    const std::string aside = name + ".broken";
    std::filesystem::rename(name, aside, ec);
    log_printf("genetune: state file %s is unusable (%s)%s; starting afresh\n", name.c_str(), why.c_str(),
               ec ? "" : (", kept as " + aside).c_str());
    return false;
}

// Saves after each candidate; a failure is reported once and the run goes on.
struct PoolSaver {
    std::string name;
    bool failed = false;

    void save(const GenetunePool& pool) {
        if (save_genetune_state(name, pool) || failed) return;
        failed = true;
        log_printf("genetune: cannot write %s; the run goes on unsaved\n", name.c_str());
    }
};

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
    return playout_error(position, target);
}

float pattern_fitness(const GenetunePositionSets& sets, int threads) {
    struct Item {
        const PlayoutPosition* position;
        float target;
    };
    std::vector<Item> items;
    items.reserve(sets.win.size() + sets.loss.size() + sets.draw.size());
    for (const PlayoutPosition& p : sets.win) items.push_back({&p, 1.0f});
    for (const PlayoutPosition& p : sets.loss) items.push_back({&p, 0.0f});
    for (const PlayoutPosition& p : sets.draw) items.push_back({&p, 0.5f});
    // NaN until measured: a position missed would show in the sum.
    std::vector<float> errors(items.size(), std::numeric_limits<float>::quiet_NaN());

    const size_t workers = std::min(static_cast<size_t>(std::max(threads, 1)), items.size());
    if (workers <= 1) {
        for (size_t i = 0; i < items.size(); ++i) errors[i] = position_error(*items[i].position, items[i].target);
    } else {
        // One reset for the whole set: a reset while other threads add
        // playouts to their shards would race with them.
        ownership_reset(ownership_stats_instance());
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < items.size();)
                errors[i] = playout_error(*items[i].position, items[i].target);
        };
        std::vector<std::thread> helpers;
        try {
            while (helpers.size() + 1 < workers) helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads than asked: the ones running share all the positions.
        }
        work();
        for (std::thread& t : helpers) t.join();
    }
    // In the sets' order, as one thread would add them.
    float sum = 0.0f;
    for (float e : errors) sum += e;
    return sum / static_cast<float>(items.size());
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
    const int threads = options.threads > 0 ? options.threads : option_threads;
    Taus88Rng& rng = random_instance();
    log_printf("Starting MSE: %f\n", pattern_fitness(sets, threads));

    // 1. The pool: a saved one goes on where it stopped, else a fresh one.
    const int size = std::max(options.pool_size, 1);
    GenetunePool pool;
    PoolSaver saver{options.directory + kGenetuneStateFile};
    if (resume_pool(saver.name, size, pool)) {
        log_printf("Resuming pool at generation %d entry %d, best %f\n", pool.generation, pool.entry,
                   pool.best);
    } else {
        log_printf("Filling pool of %d entries...", size);
        pool.genes.assign(size, Genes(kGeneCount));
        for (Genes& genes : pool.genes)
            for (float& g : genes) g = fresh_gene(rng);
        pool.errors.assign(size, kStartError);
        log_printf("done\n");
        log_printf("Getting pool errors...\n");
    }

    // 2. Each entry of the pool measured.
    if (pool.generation == 0) {
        for (int i = pool.entry; i < size; ++i) {
            pool.errors[i] = evaluate(pool.genes[i], sets, threads);
            pool.best = std::min(pool.best, pool.errors[i]);
            pool.entry = i + 1;
            saver.save(pool);
            log_printf("MSE: %f BMSE: %f Pool %d\n", pool.errors[i], pool.best, i);
        }
        pool.generation = 1;
        pool.entry = 0;
    }

    // 3. Generations: each entry meets a child of two tournament winners.
    for (int generation = pool.generation; pool.best > 0.0f; ++generation) {
        for (int c = pool.entry; c < size; ++c) {
            const int father = pick_parent(pool, rng);
            const int mother = pick_parent(pool, rng);
            const Genes child = make_child(pool.genes[father], pool.genes[mother], rng);
            const float n = evaluate(child, sets, threads);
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
            pool.generation = generation;
            pool.entry = c + 1;
            saver.save(pool);
            log_printf("E: %3d OMSE: %f NMSE: %f BMSE: %f father %3d mother %3d %s\n", c, o, n, pool.best,
                       father, mother, verdict);
        }
        pool.entry = 0;
        log_printf("New generation : %d\n", generation);
        if (options.max_generations > 0 && generation >= options.max_generations) break;
    }
    return true;
}

}  // namespace korvi
