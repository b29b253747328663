#pragma once
// The device program of the OpenCL back end, as source text compiled in.
//
// One network layer is two launches. convolve5 / convolve3 (global size
// (channels, outputs, 19), local size (8, g, 1)): a work item is one input
// plane, one output plane and one board row; a work group stages the rows of
// its 8 input planes in local memory once for its g output lanes and writes,
// per output and point, the sum over those 8 planes into the merge buffer at
// ((c / 8) * 361 + point) * outputs + o. merge (global size (outputs, 361))
// adds the channels / 8 partial sums, the bias and the ELU into
// out[o * 361 + point]. The board is fixed at 19 x 19; channels must be a
// multiple of 8 and outputs a multiple of g (not checked on the device).
//
// Arguments: convolve*(in, merge, weights, __local channel_buff (8 * k * W
// floats, W = 19 for 5x5, 21 for 3x3), __local row_buff (g * 8 * 7 floats));
// merge(in, out, __constant biases, int channel_groups).

#include <string>

namespace korvi {

// Set by a static initialiser before main runs; read-only afterwards.
extern std::string kernel_source;

}  // namespace korvi
