#pragma once
// tune: fits the move-prior weights (board/pattern_weights.h) to the moves
// played in a collection of game records, by minorization-maximization of a
// generalized Bradley-Terry model: in every sampled position the played move
// is the winner among all legal candidates, each scored by its gamma.
//
// A pass over the samples is restructured for speed but must give the same
// bits as the plain reading of the update (every pattern scanning every
// sample, every candidate's gamma recomputed from scratch for each feature):
//   - patterns are independent within a pass (all read the pass's starting
//     gammas), so one scan of the samples updates all of them;
//   - a sample none of whose candidates carries the pattern or the feature
//     adds exactly +0.0 to the denominator, so it is skipped;
//   - a cached gamma is recomputed only when a weight of one of its set bits
//     changed, multiplying only the set bits, in ascending bit order, in
//     single precision, as move_gamma does.
// Sums of gammas, their ratios and the denominators are in double.

#include <cstdint>
#include <string>
#include <vector>

#include "board/pattern_weights.h"
#include "board/random.h"

namespace korvi {

struct GameRecordNode;

// One sampled position: the legal candidates of its side to move in
// legal_moves order (the pass last) and which of them was played.
struct TunePosition {
    int32_t played = 0;
    std::vector<FeatureSet> candidates;
};

// All samples, flattened: sample s owns candidates[first[s], first[s + 1]).
struct TuneSamples {
    std::vector<FeatureSet> candidates;
    std::vector<int64_t> first{0};
    std::vector<int32_t> played;       // index within the sample
    int64_t all_positions = 0;         // candidates over all samples

    size_t size() const { return played.size(); }
};

void tune_add_sample(TuneSamples& samples, const TunePosition& position);

// The samples of one game (root with positions applied), drawn with `rng`:
// each main-line position with chance 1/3, then, unless the game ended in two
// passes, up to two pass samples (the mover passing at the end, and the
// mover passing again after the opponent passed). A main-line move that is
// not a legal candidate logs "Mainline move not found: %d" and ends the
// game's sampling, pass samples included. A record whose loading failed
// (`complete` false) is walked only over the main-line nodes whose positions
// were computed, and gets no pass samples: it did not end where it stops.
// Runs playouts (process-wide ownership statistics): GTP thread only.
std::vector<TunePosition> tune_sample_game(const GameRecordNode& root, Taus88Rng& rng,
                                           bool complete = true);

// Main-line nodes after the root whose positions were computed by a load
// that failed part way: the walk stops at the first child whose position is
// not its parent's with its own move applied.
unsigned loaded_main_line_length(const GameRecordNode& root);

// Reads the collection (SgfError kSgfErrorOpening when it cannot be opened;
// a game that fails to load is used as far as it was read) with the progress
// lines on standard error.
TuneSamples tune_gather(const std::string& file_name, Taus88Rng& rng);

constexpr int kGoodPatternCount = 5000;  // occurrences a pattern needs to be fitted

// Codes carried by at least min_count candidates, by falling count, equal
// counts in ascending code order; only the first `keep` of them when keep > 0.
// `distinct` receives the number of codes.
std::vector<uint64_t> tune_good_patterns(const TuneSamples& samples, int min_count,
                                         int* distinct = nullptr, size_t keep = 0);

// Samples in a binary file, so that collections gathered by separate
// processes (one core each) can be fitted together. False when the file
// cannot be written.
bool tune_save_samples(const std::string& path, const TuneSamples& samples);
// The samples of all the files, in order. Throws std::runtime_error naming a
// file that cannot be read or is not a samples file.
TuneSamples tune_load_samples(const std::vector<std::string>& paths);

// Working state of the passes: which good pattern each candidate carries and
// the cached gammas.
struct TuneFit {
    std::vector<uint64_t> good;                        // good pattern codes
    std::vector<int32_t> slot;                         // per candidate: index in good, -1 none
    std::vector<float> slot_weight;                    // weight of good[i], mirrors the map
    std::vector<float> gamma;                          // per candidate
    std::vector<std::vector<int32_t>> samples_with_bit;  // per feature: samples holding it
    std::vector<int32_t> fresh_up_to;                  // per sample: gammas exact for features < this
};

// 110 feature weights of 1.0, no pattern weight; the fit state for `good`.
TuneFit tune_start(const TuneSamples& samples, const std::vector<uint64_t>& good,
                   PatternWeights& weights);

// One minorization-maximization pass (patterns, then features in bit order,
// each feature seeing the ones before it already updated) with its progress
// lines on standard error.
void tune_pass(const TuneSamples& samples, TuneFit& fit, PatternWeights& weights, int pass);

// "r_fparam<pass>.txt": the feature weights, an empty line, the good codes
// each followed by ",", an empty line, their weights each followed by ",".
// False when the file cannot be written.
bool tune_write_weights(const std::string& path, const PatternWeights& weights,
                        const std::vector<uint64_t>& good);
std::string tune_weights_file_name(int pass);

// The command: gathers, then runs passes and writes a weight file after each.
// Returns only when the collection yields no sample (after saying
// so), after a pass that changed no weight (a fixed point; saying so) or,
// when pass_limit > 0, after that many passes.
void tune_run(const std::string& file_name, int pass_limit = 0);

// The passes of tune_run on gathered samples, from all weights 1.0, writing
// r_fparam<pass>.txt in the current directory after each.
void tune_fit(const TuneSamples& samples, const std::vector<uint64_t>& good, int pass_limit = 0);

}  // namespace korvi
