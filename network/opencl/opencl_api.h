#pragma once
// The OpenCL C++ bindings as this back end uses them: OpenCL 1.2 calls
// (clCreateCommandQueue, not the 2.0 form) and failures as cl::Error
// exceptions carrying the failing call's name (what()) and the code (err()).

#define CL_HPP_ENABLE_EXCEPTIONS
#define CL_HPP_MINIMUM_OPENCL_VERSION 120
#define CL_HPP_TARGET_OPENCL_VERSION 120

#if __has_include(<CL/opencl.hpp>)
#include <CL/opencl.hpp>
#else
#include <CL/cl2.hpp>
#endif
