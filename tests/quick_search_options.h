#pragma once
// Process-wide options for fast, repeatable in-process searches (one
// thread, a few playouts, no network, no pondering), put back as they were
// when the holder goes out of scope. Tests keep one as a fixture member.

#include "board/options.h"

namespace korvi::testing {

class QuickSearchOptions {
public:
    explicit QuickSearchOptions(int playouts)
        : ponder_(option_ponder), threads_(option_threads), playouts_(option_playouts), nets_(option_nets) {
        option_ponder = false;
        option_threads = 1;
        option_playouts = playouts;
        option_nets = false;
    }
    ~QuickSearchOptions() {
        option_ponder = ponder_;
        option_threads = threads_;
        option_playouts = playouts_;
        option_nets = nets_;
    }
    QuickSearchOptions(const QuickSearchOptions&) = delete;
    QuickSearchOptions& operator=(const QuickSearchOptions&) = delete;

private:
    bool ponder_;
    int threads_, playouts_;
    bool nets_;
};

}  // namespace korvi::testing
