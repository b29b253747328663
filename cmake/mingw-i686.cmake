# Cross build of the 32-bit Windows console program on Debian with mingw-w64
# (g++-mingw-w64-i686-posix: the posix thread model gives std::thread).
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(KORVI_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVI_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVI_MINGW_PREFIX}-g++-posix)
set(CMAKE_ASM_COMPILER ${KORVI_MINGW_PREFIX}-gcc-posix)
set(CMAKE_RC_COMPILER ${KORVI_MINGW_PREFIX}-windres)

# Look for libraries and headers of the target only, programs of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVI_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic, as on x86-64: the x87 default keeps intermediates in
# extended precision, and results that the engine computes in single or
# double precision (scores, bucket edges, printed values) would drift.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# One self-contained .exe: the compiler's runtime and winpthread linked in,
# so nothing but system DLLs (and the OpenCL driver, loaded at run time) is
# needed next to it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
