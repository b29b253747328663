#pragma once
// genetune's progress on disk, so that a run stopped at any point (a killed
// process, the end of a session) goes on where it was: the pool's genes and
// errors, the best error and the next candidate to measure. It is saved
// after every measured candidate, under a temporary name renamed over the
// old file, so the file on disk is always a whole one.
//
//   genetune state 1
//   pool <entries>
//   genes <genes per entry>
//   generation <g>      0 while the pool's own entries are measured
//   entry <i>           the next entry to measure or to meet a child
//   best <error>
//   <error> <gene> ...  one line per entry; 1000 for one not measured yet
//   end
//
// Numbers are written with 9 significant digits, so floats read back
// exactly.

#include <string>
#include <vector>

namespace korvi {

constexpr float kGenetuneStartError = 1000.0f;  // an entry not measured yet
inline constexpr const char* kGenetuneStateFile = "genetune_state.txt";

struct GenetuneState {
    int generation = 0;
    int entry = 0;
    float best = kGenetuneStartError;
    std::vector<std::vector<float>> genes;
    std::vector<float> errors;
};

// Writes `state` to name + ".tmp" and renames it to `name`. False when the
// file could not be written; the old file, if any, is then left as it was.
bool save_genetune_state(const std::string& name, const GenetuneState& state);

// Reads a state saved for a pool of `pool_size` entries of `gene_count`
// genes. False, with the reason in `why`, when the file cannot be read or is
// not such a state: any other pool or gene count, a number that does not
// parse, a gene not finite and above zero, an error neither a measured one
// nor the start error where it belongs, a best other than the least error,
// a position outside the pool, or a missing end line (a cut file). `state`
// is changed only on success.
bool load_genetune_state(const std::string& name, int pool_size, int gene_count, GenetuneState& state,
                         std::string& why);

}  // namespace korvi
