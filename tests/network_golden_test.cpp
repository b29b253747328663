// The engine's forward pass of the compiled-in weights against the trainer's
// forward pass of the same weights on a few held-out positions
// (tests/data/network_golden.txt, written by training/export.py together
// with data/network_weights.bin).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/network_weights.h"
#include "network/blas/forward_pass.h"
#include "network/backend.h"
#include "network/softmax.h"
#include "network/weights.h"

namespace korvi {
namespace {

// Parses the fixture into cases, then runs each one through planes_to_input, forward_pass and
// softmax and compares both the raw outputs and the probabilities with the stored numbers. A hash
// of the compiled-in weights is checked before any pass, so a numeric mismatch points at the
// arithmetic and not at a different set of weights. A "case" line has to come before its planes,
// outputs and probabilities lines, because those fill the case added last.
struct GoldenCase {
    int symmetry = 0;
    InputPlanes planes{};
    std::vector<float> outputs;
    std::vector<float> probabilities;
};

// 64-bit FNV-1a over raw bytes. The cast to unsigned char keeps bytes of 0x80 and above from being
// sign-extended into the upper bits of h.
uint64_t fnv1a64(const char* data, size_t n) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ull;
    return h;
}

TEST(NetworkGolden, ForwardPassMatchesTrainer) {
    if (network_weights_are_placeholder()) GTEST_SKIP() << "no trained weights compiled in";
    init_network();  // one BLAS thread, as in the engine
    std::ifstream in(std::string(KORVI_SOURCE_DIR) + "/tests/data/network_golden.txt");
    ASSERT_TRUE(in) << "missing tests/data/network_golden.txt";

    uint64_t fixture_hash = 0;
    std::vector<GoldenCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "weights_fnv1a64") {
            words >> std::hex >> fixture_hash;
        } else if (key == "case") {
            cases.emplace_back();
            words >> cases.back().symmetry;
        } else if (key == "planes") {
            for (BitPlane& plane : cases.back().planes)
                for (uint64_t& word : plane) words >> std::hex >> word;
        } else if (key == "outputs" || key == "probabilities") {
            std::vector<float>& values = key == "outputs" ? cases.back().outputs : cases.back().probabilities;
            float v;
            while (words >> v) values.push_back(v);
        }
    }
    // Hashes the floats as they lie in memory, so the value depends on their exact bits and byte
    // order.
    const uint64_t compiled_hash = fnv1a64(korvi_network_weights_data, kNetworkWeightCount * sizeof(float));
    ASSERT_EQ(fixture_hash, compiled_hash)
        << "the fixture belongs to other weights: rerun training/export.py";
    ASSERT_FALSE(cases.empty());

    std::vector<float> input(size_t(kInputPlanes) * kNetPoints);
    std::vector<float> output(size_t(kOutputPlanes) * kNetPoints);
    std::vector<float> probabilities(kNetPoints);
    for (const GoldenCase& c : cases) {
        ASSERT_EQ(c.outputs.size(), output.size());
        ASSERT_EQ(c.probabilities.size(), probabilities.size());
        planes_to_input(c.planes, c.symmetry, input.data());
        forward_pass(network_weights(), input.data(), output.data());
        // Only the first kNetPoints outputs go into the softmax, while the loop below compares the
        // outputs of all planes.
        softmax(output.data(), probabilities.data(), kNetPoints);
        // The tolerance is absolute near zero and relative for large values: 0.001 at an expected
        // 0, 0.01 at an expected 9.
        for (size_t i = 0; i < output.size(); ++i)
            ASSERT_NEAR(output[i], c.outputs[i], 1e-3f * (1.0f + std::fabs(c.outputs[i])))
                << "symmetry " << c.symmetry << " output " << i;
        for (int i = 0; i < kNetPoints; ++i)
            ASSERT_NEAR(probabilities[i], c.probabilities[i], 1e-4f)
                << "symmetry " << c.symmetry << " point " << i;
    }
}

}  // namespace
}  // namespace korvi
