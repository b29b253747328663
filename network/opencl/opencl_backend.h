#pragma once
// Set-up of the OpenCL back end: device choice, program build, the weights as
// read-only device buffers, and one command queue and kernel set per thread.
// The forward pass over all this is network/opencl/opencl_forward.h.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "network/opencl/opencl_api.h"

namespace korvi {

// One convolution layer on the device: buffers[0] the filters
// (outputs x channels x k x k, network/weights.h order), buffers[1] the biases.
struct ConvLayer {
    int32_t channels = 0;
    int32_t outputs = 0;
    int32_t filter_size = 0;
    std::vector<cl::Buffer> buffers;
};

// The process-wide back end. After opencl_initialize only in_flight changes.
struct OpenCLBackend {
    std::vector<ConvLayer> layers;  // 14 after init_network
    cl::Program program;
    // Set-up reached its end: default platform, context and device chosen and
    // the program built. Nothing else of the back end may be used before.
    bool ready = false;
    // Why set-up ended early (the failing call and its code), for the
    // engine's one-line summary; empty when ready.
    std::string failure;
    // Preferred work-group size multiple of convolve3 on the device; 0 until ready.
    int32_t wavefront = 0;
    // Network evaluations between their start and their end, over all threads.
    // Atomic; raised and lowered only by EvaluationInFlight.
    std::atomic<int32_t> in_flight{0};
};

// One search thread's OpenCL objects, used by that thread alone. Members in
// this order so that the kernels are released before their queue.
struct ThreadData {
    cl::CommandQueue queue;
    cl::Kernel convolve3;
    cl::Kernel convolve5;
    cl::Kernel merge;
    // The evaluations this thread has started and not finished (0 or 1).
    std::atomic<int32_t> in_flight{0};
};

// The back end, created and set up (opencl_initialize) on the first call;
// never freed. A cl::Error of set-up is written to stderr and leaves the back
// end not ready. No lock: the first call comes from main before any search
// thread exists.
OpenCLBackend& opencl_backend_instance();

// Lists platforms and devices on stderr, picks the best scoring device, makes
// it the default, builds the program and sets the calling thread up. Failures
// that end set-up early (no platform or device, program creation or build)
// are reported on stderr and leave ready false; other cl::Error escape.
void opencl_initialize(OpenCLBackend& backend);

// Gives the calling thread its ThreadData once (released when the thread
// ends); does nothing when the back end is not ready. cl::Error escapes.
void opencl_thread_init(OpenCLBackend& backend);

// The calling thread's ThreadData, or null before opencl_thread_init.
ThreadData* opencl_thread_data();

// Appends a layer when `layer` is not below layers.size(), then a read-only
// device buffer of `count` floats copied from `data` to the last layer.
// Needs a ready back end (the default context).
void push_weights(std::vector<ConvLayer>& layers, size_t layer, size_t count, const float* data);
// A 128 -> 128 3x3 layer from its filters and biases.
void add_conv3_layer(std::vector<ConvLayer>& layers, const float* weights, const float* biases);
// The 14 layers of a whole network in network/weights.h layout.
void register_layers(std::vector<ConvLayer>& layers, const float* weights);

// Device choice, exposed for its table of cases.
// The number after the first word of a platform version text ("OpenCL 1.2
// anything" gives 1.2), 0 when none follows.
float platform_version_number(const std::string& version);
// 1000 each for "advanced micro devices", "amd", "nvidia" in the vendor text,
// 500 for "intel" (case ignored, several may add up), 100 for a device of
// exactly the GPU type, then 10 x the platform version, truncated.
int device_score(const std::string& vendor, cl_device_type type, float platform_version);
// "CPU", "GPU" or, for any other type value, "R U SERIOUS?".
const char* device_type_name(cl_device_type type);
// Without trailing, then leading, white space of the current locale.
std::string trim_whitespace(const std::string& text);

}  // namespace korvi
