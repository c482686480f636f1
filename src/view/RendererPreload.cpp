#include "view/RendererPreload.h"

#include <cstdlib>
#include <thread>

#include <dlfcn.h>
#include <unistd.h>

namespace cdz::view {

namespace {
// Every Mesa driver of a system is one file under many names (hard links); the loader
// sees the same file again and does not map it twice, whichever name the renderer asks for.
std::string RendererDriverPath() {
    std::string folders = CDZ_DRI_DRIVER_DIR;
    if (const char* own = std::getenv("LIBGL_DRIVERS_PATH"); own != nullptr && *own != '\0') {
        folders = own;
    }
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        const std::string path = folders.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/swrast_dri.so";
        if (access(path.c_str(), R_OK) == 0) {
            return path;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return {};
}
}  // namespace

std::string PreloadRenderer() {
    const std::string path = RendererDriverPath();
    if (path.empty()) {
        return path;
    }
    // The flags are the renderer's own, so that its later load is the same object. The
    // handle is kept for the life of the process, as the renderer keeps its own.
    std::thread([path] { dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL); }).detach();
    return path;
}

}  // namespace cdz::view
