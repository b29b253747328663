// Network prior of a point with the ladder plane as computed and cleared.
//   plane_probe SGF MOVES_PLAYED POINT     (the position after MOVES_PLAYED moves)
// Build (B = a Release build tree):
//   g++ -std=c++17 -O2 -I../.. plane_probe.cpp -Wl,--start-group B/network/blas/*.a
//       B/network/libkorvi_network.a B/search/libkorvi_search.a B/board/libkorvi_board.a
//       B/platform/libkorvi_platform.a B/data/libkorvi_data.a -Wl,--end-group -ldl -lpthread
//       -lboost_thread -lboost_system -lboost_program_options
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include "network/network.h"
#include "board/position.h"
using namespace korvi;
int main(int argc, char** argv) {
    network_process_start(argv);
    std::ifstream f(argv[1]); std::stringstream ss; ss << f.rdbuf(); std::string t = ss.str();
    int upto = std::stoi(argv[2]);
    Position p; init_position(p, 19, 7.5f);
    std::regex re(";([BW])\\[([a-z]*)\\]"); int n = 0;
    for (auto it = std::sregex_iterator(t.begin(), t.end(), re); it != std::sregex_iterator() && n < upto; ++it, ++n) {
        std::string q = (*it)[2]; int c = (*it)[1] == "B" ? kBlack : kWhite;
        position_play(p, c, q.empty() ? -1 : vertex_at(p, q[0]-'a', 18-(q[1]-'a')));
    }
    p.to_move = n % 2 == 0 ? kBlack : kWhite;
    NeuralNetwork& net = init_network();
    InputPlanes planes{};
    input_planes(p, planes);
    int set = 0; for (int i = 0; i < 361; ++i) set += plane_test(planes[19], i);
    const std::string L = "abcdefghjklmnopqrst";
    std::string pt = argv[3]; int x = L.find(pt[0]); int y = std::stoi(pt.substr(1)) - 1;
    int v = vertex_at(p, x, y);
    for (int pass = 0; pass < 2; ++pass) {
        InputPlanes q = planes;
        if (pass == 1) q[19] = BitPlane{};
        double sum = 0; 
        for (int s = 0; s < 8; ++s) {
            for (const ScoredMove& m : forward_symmetry(net, p, q, s)) if (m.vertex == v) sum += m.prior;
        }
        printf("%s plane19 bits=%d %s: prior %.3f\n", pt.c_str(), set, pass ? "cleared" : "as computed", sum / 8);
    }
}
