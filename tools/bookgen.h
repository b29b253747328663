#pragma once
// bookgen: the opening-book table from a collection of game records.
//
// Counts the canonical hash (search/book.h) of every 19x19 position that
// stands before a main-line move, with the mover to move, keeps those seen
// at least kBookMinCount times and writes them, keys ascending, as the source
// text that data/make_book.py turns into the compiled-in book:
//
//   static std::unordered_map<uint64, int> book_data = {
//   {0x792F9903A20977EC, 107176},
//   ...
//   {0x7FF01C2A8D9B3E55, 10}};
//
// Progress goes to standard error. The output is written only after the
// whole collection has been counted.

#include <cstdint>
#include <string>

namespace korvi {

constexpr int32_t kBookMinCount = 10;
constexpr const char* kBookOutputName = "BookData.h";

// One table entry: "{0x%08X, %d}" with every significant digit of the 64-bit
// key in upper-case hexadecimal (at least 8 digits, leading zeros).
std::string book_entry_text(uint64_t key, int32_t count);

// Reads the collection, counts, filters and writes `output`. A game that
// fails to load contributes the positions loaded before the failure. A
// collection that cannot be read, or an output that cannot be written, is
// reported on standard error and nothing (further) is done; never throws
// for either.
void bookgen_run(const std::string& file_name, const std::string& output = kBookOutputName);

}  // namespace korvi
