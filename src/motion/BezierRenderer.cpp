/*
 * Draws a curve's handles, segments and nodes through the shared Painter, and labels them with
 * nested names so that a pick can be traced back to a part. Drawing the control points ends by
 * drawing the segments too, while nodes are a separate call. The names must match what Bezier's
 * pick methods decode: (1, segment, control point) for a handle and (3, segment) for a segment.
 * Each method pops the names it pushes, and a null curve draws nothing.
 */
#include "motion/BezierRenderer.h"

#include "motion/Bezier.h"
#include "foundation/Painter.h"

void BezierRenderer::DrawControlPoints(const Bezier* curve, bool showHandles, unsigned int renderMode) {
    Painter& painter = Painter::Get();
    if (curve == nullptr) {
        return;
    }
    painter.LoadName(1);
    painter.PushName(0);
    painter.PointSize(6.0f);
    painter.Colour(0.7f, 0.7f, 0.0f);
    painter.LineWidth(1.0f);
    if (showHandles) {
        for (int i = 0; i < curve->GetNodeCount() - 1; ++i) {
            painter.LoadName(static_cast<unsigned int>(i));
            const BezierSegment* segment = curve->GetSegment(i);
            // Skipping here comes before the inner PushName, so the name stack stays balanced.
            if (!curve->IsEditMode() || segment == nullptr || !segment->IsCurved()) {
                continue;
            }
            painter.PushName(0);
            for (int c = 0; c < segment->GetControlPointCount(); ++c) {
                const VECTOR3 point = segment->GetControlPointAt(c);
                if (renderMode == Painter::kRender) {
                    // Handle c is tied to node i + c: on segment 2, handle 0 gets a line to node 2
                    // and handle 1 to node 3.
                    const VECTOR3* node = curve->GetNodePosition(i + c);
                    if (node != nullptr) {
                        painter.Colour(0.7f, 0.7f, 1.0f);
                        painter.Begin(Painter::Shape::Lines);
                        painter.Vertex((*node)[0], (*node)[1], (*node)[2]);
                        painter.Vertex(point[0], point[1], point[2]);
                        painter.End();
                        painter.Colour(0.7f, 0.7f, 0.0f);
                    }
                } else {
                    painter.LoadName(static_cast<unsigned int>(c));
                }
                painter.PushMatrix();
                painter.Translate(point[0], point[1], point[2]);
                painter.DrawRedMarble(point);
                painter.PopMatrix();
            }
            painter.PopName();
        }
    }
    // Back at the outer level, the 3 loaded below replaces the 1, so segments are not picked as
    // handles.
    painter.PopName();
    painter.Colour(1.0f, 1.0f, 1.0f);
    painter.LoadName(3);
    DrawSegments(curve, renderMode);
}

void BezierRenderer::DrawNodes(const Bezier* curve, unsigned int renderMode, bool includeEndNodes) {
    Painter& painter = Painter::Get();
    if (curve == nullptr) {
        return;
    }
    painter.Colour(1.0f, 0.75f, 0.4f);
    painter.PushName(0);
    const int count = curve->GetNodeCount();
    for (int i = 0; i < count; ++i) {
        if (renderMode == Painter::kSelect) {
            // Loaded before end nodes are skipped, so a name is the node's index in the curve, not
            // a count of the nodes drawn.
            painter.LoadName(static_cast<unsigned int>(i));
        }
        const bool endNode = i == 0 || i == count - 1;
        const VECTOR3* position = curve->GetNodePosition(i);
        if (position == nullptr || (endNode && !includeEndNodes)) {
            continue;
        }
        painter.PushMatrix();
        painter.Translate((*position)[0], (*position)[1], (*position)[2]);
        painter.DrawYellowMarble(*position);
        painter.PopMatrix();
    }
    painter.PopName();
}

void BezierRenderer::DrawSegments(const Bezier* curve, unsigned int renderMode) {
    Painter& painter = Painter::Get();
    if (curve == nullptr) {
        return;
    }
    painter.PushName(0);
    for (int i = 0; i < curve->GetNodeCount() - 1; ++i) {
        painter.LoadName(static_cast<unsigned int>(i));
        DrawSegment(curve, i, renderMode);
    }
    painter.PopName();
}

void BezierRenderer::DrawSegment(const Bezier* curve, int i, unsigned int /*renderMode*/) {
    Painter& painter = Painter::Get();
    if (curve == nullptr) {
        return;
    }
    // Set again for each segment, so the wider line of a selected one does not carry over to the
    // next.
    painter.LineWidth(curve->GetLineWidth());
    const BezierSegment* segment = curve->GetSegment(i);
    if (segment == nullptr) {
        return;
    }
    const VECTOR4 colour = curve->GetColour();
    painter.Colour(colour[0], colour[1], colour[2], colour[3]);
    if (i == curve->GetSelectedSegment() && curve->IsEditMode()) {
        painter.LineWidth(3.0f);
    }
    // A segment with control points is drawn through its stored samples; a straight one needs only
    // its two end nodes.
    if (segment->GetControlPointCount() > 0) {
        painter.Begin(Painter::Shape::LineStrip);
        for (const VECTOR3& p : segment->GetSamples()) painter.Vertex(p[0], p[1], p[2]);
        painter.End();
    } else {
        const VECTOR3& a = *curve->GetNodePosition(i);
        const VECTOR3& b = *curve->GetNodePosition(i + 1);
        painter.Begin(Painter::Shape::Lines);
        painter.Vertex(a[0], a[1], a[2]);
        painter.Vertex(b[0], b[1], b[2]);
        painter.End();
    }
}
