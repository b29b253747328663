// A stand-in OpenCL driver: one platform, one graphics device, objects that
// are only tags, and a program build that always fails with a fixed log.
// Enough for the back end's set-up to list, choose, create a context and a
// program, and then report the failed build.

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <cstring>

namespace {

// Only the addresses matter: each int is a distinct object, so the four handles differ from each
// other, and static storage keeps them valid for the whole run. The ints are never read or
// written. Every successful create call returns the same handle, so equality with these constants
// is enough to recognise an object.
int platform_tag, device_tag, context_tag, program_tag;
const auto kPlatform = reinterpret_cast<cl_platform_id>(&platform_tag);
const auto kDevice = reinterpret_cast<cl_device_id>(&device_tag);
const auto kContext = reinterpret_cast<cl_context>(&context_tag);
const auto kProgram = reinterpret_cast<cl_program>(&program_tag);

// The shared answer to every info query, following OpenCL's two-step pattern: ask with a null
// value for the size, then again with a buffer. The size is stored before the capacity check, so a
// caller whose buffer is too small still learns what it needs. For "1.0" the size is 4; a capacity
// of 3 gives CL_INVALID_VALUE, with size_ret at 4 and nothing copied.
cl_int put(const void* data, size_t size, size_t capacity, void* value, size_t* size_ret) {
    if (size_ret) *size_ret = size;
    if (value) {
        if (capacity < size) return CL_INVALID_VALUE;
        std::memcpy(value, data, size);
    }
    return CL_SUCCESS;
}

cl_int put_string(const char* text, size_t capacity, void* value, size_t* size_ret) {
    // The terminator counts as part of the size, so an empty string still reports 1 byte and the
    // copied text is usable as a C string.
    return put(text, std::strlen(text) + 1, capacity, value, size_ret);
}

// T decides how many bytes are reported and copied, so number queries name it explicitly.
// CL_DEVICE_TYPE_GPU is a plain int constant; left to deduction it would give 4 bytes where a
// cl_device_type has 8.
template <typename T>
cl_int put_value(T v, size_t capacity, void* value, size_t* size_ret) {
    // Taking the address of the by-value parameter is fine because put copies the bytes before
    // this returns.
    return put(&v, sizeof v, capacity, value, size_ret);
}

}  // namespace

extern "C" {

CL_API_ENTRY cl_int CL_API_CALL clGetPlatformIDs(cl_uint num_entries, cl_platform_id* platforms,
                                                 cl_uint* num_platforms) {
    if (num_platforms) *num_platforms = 1;
    // A null array or zero entries makes this a pure count query, which still succeeds.
    if (platforms && num_entries > 0) platforms[0] = kPlatform;
    return CL_SUCCESS;
}

CL_API_ENTRY cl_int CL_API_CALL clGetPlatformInfo(cl_platform_id, cl_platform_info name,
                                                  size_t capacity, void* value, size_t* size_ret) {
    switch (name) {
        case CL_PLATFORM_VERSION: return put_string("OpenCL 1.2 fake", capacity, value, size_ret);
        case CL_PLATFORM_PROFILE: return put_string("FULL_PROFILE", capacity, value, size_ret);
        case CL_PLATFORM_NAME: return put_string("Korvi fake platform", capacity, value, size_ret);
        case CL_PLATFORM_VENDOR: return put_string("Korvi tests", capacity, value, size_ret);
        case CL_PLATFORM_EXTENSIONS: return put_string("", capacity, value, size_ret);
        default: return CL_INVALID_VALUE;
    }
}

CL_API_ENTRY cl_int CL_API_CALL clGetDeviceIDs(cl_platform_id, cl_device_type type,
                                               cl_uint num_entries, cl_device_id* devices,
                                               cl_uint* num_devices) {
    // The type is a bit mask, so CL_DEVICE_TYPE_ALL matches too, while a request for CPUs alone
    // does not. This returns before either output is written; the status alone tells the caller
    // there is no device.
    if (!(type & CL_DEVICE_TYPE_GPU)) return CL_DEVICE_NOT_FOUND;
    if (num_devices) *num_devices = 1;
    if (devices && num_entries > 0) devices[0] = kDevice;
    return CL_SUCCESS;
}

CL_API_ENTRY cl_int CL_API_CALL clGetDeviceInfo(cl_device_id, cl_device_info name,
                                                size_t capacity, void* value, size_t* size_ret) {
    switch (name) {
        case CL_DEVICE_VENDOR: return put_string("Korvi tests", capacity, value, size_ret);
        case CL_DEVICE_NAME: return put_string("Fake device", capacity, value, size_ret);
        case CL_DEVICE_VERSION: return put_string("OpenCL 1.2 fake", capacity, value, size_ret);
        case CL_DRIVER_VERSION: return put_string("1.0", capacity, value, size_ret);
        case CL_DEVICE_TYPE:
            return put_value<cl_device_type>(CL_DEVICE_TYPE_GPU, capacity, value, size_ret);
        case CL_DEVICE_MAX_CLOCK_FREQUENCY: return put_value<cl_uint>(1000, capacity, value, size_ret);
        case CL_DEVICE_MAX_COMPUTE_UNITS: return put_value<cl_uint>(8, capacity, value, size_ret);
        case CL_DEVICE_PLATFORM: return put_value(kPlatform, capacity, value, size_ret);
        default: return CL_INVALID_VALUE;
    }
}

// The tags carry no reference count, so retain and release change nothing and a handle stays
// usable after its last release. The context and program pairs work the same way.
CL_API_ENTRY cl_int CL_API_CALL clRetainDevice(cl_device_id) { return CL_SUCCESS; }
CL_API_ENTRY cl_int CL_API_CALL clReleaseDevice(cl_device_id) { return CL_SUCCESS; }

CL_API_ENTRY cl_context CL_API_CALL clCreateContext(
    const cl_context_properties*, cl_uint num_devices, const cl_device_id* devices,
    void(CL_CALLBACK*)(const char*, const void*, size_t, void*), void*, cl_int* errcode_ret) {
    // The null test has to come before devices[0] is read. The properties and the callback are
    // ignored.
    const bool ok = num_devices == 1 && devices && devices[0] == kDevice;
    if (errcode_ret) *errcode_ret = ok ? CL_SUCCESS : CL_INVALID_DEVICE;
    return ok ? kContext : nullptr;
}

CL_API_ENTRY cl_int CL_API_CALL clGetContextInfo(cl_context, cl_context_info name,
                                                 size_t capacity, void* value, size_t* size_ret) {
    switch (name) {
        // The API defines this answer as an array of devices. One handle is an array of one, so
        // the size divided by sizeof(cl_device_id) agrees with the count of 1 given below.
        case CL_CONTEXT_DEVICES: return put_value(kDevice, capacity, value, size_ret);
        case CL_CONTEXT_NUM_DEVICES: return put_value<cl_uint>(1, capacity, value, size_ret);
        default: return CL_INVALID_VALUE;
    }
}

CL_API_ENTRY cl_int CL_API_CALL clRetainContext(cl_context) { return CL_SUCCESS; }
CL_API_ENTRY cl_int CL_API_CALL clReleaseContext(cl_context) { return CL_SUCCESS; }

CL_API_ENTRY cl_program CL_API_CALL clCreateProgramWithSource(cl_context context, cl_uint count,
                                                              const char** strings,
                                                              const size_t*, cl_int* errcode_ret) {
    // Only the presence of a first string is checked; the source text and the lengths are not
    // looked at. Any source is therefore accepted here, and the failure comes later, from
    // clBuildProgram.
    const bool ok = context == kContext && count > 0 && strings && strings[0];
    if (errcode_ret) *errcode_ret = ok ? CL_SUCCESS : CL_INVALID_VALUE;
    return ok ? kProgram : nullptr;
}

CL_API_ENTRY cl_int CL_API_CALL clGetProgramInfo(cl_program, cl_program_info name,
                                                 size_t capacity, void* value, size_t* size_ret) {
    switch (name) {
        case CL_PROGRAM_CONTEXT: return put_value(kContext, capacity, value, size_ret);
        case CL_PROGRAM_NUM_DEVICES: return put_value<cl_uint>(1, capacity, value, size_ret);
        case CL_PROGRAM_DEVICES: return put_value(kDevice, capacity, value, size_ret);
        default: return CL_INVALID_VALUE;
    }
}

CL_API_ENTRY cl_int CL_API_CALL clBuildProgram(cl_program, cl_uint, const cl_device_id*,
                                               const char*, void(CL_CALLBACK*)(cl_program, void*),
                                               void*) {
    // The failure is returned directly and the notify callback is not called, so a caller must go
    // by this status and then fetch the log through clGetProgramBuildInfo.
    return CL_BUILD_PROGRAM_FAILURE;
}

CL_API_ENTRY cl_int CL_API_CALL clGetProgramBuildInfo(cl_program, cl_device_id,
                                                      cl_program_build_info name, size_t capacity,
                                                      void* value, size_t* size_ret) {
    switch (name) {
        case CL_PROGRAM_BUILD_LOG:
            return put_string("fake driver: no compiler", capacity, value, size_ret);
        case CL_PROGRAM_BUILD_STATUS:
            // Agrees with the result of clBuildProgram. No build state is kept, so the answer is
            // the same before any build was asked for.
            return put_value<cl_build_status>(CL_BUILD_ERROR, capacity, value, size_ret);
        default: return CL_INVALID_VALUE;
    }
}

CL_API_ENTRY cl_int CL_API_CALL clRetainProgram(cl_program) { return CL_SUCCESS; }
CL_API_ENTRY cl_int CL_API_CALL clReleaseProgram(cl_program) { return CL_SUCCESS; }

}  // extern "C"
