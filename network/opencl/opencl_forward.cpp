/*
 * Evaluates a board position on the OpenCL device. opencl_forward_symmetry turns the planes into
 * floats, opencl_forward_pass checks and pads them and counts the evaluation, and run_layers
 * queues the layers through run_layer, handing each layer's output buffer to the next as input.
 * The host waits once, after queuing the read of the result. Queue and kernels belong to the
 * calling thread; the back end's in_flight count is shared between threads.
 */
#include "network/opencl/opencl_forward.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "network/backend.h"
#include "network/softmax.h"

namespace korvi {

namespace {

constexpr size_t kStripFloats3 = 8 * 3 * 21;  // convolve3's padded strip
constexpr size_t kStripFloats5 = 8 * 5 * 19;
constexpr size_t kRowFloatsPerLane = 8 * 7;

}  // namespace

int group_width(int wavefront, int outputs) {
    int g = 32;
    if (wavefront < 64) {
        g = 1;
        while (g * 2 <= wavefront / 2) g *= 2;
    }
    // Capping comes before the divisor search: 32 with 3 outputs becomes 3, while 32 with 48
    // outputs falls to 24.
    g = std::min(g, outputs);
    while (g > 1 && outputs % g != 0) --g;
    return std::max(g, 1);
}

void run_layer(ThreadData& thread, int filter_size, int channels, int outputs, int g,
               const cl::Buffer& in, const cl::Buffer& out, const cl::Buffer& merge,
               const std::vector<cl::Buffer>& layer_buffers) {
    cl::Kernel& convolve = filter_size == 3 ? thread.convolve3 : thread.convolve5;
    const size_t strip = filter_size == 3 ? kStripFloats3 : kStripFloats5;
    try {
        // An enqueued kernel keeps the arguments it was enqueued with, so the same kernel object
        // can take the next layer's while earlier layers are still queued.
        convolve.setArg(0, in);
        convolve.setArg(1, merge);
        convolve.setArg(2, layer_buffers.at(0));
        convolve.setArg(3, cl::Local(strip * sizeof(float)));
        convolve.setArg(4, cl::Local(size_t(g) * kRowFloatsPerLane * sizeof(float)));
        // The group must divide the launch, so channels has to be a multiple of 8 (24 and 128
        // are). No events link this launch to the merge below; their order rests on the queue.
        thread.queue.enqueueNDRangeKernel(convolve, cl::NullRange,
                                          cl::NDRange(channels, outputs, 19),
                                          cl::NDRange(8, g, 1));
    } catch (const cl::Error& e) {
        std::cerr << "Error in convolve: " << e.what() << ": " << e.err() << std::endl;
        return;
    }
    try {
        thread.merge.setArg(0, merge);
        thread.merge.setArg(1, out);
        thread.merge.setArg(2, layer_buffers.at(1));
        // The number of 8-channel groups whose partial sums are added up: 16 for 128 channels, 3
        // for 24.
        thread.merge.setArg(3, static_cast<cl_int>(channels / 8));
        // Three outputs give groups of 3 x 19; above 8, outputs must be a multiple of 8.
        thread.queue.enqueueNDRangeKernel(thread.merge, cl::NullRange, cl::NDRange(outputs, 361),
                                          cl::NDRange(std::min(outputs, 8), 19));
    } catch (const cl::Error& e) {
        std::cerr << "Error in merge: " << e.what() << ": " << e.err() << std::endl;
    }
}

namespace {

// Steps 4-7 of a pass: buffers, the layers, the copy of the result and the
// one wait that covers the copy and the read.
void run_layers(ThreadData& thread, int wavefront, const std::vector<ConvLayer>& layers,
                std::vector<float>& host_input, std::vector<float>& output) {
    constexpr size_t activation_bytes = size_t(kActivationFloats) * sizeof(float);
    const size_t output_bytes = output.size() * sizeof(float);
    cl::Buffer current(CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR | CL_MEM_HOST_NO_ACCESS,
                       activation_bytes, host_input.data());
    cl::Buffer scratch(CL_MEM_READ_WRITE | CL_MEM_HOST_NO_ACCESS, activation_bytes);
    const cl::Buffer merge(CL_MEM_READ_WRITE | CL_MEM_HOST_NO_ACCESS, kMergeBytes);
    // The activation buffers are closed to the host, so the final planes are copied here to be
    // read.
    const cl::Buffer result(CL_MEM_WRITE_ONLY, output_bytes);

    for (const ConvLayer& layer : layers) {
        run_layer(thread, layer.filter_size, layer.channels, layer.outputs,
                  group_width(wavefront, layer.outputs), current, scratch, merge, layer.buffers);
        // Exchanges handles, not data: current becomes what this layer wrote, and the next layer
        // overwrites this one's input.
        std::swap(current, scratch);
    }
    thread.queue.enqueueCopyBuffer(current, result, 0, 0, output_bytes);
    try {
        // Does not block, so output must keep its storage until finish returns.
        thread.queue.enqueueReadBuffer(result, CL_FALSE, 0, output_bytes, output.data());
        thread.queue.finish();
    } catch (const cl::Error&) {
        // A read may still be writing into output: drain before it is freed.
        try {
            thread.queue.finish();
        } catch (const cl::Error&) {
        }
        throw;
    }
}

}  // namespace

std::vector<float> opencl_forward_pass(OpenCLBackend& backend, const std::vector<ConvLayer>& layers,
                                       const std::vector<float>& input) {
    if (!backend.ready) throw std::runtime_error("no usable OpenCL device: network unavailable");
    if (layers.empty() || input.size() > size_t(kActivationFloats)) {
        throw std::invalid_argument("OpenCL forward pass: no layers or input too large");
    }
    // Full size even for a short input, because the device buffer copies all 46,208 floats; 24
    // planes fill only the first 8,664.
    std::vector<float> host_input(kActivationFloats, 0.0f);
    std::copy(input.begin(), input.end(), host_input.begin());
    std::vector<float> output(size_t(layers.back().outputs) * 361);
    try {
        // A thread that skipped its set-up (a tool, a test) gets it here.
        opencl_thread_init(backend);
        ThreadData& thread = *opencl_thread_data();
        // Scoped inside the try, so both counts are lowered before the handler below runs.
        const EvaluationInFlight counted(thread.in_flight, backend.in_flight);
        run_layers(thread, backend.wavefront, layers, host_input, output);
    } catch (const cl::Error& e) {
        // A search thread's failure report keeps only what(): the driver's
        // code goes into the text.
        throw std::runtime_error(std::string("OpenCL pass failed: ") + e.what() + ": " +
                                 std::to_string(e.err()));
    }
    return output;
}

std::vector<ScoredMove> opencl_forward_symmetry(OpenCLBackend& backend,
                                                const std::vector<ConvLayer>& layers,
                                                const PlayoutPosition& position,
                                                const InputPlanes& planes, int symmetry) {
    std::vector<float> input(size_t(kNetInputPlanes) * kNetPoints);
    planes_to_input(planes, symmetry, input.data());
    const std::vector<float> output = opencl_forward_pass(backend, layers, input);
    std::vector<float> probabilities(kNetPoints);
    // Reads only the first 361 floats, the first output plane; any further planes are ignored.
    softmax(output.data(), probabilities.data(), kNetPoints);
    return scored_empty_points(position, probabilities.data(), symmetry);
}

// Spins without blocking new evaluations, so one may start right after this returns.
void wait_evaluations_idle(OpenCLBackend& backend) {
    while (backend.in_flight.load(std::memory_order_acquire) > 0) std::this_thread::yield();
}

}  // namespace korvi
