#include "network/weights.h"

#include "data/network_weights.h"

namespace korvi {

static_assert(sizeof(float) == 4, "weights are float32");

const float* network_weights() {
    // The assembler aligns the data to 64 bytes, so it is a valid float array.
    return reinterpret_cast<const float*>(korvi_network_weights_data);
}

bool network_weights_are_placeholder() { return kNetworkWeightsTrained == 0; }

}  // namespace korvi
