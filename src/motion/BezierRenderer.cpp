#include "motion/BezierRenderer.h"

#include "motion/Bezier.h"
#include "view/GUI.h"

void BezierRenderer::DrawControlPoints(const Bezier* curve, bool showHandles, GLenum renderMode) {
    if (curve == nullptr) {
        return;
    }
    glLoadName(1);
    glPushName(0);
    glPointSize(6.0f);
    glColor3f(0.7f, 0.7f, 0.0f);
    glLineWidth(1.0f);
    if (showHandles) {
        for (int i = 0; i < curve->GetNodeCount() - 1; ++i) {
            glLoadName(static_cast<GLuint>(i));
            const BezierSegment* segment = curve->GetSegment(i);
            if (!curve->IsEditMode() || segment == nullptr || !segment->IsCurved()) {
                continue;
            }
            glPushName(0);
            for (int c = 0; c < segment->GetControlPointCount(); ++c) {
                const VECTOR3 point = segment->GetControlPointAt(c);
                if (renderMode == GL_RENDER) {
                    const VECTOR3* node = curve->GetNodePosition(i + c);
                    if (node != nullptr) {
                        glColor3f(0.7f, 0.7f, 1.0f);
                        glBegin(GL_LINES);
                        glVertex3f((*node)[0], (*node)[1], (*node)[2]);
                        glVertex3f(point[0], point[1], point[2]);
                        glEnd();
                        glColor3f(0.7f, 0.7f, 0.0f);
                    }
                } else {
                    glLoadName(static_cast<GLuint>(c));
                }
                glPushMatrix();
                glTranslatef(point[0], point[1], point[2]);
                Gui::Instance()->DrawRedMarble(point);
                glPopMatrix();
            }
            glPopName();
        }
    }
    glPopName();
    glColor3f(1.0f, 1.0f, 1.0f);
    glLoadName(3);
    DrawSegments(curve, renderMode);
}

void BezierRenderer::DrawNodes(const Bezier* curve, GLenum renderMode, bool includeEndNodes) {
    if (curve == nullptr) {
        return;
    }
    glColor3f(1.0f, 0.75f, 0.4f);
    glPushName(0);
    const int count = curve->GetNodeCount();
    for (int i = 0; i < count; ++i) {
        if (renderMode == GL_SELECT) {
            glLoadName(static_cast<GLuint>(i));
        }
        const bool endNode = i == 0 || i == count - 1;
        const VECTOR3* position = curve->GetNodePosition(i);
        if (position == nullptr || (endNode && !includeEndNodes)) {
            continue;
        }
        glPushMatrix();
        glTranslatef((*position)[0], (*position)[1], (*position)[2]);
        Gui::Instance()->DrawYellowMarble(*position);
        glPopMatrix();
    }
    glPopName();
}

void BezierRenderer::DrawSegments(const Bezier* curve, GLenum renderMode) {
    if (curve == nullptr) {
        return;
    }
    glPushName(0);
    for (int i = 0; i < curve->GetNodeCount() - 1; ++i) {
        glLoadName(static_cast<GLuint>(i));
        DrawSegment(curve, i, renderMode);
    }
    glPopName();
}

void BezierRenderer::DrawSegment(const Bezier* curve, int i, GLenum /*renderMode*/) {
    if (curve == nullptr) {
        return;
    }
    glLineWidth(curve->GetLineWidth());
    const BezierSegment* segment = curve->GetSegment(i);
    if (segment == nullptr) {
        return;
    }
    const VECTOR4 colour = curve->GetColour();
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    if (i == curve->GetSelectedSegment() && curve->IsEditMode()) {
        glLineWidth(3.0f);
    }
    if (segment->GetControlPointCount() > 0) {
        glBegin(GL_LINE_STRIP);
        for (const VECTOR3& p : segment->GetSamples()) glVertex3f(p[0], p[1], p[2]);
        glEnd();
    } else {
        const VECTOR3& a = *curve->GetNodePosition(i);
        const VECTOR3& b = *curve->GetNodePosition(i + 1);
        glBegin(GL_LINES);
        glVertex3f(a[0], a[1], a[2]);
        glVertex3f(b[0], b[1], b[2]);
        glEnd();
    }
}
