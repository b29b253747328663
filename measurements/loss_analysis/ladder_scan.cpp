// stdin lines: SGF_PATH MOVES_BEFORE POINT ; prints the line and whether the
// point extends an own string in atari into a ladder that ladder_read
// says is caught (the network's ladder-plane test).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include "board/ladder.h"
#include "board/move_tests.h"
#include "board/position.h"
using namespace korvi;
// The neighbour tests run first, so ladder_read is reached only when an adjacent own string has at
// most one liberty and the point has exactly two empty neighbours.
static bool ladder_point(Board& board, int own, int vertex) {
    int empty_neighbours = 0; bool in_atari = false;
    for (int d = 0; d < 4; ++d) {
        const int n = vertex + board.dir4[d];
        if (board.square[n] == kEmpty) ++empty_neighbours;
        if (board.square[n] == own && board.string_liberties[board.string_id[n]] <= 1) in_atari = true;
    }
    if (!in_atari) return false;
    if (ends_in_atari_test(board, own, vertex)) return false;
    // The point is the last liberty of the string in atari, so its empty neighbours become
    // liberties once it is played; one or three rule it out.
    if (empty_neighbours != 2) return false;
    return ladder_read(board, own, vertex, 0);
}
int main() {
    std::string path, pt; int upto;
    // Matches only moves whose colour directly follows the semicolon; empty brackets match too and
    // are played as vertex -1.
    std::regex re(";([BW])\\[([a-z]*)\\]");
    while (std::cin >> path >> upto >> pt) {
        std::ifstream f(path); std::stringstream ss; ss << f.rdbuf(); std::string t = ss.str();
        Position p; init_position(p, 19, 7.5f); int n = 0;
        for (auto it = std::sregex_iterator(t.begin(), t.end(), re); it != std::sregex_iterator() && n < upto; ++it, ++n) {
            std::string q = (*it)[2]; int c = (*it)[1] == "B" ? kBlack : kWhite;
            // SGF rows count from the top, board rows from the bottom: "pd" gives x 15, y 18 - 3 =
            // 15, the same point as "q16" below.
            position_play(p, c, q.empty() ? -1 : vertex_at(p, q[0]-'a', 18-(q[1]-'a')));
        }
        p.to_move = n % 2 == 0 ? kBlack : kWhite;
        if (pt == "pass" || pt == "resign") { printf("%s %d %s 0\n", path.c_str(), upto, pt.c_str()); continue; }
        const std::string L = "abcdefghjklmnopqrst";
        // The letters skip i, so j is column 8.
        int x = L.find(pt[0]); int y = std::stoi(pt.substr(1)) - 1;
        Board b = p;
        printf("%s %d %s %d\n", path.c_str(), upto, pt.c_str(), ladder_point(b, p.to_move, vertex_at(b, x, y)) ? 1 : 0);
    }
}
