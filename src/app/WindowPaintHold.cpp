#include "app/WindowPaintHold.h"

#include <wx/window.h>

#include <dlfcn.h>

namespace {

// The toolkit's functions, found in the toolkit the program runs on; none where it has none.
struct PaintFunctions {
    void* (*windowOf)(void*) = nullptr;
    void (*freeze)(void*) = nullptr;
    void (*thaw)(void*) = nullptr;
    void* (*ref)(void*) = nullptr;
    void (*unref)(void*) = nullptr;

    bool Found() const { return windowOf != nullptr && freeze != nullptr && thaw != nullptr && ref != nullptr && unref != nullptr; }
};

const PaintFunctions& Functions() {
    static const PaintFunctions functions = [] {
        PaintFunctions found;
        found.windowOf = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        found.freeze = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_window_freeze_updates"));
        found.thaw = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_window_thaw_updates"));
        found.ref = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "g_object_ref"));
        found.unref = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_object_unref"));
        return found;
    }();
    return functions;
}

}  // namespace

WindowPaintHold::WindowPaintHold(wxWindow* topLevel) {
    const PaintFunctions& functions = Functions();
    if (topLevel == nullptr || topLevel->GetHandle() == nullptr || !functions.Found()) {
        return;
    }
    if (void* window = functions.windowOf(topLevel->GetHandle())) {
        // The reference keeps the toolkit's window for the thaw, should the widget go first.
        _held = functions.ref(window);
        functions.freeze(_held);
    }
}

WindowPaintHold::~WindowPaintHold() {
    if (_held != nullptr) {
        Functions().thaw(_held);
        Functions().unref(_held);
    }
}
