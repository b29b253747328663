// Collections named by something that is not a regular file (POSIX only:
// FIFOs and character devices).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "sgf/game_collection.h"
#include "sgf/sgf_error.h"
#include "sgf_test_files.h"

namespace korvi {
namespace {

// A FIFO would block the command loop on its open and /dev/zero would be
// scanned forever: both are refused before anything is read.
TEST(SgfCollectionDevices, FifoAndDeviceAreRefusedBeforeReading) {
    const std::string fifo = sgf_test::scratch_folder() + "fifo.sgf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        const auto expect_refused = [](auto&& read) {
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const SgfError& e) {
                EXPECT_EQ(std::string(e.what()), "not a regular file");
            }
        };
        expect_refused([&] { tally_file_games(name); });
        expect_refused([&] { read_game_text(name, 0); });
        expect_refused([&] { split_game_texts(name); });
        GameTextReader reader;
        expect_refused([&] { open_game_texts(reader, name); });
    }
}

}  // namespace
}  // namespace korvi
