/*
 * Works out which file a write really replaces and gives the path and descriptor helpers such a
 * write needs. ResolveWriteTarget walks a chain of links by hand, so it can count them and name
 * the place where the chain breaks, and then lets realpath settle the folder. The wxString form
 * converts and hands over to the std::string form. Nothing is kept between calls.
 */
#include "archive/WriteTarget.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cdz::files {

namespace {

// As many links as the system itself follows before it calls a chain a loop.
constexpr int kMostLinks = 40;

// Keeps the slash: "/a/b.txt" gives "/a/", while "b.txt" gives an empty string, which the callers
// here read as the current folder.
std::string prv_FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The caller owns the descriptor returned and must close it.
int OpenFolderWithoutLinks(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        return -1;
    }
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (size_t start = 1; fd >= 0 && start < path.size();) {
        // With no further slash, find gives npos and min cuts it to the length: "/a/b" yields "a",
        // then "b", and start 5 ends the loop.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        // Opening relative to fd ties this part to the folder already held, so fd is closed only
        // afterwards. A failure makes fd -1, which ends the loop.
        const int next =
            part == ".." ? -1 : ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

bool WriteWhole(int fd, const char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes counts as a refusal, since trying again could go on forever.
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

std::string RealFolder(const std::string& folder) {
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (real == nullptr) {
        return std::string();
    }
    std::string path = real;
    std::free(real);
    // Only the root comes back from realpath with a slash at its end.
    return path.back() == '/' ? path : path + "/";
}

bool ResolveWriteTarget(const std::string& path, std::string& target, std::string& error) {
    target = path;
    std::string current = path;
    struct stat info {};
    int links = 0;
    while (true) {
        if (::lstat(current.c_str(), &info) != 0) {
            if (links == 0) {
                // A new file, or one the writer itself will fail on with its own reason.
                return true;
            }
            error = "'" + path + "' is a link to '" + current + "', which does not exist";
            return false;
        }
        if (!S_ISLNK(info.st_mode)) {
            break;
        }
        if (++links > kMostLinks) {
            error = "'" + path + "' is a link that leads round in a loop";
            return false;
        }
        // One byte more than the reported length shows a cut-off text: 5 bytes reported give a
        // buffer of 6, so 5 read is whole and 6 is refused. Some file systems report 0, hence the
        // 255.
        std::string named(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), named.data(), named.size());
        if (length <= 0 || static_cast<size_t>(length) >= named.size()) {
            error = "'" + path + "' is a link that cannot be read";
            return false;
        }
        named.resize(static_cast<size_t>(length));
        current = named[0] == '/' ? named : prv_FolderOf(current) + named;
    }
    if (links == 0) {
        return true;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "'" + path + "' is a link to '" + current + "', which is not a regular file";
        return false;
    }
    // The file's real folder: its temporary lies there and is renamed over it.
    const std::string folder = prv_FolderOf(current);
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (real == nullptr || ::access(real, W_OK | X_OK) != 0) {
        // Saved at once, before building the message can change errno.
        const int code = errno;
        error = "'" + path + "' is a link into '" + (real != nullptr ? std::string(real) : folder) +
                "', where this program may not write: " + std::strerror(code);
        std::free(real);
        return false;
    }
    // "/a/../b/f" has the folder "/a/../b/", whose real path "/b" gives the target "/b/f".
    target = std::string(real) + (real[std::strlen(real) - 1] == '/' ? "" : "/") + current.substr(folder.size());
    std::free(real);
    return true;
}

bool ResolveWriteTarget(const wxString& path, wxString& target, wxString& error) {
    std::string resolved;
    std::string why;
    if (!ResolveWriteTarget(std::string(path.fn_str()), resolved, why)) {
        error = wxString(why.c_str(), wxConvFile);
        return false;
    }
    target = wxString(resolved.c_str(), wxConvFile);
    return true;
}

// The strict length test keeps the two marks from overlapping: ".write." and ".record" need at
// least 15 characters.
bool IsMarkedName(const std::string& name, const char* start, const char* end) {
    const size_t starts = std::strlen(start);
    const size_t ends = std::strlen(end);
    return name.size() > starts + ends && name.compare(0, starts, start) == 0 &&
           name.compare(name.size() - ends, ends, end) == 0;
}

}  // namespace cdz::files
