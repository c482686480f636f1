#include "app/WindowPaintHold.h"

#include <wx/utils.h>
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
    // For painting without the double buffer.
    void (*setDoubleBuffered)(void*, int) = nullptr;
    unsigned long (*connect)(void*, const char*, void*, void*, void (*)(void*, void*), int) = nullptr;
    void (*disconnect)(void*, unsigned long) = nullptr;

    bool Found() const { return windowOf != nullptr && freeze != nullptr && thaw != nullptr && ref != nullptr && unref != nullptr; }
    bool FoundBuffering() const { return setDoubleBuffered != nullptr && connect != nullptr && disconnect != nullptr; }
};

const PaintFunctions& Functions() {
    static const PaintFunctions functions = [] {
        PaintFunctions found;
        found.windowOf = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        found.freeze = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_window_freeze_updates"));
        found.thaw = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_window_thaw_updates"));
        found.ref = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "g_object_ref"));
        found.unref = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_object_unref"));
        found.setDoubleBuffered = reinterpret_cast<void (*)(void*, int)>(dlsym(RTLD_DEFAULT, "gtk_widget_set_double_buffered"));
        found.connect = reinterpret_cast<unsigned long (*)(void*, const char*, void*, void*, void (*)(void*, void*), int)>(
            dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
        found.disconnect = reinterpret_cast<void (*)(void*, unsigned long)>(dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
        return found;
    }();
    return functions;
}

// The connection that ends the unbuffered paint, handed to its own handler.
struct UnbufferedPaint {
    unsigned long handler = 0;
};

constexpr int kConnectAfter = 1;  // runs after the widget's own drawing

// After the widget's first draw: double-buffered again, and the handler gone. The toolkit
// reads the choice once as a paint begins, so changing it here leaves this paint alone.
int EndUnbufferedPaint(void* widget, void* /*cairo*/, void* data) {
    const PaintFunctions& functions = Functions();
    functions.setDoubleBuffered(widget, 1);
    functions.disconnect(widget, static_cast<UnbufferedPaint*>(data)->handler);
    return 0;  // let the draw go on as usual
}

void ForgetUnbufferedPaint(void* data, void* /*closure*/) { delete static_cast<UnbufferedPaint*>(data); }

}  // namespace

void PaintNextExposeUnbuffered(wxWindow* topLevel) {
    const PaintFunctions& functions = Functions();
    // Only an X server takes a paint straight into the window; elsewhere the toolkit's own
    // buffer is the window's content.
    if (topLevel == nullptr || topLevel->GetHandle() == nullptr || !functions.FoundBuffering() ||
        wxGetDisplayInfo().type != wxDisplayX11) {
        return;
    }
    void* widget = topLevel->GetHandle();
    auto* paint = new UnbufferedPaint;
    paint->handler = functions.connect(widget, "draw", reinterpret_cast<void*>(&EndUnbufferedPaint), paint,
                                       &ForgetUnbufferedPaint, kConnectAfter);
    if (paint->handler == 0) {
        delete paint;
        return;
    }
    functions.setDoubleBuffered(widget, 0);
}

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
