// The processor back end of network/network.h.

#include <cstdio>
#include <vector>

#include "network/blas/blas_library.h"
#include "network/blas/forward_pass.h"
#include "network/backend.h"
#include "network/softmax.h"
#include "network/weights.h"

namespace korvi {

void network_process_start(char** argv) { blas_library_start(argv); }

NeuralNetwork& init_network() {
    // Parallelism comes from the search threads, each running whole passes;
    // splitting one product over threads would only add synchronisation, so
    // the library runs on one thread (blas_library.h).
    static NeuralNetwork* network = [] {
        std::fprintf(stderr, "%s\n", blas_library().line.c_str());
        return new NeuralNetwork{};
    }();
    return *network;
}

std::vector<ScoredMove> forward_symmetry(NeuralNetwork&, const PlayoutPosition& position,
                                         const InputPlanes& planes, int symmetry) {
    thread_local std::vector<float> input(size_t(kNetInputPlanes) * kNetPoints);
    thread_local std::vector<float> output(size_t(kOutputPlanes) * kNetPoints);
    thread_local std::vector<float> probabilities(kNetPoints);

    planes_to_input(planes, symmetry, input.data());
    forward_pass(network_weights(), input.data(), output.data());
    softmax(output.data(), probabilities.data(), kNetPoints);
    return scored_empty_points(position, probabilities.data(), symmetry);
}

// Passes run synchronously on the calling thread with nothing per thread
// to set up, so there is nothing to wait for either.
void opencl_thread_init() {}
void wait_evaluations_idle() {}

}  // namespace korvi
