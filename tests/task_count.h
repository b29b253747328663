#pragma once
// Threads of a process, as Linux lists them under /proc/PID/task.

#include <dirent.h>

#include <string>

namespace korvi::test {

// `process` is a pid or "self"; -1 when the folder cannot be read.
inline int thread_count(const std::string& process) {
    DIR* tasks = opendir(("/proc/" + process + "/task").c_str());
    if (tasks == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

}  // namespace korvi::test
