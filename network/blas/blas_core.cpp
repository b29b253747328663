#include "network/blas/blas_core.h"

#include <strings.h>

namespace korvi {

namespace {

struct NamedCore {
    const char* name;
    IsaLevel level;
};

// The x86-64 cores of OpenBLAS 0.3.21 and the two later ones, by the
// instruction set their kernels use. Excavator stands with AVX2: the
// processors it names have AVX2, and the library picked it for them.
constexpr NamedCore kCores[] = {
    {"Katmai", IsaLevel::kSse},        {"Coppermine", IsaLevel::kSse},
    {"Northwood", IsaLevel::kSse},     {"Prescott", IsaLevel::kSse},
    {"Banias", IsaLevel::kSse},        {"Atom", IsaLevel::kSse},
    {"Core2", IsaLevel::kSse},         {"Penryn", IsaLevel::kSse},
    {"Dunnington", IsaLevel::kSse},    {"Nehalem", IsaLevel::kSse},
    {"Athlon", IsaLevel::kSse},        {"Opteron", IsaLevel::kSse},
    {"Opteron(SSE3)", IsaLevel::kSse}, {"Barcelona", IsaLevel::kSse},
    {"Nano", IsaLevel::kSse},          {"Bobcat", IsaLevel::kSse},
    {"Sandybridge", IsaLevel::kAvx},   {"Bulldozer", IsaLevel::kAvx},
    {"Piledriver", IsaLevel::kAvx},    {"Steamroller", IsaLevel::kAvx},
    {"Excavator", IsaLevel::kAvx2},    {"Haswell", IsaLevel::kAvx2},
    {"Zen", IsaLevel::kAvx2},          {"SkylakeX", IsaLevel::kAvx512},
    {"Cooperlake", IsaLevel::kAvx512Bf16}, {"SapphireRapids", IsaLevel::kAvx512Bf16},
};

const char* level_name(IsaLevel level) {
    switch (level) {
        case IsaLevel::kAvx: return "AVX";
        case IsaLevel::kAvx2: return "AVX2";
        case IsaLevel::kAvx512: return "AVX-512";
        case IsaLevel::kAvx512Bf16: return "AVX-512 with BF16";
        default: return "SSE";
    }
}

// The core OpenBLAS itself picks for a recognised processor of that level.
const char* core_for(IsaLevel level, bool amd) {
    switch (level) {
        case IsaLevel::kAvx: return "Sandybridge";
        case IsaLevel::kAvx2: return amd ? "Zen" : "Haswell";
        case IsaLevel::kAvx512: return "SkylakeX";
        case IsaLevel::kAvx512Bf16: return "Cooperlake";
        default: return nullptr;
    }
}

}  // namespace

ProcessorFeatures processor_features() {
    ProcessorFeatures f;
#if defined(__x86_64__)
    // The compiler's run-time checks also test that the operating system
    // saves the wide registers, which the instruction bits alone do not say.
    __builtin_cpu_init();
    f.amd = __builtin_cpu_is("amd");
    f.avx = __builtin_cpu_supports("avx");
    f.avx2 = __builtin_cpu_supports("avx2");
    f.fma = __builtin_cpu_supports("fma");
    f.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512cd") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512vl");
    f.avx512_bf16 = __builtin_cpu_supports("avx512bf16");
#endif
    return f;
}

IsaLevel processor_level(const ProcessorFeatures& f) {
    if (f.avx512 && f.avx2 && f.fma) return f.avx512_bf16 ? IsaLevel::kAvx512Bf16 : IsaLevel::kAvx512;
    if (f.avx2 && f.fma) return IsaLevel::kAvx2;
    if (f.avx) return IsaLevel::kAvx;
    return IsaLevel::kSse;
}

IsaLevel core_level(std::string_view core) {
    for (const NamedCore& c : kCores)
        if (core.size() == std::char_traits<char>::length(c.name) &&
            strncasecmp(core.data(), c.name, core.size()) == 0)
            return c.level;
    return IsaLevel::kUnknown;
}

BlasCoreChoice choose_blas_core(const ProcessorFeatures& features, const char* user_core,
                                std::string_view library_core) {
    if (user_core != nullptr) return {"", "set by the user"};
    const IsaLevel library = core_level(library_core);
    const IsaLevel processor = processor_level(features);
    // A core this table does not know is newer than it: trust the library.
    if (library == IsaLevel::kUnknown || library >= processor) return {"", "the library's own choice"};
    const char* core = core_for(processor, features.amd);
    if (core == nullptr) return {"", "the library's own choice"};
    return {core, level_name(processor)};
}

}  // namespace korvi
