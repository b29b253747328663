// Reading speed of a whole collection, the way the offline tools read it:
// stream the game texts, load each into a fresh record tree (positions of
// every node), walk its main line. With --game each record is also
// replayed into a Game, as loadsgf and genesplit do.
//
//   korvi_bench_sgf [--game] FILE.sgf
//
// Prints games, main-line nodes, failed games and games per second.

#include <chrono>
#include <cstdio>
#include <string>

#include "sgf/game_collection.h"
#include "sgf/main_line_game.h"
#include "sgf/record_loading.h"
#include "sgf/sgf_error.h"

int main(int argc, char** argv) {
    using namespace korvi;
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("usage: %s [--game] FILE.sgf\n", argv[0]);
        return 0;
    }
    const bool replay = argc == 3 && std::string(argv[1]) == "--game";
    if ((argc != 2 && !replay) || (argc == 2 && argv[1][0] == '-' && argv[1][1] != '\0')) {
        std::fprintf(stderr, "usage: %s [--game] FILE.sgf\n", argv[0]);
        return 2;
    }
    const char* file_name = argv[argc - 1];
    const auto start = std::chrono::steady_clock::now();
    long games = 0, nodes = 0, failed = 0;
    try {
        GameTextReader reader;
        open_game_texts(reader, file_name);
        std::string text;
        while (next_game_text(reader, text)) {
            GameRecordNode root;
            try {
                load_game_text(root, text);
                if (replay) position_after_main_line(root, 999);
            } catch (const SgfError&) {
                ++failed;
            }
            nodes += main_line_length(root);
            ++games;
        }
    } catch (const SgfError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld games, %ld main-line nodes, %ld failed, %.3f s, %.0f games/s\n", games, nodes, failed,
                seconds, games / seconds);
    return 0;
}
