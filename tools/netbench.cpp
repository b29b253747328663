/*
 * Times 1000 evaluations of one position in a row and logs the rate; the network is obtained
 * before the clock starts, so that step is not counted.
 */
#include "tools/netbench.h"

#include "board/clock.h"
#include "board/log.h"
#include "network/network.h"

namespace korvi {

int netbench_run(const PlayoutPosition& position) {
    constexpr int kEvaluations = 1000;
    NeuralNetwork& net = init_network();
    TimeStamp start, end;
    timestamp_now(start);
    for (int i = 0; i < kEvaluations; ++i) evaluate_position(net, position, 1);
    timestamp_now(end);
    const int t = timestamp_diff_cs(start, end);
    // 1000 evaluations times 100 centiseconds per second gives the 100000: t = 250 yields 400 per
    // second.
    const int rate = t > 0 ? static_cast<int>(100000.0 / t) : 0;
    log_printf("%d predictions in %5.2f seconds -> %d p/s\n", kEvaluations, t * 0.01, rate);
    return t;
}

}  // namespace korvi
