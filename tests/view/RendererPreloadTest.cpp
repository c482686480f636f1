#include "view/RendererPreload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <dlfcn.h>

// The worker really loads the system's driver (the file the renderer opens later), so that
// the canvas finds it in place.
TEST(RendererPreload, TheDriverIsLoadedByTheWorker) {
    const std::string path = cdz::view::PreloadRenderer();
    ASSERT_FALSE(path.empty()) << "no Mesa driver found; the program's dependencies install one";
    void* loaded = nullptr;
    // A loaded machine may keep the worker waiting: the wait ends when the driver is in.
    for (int wait = 0; wait < 1200 && loaded == nullptr; ++wait) {
        loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (loaded == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_NE(loaded, nullptr) << path << " was not loaded within a minute";
    dlclose(loaded);
}
