#include "gtp/loadsgf_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <string>

#include "board/game.h"
#include "gtp/gtp_call.h"
#include "sgf/main_line_game.h"

namespace korvi {

namespace {

constexpr int kAllMoves = 999;

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The name the reader should open: the descriptor's own entry when /proc
// has one, so that the file checked is the file read even if the name is
// replaced in between. Throws the reason when the file is not acceptable.
std::string checked_record_path(const std::string& name, const Descriptor& file) {
    if (file.fd < 0) throw std::runtime_error("Error opening file");
    struct stat info;
    if (::fstat(file.fd, &info) != 0) throw std::runtime_error("Error opening file");
    if (!S_ISREG(info.st_mode)) throw std::runtime_error("not a regular file");
    if (info.st_size > kMaxRecordBytes) throw std::runtime_error("file too large");
    const std::string own = "/proc/self/fd/" + std::to_string(file.fd);
    struct stat again;
    if (::stat(own.c_str(), &again) == 0 && again.st_ino == info.st_ino && again.st_dev == info.st_dev)
        return own;
    return name;
}

}  // namespace

void gtp_loadsgf(GtpCall& call) {
    const std::string name = arg_word(call);
    int moves = kAllMoves;
    if (!(call.args >> moves)) moves = kAllMoves;

    Game loaded;
    try {
        // Non-blocking, so that opening a FIFO without a writer returns at once.
        const Descriptor file{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
        loaded = load_game_for_play(checked_record_path(name, file), moves);
    } catch (const std::exception& e) {
        throw GtpError(std::string("cannot load file: ") + e.what());
    }
    call.game = std::move(loaded);
    gtp_ok(call);
}

}  // namespace korvi
