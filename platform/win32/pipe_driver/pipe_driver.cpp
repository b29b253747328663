// korvi_pipe_driver SCRIPT PROGRAM [ARGS...]
//
// Starts PROGRAM with an anonymous pipe as its standard input (standard
// output and error are shared with the driver) and feeds the pipe from
// SCRIPT, one instruction a line:
//   send TEXT   writes TEXT and a line end
//   sleep MS    waits MS milliseconds
//   close       closes the writing end (the program's other end is gone)
// Then waits up to 60 s for the program and prints "exit status N" on
// standard output; a program still running then is killed and the driver
// ends with status 2. Wine's pipes between Linux processes do not support
// PeekNamedPipe, which is why this drives the program instead of a shell.

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string quoted(const char* arg) {
    std::string out = "\"";
    for (const char* p = arg; *p; ++p) {
        if (*p == '"') out += '\\';
        out += *p;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: korvi_pipe_driver SCRIPT PROGRAM [ARGS...]\n");
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
        std::fprintf(stderr, "CreatePipe failed: %lu\n", GetLastError());
        return 2;
    }
    // Only the reading end goes to the program, or it would hold its own pipe open.
    SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);

    std::string command = quoted(argv[2]);
    for (int i = 3; i < argc; ++i) command += " " + quoted(argv[i]);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = read_end;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %s: %lu\n", argv[2], GetLastError());
        return 2;
    }
    CloseHandle(read_end);

    std::string line;
    while (std::getline(script, line)) {
        if (line.rfind("send ", 0) == 0) {
            const std::string text = line.substr(5) + "\n";
            DWORD written = 0;
            WriteFile(write_end, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        } else if (line.rfind("sleep ", 0) == 0) {
            Sleep(static_cast<DWORD>(std::stoul(line.substr(6))));
        } else if (line == "close" && write_end) {
            CloseHandle(write_end);
            write_end = nullptr;
        }
    }
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 3);
        std::printf("timeout\n");
        return 2;
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::fflush(stderr);
    std::printf("exit status %lu\n", status);
    return 0;
}
