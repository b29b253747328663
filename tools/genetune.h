#pragma once
// genetune: a genetic search for playout pattern weights.
//
// Positions labelled won (win\N.sgf, target 1), lost (loss\N.sgf, target 0)
// or drawn (draw\N.sgf, target 0.5) for their side to move are measured
// against Monte-Carlo playouts: a candidate's error is the mean over the
// positions of (2 (share of 250 playouts won - target))^2. A pool of
// candidate gene vectors is evolved by tournament selection and uniform
// crossover; every candidate that sets a new best error is saved as
// matcher_<error>.txt, one gene a line. The pool is saved after every
// measured candidate (tools/genetune_state.h) and a run that finds the saved
// pool in its folder goes on from it.
//
// The positions of one fitness are shared out among threads; each thread
// plays with its own generator and counts ownership into its own shard.
//
// The genes scale the compiled-in playout pattern weights: pattern i of the
// list is weighted by gene i mod 60 (capped below the tables' fixed-point
// ceiling of 128). Each candidate's tables replace the process-wide ones
// while it is measured, so no search may run meanwhile (the command runs on
// the command thread, outside any search); when the run ends, by success or
// by an exception, the compiled-in tables and genes are put back.

#include <string>
#include <vector>

#include "board/position.h"

namespace korvi {

constexpr int kGeneCount = 60;
constexpr int kGenePoolSize = 500;
constexpr int kPositionFilesPerSet = 7000;
constexpr int kErrorPlayouts = 250;
constexpr int kWarmUpPlayouts = 32;

struct GenetunePositionSets {
    std::vector<PlayoutPosition> win;   // target 1.0
    std::vector<PlayoutPosition> draw;  // target 0.5
    std::vector<PlayoutPosition> loss;  // target 0.0
};

struct GenetuneOptions {
    std::string directory;   // of the position files and the matcher files; "" or ending in '/'
    int pool_size = kGenePoolSize;
    int files_per_set = kPositionFilesPerSet;
    int max_generations = 0;  // 0: until the best error reaches 0
    int threads = 0;          // of each fitness; 0: option_threads
};

// The genes of the tables in force; {1.0} while the compiled-in tables are.
std::vector<float>& genetune_genes();

// Loads every readable position file of the three sets, files 1..count
// each; a missing, oversized or broken file is skipped.
GenetunePositionSets load_position_sets(const std::string& directory, int count);

// Error of one position against its target under the tables in force.
// Resets the ownership statistics first: only while no playout runs.
float position_error(const PlayoutPosition& position, float target);

// Mean position error over the three sets (NaN when all are empty), the
// positions measured on `threads` threads (this one among them). The errors
// are summed in the sets' order whatever the threads' timing, so the result
// varies by playout chance only. No playout may run elsewhere meanwhile, and
// the tables must stay installed until it returns.
float pattern_fitness(const GenetunePositionSets& sets, int threads = 1);

// Makes `genes` the process-wide genes and installs the tables they give.
void install_gene_tables(const std::vector<float>& genes);

// The search. Returns false, after a message on standard error, when no
// position file could be read (there would be nothing to measure).
bool genetune_run(const GenetuneOptions& options = {});

}  // namespace korvi
