// The OpenCL back end of network/network.h.

#include <iostream>
#include <string>

#include "board/options.h"
#include "network/opencl/opencl_backend.h"
#include "network/opencl/opencl_forward.h"
#include "network/weights.h"

namespace korvi {

// The device is set up by init_network, in its place in start-up.
void network_process_start(char**) {}

NeuralNetwork& init_network() {
    static NeuralNetwork* const network = [] {
        std::cerr << "Initializing OpenCL" << std::endl;
        OpenCLBackend& backend = opencl_backend_instance();
        if (backend.ready) {
            std::cerr << "Transfering weights to GPU..." << std::flush;
            try {
                register_layers(backend.layers, network_weights());
                std::cerr << "done" << std::endl;
            } catch (const cl::Error& e) {
                std::cerr << std::endl;
                backend.failure = std::string(e.what()) + ": " + std::to_string(e.err());
                backend.layers.clear();
                backend.ready = false;
            }
        }
        // Runs before the first command and before any search thread: the
        // engine goes on with the feature priors instead of a network.
        if (!backend.ready) {
            std::cerr << "OpenCL unavailable (" << backend.failure
                      << "): neural networks disabled" << std::endl;
            option_nets = false;
        }
        return new NeuralNetwork{};
    }();
    return *network;
}

std::vector<ScoredMove> forward_symmetry(NeuralNetwork&, const PlayoutPosition& position,
                                         const InputPlanes& planes, int symmetry) {
    OpenCLBackend& backend = opencl_backend_instance();
    return opencl_forward_symmetry(backend, backend.layers, position, planes, symmetry);
}

void opencl_thread_init() { opencl_thread_init(opencl_backend_instance()); }

void wait_evaluations_idle() { wait_evaluations_idle(opencl_backend_instance()); }

}  // namespace korvi
