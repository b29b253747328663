// Set-up of the OpenCL back end: the device score, the texts it prints, the
// work-group width, and the per-thread objects.

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "network/opencl/kernel_source.h"
#include "network/opencl/opencl_backend.h"
#include "network/opencl/opencl_forward.h"

namespace korvi {
namespace {

TEST(OpenCLSetup, DeviceScore) {
    struct Case {
        const char* vendor;
        cl_device_type type;
        const char* platform_version;
        int score;
    };
    const Case cases[] = {
        {"Some Vendor", CL_DEVICE_TYPE_GPU, "OpenCL 1.2 extra words", 112},
        {"Some Vendor", CL_DEVICE_TYPE_CPU, "OpenCL", 0},
        {"Some Vendor", CL_DEVICE_TYPE_CPU, "OpenCL x.y", 0},
        // Holds "advanced micro devices" but not "amd".
        {"Advanced Micro Devices, Inc.", CL_DEVICE_TYPE_GPU, "OpenCL 2.0 AMD-APP", 1120},
        {"AMD", CL_DEVICE_TYPE_CPU, "OpenCL 1.2", 1012},
        {"AuthenticAMD", CL_DEVICE_TYPE_CPU, "OpenCL 3.0 PoCL 3.1", 1030},
        {"NVIDIA Corporation", CL_DEVICE_TYPE_GPU, "OpenCL 3.0 CUDA", 1130},
        {"Intel(R) Corporation", CL_DEVICE_TYPE_GPU, "OpenCL 1.2", 612},
        // Several words add up.
        {"amd and intel", CL_DEVICE_TYPE_CPU, "OpenCL 1.1", 1511},
        // Only the exact GPU type gets the bonus.
        {"Some Vendor", CL_DEVICE_TYPE_GPU | CL_DEVICE_TYPE_ACCELERATOR, "OpenCL 1.2", 12},
        {"Some Vendor", CL_DEVICE_TYPE_ACCELERATOR, "OpenCL 1.2", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device_score(c.vendor, c.type, platform_version_number(c.platform_version)),
                  c.score)
            << c.vendor << " / " << c.platform_version;
    }
}

TEST(OpenCLSetup, PlatformVersionNumber) {
    EXPECT_FLOAT_EQ(platform_version_number("OpenCL 1.2 anything"), 1.2f);
    EXPECT_FLOAT_EQ(platform_version_number("OpenCL 3.0 PoCL 3.1+debian"), 3.0f);
    EXPECT_FLOAT_EQ(platform_version_number("OpenCL"), 0.0f);
    EXPECT_FLOAT_EQ(platform_version_number("OpenCL beta"), 0.0f);
    EXPECT_FLOAT_EQ(platform_version_number(""), 0.0f);
}

TEST(OpenCLSetup, TextsPrinted) {
    EXPECT_STREQ(device_type_name(CL_DEVICE_TYPE_CPU), "CPU");
    EXPECT_STREQ(device_type_name(CL_DEVICE_TYPE_GPU), "GPU");
    EXPECT_STREQ(device_type_name(CL_DEVICE_TYPE_ACCELERATOR), "R U SERIOUS?");
    EXPECT_STREQ(device_type_name(CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU), "R U SERIOUS?");

    EXPECT_EQ(trim_whitespace("  \t Some Device \n "), "Some Device");
    EXPECT_EQ(trim_whitespace("inner  blanks stay"), "inner  blanks stay");
    EXPECT_EQ(trim_whitespace(" \t\n"), "");
    EXPECT_EQ(trim_whitespace(""), "");
}

TEST(OpenCLSetup, GroupWidth) {
    struct Case {
        int wavefront, outputs, g;
    };
    const Case cases[] = {
        {32, 128, 16}, {64, 128, 32}, {128, 128, 32}, {16, 128, 8}, {8, 128, 4}, {12, 128, 4},
        {1, 128, 1},   {2, 128, 1},   {3, 128, 1},   {0, 128, 1},
        // The last layer: 3 outputs.
        {8, 3, 3},     {32, 3, 3},    {64, 3, 3},
        // A width of 2 would not tile 3 outputs: the launch would fail.
        {4, 3, 1},     {7, 3, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(group_width(c.wavefront, c.outputs), c.g)
            << "wavefront " << c.wavefront << ", " << c.outputs << " outputs";
    }
}

// The tests below need a device; PoCL provides one on a processor.
OpenCLBackend* backend_or_null() {
    // PoCL's processor device takes every core by default; the tests share
    // the machine (read at PoCL's start, so before the first OpenCL call).
    setenv("POCL_MAX_PTHREAD_COUNT", "4", 0);
    OpenCLBackend& backend = opencl_backend_instance();
    return backend.ready ? &backend : nullptr;
}

TEST(OpenCLSetup, ChosenDeviceIsReady) {
    OpenCLBackend* backend = backend_or_null();
    if (!backend) GTEST_SKIP() << "no OpenCL platform with a usable device";
    EXPECT_GT(backend->wavefront, 0);
    // The set-up thread got its objects during set-up.
    EXPECT_NE(opencl_thread_data(), nullptr);
}

TEST(OpenCLSetup, ThreadInitOncePerThread) {
    OpenCLBackend* backend = backend_or_null();
    if (!backend) GTEST_SKIP() << "no OpenCL platform with a usable device";
    opencl_thread_init(*backend);
    ThreadData* first = opencl_thread_data();
    ASSERT_NE(first, nullptr);
    const cl_command_queue queue = first->queue();
    opencl_thread_init(*backend);
    EXPECT_EQ(opencl_thread_data(), first);
    EXPECT_EQ(opencl_thread_data()->queue(), queue);

    ThreadData* other_before = first;
    ThreadData* other_after = first;
    cl_command_queue other_queue = queue;
    std::thread([&] {
        other_before = opencl_thread_data();
        opencl_thread_init(*backend);
        other_after = opencl_thread_data();
        if (other_after) other_queue = other_after->queue();
    }).join();
    EXPECT_EQ(other_before, nullptr);
    ASSERT_NE(other_after, nullptr);
    EXPECT_NE(other_after, first);
    EXPECT_NE(other_queue, queue);
}

TEST(OpenCLSetup, FailedBuildIsReportedWithItsLog) {
    if (!backend_or_null()) GTEST_SKIP() << "no OpenCL platform with a usable device";
    // A second back end over the same device, built from broken source.
    const std::string saved = kernel_source;
    kernel_source = "__kernel void convolve3(__global float* in) { in[0] = undeclared_name; }";
    OpenCLBackend broken;
    ::testing::internal::CaptureStderr();
    opencl_initialize(broken);
    const std::string err = ::testing::internal::GetCapturedStderr();
    kernel_source = saved;

    EXPECT_FALSE(broken.ready);
    EXPECT_EQ(broken.wavefront, 0);
    EXPECT_EQ(broken.failure, "clBuildProgram: " + std::to_string(CL_BUILD_PROGRAM_FAILURE));
    EXPECT_NE(err.find("Detected "), std::string::npos) << err;
    EXPECT_NE(err.find("Selected device: "), std::string::npos) << err;
    const size_t report = err.find("Error building: \n");
    ASSERT_NE(report, std::string::npos) << err;
    EXPECT_NE(err.find("undeclared_name", report), std::string::npos) << "no build log:\n" << err;
    EXPECT_EQ(err.find("Wavefront/Warp size"), std::string::npos) << err;
}

}  // namespace
}  // namespace korvi
