// Every test process gets a temporary folder of its own: tests name their
// scratch files after the test, and test runs of several checkouts on one
// machine would otherwise share (and delete) each other's files.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct PrivateTmpdir {
    std::filesystem::path dir;
    pid_t owner = getpid();  // a forked death-test child must not remove it

    PrivateTmpdir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvi_tests_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir = pattern;
        setenv("TMPDIR", pattern.c_str(), 1);
    }
    ~PrivateTmpdir() {
        std::error_code ignored;
        if (!dir.empty() && getpid() == owner) std::filesystem::remove_all(dir, ignored);
    }
};

const PrivateTmpdir private_tmpdir;

}  // namespace
