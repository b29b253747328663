// libFuzzer target for the record reader: any bytes as one game's text,
// loaded into a tree and replayed along the main line as loadsgf does.
// Refusals are SgfError; anything else escaping, a sanitizer report, or a
// replayed game whose board or hashes are inconsistent is a fault.
//
// Needs clang and its fuzzer runtime (libclang-rt-14-dev):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release \
//     -DKORVI_SANITIZE=address -DKORVI_FUZZ=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
//   cmake --build build-fuzz -j4 --target korvi_fuzz_sgf
//   build-fuzz/sgf/fuzz/korvi_fuzz_sgf -max_total_time=600 -rss_limit_mb=1024 CORPUS tests/data/sgf

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board_invariants.h"
#include "sgf/main_line_game.h"
#include "sgf/record_loading.h"
#include "sgf/sgf_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameRecordNode root;
    try {
        load_game_text(root, text);
    } catch (const SgfError&) {
        return 0;
    }
    Game game;
    try {
        game = position_after_main_line(root, 999);
    } catch (const SgfError&) {
        return 0;
    }
    const std::string broken = korvi::testing::position_invariant_violation(game);
    if (!broken.empty()) {
        std::fprintf(stderr, "replayed game broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
