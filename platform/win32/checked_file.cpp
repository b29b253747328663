#include "platform/checked_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>

namespace korvi {

CheckedFile::CheckedFile(const std::string& name, int64_t max_bytes) {
    // Opening a device (CON, a pipe) returns at once; the type test refuses it.
    fd_ = ::_open(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd_ < 0) {
        // A directory cannot be opened at all here; name it as Linux does.
        // The C runtime's stat refuses a trailing separator ("dir/").
        std::string path = name;
        while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') &&
               !(path.size() == 3 && path[1] == ':')) {
            path.pop_back();
        }
        struct _stati64 info;
        const bool exists = ::_stati64(path.c_str(), &info) == 0;
        throw std::runtime_error(exists && (info.st_mode & _S_IFMT) != _S_IFREG
                                     ? "not a regular file"
                                     : "Error opening file");
    }
    const auto fail = [this](const char* why) {
        ::_close(fd_);
        throw std::runtime_error(why);
    };
    struct _stati64 info;
    if (::_fstati64(fd_, &info) != 0) fail("Error opening file");
    if ((info.st_mode & _S_IFMT) != _S_IFREG) fail("not a regular file");
    if (info.st_size > max_bytes) fail("file too large");
    path_ = name;
}

CheckedFile::~CheckedFile() { ::_close(fd_); }

}  // namespace korvi
