/*
 * Builds the lasso from mouse points and keeps the performer list's selection in step with what it
 * encloses. Each active move adds a node, closes the curve for the test, lets go of the members in
 * _inside, takes enclosed performers back from _candidates, and opens the curve again. The test is
 * even-odd along a vertical line through the performer, so it relies on sorted crossings without
 * duplicates. _closed ties the closing and opening helpers together, and MoveTo and Draw call them
 * as a pair.
 */
#include "view/SelectionBez.h"

#include "foundation/Painter.h"
#include "motion/BezierRenderer.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "view/GUI.h"

#include <cmath>

namespace {
constexpr float kCrossingTolerance = 0.005f;
}  // namespace

SelectionBez::SelectionBez() {
    _lasso.SetColour(VECTOR4(1.0f, 0.7f, 0.7f, 1.0f));
    _lasso.SetLineWidth(3.0f);
}

void SelectionBez::StartAt(VECTOR2 point) {
    Selection::StartAt(point);
    _lasso.DeleteAll();
    _lasso.AddNode(VECTOR3(point[0], point[1], 0.0f));
}

// The closing copy of the first node exists only while the lasso is tested or drawn.
void SelectionBez::prv_CloseLasso() {
    // Two nodes enclose no area, so the curve stays open until it has three.
    _closed = _lasso.GetNodeCount() > 2;
    if (_closed) {
        _lasso.AddNode(*_lasso.GetNodePosition(0));
    }
}

// The flag shows that the last node is the closing copy. Without it, a lasso of one or two nodes
// would lose a real mouse point here.
void SelectionBez::prv_OpenLasso() {
    if (_closed) {
        _lasso.DeleteNode(_lasso.GetNodeCount() - 1);
        _closed = false;
    }
}

std::vector<float> SelectionBez::prv_Crossings(float x) const {
    std::vector<float> crossings = *_lasso.GetIntersections(0, x, kCrossingTolerance);
    // Two segments meeting at a node on the line report the same crossing twice.
    std::vector<float> distinct;
    // Comparing with the last kept value is enough because the crossings ascend: 2.000, 2.003,
    // 5.000 become 2.000, 5.000. A duplicate left in would shift the even-odd count for everything
    // above it.
    for (float y : crossings) {
        if (distinct.empty() || std::fabs(y - distinct.back()) > kCrossingTolerance) {
            distinct.push_back(y);
        }
    }
    return distinct;
}

void SelectionBez::MoveTo(VECTOR2 point) {
    Selection::MoveTo(point);
    if (!_active) {
        return;
    }
    const int last = _lasso.GetNodeCount() - 1;
    const VECTOR3* end = last >= 0 ? _lasso.GetNodePosition(last) : nullptr;
    if (end == nullptr) {
        _lasso.AddNode(VECTOR3(point[0], point[1], 0.0f));
    } else if ((*end)[0] != point[0] || (*end)[1] != point[1]) {
        _lasso.AddNode(VECTOR3(point[0], point[1], 0.0f), last);
    }
    prv_CloseLasso();

    // Members are let go first and the enclosed ones taken again below, so a move
    // keeps only what the lasso encloses now.
    for (int i = _inside.GetCount() - 1; i >= 0; --i) {
        std::shared_ptr<Performer> performer = _inside.GetPerformerAt(i);
        if (!performer) {
            _inside.RemoveAt(i);
            continue;
        }
        if (!performer->IsDisplayed()) {
            continue;
        }
        const VECTOR3 p = performer->GetPosition();
        const std::vector<float> crossings = prv_Crossings(p[0]);
        if (crossings.empty()) {
            continue;
        }
        // Being above the lowest crossing is enough to be let go, even inside the lasso: with
        // crossings 1 and 4, a performer at 2 goes to the candidates here and is selected again by
        // the next loop.
        bool release = p[1] > crossings.front();
        if (!release) {
            for (size_t k = 0; k < crossings.size(); ++k) {
                if (crossings[k] > p[1]) {
                    release = k % 2 == 0;
                    break;
                }
            }
        }
        if (release) {
            _performers->DeselectPerformer(performer->GetName());
            _inside.RemoveAt(i);
            _candidates.Add(performer);
        }
    }
    for (int i = _candidates.GetCount() - 1; i >= 0; --i) {
        std::shared_ptr<Performer> performer = _candidates.GetPerformerAt(i);
        if (!performer || !performer->IsDisplayed()) {
            continue;
        }
        const VECTOR3 p = performer->GetPosition();
        const std::vector<float> crossings = prv_Crossings(p[0]);
        // Gaps between neighbouring crossings alternate inside and outside, starting with inside
        // at k = 0. With crossings 1, 4, 6, 9, a height of 2 or 7 is enclosed, while 5 falls in
        // gap 1 and stays a candidate.
        for (size_t k = 0; k + 1 < crossings.size(); ++k) {
            if (crossings[k] <= p[1] && p[1] <= crossings[k + 1]) {
                if (k % 2 == 0) {
                    _performers->SelectPerformer(performer->GetName(), false);
                    _inside.Add(performer);
                    _candidates.RemoveAt(i);
                }
                break;
            }
        }
    }
    prv_SelectionChanged();
    prv_OpenLasso();
}

void SelectionBez::Finish(VECTOR2, wxMouseEvent*) { prv_Finished(); }

void SelectionBez::Draw(unsigned int renderMode) {
    if (!_active) {
        return;
    }
    // Closed only for this drawing; the copy has to go again before the next MoveTo, which takes
    // the last node for the latest mouse point.
    prv_CloseLasso();
    Painter& painter = Painter::Get();
    painter.LineStipple(true, 5, 0x5555);
    if (Gui::HasInstance()) {
        Gui::Instance()->GetBezierRenderer()->DrawControlPoints(&_lasso, false, renderMode);
    }
    painter.LineStipple(false);
    prv_OpenLasso();
}
