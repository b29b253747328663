/*
 * Fits multiplicative weights for move features and patterns so that the moves played in game
 * records become likely among the legal ones. tune_run gathers samples, picks the frequent
 * patterns and calls tune_fit, which sets up the lookup tables with tune_start and then repeats
 * tune_pass, writing a weights file after each pass. Samples lie in one flat candidate array,
 * where first[s] and first[s + 1] bound sample s and played[s] counts from that start. TuneFit
 * caches the candidates' gammas between steps, so weights and cache must be updated in the order
 * tune_pass does it. Samples can also be saved to disk and merged on loading.
 */
#include "tools/tune.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include "board/features.h"
#include "board/influence.h"
#include "board/log.h"
#include "board/move_tests.h"
#include "board/ownership.h"
#include "board/playout.h"
#include "sgf/game_collection.h"
#include "sgf/record_apply.h"
#include "sgf/record_loading.h"
#include "sgf/record_node.h"

namespace korvi {

namespace {

constexpr int kSamplePlayouts = 64;
// Keeps the bits of the second word that have a weight, so that indexing stays inside the weight
// array. A count of 70 would give six low bits, 0x3F. The shift needs a count of at least 64 and
// below 128.
constexpr uint64_t kHighWordMask = (uint64_t{1} << (kFeatureCount - 64)) - 1;

// The candidates of `position` for `colour` (which must be position.to_move)
// with the given maps, or an empty list when `played` is not among them.
bool describe_candidates(TunePosition& out, PlayoutPosition& position, int colour, int played,
                         const InfluenceMap& wide, const InfluenceMap& narrow) {
    const std::vector<int> legal = legal_moves(position, colour);
    const auto it = std::find(legal.begin(), legal.end(), played);
    if (it == legal.end()) return false;
    out.played = static_cast<int32_t>(it - legal.begin());
    out.candidates.resize(legal.size());
    for (size_t i = 0; i < legal.size(); ++i)
        extract_features(out.candidates[i], position, wide, narrow, legal[i]);
    return true;
}

// Ownership for the features and the dead-stone test of the maps.
void estimate_ownership(const PlayoutPosition& position) {
    // The statistics are shared, so without the reset the playouts of the previous position would
    // be mixed in.
    ownership_reset(ownership_stats_instance());
    mc_estimate(position, kSamplePlayouts);
}

// The gamma of a candidate as move_gamma computes it: the pattern weight,
// then every set bit's weight in ascending order, in single precision.
inline float candidate_gamma(float pattern_weight, const uint64_t* bits, const float* w) {
    // word & (word - 1) clears the lowest set bit, so the loop runs once per set bit: for binary
    // 1010 it multiplies by w[1], then w[3].
    float g = pattern_weight;
    for (uint64_t word = bits[0]; word; word &= word - 1) g *= w[__builtin_ctzll(word)];
    for (uint64_t word = bits[1] & kHighWordMask; word; word &= word - 1)
        g *= w[64 + __builtin_ctzll(word)];
    return g;
}

// Slot -1 marks a candidate whose pattern is not being fitted; 1 leaves its gamma unchanged.
inline float slot_weight_of(const TuneFit& fit, int64_t c) {
    const int32_t slot = fit.slot[c];
    return slot < 0 ? 1.0f : fit.slot_weight[slot];
}

// Bits lo .. hi - 1 as two words.
void bit_range(int lo, int hi, uint64_t range[2]) {
    // Crossing the word boundary, 62 to 66 sets bits 62 and 63 of the first word and bits 0 and 1
    // of the second.
    range[0] = range[1] = 0;
    for (int b = lo; b < hi; ++b) range[b / 64] |= uint64_t{1} << (b % 64);
}

float weight_of(const PatternWeights& weights, uint64_t code) {
    const auto it = weights.pattern_weights.find(code);
    return it == weights.pattern_weights.end() ? 1.0f : it->second;
}

}  // namespace

// Pushing the end offset also gives the next sample its start: samples of 5 and 3 candidates leave
// 0, 5, 8 in first.
void tune_add_sample(TuneSamples& samples, const TunePosition& position) {
    samples.candidates.insert(samples.candidates.end(), position.candidates.begin(),
                              position.candidates.end());
    samples.first.push_back(static_cast<int64_t>(samples.candidates.size()));
    samples.played.push_back(position.played);
    samples.all_positions += static_cast<int64_t>(position.candidates.size());
}

// Counts how far the main line holds positions that the load really reached. A child with a move
// must have a move number one above its parent's, and a child without one the same number. After a
// parent at 12, a child with a move counts only if it stands at 13.
unsigned loaded_main_line_length(const GameRecordNode& root) {
    unsigned n = 0;
    for (const GameRecordNode* k = &root; const GameRecordNode* child = first_child_node(*k); k = child, ++n) {
        int move = 0;
        try {
            move = node_move_for_colour(*child, k->position.to_move);
        } catch (const std::exception&) {
            break;  // the bad point the load stopped at
        }
        const uint64_t expected = k->position.move_number + (move != 0 ? 1 : 0);
        if (child->position.board_size != k->position.board_size ||
            child->position.move_number != expected)
            break;
    }
    return n;
}

std::vector<TunePosition> tune_sample_game(const GameRecordNode& root, Taus88Rng& rng,
                                           bool complete) {
    std::vector<TunePosition> out;
    const GameRecordNode* k = &root;
    const unsigned length = complete ? main_line_length(root) : loaded_main_line_length(root);
    for (unsigned i = 0; i < length; ++i, k = first_child_node(*k)) {
        // On average one position in three is kept. The draw comes first, so skipped positions
        // cost no playouts.
        if (random_below(rng, 3) != 0) continue;
        const GameRecordNode* child = first_child_node(*k);
        if (!child) break;
        const int colour = k->position.to_move;
        const int played = node_move_for_colour(*child, colour);
        if (played == 0) break;

        PlayoutPosition position = k->position;
        // Has to run before the maps and the features, which read the ownership statistics it
        // fills.
        estimate_ownership(position);
        const InfluenceMap wide = wide_influence(position);
        const InfluenceMap narrow = narrow_influence(position);
        TunePosition sample;
        // A recorded move that is not legal here ends the game's sampling; the samples taken
        // before it are still returned.
        if (!describe_candidates(sample, position, colour, played, wide, narrow)) {
            log_printf("Mainline move not found: %d\n", played);
            return out;
        }
        out.push_back(std::move(sample));
    }

    // The end of the record: the mover passes; then, after a pass by the
    // opponent, the mover passes again. Both samples are the mover's.
    if (!complete || k->position.passes >= 2) return out;
    const int mover = k->position.to_move;
    Position position = k->position;
    estimate_ownership(position);
    const InfluenceMap wide = wide_influence(position);
    const InfluenceMap narrow = narrow_influence(position);
    TunePosition sample;
    describe_candidates(sample, position, mover, kPass, wide, narrow);
    // Copied, not moved, because the same object is refilled for the second pass sample below.
    if (random_below(rng, 3) == 0) out.push_back(sample);
    // A pass changes no stone, so the ownership estimate and both maps remain valid for the second
    // sample.
    position_play(position, 1 - mover, kPass);
    describe_candidates(sample, position, mover, kPass, wide, narrow);
    if (random_below(rng, 3) == 0) out.push_back(std::move(sample));
    return out;
}

// One generator runs through the whole collection, so which positions a game contributes depends
// on the games before it.
TuneSamples tune_gather(const std::string& file_name, Taus88Rng& rng) {
    GameTextReader reader;
    open_game_texts(reader, file_name);
    log_printf("Total games in file: %d\n", tally_file_games(file_name));

    TuneSamples samples;
    std::string text;
    int game = 0;
    while (next_game_text(reader, text)) {
        GameRecordNode root;
        bool complete = true;
        try {
            load_game_text(root, text);
        } catch (const std::exception&) {
            complete = false;  // used as far as it was read
        }
        for (const TunePosition& sample : tune_sample_game(root, rng, complete))
            tune_add_sample(samples, sample);
        log_printf("Game %d, %3d moves, %d samples, %d candidates\n", ++game,
                   static_cast<int>(main_line_length(root)), static_cast<int>(samples.size()),
                   static_cast<int>(samples.all_positions));
    }
    log_printf("Gathering pass done.\n");
    return samples;
}

// Ranks pattern codes by how many candidates carry them. With counts of 3 for code 7, 5 for code 9
// and 3 for code 12, a min_count of 3 and a keep of 2 return 9, then 7. A keep of 0 sets no limit,
// and distinct is counted before any filtering.
std::vector<uint64_t> tune_good_patterns(const TuneSamples& samples, int min_count, int* distinct,
                                         size_t keep) {
    std::map<uint64_t, int32_t> counts;
    // The signed code is sign-extended before it becomes a key, so -5 turns into
    // 18446744073709551611. tune_start has to widen it the same way, or negative codes would find
    // no slot.
    for (const FeatureSet& c : samples.candidates)
        ++counts[static_cast<uint64_t>(static_cast<int64_t>(c.pattern_code))];
    std::vector<std::pair<int32_t, uint64_t>> kept;
    for (const auto& [code, count] : counts)
        if (count >= min_count) kept.emplace_back(count, code);
    // Stable on ascending codes: equal counts keep that order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    if (keep > 0 && kept.size() > keep) kept.resize(keep);
    std::vector<uint64_t> good;
    good.reserve(kept.size());
    for (const auto& entry : kept) good.push_back(entry.second);
    if (distinct) *distinct = static_cast<int>(counts.size());
    return good;
}

// Starts the fit with every weight at the neutral 1. The gammas are only given their size here;
// tune_pass computes them.
TuneFit tune_start(const TuneSamples& samples, const std::vector<uint64_t>& good,
                   PatternWeights& weights) {
    weights.feature_weights.assign(kFeatureCount, 1.0f);
    weights.pattern_weights.clear();
    weights.pattern_count = 0;

    TuneFit fit;
    fit.good = good;
    fit.slot_weight.assign(good.size(), 1.0f);
    std::map<uint64_t, int32_t> slot_of;
    for (size_t i = 0; i < good.size(); ++i) slot_of[good[i]] = static_cast<int32_t>(i);
    fit.slot.resize(samples.candidates.size());
    for (size_t c = 0; c < samples.candidates.size(); ++c) {
        const auto it = slot_of.find(static_cast<uint64_t>(static_cast<int64_t>(samples.candidates[c].pattern_code)));
        fit.slot[c] = it == slot_of.end() ? -1 : it->second;
    }
    fit.gamma.resize(samples.candidates.size());
    fit.samples_with_bit.assign(kFeatureCount, {});
    for (size_t s = 0; s < samples.size(); ++s) {
        // The union of the candidates' bits lists a sample once per feature, however many
        // candidates hold it. Samples without the bit add nothing to its share, so tune_pass can
        // leave them out.
        uint64_t any[2] = {0, 0};
        for (int64_t c = samples.first[s]; c < samples.first[s + 1]; ++c) {
            any[0] |= samples.candidates[c].bits[0];
            any[1] |= samples.candidates[c].bits[1];
        }
        for (int j = 0; j < kFeatureCount; ++j)
            if ((any[j / 64] >> (j % 64)) & 1) fit.samples_with_bit[j].push_back(static_cast<int32_t>(s));
    }
    fit.fresh_up_to.assign(samples.size(), -1);
    return fit;
}

// Each weight becomes its wins divided by the sum, over the samples, of its share of the total
// gamma per unit of weight. Patterns can be updated together because a candidate has at most one
// slot. Features overlap within a candidate, so they are updated one after another, each seeing
// the weights already renewed.
void tune_pass(const TuneSamples& samples, TuneFit& fit, PatternWeights& weights, int pass) {
    const std::vector<FeatureSet>& cands = samples.candidates;
    const int n_samples = static_cast<int>(samples.size());
    float* w = weights.feature_weights.data();

    // 1. Every candidate's gamma with the pass's starting weights.
    log_printf("Candidate gammas...");
    for (size_t c = 0; c < cands.size(); ++c)
        fit.gamma[c] = candidate_gamma(slot_weight_of(fit, static_cast<int64_t>(c)), cands[c].bits, w);
    log_printf("%d done\n", static_cast<int>(fit.gamma.size()));

    // 2. All patterns in one scan: per sample, the share of each pattern's
    // candidates (each divided by that pattern's weight) in the total.
    const size_t n_good = fit.good.size();
    std::vector<double> denominator(n_good), part(n_good, 0.0);
    std::vector<int32_t> wins(n_good, 1);
    std::vector<int32_t> touched;
    // Together with the win that wins starts from, this acts as one win and one loss against a
    // gamma of 1. It pulls weights with little evidence towards 1: a weight of 3 with no samples
    // gets 1 / 0.5 = 2.
    for (size_t i = 0; i < n_good; ++i) denominator[i] = 2.0 / (double(fit.slot_weight[i]) + 1.0);
    for (int s = 0; s < n_samples; ++s) {
        double total = 0.0;
        for (int64_t c = samples.first[s]; c < samples.first[s + 1]; ++c) {
            total += fit.gamma[c];
            const int32_t slot = fit.slot[c];
            if (slot < 0) continue;
            // A zero part means the slot is new to this sample. Listing it in touched lets the
            // cleanup visit only the slots used.
            if (part[slot] == 0.0) touched.push_back(slot);
            // With gammas 2, 1 and 1, where the first has a pattern of weight 2, the part is 2 / 2
            // = 1 and the sample adds 1 / 4 to the denominator. If that candidate was played, the
            // new weight is 2 / (0.667 + 0.25), about 2.18.
            part[slot] += double(fit.gamma[c]) / double(fit.slot_weight[slot]);
        }
        for (int32_t slot : touched) {
            denominator[slot] += part[slot] / total;
            part[slot] = 0.0;
        }
        touched.clear();
        const int32_t played_slot = fit.slot[samples.first[s] + samples.played[s]];
        if (played_slot >= 0) ++wins[played_slot];
    }
    for (size_t i = 0; i < n_good; ++i) {
        const float old_weight = fit.slot_weight[i];
        const float new_weight = static_cast<float>(wins[i] / denominator[i]);
        log_printf("Pattern %d: %5d wins in %d samples, mean share per weight %f, weight %f -> %f\n",
                   static_cast<int>(i), wins[i], n_samples, denominator[i] / n_samples, old_weight,
                   new_weight);
        // Both copies must agree: the cached gammas are built from slot_weight, the weights file
        // from pattern_weights.
        fit.slot_weight[i] = new_weight;
        weights.pattern_weights[fit.good[i]] = new_weight;
    }

    // 3. Features in bit order; a sample's cached gammas are brought up to
    // date only when it is visited, and only for candidates holding a bit
    // whose weight changed since its last visit.
    std::fill(fit.fresh_up_to.begin(), fit.fresh_up_to.end(), -1);
    // The pattern weights have just changed, so the first visit to a sample recomputes all of its
    // gammas; later visits repair only what went stale.
    for (int j = 0; j < kFeatureCount; ++j) {
        const float old_weight = w[j];
        int32_t feature_wins = 1;
        double d = 2.0 / (1.0 + double(old_weight));
        const uint64_t bit_word = uint64_t{1} << (j % 64);
        const int word = j / 64;
        for (int32_t s : fit.samples_with_bit[j]) {
            const int64_t begin = samples.first[s], end = samples.first[s + 1];
            if (fit.fresh_up_to[s] < 0) {
                for (int64_t c = begin; c < end; ++c)
                    fit.gamma[c] = candidate_gamma(slot_weight_of(fit, c), cands[c].bits, w);
            } else if (fit.fresh_up_to[s] < j) {
                uint64_t stale[2];
                // The range starts at the last visited feature itself, because its weight was
                // replaced after that visit. A sample seen at 3 and then at 7 has bits 3 to 6
                // stale.
                bit_range(fit.fresh_up_to[s], j, stale);
                for (int64_t c = begin; c < end; ++c)
                    if ((cands[c].bits[0] & stale[0]) | (cands[c].bits[1] & stale[1]))
                        fit.gamma[c] = candidate_gamma(slot_weight_of(fit, c), cands[c].bits, w);
            }
            fit.fresh_up_to[s] = j;
            double total = 0.0, with_bit = 0.0;
            for (int64_t c = begin; c < end; ++c) {
                total += fit.gamma[c];
                if (cands[c].bits[word] & bit_word) with_bit += double(fit.gamma[c]) / double(old_weight);
            }
            d += with_bit / total;
            if (cands[begin + samples.played[s]].bits[word] & bit_word) ++feature_wins;
        }
        const float new_weight = static_cast<float>(feature_wins / d);
        log_printf("Feature %d: %5d wins in %d samples, mean share per weight %f, weight %f -> %f\n",
                   j, feature_wins, n_samples, d / n_samples, old_weight, new_weight);
        // w points into weights.feature_weights, so the next feature already uses this value. The
        // vector must not be resized during a pass.
        w[j] = new_weight;
    }
    log_printf("Pass %d done\n", pass);
}

std::string tune_weights_file_name(int pass) { return "r_fparam" + std::to_string(pass) + ".txt"; }

// Writes three sections separated by empty lines: feature weights, pattern codes and pattern
// weights. Both pattern sections follow the order of good, so entry i of one belongs to entry i of
// the other. A code without a weight is written as 1.
bool tune_write_weights(const std::string& path, const PatternWeights& weights,
                        const std::vector<uint64_t>& good) {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out) return false;
    for (float f : weights.feature_weights) out << f << '\n';
    out << '\n';
    for (uint64_t code : good) out << code << ",\n";
    out << '\n';
    for (uint64_t code : good) out << weight_of(weights, code) << ",\n";
    // Flushing before the test lets a write that fails late, as on a full disk, show in the
    // result.
    out.flush();
    return static_cast<bool>(out);
}

void tune_run(const std::string& file_name, int pass_limit) {
    TuneSamples samples = tune_gather(file_name, random_instance());
    if (samples.size() == 0) {
        log_printf("tune: no position sampled from %s, nothing to fit\n", file_name.c_str());
        return;
    }
    int distinct = 0;
    // kGoodPatternCount is passed as min_count: it is the number of occurrences a code needs, not
    // the number of codes kept.
    const std::vector<uint64_t> good = tune_good_patterns(samples, kGoodPatternCount, &distinct);
    log_printf("Good patterns: %d (original: %d)\n", static_cast<int>(good.size()), distinct);
    tune_fit(samples, good, pass_limit);
}

void tune_fit(const TuneSamples& samples, const std::vector<uint64_t>& good, int pass_limit) {
    PatternWeights weights;
    TuneFit fit = tune_start(samples, good, weights);
    for (int pass = 1; pass_limit <= 0 || pass <= pass_limit; ++pass) {
        // Kept for the exact comparison after the pass. A file that cannot be written is logged
        // and does not stop the fit.
        const PatternWeights before = weights;
        tune_pass(samples, fit, weights, pass);
        const std::string path = tune_weights_file_name(pass);
        if (!tune_write_weights(path, weights, good)) log_printf("tune: cannot write %s\n", path.c_str());
        // A fixed point: every later pass would write this same file again,
        // as fast as a small collection allows, until the disk is full.
        if (weights.feature_weights == before.feature_weights &&
            weights.pattern_weights == before.pattern_weights) {
            log_printf("tune: pass %d changed no weight, done\n", pass);
            return;
        }
    }
}

// Samples file: the magic, the sample and candidate totals (uint64), then per
// sample its played index and candidate count (int32) and per candidate the
// code (int32) and the two bit words (uint64), all little-endian as written
// on the machines we fit on.
namespace {

constexpr char kSamplesMagic[8] = {'K', 'T', 'S', 'A', 'M', 'P', '0', '1'};

template <typename T>
void put(std::ofstream& out, const T& v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
bool get(std::ifstream& in, T& v) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

struct SamplesHeader {
    uint64_t samples = 0, candidates = 0;
};

// Leaves the stream at the first sample, so the loading loop can go straight on.
SamplesHeader read_samples_header(std::ifstream& in, const std::string& path) {
    char magic[sizeof kSamplesMagic];
    SamplesHeader h;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kSamplesMagic, sizeof magic) != 0 ||
        !get(in, h.samples) || !get(in, h.candidates))
        throw std::runtime_error(path + ": not a tune samples file");
    return h;
}

}  // namespace

bool tune_save_samples(const std::string& path, const TuneSamples& samples) {
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(kSamplesMagic, sizeof kSamplesMagic);
    put(out, static_cast<uint64_t>(samples.size()));
    put(out, static_cast<uint64_t>(samples.candidates.size()));
    for (size_t s = 0; s < samples.size(); ++s) {
        put(out, samples.played[s]);
        // The count is written instead of the offsets, which depend on where a sample lies once
        // files are merged.
        put(out, static_cast<int32_t>(samples.first[s + 1] - samples.first[s]));
        for (int64_t c = samples.first[s]; c < samples.first[s + 1]; ++c) {
            put(out, samples.candidates[c].pattern_code);
            put(out, samples.candidates[c].bits[0]);
            put(out, samples.candidates[c].bits[1]);
        }
    }
    out.flush();
    return static_cast<bool>(out);
}

TuneSamples tune_load_samples(const std::vector<std::string>& paths) {
    // Sizes first: the candidates of a large fit fill most of the memory, so
    // the vectors are reserved once instead of growing by doubling.
    SamplesHeader total;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path);
        const SamplesHeader h = read_samples_header(in, path);
        total.samples += h.samples;
        total.candidates += h.candidates;
    }
    TuneSamples samples;
    samples.candidates.reserve(total.candidates);
    samples.first.reserve(total.samples + 1);
    samples.played.reserve(total.samples);
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path);
        const SamplesHeader h = read_samples_header(in, path);
        // The vector is shared by all files while the header describes one, so the limits are
        // checked against this starting size.
        const uint64_t candidates_before = samples.candidates.size();
        for (uint64_t s = 0; s < h.samples; ++s) {
            int32_t played = 0, count = 0;
            if (!get(in, played) || !get(in, count))
                throw std::runtime_error(path + ": truncated samples file");
            // A sample needs at least one candidate and a played index within its count. If the
            // header promises 10 candidates and 8 are read, a count of 3 is refused before
            // anything is stored.
            if (count <= 0 || played < 0 || played >= count ||
                samples.candidates.size() - candidates_before + count > h.candidates)
                throw std::runtime_error(path + ": bad sample " + std::to_string(s));
            for (int32_t c = 0; c < count; ++c) {
                FeatureSet f;
                if (!get(in, f.pattern_code) || !get(in, f.bits[0]) || !get(in, f.bits[1]))
                    throw std::runtime_error(path + ": truncated samples file");
                samples.candidates.push_back(f);
            }
            // Offsets run on across files, while played stays relative to its own sample and needs
            // no adjustment.
            samples.first.push_back(static_cast<int64_t>(samples.candidates.size()));
            samples.played.push_back(played);
            samples.all_positions += count;
        }
        // The check above only catches too many candidates; this one catches too few.
        if (samples.candidates.size() - candidates_before != h.candidates)
            throw std::runtime_error(path + ": candidate count does not match its header");
    }
    return samples;
}

}  // namespace korvi
