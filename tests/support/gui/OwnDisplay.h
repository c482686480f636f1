#pragma once

#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace cdz::test {

// Whether this process is the child that RunOnOwnDisplay started with the flag.
inline bool IsOwnDisplayChild(const char* flag) { return std::getenv(flag) != nullptr; }

// Runs one test of this program again in a child process on a virtual display of its
// own (for pictures of the whole screen and for typed keys, which other tests' windows
// on the shared display would spoil). The search for a free display number starts at
// one that follows the process id, so that children started at the same moment seldom
// meet, and moves past every number in use (by this suite, another clone's or anyone's).
// A display that does not come up on a loaded machine (the child's exit status 2, or
// xvfb-run's own 5 when it could not clean up after such a display) is tried again on
// the next number. The child's exit status.
inline int RunOnOwnDisplay(const char* flag, const std::string& filter) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        return -1;
    }
    int status = -1;
    for (int attempt = 0; attempt < 6; ++attempt) {
        const int display = 300 + static_cast<int>((getpid() + 151 * attempt) % 600);
        const std::string command = std::string(flag) + "=1 xvfb-run -n " + std::to_string(display) + " -a" +
                                    " -s \"-screen 0 1920x1080x24\" " + self + " --gtest_filter=" + filter;
        status = std::system(command.c_str());
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 2 && WEXITSTATUS(status) != 5)) {
            break;
        }
        sleep(1);
    }
    return status;
}

}  // namespace cdz::test
