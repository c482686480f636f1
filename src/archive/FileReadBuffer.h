#pragma once

#include <cstdio>
#include <streambuf>
#include <string>
#include <vector>

namespace cdz::files {

// A stream buffer that reads a file in large blocks and knows where in the
// file it stands without asking the system: the archive reader checks every
// length and count against the characters left in the file, and a file
// stream answers that question with a system call each time.
class FileReadBuffer : public std::streambuf {
public:
    explicit FileReadBuffer(std::size_t blockSize = std::size_t(1) << 20);
    ~FileReadBuffer() override;
    FileReadBuffer(const FileReadBuffer&) = delete;
    FileReadBuffer& operator=(const FileReadBuffer&) = delete;

    // False when the file cannot be opened, is no regular file, or its size cannot be told.
    bool Open(const std::string& path);
    bool IsOpen() const { return _file != nullptr; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* out, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    std::streamsize showmanyc() override;

private:
    std::FILE* _file = nullptr;
    std::vector<char> _block;
    // Where in the file the current block begins, and the file's size.
    off_type _blockStart = 0;
    off_type _size = 0;
};

}  // namespace cdz::files
