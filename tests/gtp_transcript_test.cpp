// GTP transcripts: input lines and the exact expected output of the program,
// run by piping the lines into the korvi_cpu binary (or korvi_opencl).
//
// File format, one directive per line (tests/transcripts/*.txt):
//   ### name          starts a case
//   args: -g -t 4     command-line arguments, split at blanks
//   program: opencl   run korvi_opencl instead of korvi_cpu
//   > text            one input line (a line end is added)
//   >> text           the last input, without a line end
//   <text             one expected line of standard output (a line end is added)
//   <<text            expected standard output without a line end (prompts)
//   ! text            standard error must contain text
//   !~ text           standard error must not contain text
//   status: N         expected exit status (default 0)
//   anything else     a comment
// Escapes in data: \t \r \n \\ \xNN, and \s for a blank (trailing blanks stay
// visible that way). In input lines {src} stands for the source tree, so that
// commands can name the test data files.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/scratch_dir.h"

namespace {

struct TranscriptCase {
    std::string name;  // file stem and case name, as a test name
    std::vector<std::string> args;
    std::string program = KORVI_CPU_BINARY;
    std::string input;
    std::string expected_stdout;
    std::vector<std::string> stderr_contains;
    std::vector<std::string> stderr_lacks;
    int status = 0;
};

// Test names and failure messages show the case by its name.
void PrintTo(const TranscriptCase& c, std::ostream* os) { *os << c.name; }

struct ProcessResult {
    std::string out;
    std::string err;
    int status = -1;  // exit status; -1 when ended by a signal
};

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        switch (c) {
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 's': out += ' '; break;
            case '\\': out += '\\'; break;
            case 'x':
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
                break;
            default: out += '\\'; out += c; break;
        }
    }
    return out;
}

std::string with_source_dir(std::string s) {
    const std::string token = "{src}", dir = KORVI_SOURCE_DIR;
    for (size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + dir.size())) {
        s.replace(at, token.size(), dir);
    }
    return s;
}

std::string test_name(const std::string& s) {
    std::string out;
    for (char c : s) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::vector<TranscriptCase> load_file(const std::filesystem::path& path) {
    std::vector<TranscriptCase> cases;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (starts_with(line, "### ")) {
            cases.push_back({});
            cases.back().name = test_name(path.stem().string() + "_" + line.substr(4));
            continue;
        }
        if (cases.empty()) continue;
        TranscriptCase& c = cases.back();
        if (starts_with(line, "args:")) {
            std::istringstream words(line.substr(5));
            std::string w;
            while (words >> w) c.args.push_back(w);
        } else if (line == "program: opencl") {
            c.program = KORVI_OPENCL_BINARY;
        } else if (starts_with(line, ">> ")) {
            c.input += with_source_dir(unescape(line.substr(3)));
        } else if (starts_with(line, "> ")) {
            c.input += with_source_dir(unescape(line.substr(2))) + "\n";
        } else if (line == ">") {
            c.input += "\n";
        } else if (starts_with(line, "<<")) {
            c.expected_stdout += unescape(line.substr(2));
        } else if (starts_with(line, "<")) {
            c.expected_stdout += unescape(line.substr(1)) + "\n";
        } else if (starts_with(line, "!~ ")) {
            c.stderr_lacks.push_back(unescape(line.substr(3)));
        } else if (starts_with(line, "! ")) {
            c.stderr_contains.push_back(unescape(line.substr(2)));
        } else if (starts_with(line, "status:")) {
            c.status = std::stoi(line.substr(7));
        }
    }
    return cases;
}

std::vector<TranscriptCase> load_transcripts() {
    const std::filesystem::path dir = std::filesystem::path(KORVI_SOURCE_DIR) / "tests/transcripts";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<TranscriptCase> all;
    for (const auto& f : files) {
        for (auto& c : load_file(f)) all.push_back(std::move(c));
    }
    return all;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files rather than pipes: the child may write any amount to both streams
// without a reader, so nothing can block.
ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input) {
    const std::string dir = korvi::test::make_scratch_dir("korvi_transcript").string();
    const std::string in_path = dir + "/in", out_path = dir + "/out", err_path = dir + "/err";
    std::ofstream(in_path, std::ios::binary) << input;

    std::vector<std::string> argv_strings = {program};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int in_fd = open(in_path.c_str(), O_RDONLY);
        const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ProcessResult r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    std::filesystem::remove_all(dir);
    return r;
}

class Transcript : public testing::TestWithParam<TranscriptCase> {};

TEST_P(Transcript, MatchesExactly) {
    const TranscriptCase& c = GetParam();
    const ProcessResult r = run_program(c.program, c.args, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.expected_stdout);
    for (const std::string& s : c.stderr_contains) {
        EXPECT_NE(r.err.find(s), std::string::npos) << "stderr lacks: " << s << "\nstderr:\n"
                                                    << r.err;
    }
    for (const std::string& s : c.stderr_lacks) {
        EXPECT_EQ(r.err.find(s), std::string::npos) << "stderr holds: " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Gtp, Transcript, testing::ValuesIn(load_transcripts()),
                         [](const testing::TestParamInfo<TranscriptCase>& info) {
                             return info.param.name;
                         });

}  // namespace
