#include "archive/FileReadBuffer.h"

#include "archive/RegularFile.h"

#include <algorithm>
#include <cstring>

namespace cdz::files {

FileReadBuffer::FileReadBuffer(std::size_t blockSize) : _block(std::max<std::size_t>(blockSize, 1)) {}

FileReadBuffer::~FileReadBuffer() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

bool FileReadBuffer::Open(const std::string& path) {
    if (_file != nullptr) {
        std::fclose(_file);
        _file = nullptr;
    }
    setg(nullptr, nullptr, nullptr);
    _blockStart = 0;
    _size = 0;
    std::FILE* const file = RegularFile(path).ReleaseStream();
    if (file == nullptr) {
        return false;
    }
    // The blocks are read straight into this buffer's own memory.
    std::setvbuf(file, nullptr, _IONBF, 0);
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return false;
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    _file = file;
    _size = size;
    return true;
}

FileReadBuffer::int_type FileReadBuffer::underflow() {
    if (gptr() != nullptr && gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (_file == nullptr) {
        return traits_type::eof();
    }
    _blockStart += egptr() - eback();
    const std::size_t got = std::fread(_block.data(), 1, _block.size(), _file);
    setg(_block.data(), _block.data(), _block.data() + got);
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize FileReadBuffer::xsgetn(char* out, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        std::streamsize here = egptr() - gptr();
        if (here == 0) {
            if (traits_type::eq_int_type(underflow(), traits_type::eof())) {
                break;
            }
            here = egptr() - gptr();
        }
        const std::streamsize take = std::min(here, count - done);
        std::memcpy(out + done, gptr(), static_cast<std::size_t>(take));
        gbump(static_cast<int>(take));
        done += take;
    }
    return done;
}

FileReadBuffer::pos_type FileReadBuffer::seekoff(off_type offset, std::ios_base::seekdir way,
                                                 std::ios_base::openmode which) {
    if (_file == nullptr || (which & std::ios_base::in) == 0) {
        return pos_type(off_type(-1));
    }
    const off_type here = _blockStart + (gptr() - eback());
    off_type target = offset;
    if (way == std::ios_base::cur) {
        target = here + offset;
    } else if (way == std::ios_base::end) {
        target = _size + offset;
    }
    return seekpos(pos_type(target), which);
}

FileReadBuffer::pos_type FileReadBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
    if (_file == nullptr || (which & std::ios_base::in) == 0) {
        return pos_type(off_type(-1));
    }
    const off_type target = off_type(position);
    if (target < 0) {
        return pos_type(off_type(-1));
    }
    // Within the block read now: no system call.
    const off_type blockEnd = _blockStart + (egptr() - eback());
    if (target >= _blockStart && target <= blockEnd) {
        setg(eback(), eback() + (target - _blockStart), egptr());
        return pos_type(target);
    }
    if (std::fseek(_file, static_cast<long>(target), SEEK_SET) != 0) {
        return pos_type(off_type(-1));
    }
    _blockStart = target;
    setg(_block.data(), _block.data(), _block.data());
    return pos_type(target);
}

std::streamsize FileReadBuffer::showmanyc() {
    const off_type left = _size - (_blockStart + (gptr() - eback()));
    return left > 0 ? static_cast<std::streamsize>(left) : -1;
}

}  // namespace cdz::files
