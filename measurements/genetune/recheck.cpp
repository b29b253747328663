// Measures the playout fitness of gene files again, several times each, so
// that a pool's best (the minimum of many noisy draws) can be compared with
// the compiled-in tables on fresh playouts.
//   recheck POSITIONS_DIR THREADS REPEATS compiled|GENE_FILE...
// Build (B = a Release build tree of the repository, from its top):
//   g++ -std=c++17 -O2 -I. measurements/genetune/recheck.cpp B/tools/libkorvi_tools.a
//     B/gtp/libkorvi_gtp.a B/sgf/libkorvi_sgf.a B/search/libkorvi_search.a
//     B/network/libkorvi_network.a B/board/libkorvi_board.a B/data/libkorvi_data.a
//     B/platform/libkorvi_platform.a -lopenblas -lpthread -o recheck
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/genetune.h"

using namespace korvi;

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: recheck DIR THREADS REPEATS compiled|GENES...\n");
        return 2;
    }
    std::string dir = argv[1];
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const int threads = std::atoi(argv[2]);
    const int repeats = std::atoi(argv[3]);
    const GenetunePositionSets sets = load_position_sets(dir, kPositionFilesPerSet);
    for (int a = 4; a < argc; ++a) {
        std::vector<float> genes;
        const std::string name = argv[a];
        if (name != "compiled") {
            std::ifstream in(name);
            float g;
            while (in >> g) genes.push_back(g);
        }
        install_gene_tables(genes);
        std::printf("%s", name.c_str());
        double sum = 0;
        for (int r = 0; r < repeats; ++r) {
            const float f = pattern_fitness(sets, threads);
            sum += f;
            std::printf(" %.6f", f);
            std::fflush(stdout);
        }
        std::printf("  mean %.6f\n", sum / repeats);
    }
    return 0;
}
