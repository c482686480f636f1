#include "view/RendererPreload.h"

#include <cstdlib>
#include <thread>

#include <dlfcn.h>
#include <glib-object.h>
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
    // While the worker maps and relocates the renderer it holds the library loader's lock, and
    // every thread started meanwhile waits for it. The toolkit's input method starts a worker of
    // its own (it reads the compose tables) when the first window is realised: its class is made
    // now, so that worker is running before the loader is taken. (Static types are kept for the
    // life of the process, so the reference is never given back.)
    if (auto simpleInputType = reinterpret_cast<GType (*)()>(dlsym(RTLD_DEFAULT, "gtk_im_context_simple_get_type"))) {
        g_type_class_ref(simpleInputType());
    }
    // The flags are the renderer's own, so that its later load is the same object. The
    // handle is kept for the life of the process, as the renderer keeps its own.
    std::thread([path] { dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL); }).detach();
    return path;
}

}  // namespace cdz::view
