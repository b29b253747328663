# Dependencies of the Windows cross build (see cmake/mingw-i686.cmake).
#
# Debian has no Boost libraries and no OpenCL import library for mingw. The
# engine needs neither there: the command line goes through platform/'s own
# parser (platform/program_options.h) and OpenCL through platform/'s run-time
# loader of OpenCL.dll. The targets below keep the libraries' link lines the
# same in both builds.
foreach(component program_options thread system)
  if(NOT TARGET Boost::${component})
    add_library(Boost::${component} INTERFACE IMPORTED GLOBAL)
  endif()
endforeach()

# The Khronos headers are platform-neutral; expose only CL/ from the host's
# include directory, so no other host header can shadow mingw's.
set(KORVI_KHRONOS_INCLUDE ${CMAKE_BINARY_DIR}/khronos)
file(MAKE_DIRECTORY ${KORVI_KHRONOS_INCLUDE})
if(NOT EXISTS ${KORVI_KHRONOS_INCLUDE}/CL)
  file(CREATE_LINK /usr/include/CL ${KORVI_KHRONOS_INCLUDE}/CL SYMBOLIC)
endif()

# find_package(OpenCL) then finds these and keeps the target made here, which
# links the loader in place of an import library.
set(OpenCL_INCLUDE_DIR ${KORVI_KHRONOS_INCLUDE} CACHE PATH "Khronos OpenCL headers")
set(OpenCL_LIBRARY korvi_platform CACHE STRING "OpenCL entry points (run-time loader)")
if(NOT TARGET OpenCL::OpenCL)
  add_library(OpenCL::OpenCL INTERFACE IMPORTED GLOBAL)
  set_target_properties(OpenCL::OpenCL PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${KORVI_KHRONOS_INCLUDE}
    INTERFACE_LINK_LIBRARIES korvi_platform)
endif()
