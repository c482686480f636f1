/*
 * Opens a real window with a GL canvas so that tests can draw and pick in an actual context. The
 * constructor pumps events until the context can be made current or a minute has passed, and keeps
 * the outcome in a flag. Picking relies on that flag and on the canvas size measured at the same
 * moment.
 */
#include "GLTestWindow.h"

#include "view/GLExtensions.h"

#include <GL/glu.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/log.h>
#include <wx/time.h>
#include <wx/utils.h>

namespace cdz::test {

namespace {
void PumpGLTestEvents() {
    if (wxTheApp != nullptr) {
        wxTheApp->ProcessPendingEvents();
    }
    wxYield();
}
}  // namespace

GLTestWindow::GLTestWindow(int width, int height) : _width(width), _height(height) {
    _frame = new wxFrame(nullptr, wxID_ANY, "GL test", wxPoint(0, 0), wxSize(width, height));
    const int attributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, 0};
    _canvas = new wxGLCanvas(_frame, wxID_ANY, attributes, wxPoint(0, 0), wxSize(width, height));
    _frame->SetClientSize(width, height);
    _frame->Show();
    _context = new wxGLContext(_canvas);
    // The context can be made current only once the frame is shown and its events processed,
    // which on a loaded machine may take many seconds.
    const wxLongLong giveUp = wxGetLocalTimeMillis() + 60000;
    while (!_ready && wxGetLocalTimeMillis() < giveUp) {
        PumpGLTestEvents();
        if (_canvas->IsShownOnScreen()) {
            _ready = _context->SetCurrent(*_canvas);
        }
        if (!_ready) {
            wxMilliSleep(10);
        }
    }
    if (_ready) {
        // The client area may differ from the size asked for, and Pick sets its viewport from
        // these values.
        const wxSize size = _canvas->GetClientSize();
        _width = size.GetWidth();
        _height = size.GetHeight();
    } else {
        wxLogError("GLTestWindow: could not make a GL context current");
    }
}

GLTestWindow::~GLTestWindow() {
    delete _context;
    GLExtensions::ContextDestroyed();
    if (_frame != nullptr) {
        // Destroy only queues a top-level window for deletion; pumping events lets the frame and
        // its canvas go now.
        _frame->Destroy();
        PumpGLTestEvents();
    }
}

bool GLTestWindow::MakeCurrent() {
    // A failure here also clears the flag, so that Pick returns no hits.
    _ready = _context != nullptr && _context->SetCurrent(*_canvas);
    return _ready;
}

std::vector<std::vector<GLuint>> GLTestWindow::Pick(int x, int y, const std::function<void()>& project,
                                                    const std::function<void()>& draw, int size) {
    std::vector<std::vector<GLuint>> hits;
    if (!_ready) {
        return hits;
    }
    std::vector<GLuint> buffer(4096);
    glViewport(0, 0, _width, _height);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // GL counts y from the bottom: in a viewport 400 high, y = 30 becomes 370.
    gluPickMatrix(static_cast<GLdouble>(x), static_cast<GLdouble>(viewport[3] - y), size, size, viewport);
    project();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    draw();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Gives the number of hit records, or -1 when the buffer overflowed, which leaves the result
    // empty. A record 2, min, max, 7, 9 becomes the stack {7, 9}, and the next starts five entries
    // on.
    const GLint count = glRenderMode(GL_RENDER);
    std::size_t at = 0;
    for (GLint h = 0; h < count && at < buffer.size(); ++h) {
        const GLuint names = buffer[at];
        at += 3;  // name count, minimum and maximum depth
        std::vector<GLuint> stack;
        for (GLuint n = 0; n < names && at < buffer.size(); ++n) stack.push_back(buffer[at++]);
        hits.push_back(std::move(stack));
    }
    return hits;
}

}  // namespace cdz::test
