#pragma once

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace cdz::test {

// The id of a process that has ended: the writer that left a file behind.
inline std::string DeadPid() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

}  // namespace cdz::test
