#include "gtp/entry.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/program_options.h"

#include "board/board.h"
#include "board/clock.h"
#include "board/game.h"
#include "board/options.h"
#include "board/pattern3x3.h"
#include "board/pattern_weights.h"
#include "gtp/gtp_dispatch.h"
#include "network/network.h"
#include "platform/stdin_device.h"
#include "platform/stdin_lines.h"

namespace korvi {

namespace {

int default_threads() {
    const unsigned hardware = hardware_thread_count();
    return std::clamp<int>(static_cast<int>(std::min<unsigned>(hardware, kMaxThreads)), 1,
                           kMaxThreads);
}

po::options_description option_table() {
    po::options_description desc("Allowed options");
    desc.add_options()
        ("help,h", "Show commandline options")
        ("gtp,g", "Enable GTP mode")
        ("threads,t", po::value<int>(), "Number of threads to use")
        ("playouts,p", po::value<int>(), "Limit number of playouts")
        ("noponder", "Disable pondering")
        ("nonets", "Disable use of neural networks");
    return desc;
}

// Threads may only be lowered from the hardware default; below 1 means 1.
void apply_threads(int requested) {
    if (requested > option_threads) {
        std::cerr << "Clamping threads to maximum = " << option_threads << std::endl;
        return;
    }
    option_threads = std::max(requested, 1);
}

void prepare_streams() {
    std::cout.setf(std::ios::unitbuf);
    std::cerr.setf(std::ios::unitbuf);
    std::cin.setf(std::ios::unitbuf);
    std::setbuf(stdout, nullptr);
    std::setbuf(stderr, nullptr);
    stdin_device_prepare();
}

void command_loop(Game& game, bool gtp_mode) {
    std::string line;
    for (;;) {
        if (!gtp_mode) {
            display_position(game);
            display_clocks(game.clock);
            std::fputs("Korvi: ", stdout);
        }
        // The end of input ends the program: nothing more can arrive.
        if (!stdin_read_line(line)) return;
        if (!gtp_execute(game, line)) return;
    }
}

}  // namespace

}  // namespace korvi

int korvi_main(int argc, char** argv) {
    using namespace korvi;
    // Before anything is read or written: the network back end may start
    // the program again with a better kernel set for its matrix library.
    network_process_start(argv);

    // Defaults.
    option_ponder = true;
    option_threads = default_threads();
    option_nets = true;
    option_playouts = kNoPlayoutLimit;

    // The command line.
    const po::options_description desc = option_table();
    po::variables_map vm;
    try {
        // No positional arguments: a stray word is an error, not silently dropped.
        const po::positional_options_description none;
        po::store(po::command_line_parser(argc, argv).options(desc).positional(none).run(), vm);
        po::notify(vm);
    } catch (const po::error& e) {
        std::cerr << "ERROR: " << e.what() << std::endl << std::endl;
        return 1;
    }

    // Help wins over everything else.
    if (vm.count("help")) {
        std::cout << desc << std::endl;
        return 1;
    }

    // The options, in a fixed order.
    const bool gtp_mode = vm.count("gtp") > 0;
    if (vm.count("threads")) apply_threads(vm["threads"].as<int>());
    if (vm.count("noponder")) option_ponder = false;
    if (vm.count("playouts")) {
        const int playouts = vm["playouts"].as<int>();
        if (playouts < 0) {
            std::cerr << "ERROR: the argument for option '--playouts' must not be negative"
                      << std::endl << std::endl;
            return 1;
        }
        option_playouts = playouts;
    }
    if (vm.count("nonets")) option_nets = false;

    prepare_streams();

    // Process-wide objects, in this order: pattern weights, playout tables,
    // network (made even under --nonets).
    pattern_weights_instance();
    playout_tables_instance();
    init_network();

    // The game: 19x19, komi 7.5, ten minutes absolute.
    // Lives until the process ends, like every process-wide object.
    static Game* const game = new Game();
    game_construct(*game);
    init_game(*game, 19);

    // Commands until quit, exit or the end of input.
    command_loop(*game, gtp_mode);
    return 0;
}
