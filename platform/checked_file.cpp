#include "platform/checked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace korvi {

CheckedFile::CheckedFile(const std::string& name, int64_t max_bytes) {
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("Error opening file");
    struct stat info;
    // The destructor does not run for a constructor that throws.
    const auto fail = [this](const char* why) {
        ::close(fd_);
        throw std::runtime_error(why);
    };
    if (::fstat(fd_, &info) != 0) fail("Error opening file");
    if (!S_ISREG(info.st_mode)) fail("not a regular file");
    if (info.st_size > max_bytes) fail("file too large");
    const std::string own = "/proc/self/fd/" + std::to_string(fd_);
    struct stat again;
    const bool same = ::stat(own.c_str(), &again) == 0 && again.st_ino == info.st_ino &&
                      again.st_dev == info.st_dev;
    path_ = same ? own : name;
}

CheckedFile::~CheckedFile() { ::close(fd_); }

}  // namespace korvi
