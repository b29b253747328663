#pragma once
// The embedded network weights file (data/network_weights.S); use
// network/weights.h for the typed view.

extern "C" {
extern const char korvi_network_weights_data[];
extern const char korvi_network_weights_end[];
}

namespace korvi {

// 1 when the build embedded a trained weights file, 0 when it embedded zeros.
extern const int kNetworkWeightsTrained;

}  // namespace korvi
