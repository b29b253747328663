/*
 * Sets up OpenCL once per process and gives each thread its own queue and kernels.
 * opencl_backend_instance runs opencl_initialize on first use, which scores the devices, makes the
 * best one the default and builds the program. After that, opencl_thread_init fills the calling
 * thread's slot and register_layers copies the weights into device buffers. The ready flag gates
 * the thread set-up, and failure keeps the reason when set-up ends early.
 */
#include "network/opencl/opencl_backend.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <locale>
#include <memory>

#include "network/opencl/kernel_source.h"
#include "network/weights.h"

namespace korvi {

namespace {

// One back end per process, so one slot per thread; the record goes with its thread.
thread_local std::unique_ptr<ThreadData> thread_slot;

// Only the text is lowered, so word must already be in lower case. The unsigned char parameter
// matters because tolower is undefined for negative values.
bool contains_ignoring_case(const std::string& text, const char* word) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

std::string call_and_code(const cl::Error& e) {
    return std::string(e.what()) + ": " + std::to_string(e.err());
}

// The best candidate so far. Starting at score 0 means that a device must score above zero to be
// picked at all.
struct Choice {
    cl::Platform platform;
    cl::Device device;
    float version = 0.0f;
    int score = 0;
};

// Steps 1-6: every platform and device on stderr, and the best device.
// Returns false when set-up ends (no platform list).
bool list_and_choose(Choice& best, std::string& failure) {
    std::vector<cl::Platform> platforms;
    // Only the platform list and the device lists have handlers here. An error from one of the
    // property queries passes through to opencl_backend_instance, which records it.
    try {
        cl::Platform::get(&platforms);
    } catch (const cl::Error& e) {
        std::cerr << e.what() << std::endl;
        failure = call_and_code(e);
        return false;
    }
    std::cerr << "Detected " << platforms.size() << " OpenCL platforms" << std::endl;
    for (const cl::Platform& platform : platforms) {
        const std::string version = platform.getInfo<CL_PLATFORM_VERSION>();
        std::cerr << "Platform version: " << version << std::endl;
        std::cerr << "Platform profile: " << platform.getInfo<CL_PLATFORM_PROFILE>() << std::endl;
        std::cerr << "Platform name:    " << platform.getInfo<CL_PLATFORM_NAME>() << std::endl;
        std::cerr << "Platform vendor:  " << platform.getInfo<CL_PLATFORM_VENDOR>() << std::endl;
        const float number = platform_version_number(version);

        std::vector<cl::Device> devices;
        try {
            platform.getDevices(CL_DEVICE_TYPE_ALL, &devices);
        } catch (const cl::Error& e) {
            std::cerr << "Error getting device: " << e.what() << ": " << e.err() << std::endl;
            // A platform whose devices cannot be listed is skipped, and the search goes on with
            // the next one.
            devices.clear();
        }
        for (const cl::Device& device : devices) {
            const std::string vendor = device.getInfo<CL_DEVICE_VENDOR>();
            const cl_device_type type = device.getInfo<CL_DEVICE_TYPE>();
            const int score = device_score(vendor, type, number);
            std::cerr << "Device name:   " << trim_whitespace(device.getInfo<CL_DEVICE_NAME>())
                      << std::endl;
            std::cerr << "Device type:   " << device_type_name(type) << std::endl;
            std::cerr << "Device vendor: " << vendor << std::endl;
            std::cerr << "Device driver: " << device.getInfo<CL_DRIVER_VERSION>() << std::endl;
            std::cerr << "Device speed:  " << device.getInfo<CL_DEVICE_MAX_CLOCK_FREQUENCY>()
                      << " Mhz" << std::endl;
            std::cerr << "Device cores:  " << device.getInfo<CL_DEVICE_MAX_COMPUTE_UNITS>()
                      << " CU" << std::endl;
            std::cerr << "Device score:  " << score << std::endl;
            // Strictly greater: a tie keeps the earlier device.
            if (score > best.score) best = Choice{platform, device, number, score};
        }
    }
    return true;
}

}  // namespace

// Reads the number after the first blank, so "OpenCL 1.2 xyz" gives 1.2. Text without a blank or
// without a number there gives 0, which merely adds nothing to the device score.
float platform_version_number(const std::string& version) {
    const size_t blank = version.find(' ');
    if (blank == std::string::npos) return 0.0f;
    const char* start = version.c_str() + blank + 1;
    char* end = nullptr;
    const float number = std::strtof(start, &end);
    return end == start ? 0.0f : number;
}

// The vendor weighs most, then the GPU type, then the platform version. A GPU from a vendor worth
// 1000 on a 1.2 platform gets 1000 + 100 + 12 = 1112, while a device that matches no vendor and is
// no GPU still gets 12 and remains eligible.
int device_score(const std::string& vendor, cl_device_type type, float platform_version) {
    int score = 0;
    if (contains_ignoring_case(vendor, "advanced micro devices")) score += 1000;
    if (contains_ignoring_case(vendor, "amd")) score += 1000;
    if (contains_ignoring_case(vendor, "nvidia")) score += 1000;
    if (contains_ignoring_case(vendor, "intel")) score += 500;
    if (type == CL_DEVICE_TYPE_GPU) score += 100;
    return static_cast<int>(static_cast<float>(score) + 10.0f * platform_version);
}

const char* device_type_name(cl_device_type type) {
    if (type == CL_DEVICE_TYPE_CPU) return "CPU";
    if (type == CL_DEVICE_TYPE_GPU) return "GPU";
    return "R U SERIOUS?";
}

// The end is trimmed first and then bounds the scan from the front, so a text of blanks only gives
// an empty string.
std::string trim_whitespace(const std::string& text) {
    const std::locale locale;
    const auto blank = [&](char c) { return std::isspace(c, locale); };
    size_t end = text.size();
    while (end > 0 && blank(text[end - 1])) --end;
    size_t start = 0;
    while (start < end && blank(text[start])) ++start;
    return text.substr(start, end - start);
}

// The static's initialiser runs once even if several threads arrive together. The object is never
// deleted, so its OpenCL handles are not released during static destruction. Callers get a
// reference even when set-up failed and must look at ready.
OpenCLBackend& opencl_backend_instance() {
    static OpenCLBackend* const backend = [] {
        OpenCLBackend* created = new OpenCLBackend();
        // A failure that set-up does not report itself must not escape a
        // function-local static (it would be retried on every later call).
        try {
            opencl_initialize(*created);
        } catch (const cl::Error& e) {
            created->failure = call_and_code(e);
            // opencl_initialize sets ready before its last steps, so an exception from those has
            // to clear it again.
            created->ready = false;
        }
        return created;
    }();
    return *backend;
}

void opencl_initialize(OpenCLBackend& backend) {
    // 1-7. Listing and choice; no usable device ends set-up silently.
    Choice best;
    // An empty platform list is not an error here: the score then stays at 0 and the next test
    // ends set-up.
    if (!list_and_choose(best, backend.failure)) return;
    if (best.score <= 0) {
        backend.failure = "no device with a positive score";
        return;
    }

    // 8-9. The chosen device becomes the default of the OpenCL layer.
    cl::Platform::setDefault(best.platform);
    std::cerr << "Selected platform: " << best.platform.getInfo<CL_PLATFORM_NAME>() << std::endl;
    std::cerr << "Selected device: " << trim_whitespace(best.device.getInfo<CL_DEVICE_NAME>())
              << std::endl;
    char capability[32];
    std::snprintf(capability, sizeof capability, "%2.1f", best.version);
    std::cerr << "with OpenCL " << capability << " capability" << std::endl;
    // The program, the queues and the weight buffers are created without naming a context of their
    // own, so the defaults must be in place before any of them. The context holds just the chosen
    // device, which is therefore the only one the program is built for.
    cl::Context::setDefault(cl::Context(best.device));
    cl::Device::setDefault(best.device);

    // 10-11. The program.
    try {
        backend.program = cl::Program(kernel_source);
    } catch (const cl::Error& e) {
        std::cerr << "Error getting kernels: " << e.what() << ": " << e.err() << std::endl;
        backend.failure = call_and_code(e);
        return;
    }
    try {
        // The relaxed options let the device compiler fuse and reorder arithmetic, so results may
        // differ slightly from those of the processor.
        backend.program.build("-cl-mad-enable -cl-fast-relaxed-math -cl-no-signed-zeros");
    } catch (const cl::Error& e) {
        backend.failure = call_and_code(e);
        // The build log is the only place where the compiler's messages appear; the stored failure
        // has just the call and its code.
        std::cerr << "Error building: " << std::endl
                  << backend.program.getBuildInfo<CL_PROGRAM_BUILD_LOG>(cl::Device::getDefault())
                  << std::endl;
        return;
    }

    // 12-13. The calling thread's objects, and the device's preferred width.
    backend.ready = true;
    // This needs ready to be true, otherwise it returns without filling the slot and the query
    // below would go through a null pointer.
    opencl_thread_init(backend);
    backend.wavefront = static_cast<int32_t>(
        thread_slot->convolve3.getWorkGroupInfo<CL_KERNEL_PREFERRED_WORK_GROUP_SIZE_MULTIPLE>(
            cl::Device::getDefault()));
    std::cerr << "Wavefront/Warp size: " << backend.wavefront << std::endl;
}

void opencl_thread_init(OpenCLBackend& backend) {
    // Repeated calls on a thread cost nothing. A call made before set-up has succeeded leaves the
    // slot empty, so a later call can still fill it.
    if (thread_slot || !backend.ready) return;
    auto data = std::make_unique<ThreadData>();
    // A kernel object stores its arguments, so threads sharing one would overwrite each other's
    // between setting and launching. The names must match the __kernel functions in the program
    // text.
    data->convolve3 = cl::Kernel(backend.program, "convolve3");
    data->convolve5 = cl::Kernel(backend.program, "convolve5");
    data->merge = cl::Kernel(backend.program, "merge");
    data->queue = cl::CommandQueue(cl::Context::getDefault(), cl::Device::getDefault());
    // The slot is filled last, so an exception above leaves it empty rather than half built.
    thread_slot = std::move(data);
}

// Null on a thread whose slot has not been filled. The thread owns the record, so the pointer must
// not be used after that thread ends.
ThreadData* opencl_thread_data() { return thread_slot.get(); }

// Appends one buffer of count floats to the last layer, after starting a new layer if the index is
// past the end. The index must therefore be that of the last layer or of the next one; an earlier
// index would still add to the last.
void push_weights(std::vector<ConvLayer>& layers, size_t layer, size_t count, const float* data) {
    if (layer >= layers.size()) layers.emplace_back();
    // The bindings take a non-const host pointer; COPY_HOST_PTR only reads it.
    layers.back().buffers.emplace_back(CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                       count * sizeof(float), const_cast<float*>(data));
}

void add_conv3_layer(std::vector<ConvLayer>& layers, const float* weights, const float* biases) {
    // The index is taken once, before the first push. That push creates the layer and the second
    // finds it present, so buffer 0 holds the filters and buffer 1 the biases.
    const size_t index = layers.size();
    push_weights(layers, index, size_t(kFilters) * kFilters * 9, weights);
    push_weights(layers, index, kFilters, biases);
    layers.back().channels = kFilters;
    layers.back().outputs = kFilters;
    layers.back().filter_size = 3;
}

// Appends the layers in network order, so list positions equal layer numbers only if the list was
// empty on entry. The default context must already be set, because the buffers are created in it.
void register_layers(std::vector<ConvLayer>& layers, const float* weights) {
    for (int l = 0; l < kLayerCount; ++l) {
        const LayerShape shape = layer_shape(l);
        // The first and last layers take their sizes from layer_shape; those between share the
        // fixed 3x3 shape.
        if (l > 0 && l < kLayerCount - 1) {
            add_conv3_layer(layers, layer_filters(weights, l), layer_biases(weights, l));
            continue;
        }
        const size_t index = layers.size();
        push_weights(layers, index, layer_weight_count(l), layer_filters(weights, l));
        push_weights(layers, index, size_t(shape.outputs), layer_biases(weights, l));
        layers.back().channels = shape.channels;
        layers.back().outputs = shape.outputs;
        layers.back().filter_size = shape.filter_size;
    }
}

}  // namespace korvi
