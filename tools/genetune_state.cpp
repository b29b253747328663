/*
 * Writes a genetune pool as plain text and reads it back, checking the text strictly. Saving fills
 * a temporary file, which takes the final name after the stream has been flushed and checked.
 * Loading pulls the text into memory and takes its tokens in the order the saver wrote them, so a
 * change to one side needs the same change on the other. The load checks build on each other: the
 * sizes are settled before the vectors are allocated, and the errors are checked before the least
 * one is sought.
 */
#include "tools/genetune_state.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvi {

namespace {

constexpr const char* kVersionLine = "genetune state 1";
// A pool of 500 entries takes about half a megabyte; anything far larger is
// not one of ours.
constexpr uintmax_t kMaxStateBytes = 64u << 20;

// Nine digits bring the same float back: 0.1f becomes "0.100000001". The loader's exact
// comparisons with the start error and the best error rely on this.
std::string number_text(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Whole tokens only: "1.5x" or "" do not parse.
bool parse_float(const std::string& token, float& value) {
    if (token.empty()) return false;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(token.c_str(), &end);
    // "1e99" stops here as out of range. "nan" and "inf" do parse, so callers that need a finite
    // number must test for it.
    if (*end != '\0' || errno == ERANGE) return false;
    value = v;
    return true;
}

bool parse_int(const std::string& token, int& value) {
    if (token.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(token.c_str(), &end, 10);
    // Where long has 64 bits, "3000000000" fits it and raises no ERANGE; the INT_MAX test is what
    // rejects it.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// Reads one "key number" pair. The key must be the next word, so the header lines have a fixed
// order.
bool read_field(std::istream& in, const char* key, int& value) {
    std::string word, number;
    return in >> word >> number && word == key && parse_int(number, value);
}

bool measured(float error) { return std::isfinite(error) && error >= 0.0f && error != kGenetuneStartError; }

}  // namespace

// Every entry must have as many genes as the first, whose length goes into the header, and
// `errors` must be at least as long as `genes`.
bool save_genetune_state(const std::string& name, const GenetuneState& state) {
    const std::string temporary = name + ".tmp";
    {
        // The block ends the stream's life, and so closes the file, before the rename; some
        // systems refuse to rename an open file.
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return false;
        out << kVersionLine << "\n";
        out << "pool " << state.genes.size() << "\n";
        out << "genes " << (state.genes.empty() ? 0 : state.genes[0].size()) << "\n";
        out << "generation " << state.generation << "\n";
        out << "entry " << state.entry << "\n";
        out << "best " << number_text(state.best) << "\n";
        for (size_t i = 0; i < state.genes.size(); ++i) {
            out << number_text(state.errors[i]);
            for (float g : state.genes[i]) out << ' ' << number_text(g);
            out << "\n";
        }
        out << "end\n";
        // Buffered text may fail to reach the disk only now, so the stream is flushed before its
        // state is tested.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, name, ec);
    if (ec) {
        // Where a rename does not replace a file, the old one goes first.
        std::filesystem::remove(name, ec);
        std::filesystem::rename(temporary, name, ec);
    }
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

bool load_genetune_state(const std::string& name, int pool_size, int gene_count, GenetuneState& state,
                         std::string& why) {
    // With at least one entry, the least error sought at the end exists.
    if (pool_size < 1 || gene_count < 1) {
        why = "no pool";
        return false;
    }
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(name, ec);
    if (ec || bytes > kMaxStateBytes) {
        why = ec ? "cannot be read" : "too large";
        return false;
    }
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // This catches a file that did not open. An empty one passes and fails at the first line.
    if (!file) {
        why = "cannot be read";
        return false;
    }
    std::istringstream in(text.str());
    std::string line;
    // The file is read in binary, so a line ending of two characters leaves a "\r" here. Later
    // reads skip it as white space.
    if (!std::getline(in, line) || (line != kVersionLine && line != std::string(kVersionLine) + "\r")) {
        why = "not a genetune state (first line)";
        return false;
    }
    GenetuneState s;
    int pool = 0, genes = 0;
    if (!read_field(in, "pool", pool) || !read_field(in, "genes", genes) ||
        !read_field(in, "generation", s.generation) || !read_field(in, "entry", s.entry)) {
        why = "a header line does not parse";
        return false;
    }
    if (pool != pool_size || genes != gene_count) {
        why = "saved for a pool of " + std::to_string(pool) + " entries of " + std::to_string(genes) +
              " genes, not " + std::to_string(pool_size) + " of " + std::to_string(gene_count);
        return false;
    }
    // An entry equal to pool_size is allowed: it is the position just past the last entry.
    if (s.generation < 0 || s.entry < 0 || s.entry > pool_size) {
        why = "generation or entry out of range";
        return false;
    }
    std::string word, number;
    if (!(in >> word >> number) || word != "best" || !parse_float(number, s.best)) {
        why = "the best line does not parse";
        return false;
    }
    s.genes.assign(pool_size, std::vector<float>(gene_count));
    s.errors.assign(pool_size, kGenetuneStartError);
    for (int i = 0; i < pool_size; ++i) {
        const std::string where = "entry " + std::to_string(i);
        if (!(in >> number) || !parse_float(number, s.errors[i])) {
            why = where + ": the error does not parse";
            return false;
        }
        // While the pool is filled, the entries before the next are measured
        // and the rest are not; after that every entry is.
        const bool should_be_measured = s.generation > 0 || i < s.entry;
        // In generation 0 with entry 3, errors 0 to 2 must be measured and the rest exactly 1000.
        // From generation 1 on, a 1000 anywhere is refused.
        if (should_be_measured ? !measured(s.errors[i]) : s.errors[i] != kGenetuneStartError) {
            why = where + ": error " + number + " where " +
                  (should_be_measured ? "a measured error" : "the start error") + " belongs";
            return false;
        }
        for (float& g : s.genes[i]) {
            if (!(in >> number) || !parse_float(number, g) || !std::isfinite(g) || g <= 0.0f) {
                why = where + ": a gene is missing or is not a positive number";
                return false;
            }
        }
    }
    // The last read must fail: after "end" only white space may follow.
    if (!(in >> word) || word != "end" || in >> word) {
        why = "no end line where the pool ends (a cut or overlong file)";
        return false;
    }
    // Both sides come from the same nine-digit text, so exact equality holds. A best of "nan"
    // parses above but fails here, since it equals nothing.
    if (s.best != *std::min_element(s.errors.begin(), s.errors.end())) {
        why = "the best error is not the least error of the pool";
        return false;
    }
    state = std::move(s);
    return true;
}

}  // namespace korvi
