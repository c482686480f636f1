#pragma once

#include <cstdio>
#include <string>

namespace cdz::files {

// A file opened for reading only when it is, after its links, a regular file. Every reader
// of a file from outside opens it here: a device such as /dev/zero never ends, a named pipe
// waits at its open for a writer that never comes, a folder reads as nothing; each is refused
// at once. The path is checked before the open and the opened descriptor again after it (the
// open itself does not wait), so that a file swapped for another kind in between is refused.
class RegularFile {
public:
    RegularFile() = default;
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return _descriptor >= 0; }
    // Why the file is not open: "Cannot open file <path>: <reason>"; empty when it is.
    const std::string& Error() const { return _error; }
    int Descriptor() const { return _descriptor; }
    // The size the file had when it was opened.
    long long Size() const { return _size; }
    // The descriptor, now the caller's to close; -1 when none is open.
    int Release();
    // The file as a stdio stream for reading, now the caller's to close; null when none is open.
    std::FILE* ReleaseStream();

private:
    void prv_Close();

    int _descriptor = -1;
    long long _size = 0;
    std::string _error;
};

}  // namespace cdz::files
