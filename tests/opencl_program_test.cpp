// korvi_opencl on a machine without a usable OpenCL platform: it says why,
// runs on without the network, and network commands fail with a reply.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OpenCLProgram, NoPlatformDisablesTheNetworkAndKeepsPlaying) {
    char dir_template[] = "/tmp/korvi_opencl_XXXXXX";
    const std::filesystem::path dir = mkdtemp(dir_template);
    // The ICD loader finds its drivers in this (empty) folder only.
    std::filesystem::create_directory(dir / "vendors");
    std::ofstream(dir / "in") << "name\npredict\nplay b d4\nquit\n";
    const std::string command = "OCL_ICD_VENDORS='" + (dir / "vendors").string() + "' '" +
                                KORVI_OPENCL_BINARY + "' -g --noponder < '" + (dir / "in").string() +
                                "' > '" + (dir / "out").string() + "' 2> '" +
                                (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    const std::string out = read_file(dir / "out");
    const std::string err = read_file(dir / "err");
    std::filesystem::remove_all(dir);

    if (err.find("Detected ") != std::string::npos) {
        GTEST_SKIP() << "this OpenCL loader does not take its drivers from OCL_ICD_VENDORS";
    }
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(out, "= Korvi\n\n? no usable OpenCL device: network unavailable\n\n= \n\n= \n\n");
    EXPECT_NE(err.find("Initializing OpenCL\nclGetPlatformIDs\n"), std::string::npos) << err;
    EXPECT_NE(err.find("OpenCL unavailable (clGetPlatformIDs: "), std::string::npos) << err;
    EXPECT_NE(err.find("): neural networks disabled\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("Transfering weights"), std::string::npos) << err;
}

}  // namespace
