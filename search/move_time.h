#pragma once
// How one move spends its thinking budget. The budget is the whole move, from
// reading the command to the reply; besides the simulations it has to hold
// the root's network passes and the wind-down after the stop (a network pass
// still running on some thread, the final choice, the report). On short
// budgets the root takes fewer passes, down to one, then none: the whole
// search goes without the network.

#include <cstdint>

namespace korvi {

// The root's network passes (0: feature priors, no network in this search)
// and when the main loop stops, counted from the move's start.
struct MoveTimePlan {
    int root_passes;
    int64_t stop_us;
};

// Cost of finishing a move besides a network pass in flight: joining the
// threads, the report, playing the move and the reply.
constexpr int64_t kWindDownUs = 5000;
// What a pass is taken to cost until one has been measured.
constexpr int64_t kUnmeasuredPassUs = 100000;

// The root gets at most half of what the budget holds after the wind-down,
// and no more than eight passes; the loop stops a wind-down and one and a
// half passes before the budget ends. A budget of 0 or less stops after the
// first simulation.
MoveTimePlan plan_move_time(int64_t budget_us, bool network, int64_t pass_us,
                            int64_t wind_down_us);
// The stop of plan_move_time alone; the loop asks it again as the cost of a
// pass changes with the machine's load during the search.
int64_t search_stop_us(int64_t budget_us, bool network, int64_t pass_us, int64_t wind_down_us);

// Process-wide estimate of one network pass on this machine under its
// current load, from the root evaluations timed so far: a slower measurement
// is taken at once, a faster one halfway.
int64_t network_pass_estimate_us();
void record_network_passes(int passes, int64_t elapsed_us);
// A move that went without the network for lack of time lowers the estimate
// by an eighth, so that one slow measurement (a busy moment of the machine)
// does not keep the network out of every later short move.
void note_network_skipped();
// Back to unmeasured (tests).
void reset_network_pass_estimate();

}  // namespace korvi
