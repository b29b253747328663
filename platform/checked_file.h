#pragma once
// A file the engine reads by a name it was given (a game record), opened
// first to check that it is a regular file of bounded size: a FIFO, a device
// or the program's own standard input must never block or swallow the
// command stream.

#include <cstdint>
#include <string>

namespace korvi {

// Kept open while the file is read through path().
class CheckedFile {
public:
    // Throws std::runtime_error: "Error opening file", "not a regular file"
    // or "file too large" (more than max_bytes).
    CheckedFile(const std::string& name, int64_t max_bytes);
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // The name to read: on Linux the descriptor's own /proc entry when there
    // is one, so that the file checked is the file read even if the name is
    // replaced in between; on Windows the name itself, which the open file
    // keeps from being renamed or deleted.
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace korvi
