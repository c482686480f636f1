#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace cdz::test {

// What a careless user or an attacker puts where a reader expects a file: a link to a
// device that never ends, a named pipe whose open waits for a writer, and a folder.
struct NotRegularFile {
    const char* what;
    std::function<bool(const std::string& path)> make;
};

inline std::vector<NotRegularFile> NotRegularFiles() {
    return {
        {"a link to /dev/zero", [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
        {"a named pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
        {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }},
    };
}

// Frees a reader that waits at the open of a named pipe (a fault the test is to show, not
// a hang): after a few seconds it opens the writing end and closes it, so that the waiting
// open returns and reads the end; freed() then says that a reader had waited.
class PipeReleaser {
public:
    explicit PipeReleaser(std::string pipe) : _pipe(std::move(pipe)), _thread([this] { prv_Run(); }) {}
    ~PipeReleaser() {
        _stop = true;
        _thread.join();
    }
    PipeReleaser(const PipeReleaser&) = delete;
    PipeReleaser& operator=(const PipeReleaser&) = delete;
    bool freed() const { return _freed; }

private:
    void prv_Run() {
        const auto start = std::chrono::steady_clock::now();
        while (!_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
                continue;
            }
            // Opening the writing end without waiting succeeds only while a reader has the pipe open.
            const int fd = ::open(_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                _freed = true;
                ::close(fd);
            }
        }
    }

    std::string _pipe;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _freed{false};
    std::thread _thread;
};

}  // namespace cdz::test
