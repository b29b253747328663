/*
 * Evaluates one position with the network, prints the candidates with the highest prior and
 * returns the full list.
 */
#include "tools/predict.h"

#include <algorithm>

#include "board/log.h"
#include "network/network.h"

namespace korvi {

std::vector<ScoredMove> predict_run(const PlayoutPosition& position) {
    std::vector<ScoredMove> moves = evaluate_position(init_network(), position, 2);
    // Sorting and cutting a copy leaves the returned list complete and in evaluation order.
    std::vector<ScoredMove> best = moves;
    std::stable_sort(best.begin(), best.end(),
                     [](const ScoredMove& a, const ScoredMove& b) { return a.prior > b.prior; });
    if (best.size() > 10) best.resize(10);
    for (const ScoredMove& move : best)
        log_printf("%s %.2f%%\n", vertex_text(position, move.vertex).c_str(), move.prior * 100.0);
    return moves;
}

}  // namespace korvi
