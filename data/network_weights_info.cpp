/*
 * Sets the trained-weights flag at compile time, by whether KORVI_WEIGHTS_FILE is defined.
 */
#include "data/network_weights.h"

namespace korvi {

#if defined(KORVI_WEIGHTS_FILE)
const int kNetworkWeightsTrained = 1;
#else
const int kNetworkWeightsTrained = 0;
#endif

}  // namespace korvi
