#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

class wxFrame;
class wxGLCanvas;
class wxGLContext;

namespace cdz::test {

// A shown frame holding a GL canvas whose context is current: drawing and
// GL_SELECT picking run against a real (software) OpenGL under Xvfb.
class GLTestWindow {
public:
    explicit GLTestWindow(int width = 400, int height = 400);
    ~GLTestWindow();
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    // False when no context could be made current (then no GL call may be made).
    bool IsReady() const { return _ready; }
    bool MakeCurrent();
    wxFrame* GetFrame() const { return _frame; }
    wxGLCanvas* GetCanvas() const { return _canvas; }
    wxGLContext* GetContext() const { return _context; }
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }

    // Runs `draw` in GL_SELECT mode with a pick region of `size` pixels around the
    // window point (x, y) (y counted from the top, as mouse events give it) and
    // returns the name stack of every hit, in hit order. `project` multiplies the
    // projection (glOrtho, gluPerspective, ...) onto the pick matrix; it must not
    // load the identity. The modelview starts as the identity.
    std::vector<std::vector<GLuint>> Pick(int x, int y, const std::function<void()>& project,
                                          const std::function<void()>& draw, int size = 5);

private:
    wxFrame* _frame = nullptr;
    wxGLCanvas* _canvas = nullptr;
    wxGLContext* _context = nullptr;
    int _width = 0;
    int _height = 0;
    bool _ready = false;
};

}  // namespace cdz::test
