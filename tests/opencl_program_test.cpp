// korvi_opencl as a whole: a search whose threads evaluate on the device, and
// a machine without a usable OpenCL platform, where it says why, plays on
// without the network and network commands fail with a reply.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/scratch_dir.h"

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs korvi_opencl on `input` with `environment` (assignments for the shell).
ProgramRun run_opencl(const std::string& environment, const std::string& args, const std::string& input) {
    const std::filesystem::path dir = korvi::test::make_scratch_dir("korvi_opencl");
    std::filesystem::create_directory(dir / "vendors");
    std::ofstream(dir / "in") << input;
    std::string env = environment;
    for (size_t at; (at = env.find("$DIR")) != std::string::npos;) env.replace(at, 4, dir.string());
    const std::string command = env + " '" + KORVI_OPENCL_BINARY + "' " + args + " < '" +
                                (dir / "in").string() + "' > '" + (dir / "out").string() +
                                "' 2> '" + (dir / "err").string() + "'";
    ProgramRun run;
    run.status = std::system(command.c_str());
    run.out = read_file(dir / "out");
    run.err = read_file(dir / "err");
    std::filesystem::remove_all(dir);
    return run;
}

TEST(OpenCLProgram, SearchThreadsEvaluateOnTheDevice) {
    // Corner moves leave the opening book, so genmove really searches.
    const ProgramRun run = run_opencl("POCL_MAX_PTHREAD_COUNT=4", "-g -t 3 -p 12 --noponder",
                               "play b a1\nplay w t19\nplay b a19\nplay w t1\ngenmove b\nquit\n");
    if (run.err.find("Transfering weights to GPU...done") == std::string::npos) {
        GTEST_SKIP() << "no OpenCL platform with a usable device:\n" << run.err;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::regex_match(run.out, std::regex("(= \n\n){4}= [a-hj-t][0-9]+\n\n= \n\n")))
        << run.out;
    EXPECT_NE(run.err.find(" visits, "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Search stopped"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Error in"), std::string::npos) << run.err;
}

TEST(OpenCLProgram, NoPlatformDisablesTheNetworkAndKeepsPlaying) {
    // The ICD loader finds its drivers in this (empty) folder only.
    const ProgramRun run = run_opencl("OCL_ICD_VENDORS='$DIR/vendors'", "-g --noponder",
                               "name\npredict\nplay b d4\nquit\n");
    if (run.err.find("Detected ") != std::string::npos) {
        GTEST_SKIP() << "this OpenCL loader does not take its drivers from OCL_ICD_VENDORS";
    }
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "= Korvi\n\n? no usable OpenCL device: network unavailable\n\n= \n\n= \n\n");
    EXPECT_NE(run.err.find("Initializing OpenCL\nclGetPlatformIDs\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("OpenCL unavailable (clGetPlatformIDs: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("): neural networks disabled\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Transfering weights"), std::string::npos) << run.err;
}

}  // namespace
