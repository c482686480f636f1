#include "archive/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cdz::files {

std::shared_ptr<const unsigned char> MapWholeFile(const std::string& path, std::size_t& length) {
    length = 0;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat file {};
    const bool sized = ::fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0;
    void* const start =
        sized ? ::mmap(nullptr, static_cast<std::size_t>(file.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0)
              : MAP_FAILED;
    ::close(descriptor);
    if (start == MAP_FAILED) {
        return nullptr;
    }
    const std::size_t size = static_cast<std::size_t>(file.st_size);
    length = size;
    return std::shared_ptr<const unsigned char>(static_cast<const unsigned char*>(start), [size](const unsigned char* at) {
        ::munmap(const_cast<unsigned char*>(at), size);
    });
}

}  // namespace cdz::files
