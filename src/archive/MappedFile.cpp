/*
 * Turns a path into a shared pointer over the file's mapped bytes, whose deleter undoes the
 * mapping.
 */
#include "archive/MappedFile.h"

#include "archive/RegularFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cdz::files {

std::shared_ptr<const unsigned char> MapWholeFile(const std::string& path, std::size_t& length) {
    length = 0;
    RegularFile file(path);
    // mmap refuses a zero length, so an empty file ends here.
    if (!file.IsOpen() || file.Size() <= 0) {
        return nullptr;
    }
    const std::size_t size = static_cast<std::size_t>(file.Size());
    void* const start = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Descriptor(), 0);
    if (start == MAP_FAILED) {
        return nullptr;
    }
    length = size;
    // munmap needs the length, which the pointer does not carry, so the deleter keeps its own
    // copy.
    return std::shared_ptr<const unsigned char>(static_cast<const unsigned char*>(start), [size](const unsigned char* at) {
        ::munmap(const_cast<unsigned char*>(at), size);
    });
}

}  // namespace cdz::files
