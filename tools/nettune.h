#pragma once
// nettune: training positions for the policy network from SGF collections.
//
// Every usable main-line position of every game becomes a TrainingRecord.
// A game goes whole to the testing file or to the training file (every
// twentieth game, counted over all input files, is held out), so no game
// has positions on both sides. Both files are shuffled with bounded memory:
// records are first spread at random over kShuffleBuckets temporary files
// next to the output, then each bucket is shuffled in memory and appended.
//
// File format (read by training/records.py): a 16-byte header, the magic
// "KVNTREC1", uint32 record size (1160) and uint32 0, then records of 1160
// bytes, all little-endian:
//   int16 played, int16 next, int16 after, int16 0   point indices y * 19 + x
//   24 planes x 6 uint64 words                        bit i of a plane = point i
// (the InputPlanes of network/network.h, side to move = the player of `played`).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "network/network.h"

namespace korvi {

struct GameRecordNode;

struct TrainingRecord {
    int32_t played;  // point index of the move played from this position
    int32_t next;    // the move after it
    int32_t after;   // and the one after that
    InputPlanes planes;
};

constexpr char kTrainingFileMagic[9] = "KVNTREC1";
constexpr int kTrainingHeaderBytes = 16;
constexpr int kTrainingRecordBytes = 8 + kNetInputPlanes * 6 * 8;  // 1160
constexpr int kShuffleBuckets = 128;
constexpr int kHeldOutEvery = 20;  // game k goes to testing when k % 20 == 19

void encode_training_record(const TrainingRecord& record, unsigned char* out);
TrainingRecord decode_training_record(const unsigned char* in);

// The records of one game tree (root with positions applied), appended to
// records, walking the main line as far as the board is 19x19 and two more
// moves that are not passes follow. A main-line move that is not legal
// logs "Mainline move not found: %d" and ends the game.
void game_training_records(const GameRecordNode& root, std::vector<TrainingRecord>& records);

// Writes records to one file in random order using kShuffleBuckets
// temporary files "<path>.bucketNNN" (removed by finish). Failures to open,
// write or read raise std::runtime_error naming the file.
class ShuffledRecordWriter {
public:
    ShuffledRecordWriter(const std::string& path, uint64_t seed);
    ~ShuffledRecordWriter();  // removes any temporary files left behind
    void add(const TrainingRecord& record);
    // Shuffles and writes the output; returns the number of records.
    int64_t finish();
    int64_t count() const { return count_; }

private:
    struct FileCloser { void operator()(std::FILE* f) const { std::fclose(f); } };
    std::string path_;
    std::mt19937_64 generator_;
    std::vector<std::unique_ptr<std::FILE, FileCloser>> buckets_;
    int64_t count_ = 0;
    std::string bucket_name(int b) const;
    void remove_buckets();
};

struct NettuneSummary {
    int64_t games = 0;
    int64_t training = 0;
    int64_t testing = 0;
};

// nettune over several collections: the progress lines on standard error,
// "Shuffling training data..." and the two count lines on standard output.
// A game that fails to read is used as far as it was read. A file that cannot
// be opened raises SgfError, and output names that reach one file (each
// other or an input) raise std::runtime_error; nothing is written then.
NettuneSummary gather_training_data(const std::vector<std::string>& files,
                                    const std::string& training_path,
                                    const std::string& testing_path);

// Default output names of the GTP command, in the working directory.
constexpr const char* kDefaultTrainingFile = "nettune_training.bin";
constexpr const char* kDefaultTestingFile = "nettune_testing.bin";

}  // namespace korvi
