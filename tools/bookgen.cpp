#include "tools/bookgen.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/log.h"
#include "search/book.h"
#include "sgf/game_collection.h"
#include "sgf/record_apply.h"
#include "sgf/record_loading.h"
#include "sgf/record_node.h"

namespace korvi {

namespace {

using PositionCounts = std::unordered_map<uint64_t, int32_t>;
using BookEntries = std::vector<std::pair<uint64_t, int32_t>>;

// The positions before each main-line move, as long as the line stays on a
// 19x19 board and the moves alternate. A record that failed to load part way
// holds default 25x25 positions past the failure, which ends the walk there.
void count_main_line(const GameRecordNode& root, PositionCounts& counts) {
    const GameRecordNode* node = &root;
    const unsigned steps = main_line_length(root);
    for (unsigned i = 0; i < steps; ++i) {
        if (node->position.board_size != 19) return;
        const GameRecordNode* child = first_child_node(*node);
        if (!child) return;
        if (node_move_for_colour(*child, node->position.to_move) == 0) return;
        ++counts[canonical_hash(node->position)];
        node = child;
    }
}

void count_game(const std::string& text, PositionCounts& counts) {
    GameRecordNode root;
    record_node_init(root);
    try {
        load_game_text(root, text);
    } catch (const std::exception&) {
        // Use the game as far as it was read.
    }
    try {
        count_main_line(root, counts);
    } catch (const std::exception&) {
        // A move text that cannot be decoded ends the game's line.
    }
}

BookEntries filter_counts(PositionCounts& counts) {
    BookEntries kept;
    for (const auto& [key, count] : counts) {
        if (count >= kBookMinCount) kept.emplace_back(key, count);
    }
    std::sort(kept.begin(), kept.end());
    counts = PositionCounts();  // frees the buckets too; clear() would keep them
    return kept;
}

// False (with errno set) when any write or the close fails.
bool write_table(const std::string& output, const BookEntries& entries) {
    std::FILE* file = std::fopen(output.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fputs("static std::unordered_map<uint64, int> book_data = {\n", file) >= 0;
    for (std::size_t i = 0; ok && i < entries.size(); ++i) {
        const std::string entry = book_entry_text(entries[i].first, entries[i].second);
        ok = std::fputs(entry.c_str(), file) >= 0 &&
             (i + 1 == entries.size() || std::fputs(",\n", file) >= 0);
    }
    ok = ok && std::fputs("};\n", file) >= 0;
    const int saved = errno;
    ok = (std::fclose(file) == 0) && ok;
    if (!ok && errno == 0) errno = saved;
    return ok;
}

}  // namespace

std::string book_entry_text(uint64_t key, int32_t count) {
    char text[64];
    std::snprintf(text, sizeof text, "{0x%08" PRIX64 ", %" PRId32 "}", key, count);
    return text;
}

void bookgen_run(const std::string& file_name, const std::string& output) {
    std::vector<std::string> games;
    try {
        games = split_game_texts(file_name);
    } catch (const std::exception& e) {
        log_printf("bookgen: cannot read %s: %s\n", file_name.c_str(), e.what());
        return;
    }
    log_printf("Total games in file: %d\n", static_cast<int>(games.size()));

    PositionCounts counts;
    for (std::size_t i = 0; i < games.size(); ++i) {
        count_game(games[i], counts);
        std::string().swap(games[i]);  // the text is not needed again
        const std::size_t done = i + 1;
        if (done % 100 == 0) {
            log_printf("Game %d, %d total positions\n", static_cast<int>(done),
                       static_cast<int>(counts.size()));
        }
    }
    log_printf("%d total positions\n", static_cast<int>(counts.size()));

    const BookEntries kept = filter_counts(counts);
    log_printf("%d filtered positions\n", static_cast<int>(kept.size()));

    errno = 0;
    if (!write_table(output, kept)) {
        log_printf("bookgen: cannot write %s: %s\n", output.c_str(),
                   errno ? std::strerror(errno) : "write failed");
    }
}

}  // namespace korvi
