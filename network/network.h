#pragma once
// The policy network as the search and the tools see it. All of this is
// independent of where the arithmetic runs: the back end (processor or
// OpenCL) is chosen by what an executable links, and provides
// `init_network`, `forward_symmetry` and the two thread hooks.

#include <array>
#include <cstdint>
#include <vector>

#include "board/position.h"
#include "network/scored_move.h"
#include "network/symmetry.h"

namespace korvi {

// The process-wide network handle. It carries no data: the weights are
// compiled in and the back end keeps its own set-up.
struct NeuralNetwork {};

// One input plane: bit y * 19 + x of 361 for the point in column x, row y
// (as vertex_at numbers them, row 0 = board row 1), in six words: word
// bit / 64, bit bit % 64.
using BitPlane = std::array<uint64_t, 6>;
constexpr int kNetInputPlanes = 24;
// The 24 input planes of a position, own = side to move:
//   0 empty; 1 own stone; 2 opponent stone;
//   3-6 own stone whose string has 1, 2, 3, 4+ liberties; 7-10 the same, opponent;
//   11-14 empty point where the side to move would have 1, 2, 3, 4+ liberties;
//   15-18 the same if the opponent played there;
//   19 ladder point; 20 ko point; 21 last move; 22 move before it;
//   23 white stone, when |komi| > 0.5 and no handicap.
using InputPlanes = std::array<BitPlane, kNetInputPlanes>;

inline void plane_set(BitPlane& plane, int bit) { plane[bit >> 6] |= uint64_t(1) << (bit & 63); }
inline bool plane_test(const BitPlane& plane, int bit) { return (plane[bit >> 6] >> (bit & 63)) & 1; }

// First thing in main, before any other thread exists, with the argument
// vector main received: lets the back end prepare the process before the
// rest of start-up. The processor back end starts its matrix library here,
// and may start the program again once to give the library a better kernel
// set (network/blas/blas_library.h); the OpenCL back end does nothing.
void network_process_start(char** argv);

// Builds the back end on the first call (no lock: main makes it before any
// search thread exists) and returns the one handle; later calls return it at once.
NeuralNetwork& init_network();

// Sets the bits of planes for a 19x19 position; planes must be all zero on
// entry (only bits are set). The board size is not checked. The position is
// read only (the move tests run on a private copy of its board).
void input_planes(const PlayoutPosition& position, InputPlanes& planes);

// One network pass of planes seen through symmetry (0..7, unchecked): for every
// empty point of the 19x19 position in increasing vertex order, its
// probability and vertex. Never holds a pass. Runs on the calling thread;
// safe on many threads at once.
std::vector<ScoredMove> forward_symmetry(NeuralNetwork& net, const PlayoutPosition& position,
                                         const InputPlanes& planes, int symmetry);

// Thread hooks of the search. Every search thread calls opencl_thread_init
// when it starts (the OpenCL back end gives the thread its own command queue
// and kernels, once per thread) and, after the search's run flag is cleared,
// wait_evaluations_idle before it is joined (returns when no network pass is
// in flight on any thread). Both are no-ops in the processor back end.
void opencl_thread_init();
void wait_evaluations_idle();

// Mode 1: one pass under a random symmetry; mode 2: the mean of all eight.
// Other board sizes than 19 give an empty list (no random draw).
std::vector<ScoredMove> evaluate_position(NeuralNetwork& net, const PlayoutPosition& position,
                                         int mode);

}  // namespace korvi
