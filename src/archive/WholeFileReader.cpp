#include "archive/WholeFileReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace cdz::files {

long long FileSizeOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return -1;
    }
    return static_cast<long long>(status.st_size);
}

std::string CheckFileSize(long long size, long long most, const char* what) {
    if (size <= most) {
        return std::string();
    }
    return "the file is " + std::to_string(size) + " bytes long, where " + what + " is at most " +
           std::to_string(most) + " bytes";
}

bool ReadWholeFile(const std::string& path, long long most, const char* what, std::string& text, std::string& error) {
    text.clear();
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    struct stat status {};
    if (!file || ::fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "Cannot open file " + path;
        return false;
    }
    error = CheckFileSize(static_cast<long long>(status.st_size), most, what);
    if (!error.empty()) {
        return false;
    }
    // The size told is only a start: a file that grows meanwhile is read to its end, within the limit.
    text.reserve(static_cast<size_t>(status.st_size));
    char block[65536];
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, file.get());
        text.append(block, got);
        if (static_cast<long long>(text.size()) > most) {
            text.clear();
            text.shrink_to_fit();
            error = "the file is more than " + std::to_string(most) + " bytes long, where " + what + " is at most " +
                    std::to_string(most) + " bytes";
            return false;
        }
        if (got < sizeof block) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        text.clear();
        error = "Cannot read file " + path;
        return false;
    }
    return true;
}

}  // namespace cdz::files
