#pragma once

#include "view/GL_Window.h"

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <GL/gl.h>
#include <GL/glu.h>

namespace cdz::test {

// The window point (counted from the top) that shows a field point, as the canvas last drew it.
inline wxPoint FieldWindowPoint(GL_Window* canvas, float x, float y) {
    canvas->SetCurrentContext();
    GLdouble model[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, 0.0, model, projection, viewport, &wx, &wy, &wz);
    return wxPoint(int(wx + 0.5), int(viewport[3] - wy + 0.5));
}

// A mouse event of the given type sent to the canvas at a window point.
inline void SendCanvasMouse(GL_Window* canvas, wxEventType type, const wxPoint& at, bool leftDown) {
    wxMouseEvent event(type);
    event.SetEventObject(canvas);
    event.SetPosition(at);
    event.m_leftDown = leftDown;
    canvas->GetEventHandler()->ProcessEvent(event);
}

}  // namespace cdz::test
