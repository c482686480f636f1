/*
 * Loads a file into a string while holding it to a size limit. The path form opens a RegularFile
 * and passes it on, so an open failure surfaces through the same error text as in the other form.
 * The limit is tested twice: on the reported size before reading, and on the bytes gathered after
 * each block.
 */
#include "archive/WholeFileReader.h"

#include "archive/RegularFile.h"

#include <cstdio>
#include <memory>

namespace cdz::files {

std::string CheckFileSize(long long size, long long most, const char* what) {
    if (size <= most) {
        return std::string();
    }
    return "the file is " + std::to_string(size) + " bytes long, where " + what + " is at most " +
           std::to_string(most) + " bytes";
}

bool ReadWholeFile(const std::string& path, long long most, const char* what, std::string& text, std::string& error) {
    RegularFile file(path);
    return ReadWholeFile(file, most, what, text, error);
}

bool ReadWholeFile(RegularFile& regular, long long most, const char* what, std::string& text, std::string& error) {
    text.clear();
    const long long size = regular.Size();
    // Takes over the stream, so every return below closes it; a null stream is never passed to
    // fclose.
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(regular.ReleaseStream(), std::fclose);
    if (!file) {
        error = regular.Error();
        return false;
    }
    error = CheckFileSize(size, most, what);
    if (!error.empty()) {
        return false;
    }
    // The size told is only a start: a file that grows meanwhile is read to its end, within the limit.
    text.reserve(static_cast<size_t>(size));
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
        // A short block means end or failure, and only ferror below tells which.
        if (got < sizeof block) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        text.clear();
        error = "Cannot read the file";
        return false;
    }
    return true;
}

}  // namespace cdz::files
