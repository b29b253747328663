#pragma once
// A candidate move with its prior: what the network returns and what node
// expansion links into the tree. It lives at the network level because the
// network is the lowest layer that produces it; the search includes this.

#include <cstdint>

namespace korvi {

struct ScoredMove {
    float prior;
    int32_t vertex;
};

// Lexicographic: by prior, then by vertex.
inline bool operator<(const ScoredMove& a, const ScoredMove& b) {
    if (a.prior != b.prior) return a.prior < b.prior;
    return a.vertex < b.vertex;
}
inline bool operator==(const ScoredMove& a, const ScoredMove& b) {
    return a.prior == b.prior && a.vertex == b.vertex;
}

}  // namespace korvi
