// libFuzzer target for the GTP dispatcher: the input is a session of lines
// played into a fresh 9x9 game (fast searches, no network, no pondering).
// A crash, a sanitizer report, an exception escaping gtp_execute or a board
// left inconsistent after any line is a fault. Commands that run for long,
// touch files or may not return are not sent.
//
// Needs clang and its fuzzer runtime (libclang-rt-14-dev):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release \
//     -DKORVI_SANITIZE=address -DKORVI_FUZZ=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
//   cmake --build build-fuzz -j4 --target korvi_fuzz_gtp
//   build-fuzz/gtp/fuzz/korvi_fuzz_gtp -max_total_time=600 -timeout=20 CORPUS

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/game.h"
#include "board/options.h"
#include "board_invariants.h"
#include "gtp/gtp_dispatch.h"

namespace {

// Lowered, as the dispatcher sees them; any line holding one is skipped.
const char* const kSkipped[] = {"auto",    "bench",     "tune",     "bookgen", "pn",     "netbench",
                                "predict", "genesplit", "genetune", "nettune", "loadsgf"};

bool skipped(const std::string& line) {
    std::string lower = line;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const char* word : kSkipped)
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvi::option_ponder = false;
    korvi::option_threads = 1;
    korvi::option_playouts = 4;
    korvi::option_nets = false;
    // Replies and diagnostics would drown the fuzzer's own report.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvi;
    static Game game;
    game_construct(game);
    init_game(game, 9);
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (int lines = 0; at < text.size() && lines < 64; ++lines) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (skipped(line)) continue;
        try {
            gtp_execute(game, line);
        } catch (...) {
            std::fprintf(stderr, "exception escaped gtp_execute on: %s\n", line.c_str());
            std::abort();
        }
        const std::string broken = korvi::testing::position_invariant_violation(game);
        if (!broken.empty() || game.move_number >= game.history.size()) {
            std::fprintf(stderr, "after %s: %s\n", line.c_str(),
                         broken.empty() ? "history shorter than the move number" : broken.c_str());
            std::abort();
        }
    }
    return 0;
}
