#pragma once

class wxWindow;

// Holds every paint of a top-level window while it lives; what was asked for meanwhile
// is painted at once when the hold ends. The toolkit's own freeze holds only the window's
// client area: each time the window is exposed the toolkit still paints it through a
// double buffer the size of the whole window, and the display server makes, clears and
// copies that buffer even when nothing is drawn into it. Nothing is held for a window
// not yet on the display.
class WindowPaintHold {
public:
    explicit WindowPaintHold(wxWindow* topLevel);
    ~WindowPaintHold();
    WindowPaintHold(const WindowPaintHold&) = delete;
    WindowPaintHold& operator=(const WindowPaintHold&) = delete;

    bool IsHolding() const { return _held != nullptr; }

private:
    void* _held = nullptr;  // the toolkit's window, referenced while held
};

// Has the toolkit paint the next expose of a top-level window straight into the window,
// not through its double buffer; later exposes are double-buffered again. A window
// just shown has nothing on screen to flicker, and the buffer the size of the whole
// window would be made, cleared and copied by the display server on the start's path.
// Does nothing where the toolkit offers no such choice, or off an X server.
void PaintNextExposeUnbuffered(wxWindow* topLevel);
