// The matrix library's kernel set: the choice as a function of the processor
// and the environment (any processor, on any machine), and the start-up as
// a child process sees it. Nothing here sets or removes a core that the
// environment of the tests holds: a machine may set one on purpose.

#include "network/blas/blas_core.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "network/blas/blas_library.h"
#include "tests/task_count.h"
#include "tests/live_program.h"

namespace korvi {
namespace {

ProcessorFeatures sse() { return {}; }
ProcessorFeatures avx(bool amd = false) {
    ProcessorFeatures f;
    f.amd = amd;
    f.avx = true;
    return f;
}
ProcessorFeatures avx2(bool amd = false) {
    ProcessorFeatures f = avx(amd);
    f.avx2 = f.fma = true;
    return f;
}
ProcessorFeatures avx512(bool amd = false, bool bf16 = false) {
    ProcessorFeatures f = avx2(amd);
    f.avx512 = true;
    f.avx512_bf16 = bf16;
    return f;
}

TEST(BlasCore, ChoiceByProcessorAndEnvironment) {
    struct Case {
        const char* what;
        ProcessorFeatures features;
        const char* user_core;  // nullptr: OPENBLAS_CORETYPE unset
        const char* library_core;
        const char* chosen;  // "": keep the library's core
    };
    const Case cases[] = {
        // A processor the library does not know: its fallback is replaced.
        {"AVX-512 with BF16, unknown to the library", avx512(false, true), nullptr, "Prescott", "Cooperlake"},
        {"AVX-512, unknown", avx512(), nullptr, "Prescott", "SkylakeX"},
        {"AMD AVX-512 with BF16, known only as Zen", avx512(true, true), nullptr, "Zen", "Cooperlake"},
        {"AVX2, unknown", avx2(), nullptr, "Nehalem", "Haswell"},
        {"AMD AVX2, unknown", avx2(true), nullptr, "Prescott", "Zen"},
        {"AVX, unknown", avx(), nullptr, "Prescott", "Sandybridge"},
        {"AVX-512, the library's AVX2 core", avx512(), nullptr, "Haswell", "SkylakeX"},
        // The library's own choice already uses the processor.
        {"AMD AVX2, recognised", avx2(true), nullptr, "Zen", ""},
        {"AVX-512, recognised", avx512(), nullptr, "SkylakeX", ""},
        {"AVX-512 without BF16, the library's BF16 core", avx512(), nullptr, "Cooperlake", ""},
        {"SSE only", sse(), nullptr, "Prescott", ""},
        {"core name in another case", avx512(), nullptr, "SKYLAKEX", ""},
        // A name this program does not know is newer than it.
        {"unknown core name", avx512(), nullptr, "Zen6", ""},
        // A core the user set is kept, whatever it is.
        {"user's core", avx512(false, true), "Haswell", "Haswell", ""},
        {"user's core below the library's", avx512(), "Prescott", "Prescott", ""},
        {"user's empty value", avx512(), "", "Prescott", ""},
    };
    for (const Case& c : cases) {
        const BlasCoreChoice choice = choose_blas_core(c.features, c.user_core, c.library_core);
        EXPECT_EQ(choice.core, c.chosen) << c.what;
        EXPECT_FALSE(choice.reason.empty()) << c.what;
        // A chosen core never asks for more than the processor has.
        if (!choice.core.empty()) {
            EXPECT_LE(core_level(choice.core), processor_level(c.features)) << c.what;
        }
    }
}

TEST(BlasCore, LevelsOfCoresAndProcessors) {
    EXPECT_EQ(core_level("Prescott"), IsaLevel::kSse);
    EXPECT_EQ(core_level("Opteron(SSE3)"), IsaLevel::kSse);
    EXPECT_EQ(core_level("Sandybridge"), IsaLevel::kAvx);
    EXPECT_EQ(core_level("zen"), IsaLevel::kAvx2);
    EXPECT_EQ(core_level("SkylakeX"), IsaLevel::kAvx512);
    EXPECT_EQ(core_level("Cooperlake"), IsaLevel::kAvx512Bf16);
    EXPECT_EQ(core_level("Skylake"), IsaLevel::kUnknown);  // a prefix is not a name
    EXPECT_EQ(core_level(""), IsaLevel::kUnknown);

    EXPECT_EQ(processor_level(sse()), IsaLevel::kSse);
    EXPECT_EQ(processor_level(avx()), IsaLevel::kAvx);
    EXPECT_EQ(processor_level(avx2()), IsaLevel::kAvx2);
    EXPECT_EQ(processor_level(avx512()), IsaLevel::kAvx512);
    EXPECT_EQ(processor_level(avx512(true, true)), IsaLevel::kAvx512Bf16);
    // AVX2 without FMA runs no FMA kernel; BF16 without the AVX-512 base is no AVX-512.
    ProcessorFeatures no_fma = avx2();
    no_fma.fma = false;
    EXPECT_EQ(processor_level(no_fma), IsaLevel::kAvx);
    ProcessorFeatures bf16_only = avx2();
    bf16_only.avx512_bf16 = true;
    EXPECT_EQ(processor_level(bf16_only), IsaLevel::kAvx2);
}

TEST(BlasCore, TestsRunOnTheCoreTheProgramChooses) {
    // The test program started its library as korvi_cpu does; unless the
    // environment names a core, the one in use uses the whole processor.
    const BlasLibrary& blas = blas_library();
    EXPECT_EQ(blas.line.rfind("BLAS Core: " + blas.core, 0), 0u) << blas.line;
    if (std::getenv("OPENBLAS_CORETYPE") != nullptr) return;
    const IsaLevel level = core_level(blas.core);
    if (level != IsaLevel::kUnknown) {
        EXPECT_GE(level, processor_level(processor_features())) << blas.line;
    }
}

// Runs korvi_blas_probe through env(1) with extra variables; its report as
// name -> value.
std::map<std::string, std::string> probe(const std::string& variables, const std::string& pretended) {
    const std::string command =
        "env " + variables + " '" KORVI_BLAS_PROBE_BINARY "' " + pretended + " 2>&1";
    std::map<std::string, std::string> report;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return report;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
    }
    report["status"] = std::to_string(pclose(out));
    return report;
}

std::string variable_or_unset(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

TEST(BlasCore, StartUpAsAChildProcessSeesIt) {
    // The probe pretends that the library picked Prescott on its own.
    const std::string user_core = variable_or_unset("OPENBLAS_CORETYPE");
    const bool core_set = std::getenv("OPENBLAS_CORETYPE") != nullptr;
    const BlasCoreChoice choice = choose_blas_core(
        processor_features(), core_set ? user_core.c_str() : nullptr, "Prescott");
    struct Case {
        const char* what;
        std::string variables;
        const char* threads_variable;  // what the child must still see
        bool user_sets_core;           // adds OPENBLAS_CORETYPE=Prescott
    };
    const Case cases[] = {
        {"environment as it is", "", nullptr, false},
        {"user's thread count", "OPENBLAS_NUM_THREADS=4", "4", false},
        {"stale restart marker", "KORVI_BLAS_RESTART=Zen,Prescott", nullptr, false},
        {"user's core", "OPENBLAS_CORETYPE=Prescott", nullptr, true},
    };
    for (const Case& c : cases) {
        if (c.user_sets_core && core_set) continue;  // never replace the environment's core
        auto report = probe(c.variables, "Prescott");
        SCOPED_TRACE(c.what);
        ASSERT_EQ(report["status"], "0");
        EXPECT_EQ(report["product"], "19 22 43 50");
        // No pool of library threads, and nothing of the program's own left behind.
        EXPECT_EQ(report["threads"], "1");
        EXPECT_EQ(report["KORVI_BLAS_RESTART"], "(unset)");
        EXPECT_EQ(report["OPENBLAS_NUM_THREADS"],
                  c.threads_variable ? c.threads_variable : variable_or_unset("OPENBLAS_NUM_THREADS"));
        const std::string& line = report["line"];
        if (c.user_sets_core || core_set) {
            EXPECT_EQ(report["OPENBLAS_CORETYPE"], c.user_sets_core ? "Prescott" : user_core);
            EXPECT_NE(line.find(", kept)"), std::string::npos) << line;
            if (c.user_sets_core) {
                EXPECT_EQ(report["core"], "Prescott");
            }
        } else if (choice.core.empty()) {
            EXPECT_EQ(line, "BLAS Core: " + report["core"]);  // nothing better for this processor
        } else if (c.variables.find("KORVI_BLAS_RESTART") != std::string::npos) {
            // Never a second start: the library's core stays and the line says why.
            EXPECT_NE(line.find("started again once already"), std::string::npos) << line;
            EXPECT_EQ(report["OPENBLAS_CORETYPE"], "(unset)");
        } else {
            // Started again on the chosen core; the variable was the program's.
            EXPECT_EQ(report["core"], choice.core);
            EXPECT_NE(line.find("chosen by the program"), std::string::npos) << line;
            EXPECT_NE(line.find("the library picked Prescott"), std::string::npos) << line;
            EXPECT_EQ(report["OPENBLAS_CORETYPE"], "(unset)");
        }
    }
}

TEST(BlasCore, ProgramWaitsForCommandsOnItsOneThread) {
    // korvi_cpu after its first reply, idle between commands: the library's
    // pool of threads (one per core) was never started.
    test::LiveProgram program({"--gtp", "--noponder"});
    ASSERT_TRUE(program.started());
    program.send("name\n");
    EXPECT_EQ(program.read_replies(1), "= Korvi\n\n");
    EXPECT_EQ(test::thread_count(std::to_string(program.pid())), 1);
    program.send("quit\n");
    EXPECT_EQ(program.wait_exit(), 0);
}

}  // namespace
}  // namespace korvi
