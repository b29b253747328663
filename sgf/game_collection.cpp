#include "sgf/game_collection.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/checked_file.h"
#include "sgf/sgf_error.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvi {

namespace {

constexpr size_t kChunk = 1 << 16;

// A collection is read as one record tree of a few megabytes per game, built
// and freed game after game. glibc hands freed memory at the top of the heap
// back to the system past 128 KB and the next game faults it in again, which
// costs three quarters of the reading time; keeping up to 64 MB cached makes
// that cycle free. Set once, for the whole process.
void keep_freed_record_memory() {
#if defined(__GLIBC__)
    static const bool once = [] { return mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1; }();
    (void)once;
#endif
}

bool refill(GameTextReader& reader) {
    reader.at = 0;
    reader.filled = std::fread(reader.buffer.data(), 1, reader.buffer.size(), reader.file.get());
    return reader.filled > 0;
}

// Scans to the end of the next complete game; false at the end of the file.
// With capture set, the game's text is collected into text.
bool scan_game(GameTextReader& reader, std::string* text) {
    for (;;) {
        if (reader.at == reader.filled && !refill(reader)) {
            reader.unclosed_at_end = reader.depth > 0;
            return false;
        }
        const char c = reader.buffer[reader.at++];
        const bool inside = reader.depth > 0;
        if (c == '\n') ++reader.line;
        if (reader.in_value) {
            if (reader.escaped) {
                reader.escaped = false;
            } else if (c == '\\') {
                reader.escaped = true;
            } else if (c == ']') {
                reader.in_value = false;
            }
            if (inside && text) text->push_back(c);
            continue;
        }
        if (reader.after_open) {
            reader.after_open = false;
            if (c == ';') continue;
        }
        switch (c) {
        case '[':
            reader.in_value = true;
            break;
        case ']':
            if (reader.report_tag_errors) std::fprintf(stderr, "Tag error on line %lld", static_cast<long long>(reader.line));
            break;
        case '(':
            if (reader.depth++ == 0) {
                if (text) text->clear();
                reader.after_open = true;
                continue;
            }
            break;
        case ')':
            if (reader.depth == 0) continue;
            if (--reader.depth == 0) {
                ++reader.games_read;
                return true;
            }
            break;
        default:
            break;
        }
        if (inside && text) text->push_back(c);
    }
}

void raise_no_game(const GameTextReader& reader) {
    throw SgfError(reader.unclosed_at_end ? kSgfErrorIncomplete : kSgfErrorNoGame);
}

}  // namespace

void open_game_texts(GameTextReader& reader, const std::string& file_name) {
    reader = GameTextReader();
    // Checked first: a FIFO would block the open and a device would stream
    // forever. Collections have no size limit; they are read a game at a time.
    try {
        const CheckedFile checked(file_name, std::numeric_limits<int64_t>::max());
        reader.file.reset(std::fopen(checked.path().c_str(), "rb"));
    } catch (const std::runtime_error& e) {
        throw SgfError(e.what());
    }
    if (!reader.file) throw SgfError(kSgfErrorOpening);
    reader.buffer.resize(kChunk);
    keep_freed_record_memory();
}

bool next_game_text(GameTextReader& reader, std::string& text) {
    if (scan_game(reader, &text)) return true;
    if (reader.games_read == 0) raise_no_game(reader);
    return false;
}

int tally_file_games(const std::string& file_name) {
    GameTextReader reader;
    open_game_texts(reader, file_name);
    int games = 0;
    while (scan_game(reader, nullptr)) ++games;
    return games;
}

std::string read_game_text(const std::string& file_name, int index) {
    GameTextReader reader;
    open_game_texts(reader, file_name);
    for (int skipped = 0; skipped < index; ++skipped)
        if (!scan_game(reader, nullptr)) throw SgfError(kSgfErrorNoGame);
    std::string text;
    if (!scan_game(reader, &text)) raise_no_game(reader);
    return text;
}

std::vector<std::string> split_game_texts(const std::string& file_name) {
    GameTextReader reader;
    open_game_texts(reader, file_name);
    reader.report_tag_errors = true;
    std::vector<std::string> texts;
    std::string text;
    while (next_game_text(reader, text)) texts.push_back(text + ")");
    if (reader.unclosed_at_end) std::fprintf(stderr, "Incomplete game at end of file ignored\n");
    return texts;
}

}  // namespace korvi
