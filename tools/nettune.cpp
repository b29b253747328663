/*
 * Turns game collections into two shuffled files of fixed-size training records.
 * gather_training_data loads one game at a time into a tree, game_training_records walks its main
 * line, and the game's records go to one of two ShuffledRecordWriters. A writer scatters records
 * over bucket files as they arrive, then finish shuffles the buckets one by one into the output.
 * finish comes last and once: it closes and deletes the buckets, so no add may follow it.
 */
#include "tools/nettune.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "board/log.h"
#include "board/move_tests.h"
#include "sgf/game_collection.h"
#include "sgf/record_apply.h"
#include "sgf/record_loading.h"
#include "sgf/record_node.h"

namespace korvi {

namespace {

// Low byte first, whatever the machine's own order: 1160 is stored as 0x88, 0x04.
void put_u16(unsigned char* out, uint32_t v) {
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
}

uint32_t get_u16(const unsigned char* in) { return uint32_t(in[0]) | uint32_t(in[1]) << 8; }

// On a 19x19 board x = 3, y = 15 gives 15 * 19 + 3 = 288. The range is 0 to 360, which fits the
// record's 16-bit fields.
int point_index(const Board& board, int vertex) {
    const auto [x, y] = vertex_to_coords(board, vertex);
    return y * kNetBoardSize + x;
}

void write_all(std::FILE* f, const void* data, size_t bytes, const std::string& name) {
    // Zero bytes skip fwrite, as an empty bucket may come with a null data pointer.
    if (bytes && std::fwrite(data, 1, bytes, f) != bytes)
        throw std::runtime_error("Error writing " + name);
}

// Names that reach one file: an existing file through any link or spelling,
// else the same normalised path.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    // This gives false for a name that does not exist yet, as is usual for an output, so the paths
    // are compared next.
    if (std::filesystem::equivalent(a, b, ec)) return true;
    const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ec);
    if (ec) return a == b;
    const std::filesystem::path cb = std::filesystem::weakly_canonical(b, ec);
    if (ec) return a == b;
    return ca == cb;
}

// Two writers on one name would share their buckets and the second rename
// would replace the first file; an output on an input replaces its games.
void check_output_names(const std::vector<std::string>& files, const std::string& training_path,
                        const std::string& testing_path) {
    if (same_file(training_path, testing_path)) {
        throw std::runtime_error("training and testing files must differ");
    }
    for (const std::string& file : files) {
        for (const std::string* out : {&training_path, &testing_path}) {
            if (same_file(file, *out)) throw std::runtime_error("output " + *out + " is an input file");
        }
    }
}

}  // namespace

// `out` must have room for kTrainingRecordBytes. Words are taken apart by shifts, so the bytes do
// not depend on the machine; decode_training_record mirrors this layout and must change with it.
void encode_training_record(const TrainingRecord& record, unsigned char* out) {
    put_u16(out + 0, static_cast<uint16_t>(record.played));
    put_u16(out + 2, static_cast<uint16_t>(record.next));
    put_u16(out + 4, static_cast<uint16_t>(record.after));
    put_u16(out + 6, 0);
    unsigned char* p = out + 8;
    for (const BitPlane& plane : record.planes)
        for (uint64_t word : plane)
            for (int b = 0; b < 8; ++b) *p++ = static_cast<unsigned char>(word >> (8 * b));
}

TrainingRecord decode_training_record(const unsigned char* in) {
    TrainingRecord record{};
    // The cast through int16_t restores the sign that the unsigned read drops.
    record.played = static_cast<int16_t>(get_u16(in + 0));
    record.next = static_cast<int16_t>(get_u16(in + 2));
    record.after = static_cast<int16_t>(get_u16(in + 4));
    const unsigned char* p = in + 8;
    for (BitPlane& plane : record.planes)
        for (uint64_t& word : plane) {
            word = 0;
            for (int b = 0; b < 8; ++b) word |= uint64_t(*p++) << (8 * b);
        }
    return record;
}

void game_training_records(const GameRecordNode& root, std::vector<TrainingRecord>& records) {
    // 1. The main line's moves, each for the colour whose turn it is.
    std::vector<int> moves;
    int colour = root.position.to_move;
    for (const GameRecordNode* node = first_child_node(root); node; node = first_child_node(*node)) {
        const int move = node_move_for_colour(*node, colour);
        // Nodes without a move add nothing here, and the walk below stops at the first such node.
        // Up to there moves[j] belongs to step j, which is what lets the walk look ahead by index.
        if (move != 0) moves.push_back(move);
        colour = 1 - colour;
    }

    // 2. Walk the positions while two further moves that are not passes follow.
    const unsigned length = main_line_length(root);
    const GameRecordNode* f = &root;
    for (unsigned j = 0; j < length && f->position.board_size == kNetBoardSize; ++j) {
        const int g = f->position.to_move;
        const GameRecordNode* h = first_child_node(*f);
        if (!h) return;
        const int l = node_move_for_colour(*h, g);
        if (l == 0) return;
        // A main line of 10 moves without passes gives at most 8 records, for j = 0 to 7. Records
        // appended before any of these returns are kept.
        if (j + 2 >= moves.size() || moves[j + 1] == kPass || moves[j + 2] == kPass) return;
        // A nonzero move that is not positive gives no record, but the walk goes on past it.
        if (l > 0) {
            // The legality test gets its own copy, so the tree's position stays as it was for the
            // planes taken below.
            PlayoutPosition scratch = f->position;
            const std::vector<int> legal = legal_moves(scratch, g);
            if (std::find(legal.begin(), legal.end(), l) == legal.end()) {
                log_printf("Mainline move not found: %d\n", l);
                return;
            }
            TrainingRecord record{};
            record.played = point_index(f->position, l);
            record.next = point_index(f->position, moves[j + 1]);
            record.after = point_index(f->position, moves[j + 2]);
            // f is still the node before the move, so the planes show the board that `played` was
            // chosen on.
            input_planes(f->position, record.planes);
            records.push_back(record);
        }
        f = h;
    }
}

// All 128 buckets stay open until finish or destruction, so two writers hold 256 files open at
// once. Mode "w+b" empties leftovers and lets finish read back through the same handle.
ShuffledRecordWriter::ShuffledRecordWriter(const std::string& path, uint64_t seed)
    : path_(path), generator_(seed) {
    for (int b = 0; b < kShuffleBuckets; ++b) {
        std::FILE* f = std::fopen(bucket_name(b).c_str(), "w+b");
        if (!f) {
            // The destructor does not run when a constructor throws, so the buckets opened so far
            // are removed by hand.
            remove_buckets();
            throw std::runtime_error("Error opening " + bucket_name(b));
        }
        buckets_.emplace_back(f);
    }
}

ShuffledRecordWriter::~ShuffledRecordWriter() { remove_buckets(); }

std::string ShuffledRecordWriter::bucket_name(int b) const {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".bucket%03d", b);
    return path_ + suffix;
}

void ShuffledRecordWriter::remove_buckets() {
    for (size_t b = 0; b < buckets_.size(); ++b) {
        // Close before deleting, since some systems will not delete an open file. The list is
        // cleared afterwards, so a second call, as from the destructor after finish, does nothing.
        buckets_[b].reset();
        std::remove(bucket_name(static_cast<int>(b)).c_str());
    }
    buckets_.clear();
}

void ShuffledRecordWriter::add(const TrainingRecord& record) {
    unsigned char bytes[kTrainingRecordBytes];
    encode_training_record(record, bytes);
    // A random bucket now and a random order within it later together mix records across the whole
    // output, though no more than one bucket is in memory at a time.
    const int b = static_cast<int>(generator_() % kShuffleBuckets);
    write_all(buckets_[b].get(), bytes, sizeof bytes, bucket_name(b));
    ++count_;
}

int64_t ShuffledRecordWriter::finish() {
    const std::string tmp = path_ + ".tmp";
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(tmp.c_str(), "wb"));
    if (!out) throw std::runtime_error("Error opening " + tmp);
    unsigned char header[kTrainingHeaderBytes] = {};
    std::memcpy(header, kTrainingFileMagic, 8);
    // The header starts as zeros, so these two bytes also read correctly as the 32-bit size the
    // format asks for.
    put_u16(header + 8, kTrainingRecordBytes);
    write_all(out.get(), header, sizeof header, tmp);

    std::vector<unsigned char> data;
    for (int b = 0; b < static_cast<int>(buckets_.size()); ++b) {
        std::FILE* f = buckets_[b].get();
        // add only appends, so the current position is the bucket's size. The seek back is also
        // required by C between writing and reading one stream.
        const long bytes = std::ftell(f);
        if (bytes < 0 || std::fseek(f, 0, SEEK_SET) != 0)
            throw std::runtime_error("Error reading " + bucket_name(b));
        // With 1,280,000 records a bucket holds about 10,000, or some 11.6 MB.
        data.resize(static_cast<size_t>(bytes));
        if (bytes && std::fread(data.data(), 1, data.size(), f) != data.size())
            throw std::runtime_error("Error reading " + bucket_name(b));
        const size_t n = data.size() / kTrainingRecordBytes;
        unsigned char swap[kTrainingRecordBytes];
        // Slot p - 1 receives a random record from the first p and is then final. For n = 3 the
        // choice is among three, then two; zero or one record needs no step.
        for (size_t p = n; p > 1; --p) {
            const size_t q = static_cast<size_t>(generator_() % p);
            // memcpy must not be given overlapping ranges, so a swap of a record with itself is
            // skipped.
            if (q == p - 1) continue;
            unsigned char* a = data.data() + (p - 1) * kTrainingRecordBytes;
            unsigned char* c = data.data() + q * kTrainingRecordBytes;
            std::memcpy(swap, a, sizeof swap);
            std::memcpy(a, c, sizeof swap);
            std::memcpy(c, swap, sizeof swap);
        }
        write_all(out.get(), data.data(), data.size(), tmp);
    }
    // Closing can still fail on the last buffered bytes, so its result is checked. release() keeps
    // the pointer from closing the file a second time.
    if (std::fclose(out.release()) != 0) throw std::runtime_error("Error writing " + tmp);
    // The output name is touched only once the complete file has been written and closed.
    if (std::rename(tmp.c_str(), path_.c_str()) != 0)
        throw std::runtime_error("Error writing " + path_);
    remove_buckets();
    return count_;
}

NettuneSummary gather_training_data(const std::vector<std::string>& files,
                                    const std::string& training_path,
                                    const std::string& testing_path) {
    check_output_names(files, training_path, testing_path);
    // Open every collection first, so a bad name fails before any work.
    std::vector<GameTextReader> readers(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        open_game_texts(readers[i], files[i]);
        log_printf("Total games in file: %d\n", tally_file_games(files[i]));
    }
    // The seeds are fixed, so the same games in the same order give the same files. The writers
    // start after every input has opened, so a bad input name leaves no bucket files.
    ShuffledRecordWriter training(training_path, 0x6b6f727669ull);
    ShuffledRecordWriter testing(testing_path, 0x74657374ull);

    NettuneSummary summary;
    std::vector<TrainingRecord> records;
    std::string text;
    for (GameTextReader& reader : readers) {
        while (next_game_text(reader, text)) {
            GameRecordNode root;
            try {
                load_game_text(root, text);
            } catch (const std::exception&) {
                // A record that fails part way is used as far as it was read.
            }
            // game_training_records appends, so without this the records of earlier games would be
            // written again.
            records.clear();
            game_training_records(root, records);
            // games is still the number of this game counted from 0: 0 to 18 go to training, 19 to
            // testing, then 39, and so on. Games that give no records count too. With fewer than
            // 20 games the testing file is just a header.
            ShuffledRecordWriter& sink =
                summary.games % kHeldOutEvery == kHeldOutEvery - 1 ? testing : training;
            for (const TrainingRecord& record : records) sink.add(record);
            ++summary.games;
            if (summary.games % 100 == 0)
                log_printf("Game %lld, %lld total positions\n", static_cast<long long>(summary.games),
                           static_cast<long long>(training.count() + testing.count()));
        }
    }
    std::printf("Shuffling training data...");
    std::fflush(stdout);
    summary.training = training.finish();
    summary.testing = testing.finish();
    std::printf("writing: %lld training positions.\n%lld testing positions.\n",
                static_cast<long long>(summary.training), static_cast<long long>(summary.testing));
    log_printf("Gathering pass done.\n");
    return summary;
}

}  // namespace korvi
