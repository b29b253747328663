#include "search/book.h"

#include <algorithm>
#include <cinttypes>
#include <utility>
#include <vector>

#include "board/log.h"
#include "board/move_tests.h"
#include "board/placement.h"
#include "board/zobrist.h"
#include "data/book_data.h"

namespace korvi {

uint64_t canonical_hash(const PlayoutPosition& position) {
    const int n = position.board_size;
    const int w = n + 2;
    auto vertex = [w](int g, int h) { return (g + 1) * w + h + 1; };

    // All eight images in one pass over the board rather than eight passes.
    uint64_t value[8];
    std::fill(value, value + 8, kHashStart);
    for (int g = 0; g < n; ++g) {
        const int rg = n - 1 - g;
        for (int h = 0; h < n; ++h) {
            const int rh = n - 1 - h;
            const uint64_t* keys = zobrist_square[position.square[vertex(g, h)]];
            value[0] ^= keys[vertex(g, h)];
            value[1] ^= keys[vertex(g, rh)];
            value[2] ^= keys[vertex(rg, h)];
            value[3] ^= keys[vertex(rg, rh)];
            value[4] ^= keys[vertex(h, g)];
            value[5] ^= keys[vertex(h, rg)];
            value[6] ^= keys[vertex(rh, g)];
            value[7] ^= keys[vertex(rh, rg)];
        }
    }
    uint64_t common = prisoner_key(kBlack, position.prisoners[kBlack]) ^
                      prisoner_key(kWhite, position.prisoners[kWhite]);
    if (position.to_move == kBlack) common ^= kSideToMoveKey;
    // The common terms go in before the minimum: XOR does not keep the order.
    uint64_t best = value[0] ^ common;
    for (int k = 1; k < 8; ++k) best = std::min(best, value[k] ^ common);
    return best;
}

BookMap init_book_data() {
    const BookRecords table = compiled_book_records();
    BookMap map;
    map.reserve(table.size);
    for (std::size_t i = 0; i < table.size; ++i) {
        map.emplace(table.records[i].key, table.records[i].count);
    }
    return map;
}

const BookMap book_data = init_book_data();

std::optional<int> book_probe(const PlayoutPosition& position, int colour, const BookDraw& draw,
                              const BookMap& book) {
    if (position.move_number > kBookLastMoveNumber) return std::nullopt;

    // legal_moves adjusts counts on the board it is given, so it gets a copy.
    PlayoutPosition scratch = position;
    const std::vector<int> moves = legal_moves(scratch, colour);

    struct Hit {
        int vertex;
        uint64_t running_total;
    };
    std::vector<Hit> hits;
    uint64_t total = 0;
    for (const int move : moves) {
        if (move == kPass) continue;
        scratch = position;
        place_stone_hashed(scratch, colour, move);
        const auto found = book.find(canonical_hash(scratch));
        if (found == book.end()) continue;
        total += static_cast<uint64_t>(found->second);
        hits.push_back({move, total});
    }

    const uint32_t r = draw();
    if (hits.empty()) return std::nullopt;

    log_printf("%d book moves, %" PRIu64 " total positions\n", static_cast<int>(hits.size()), total);
    // total stays far below 2^32 (a few hundred hits of book counts), so the
    // product fits and the threshold is below total.
    const uint64_t threshold = (static_cast<uint64_t>(r) * total) >> 32;
    for (const Hit& hit : hits) {
        if (hit.running_total > threshold) return hit.vertex;
    }
    return hits.back().vertex;
}

}  // namespace korvi
