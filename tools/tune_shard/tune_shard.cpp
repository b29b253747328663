// The engine's tune, split so that a large collection is gathered on several
// cores and the samples fitted together, with fixed seeds so that a fit can
// be repeated bit for bit.
//
// Usage:
//   korvi_tune_shard gather COLLECTION SEED OUT
//       samples COLLECTION as tune does (one generator, seeded with SEED,
//       draws the positions and runs the playouts) and saves them to OUT.
//   korvi_tune_shard fit KEEP PASSES SAMPLES...
//       fits the samples of all the files in order, keeping the KEEP most
//       frequent pattern codes (equal counts in ascending code order), and
//       writes r_fparam<pass>.txt in the current directory after each of
//       PASSES passes.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/log.h"
#include "board/random.h"
#include "tools/tune.h"

namespace {

using namespace korvi;

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s gather COLLECTION SEED OUT\n"
                 "       %s fit KEEP PASSES SAMPLES...\n",
                 program, program);
    return 2;
}

int whole_number(const std::string& text, const char* what, bool positive) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::logic_error&) {
        used = 0;  // not a number, or out of range
    }
    if (used == 0 || used != text.size() || (positive && value <= 0))
        throw std::invalid_argument(std::string("bad ") + what + ": " + text);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(argv[0]);
    const std::string mode = argv[1];
    try {
        if (mode == "gather" && argc == 5) {
            const int32_t seed = whole_number(argv[3], "seed", false);
            // The thread's generator: the playouts draw from it too.
            random_instance() = taus88_from_seed(seed);
            const TuneSamples samples = tune_gather(argv[2], random_instance());
            if (!tune_save_samples(argv[4], samples)) throw std::runtime_error(std::string("cannot write ") + argv[4]);
            std::fprintf(stderr, "%zu samples, %zu candidates written to %s\n", samples.size(),
                         samples.candidates.size(), argv[4]);
            return 0;
        }
        if (mode == "fit" && argc >= 5) {
            const int keep = whole_number(argv[2], "pattern count", true);
            const int passes = whole_number(argv[3], "pass count", true);
            const TuneSamples samples = tune_load_samples(std::vector<std::string>(argv + 4, argv + argc));
            if (samples.size() == 0) throw std::runtime_error("no samples to fit");
            int distinct = 0;
            const std::vector<uint64_t> good =
                tune_good_patterns(samples, 1, &distinct, static_cast<size_t>(keep));
            log_printf("%zu samples, %lld candidates\n", samples.size(),
                       static_cast<long long>(samples.all_positions));
            log_printf("Good patterns: %d (original: %d)\n", static_cast<int>(good.size()), distinct);
            tune_fit(samples, good, passes);
            return 0;
        }
        return usage(argv[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
