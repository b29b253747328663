// The OpenCL entry points of the Windows build, forwarded to the driver's
// OpenCL.dll, which is loaded on first use. Debian has no import library for
// it, and loading at run time also lets the program start, and report the
// missing driver through the back end's normal failure path, on a machine
// without OpenCL.
//
// Only the calls the back end and the C++ bindings reach are here; a new
// call shows up as an undefined symbol when korvi_win links.

#define CL_TARGET_OPENCL_VERSION 120
#define CL_USE_DEPRECATED_OPENCL_1_2_APIS
#include <CL/cl.h>
#include <windows.h>

namespace {

// The error the missing driver gives: what an ICD loader returns when it
// finds no platform (CL_PLATFORM_NOT_FOUND_KHR).
constexpr cl_int kNoPlatform = -1001;

// Gives the driver's module handle, or null when the library could not be loaded. The null is
// remembered like a real handle, so a failed load is not tried again during the run. No call here
// frees the module: the entry points keep pointers into it in their own statics, and those would
// dangle if it were unloaded.
HMODULE driver() {
    // Magic static: loaded once, also when search threads race to it.
    static const HMODULE module = LoadLibraryA("OpenCL.dll");
    // Later calls skip the load and return the stored handle, so asking again costs little more
    // than the check that the static is initialised.
    return module;
}

// Looks up one driver function by its exported name and returns it as F, a function pointer type.
// F cannot be deduced from the name, so each caller passes decltype of its own entry point's
// address; parameter types and calling convention then come from the OpenCL header. Null means
// either that there is no driver or that the driver lacks this function, and callers treat both
// alike. They hold the result in a function-local static, so each name is looked up once, and a
// null is kept as well.
template <typename F>
F resolve(const char* name) {
    // This is where the first use happens: whichever entry point is called first triggers the
    // load, and nothing is loaded while the program only starts up.
    const HMODULE module = driver();
    // GetProcAddress needs a real module handle, so the missing driver is handled first. The null
    // passes up to the entry point, which then takes its kNoPlatform branch instead of calling
    // through the pointer.
    if (!module) return nullptr;
    // Through the generic function pointer type, which any function pointer
    // may be cast to and from.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

// A call returning a status: kNoPlatform without the driver or the call.
#define KORVI_CL_STATUS(name, params, args)                       \
    CL_API_ENTRY cl_int CL_API_CALL name params {                 \
        static const auto fn = resolve<decltype(&name)>(#name);   \
        return fn ? fn args : kNoPlatform;                        \
    }

// A call returning an object and its status through errcode_ret.
#define KORVI_CL_OBJECT(type, name, params, args)                 \
    CL_API_ENTRY type CL_API_CALL name params {                   \
        static const auto fn = resolve<decltype(&name)>(#name);   \
        if (fn) return fn args;                                   \
        if (errcode_ret) *errcode_ret = kNoPlatform;              \
        return nullptr;                                           \
    }

extern "C" {

// Written out instead of using KORVI_CL_STATUS because it has one more duty without a driver:
// setting the platform count to zero. The macro's fallback returns only the status and leaves the
// outputs as they were. This is the call a program uses to find platforms, so a caller that looks
// at the count sees none instead of an unset variable.
CL_API_ENTRY cl_int CL_API_CALL clGetPlatformIDs(cl_uint num_entries, cl_platform_id* platforms,
                                                 cl_uint* num_platforms) {
    // The name appears twice with different meanings: decltype takes the type of the function
    // being defined here, while the string is looked up in the driver's module. The pointer
    // therefore leads to the driver's function and the call below does not recurse. Initialising a
    // local static is thread-safe, so concurrent first calls are fine.
    static const auto fn = resolve<decltype(&clGetPlatformIDs)>("clGetPlatformIDs");
    // With a driver present its status goes back unchanged, its own errors included, and the
    // outputs are left entirely to it. The lines below run only when the function could not be
    // resolved.
    if (fn) return fn(num_entries, platforms, num_platforms);
    // The count pointer is optional in this API, hence the test. The platforms array is not
    // touched. For example, a count query with arguments 0, null and &n ends with n at 0 and the
    // status at -1001.
    if (num_platforms) *num_platforms = 0;
    // The same status the macros fall back to, so a missing driver looks alike from every entry
    // point. It is negative and so cannot be taken for CL_SUCCESS, which is 0.
    return kNoPlatform;
}

// From here on each entry point is a macro use with its name, its parameter list and the argument
// list to forward. The parentheses keep the commas of a list inside one macro argument, and they
// become the parentheses of the definition and of the call: "fn args" expands to fn(platform,
// param_name, ...). The name is also turned into the string to look up, so it must be spelled
// exactly as the driver exports it.
KORVI_CL_STATUS(clGetPlatformInfo,
                (cl_platform_id platform, cl_platform_info param_name, size_t param_value_size,
                 void* param_value, size_t* param_value_size_ret),
                (platform, param_name, param_value_size, param_value, param_value_size_ret))

KORVI_CL_STATUS(clGetDeviceIDs,
                (cl_platform_id platform, cl_device_type device_type, cl_uint num_entries,
                 cl_device_id* devices, cl_uint* num_devices),
                (platform, device_type, num_entries, devices, num_devices))

KORVI_CL_STATUS(clGetDeviceInfo,
                (cl_device_id device, cl_device_info param_name, size_t param_value_size,
                 void* param_value, size_t* param_value_size_ret),
                (device, param_name, param_value_size, param_value, param_value_size_ret))

KORVI_CL_STATUS(clRetainDevice, (cl_device_id device), (device))
KORVI_CL_STATUS(clReleaseDevice, (cl_device_id device), (device))

KORVI_CL_OBJECT(cl_context, clCreateContext,
                (const cl_context_properties* properties, cl_uint num_devices,
                 const cl_device_id* devices,
                 void(CL_CALLBACK* pfn_notify)(const char*, const void*, size_t, void*),
                 void* user_data, cl_int* errcode_ret),
                (properties, num_devices, devices, pfn_notify, user_data, errcode_ret))

KORVI_CL_OBJECT(cl_context, clCreateContextFromType,
                (const cl_context_properties* properties, cl_device_type device_type,
                 void(CL_CALLBACK* pfn_notify)(const char*, const void*, size_t, void*),
                 void* user_data, cl_int* errcode_ret),
                (properties, device_type, pfn_notify, user_data, errcode_ret))

KORVI_CL_STATUS(clGetContextInfo,
                (cl_context context, cl_context_info param_name, size_t param_value_size,
                 void* param_value, size_t* param_value_size_ret),
                (context, param_name, param_value_size, param_value, param_value_size_ret))

KORVI_CL_STATUS(clRetainContext, (cl_context context), (context))
KORVI_CL_STATUS(clReleaseContext, (cl_context context), (context))

KORVI_CL_OBJECT(cl_command_queue, clCreateCommandQueue,
                (cl_context context, cl_device_id device, cl_command_queue_properties properties,
                 cl_int* errcode_ret),
                (context, device, properties, errcode_ret))

KORVI_CL_STATUS(clGetCommandQueueInfo,
                (cl_command_queue command_queue, cl_command_queue_info param_name,
                 size_t param_value_size, void* param_value, size_t* param_value_size_ret),
                (command_queue, param_name, param_value_size, param_value, param_value_size_ret))

KORVI_CL_STATUS(clRetainCommandQueue, (cl_command_queue command_queue), (command_queue))
KORVI_CL_STATUS(clReleaseCommandQueue, (cl_command_queue command_queue), (command_queue))
KORVI_CL_STATUS(clFlush, (cl_command_queue command_queue), (command_queue))
KORVI_CL_STATUS(clFinish, (cl_command_queue command_queue), (command_queue))

KORVI_CL_OBJECT(cl_mem, clCreateBuffer,
                (cl_context context, cl_mem_flags flags, size_t size, void* host_ptr,
                 cl_int* errcode_ret),
                (context, flags, size, host_ptr, errcode_ret))

KORVI_CL_STATUS(clGetMemObjectInfo,
                (cl_mem memobj, cl_mem_info param_name, size_t param_value_size,
                 void* param_value, size_t* param_value_size_ret),
                (memobj, param_name, param_value_size, param_value, param_value_size_ret))

KORVI_CL_STATUS(clRetainMemObject, (cl_mem memobj), (memobj))
KORVI_CL_STATUS(clReleaseMemObject, (cl_mem memobj), (memobj))

KORVI_CL_OBJECT(cl_program, clCreateProgramWithSource,
                (cl_context context, cl_uint count, const char** strings, const size_t* lengths,
                 cl_int* errcode_ret),
                (context, count, strings, lengths, errcode_ret))

KORVI_CL_STATUS(clBuildProgram,
                (cl_program program, cl_uint num_devices, const cl_device_id* device_list,
                 const char* options, void(CL_CALLBACK* pfn_notify)(cl_program, void*),
                 void* user_data),
                (program, num_devices, device_list, options, pfn_notify, user_data))

KORVI_CL_STATUS(clGetProgramInfo,
                (cl_program program, cl_program_info param_name, size_t param_value_size,
                 void* param_value, size_t* param_value_size_ret),
                (program, param_name, param_value_size, param_value, param_value_size_ret))

KORVI_CL_STATUS(clGetProgramBuildInfo,
                (cl_program program, cl_device_id device, cl_program_build_info param_name,
                 size_t param_value_size, void* param_value, size_t* param_value_size_ret),
                (program, device, param_name, param_value_size, param_value,
                 param_value_size_ret))

KORVI_CL_STATUS(clRetainProgram, (cl_program program), (program))
KORVI_CL_STATUS(clReleaseProgram, (cl_program program), (program))

KORVI_CL_OBJECT(cl_kernel, clCreateKernel,
                (cl_program program, const char* kernel_name, cl_int* errcode_ret),
                (program, kernel_name, errcode_ret))

KORVI_CL_STATUS(clSetKernelArg,
                (cl_kernel kernel, cl_uint arg_index, size_t arg_size, const void* arg_value),
                (kernel, arg_index, arg_size, arg_value))

KORVI_CL_STATUS(clGetKernelInfo,
                (cl_kernel kernel, cl_kernel_info param_name, size_t param_value_size,
                 void* param_value, size_t* param_value_size_ret),
                (kernel, param_name, param_value_size, param_value, param_value_size_ret))

KORVI_CL_STATUS(clGetKernelWorkGroupInfo,
                (cl_kernel kernel, cl_device_id device, cl_kernel_work_group_info param_name,
                 size_t param_value_size, void* param_value, size_t* param_value_size_ret),
                (kernel, device, param_name, param_value_size, param_value, param_value_size_ret))

KORVI_CL_STATUS(clRetainKernel, (cl_kernel kernel), (kernel))
KORVI_CL_STATUS(clReleaseKernel, (cl_kernel kernel), (kernel))

KORVI_CL_STATUS(clWaitForEvents, (cl_uint num_events, const cl_event* event_list),
                (num_events, event_list))

KORVI_CL_STATUS(clGetEventInfo,
                (cl_event event, cl_event_info param_name, size_t param_value_size,
                 void* param_value, size_t* param_value_size_ret),
                (event, param_name, param_value_size, param_value, param_value_size_ret))

KORVI_CL_STATUS(clRetainEvent, (cl_event event), (event))
KORVI_CL_STATUS(clReleaseEvent, (cl_event event), (event))

KORVI_CL_STATUS(clEnqueueReadBuffer,
                (cl_command_queue command_queue, cl_mem buffer, cl_bool blocking_read,
                 size_t offset, size_t size, void* ptr, cl_uint num_events_in_wait_list,
                 const cl_event* event_wait_list, cl_event* event),
                (command_queue, buffer, blocking_read, offset, size, ptr,
                 num_events_in_wait_list, event_wait_list, event))

KORVI_CL_STATUS(clEnqueueWriteBuffer,
                (cl_command_queue command_queue, cl_mem buffer, cl_bool blocking_write,
                 size_t offset, size_t size, const void* ptr, cl_uint num_events_in_wait_list,
                 const cl_event* event_wait_list, cl_event* event),
                (command_queue, buffer, blocking_write, offset, size, ptr,
                 num_events_in_wait_list, event_wait_list, event))

KORVI_CL_STATUS(clEnqueueCopyBuffer,
                (cl_command_queue command_queue, cl_mem src_buffer, cl_mem dst_buffer,
                 size_t src_offset, size_t dst_offset, size_t size,
                 cl_uint num_events_in_wait_list, const cl_event* event_wait_list,
                 cl_event* event),
                (command_queue, src_buffer, dst_buffer, src_offset, dst_offset, size,
                 num_events_in_wait_list, event_wait_list, event))

KORVI_CL_STATUS(clEnqueueNDRangeKernel,
                (cl_command_queue command_queue, cl_kernel kernel, cl_uint work_dim,
                 const size_t* global_work_offset, const size_t* global_work_size,
                 const size_t* local_work_size, cl_uint num_events_in_wait_list,
                 const cl_event* event_wait_list, cl_event* event),
                (command_queue, kernel, work_dim, global_work_offset, global_work_size,
                 local_work_size, num_events_in_wait_list, event_wait_list, event))

}  // extern "C"
