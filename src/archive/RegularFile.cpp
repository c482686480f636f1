/*
 * Opens a path for reading and keeps the descriptor under one owner until it is closed or handed
 * on. The constructor leaves either a checked descriptor or a reason in _error with the descriptor
 * still -1. That -1 is the shared mark of owning nothing: moving, releasing and closing set it, so
 * the destructor closes only what is still held here.
 */
#include "archive/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace cdz::files {

namespace {
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket";
    }
    return "it is not a regular file";
}
}  // namespace

RegularFile::RegularFile(const std::string& path) {
    const std::string failed = "Cannot open file " + path + ": ";
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        _error = failed + std::strerror(errno);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        _error = failed + KindOf(status.st_mode);
        return;
    }
    // Not waiting at the open: a pipe put in the file's place meanwhile gives a descriptor
    // at once, and the check below refuses it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        _error = failed + std::strerror(errno);
        return;
    }
    // O_NONBLOCK served only the open; clearing that one bit keeps the other flags. The test for
    // negative flags comes before F_SETFL, so a failed F_GETFL's -1 is never written back.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // Built before the close, which may overwrite errno.
        _error = failed + (S_ISREG(status.st_mode) ? std::strerror(errno) : KindOf(status.st_mode));
        ::close(descriptor);
        return;
    }
    _descriptor = descriptor;
    _size = static_cast<long long>(status.st_size);
}

RegularFile::~RegularFile() { prv_Close(); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : _descriptor(std::exchange(other._descriptor, -1)), _size(other._size), _error(std::move(other._error)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its own descriptor.
    if (this != &other) {
        prv_Close();
        _descriptor = std::exchange(other._descriptor, -1);
        _size = other._size;
        _error = std::move(other._error);
    }
    return *this;
}

int RegularFile::Release() { return std::exchange(_descriptor, -1); }

std::FILE* RegularFile::ReleaseStream() {
    if (_descriptor < 0) {
        return nullptr;
    }
    // A failed fdopen leaves the descriptor open, so it is closed here.
    std::FILE* const stream = ::fdopen(_descriptor, "rb");
    if (stream == nullptr) {
        _error = std::string("Cannot open file: ") + std::strerror(errno);
        prv_Close();
        return nullptr;
    }
    // The stream's fclose now closes the descriptor; keeping it would close it twice.
    _descriptor = -1;
    return stream;
}

void RegularFile::prv_Close() {
    if (_descriptor >= 0) {
        ::close(_descriptor);
        _descriptor = -1;
    }
}

}  // namespace cdz::files
