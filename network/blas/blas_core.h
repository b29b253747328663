#pragma once
// Which kernel set ("core") the matrix library should run on this processor.
//
// OpenBLAS picks its core from the processor when it starts. A release older
// than the processor does not recognise it and falls back to its oldest
// x86-64 kernels (Prescott on an AVX-512 machine), several times slower than
// the processor allows. The program then names the core itself through
// OPENBLAS_CORETYPE, the library's own variable. A core the user set there is
// always kept: some processors need a setting for correct results.
//
// Everything here is a pure function of its arguments, so the choice can be
// tested for any processor on any machine.

#include <string>
#include <string_view>

namespace korvi {

// The instruction sets a core's kernels need, in increasing order; a
// processor's level is the highest it supports (with the operating system's
// support for the wider registers).
enum class IsaLevel {
    kUnknown = -1,  // a core name this table does not know
    kSse = 0,       // SSE2/SSE3 kernels: Prescott, Core2, Nehalem, Opteron...
    kAvx,           // Sandybridge, Bulldozer, Piledriver, Steamroller
    kAvx2,          // AVX2 + FMA: Haswell, Zen, Excavator
    kAvx512,        // AVX-512 F, CD, BW, DQ, VL: SkylakeX
    kAvx512Bf16,    // and AVX-512 BF16: Cooperlake, SapphireRapids
};

struct ProcessorFeatures {
    bool amd = false;
    bool avx = false;
    bool avx2 = false;
    bool fma = false;
    bool avx512 = false;  // F, CD, BW, DQ and VL together
    bool avx512_bf16 = false;
};

// The processor this runs on.
ProcessorFeatures processor_features();

IsaLevel processor_level(const ProcessorFeatures& features);

// Level of a core name as openblas_get_corename reports it (any case).
IsaLevel core_level(std::string_view core);

struct BlasCoreChoice {
    // The core to start the library with; empty: keep what the library has.
    std::string core;
    // Why, for the start-up line: "set by the user", "the library's own
    // choice", or the instruction set the chosen core makes use of.
    std::string reason;
};

// user_core: OPENBLAS_CORETYPE as the user set it, nullptr when unset (an
// empty value counts as set: the library reads it too). library_core: what
// the library reports when started without the variable.
BlasCoreChoice choose_blas_core(const ProcessorFeatures& features, const char* user_core,
                                std::string_view library_core);

}  // namespace korvi
