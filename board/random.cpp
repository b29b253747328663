#include "board/random.h"

#include <atomic>
#include <ctime>

namespace korvi {

Taus88Rng make_taus88(int32_t seed) {
    if (seed == -1) seed = static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr)));
    return taus88_from_seed(seed);
}

Taus88Rng seed_thread_generator() {
    static std::atomic<uint32_t> threads_seeded{0};
    const uint32_t index = threads_seeded.fetch_add(1, std::memory_order_relaxed);
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    // The first thread gets the plain time seed; later ones are spread by a
    // golden-ratio step. The seed products are bijective, so distinct seeds
    // give distinct states.
    return taus88_from_seed(static_cast<int32_t>(now + index * 0x9E3779B9u));
}

}  // namespace korvi
