// The tests' main: the network back end is prepared as the program does it,
// so the network tests run on the kernel set the program chooses.

#include <gtest/gtest.h>

#include "network/network.h"

int main(int argc, char** argv) {
    korvi::network_process_start(argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
