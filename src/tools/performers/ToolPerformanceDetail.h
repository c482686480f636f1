#pragma once

#include "foundation/WidgetRotate.h"
#include "foundation/SetCountPosition.h"
#include "tools/performers/ToolPDPanel.h"
#include "view/Tool.h"

#include <memory>

class CountEvent;
class UAMultipleUndos;

// Gives the selected performers count events that change how they look and move,
// rippled over the timeline's selected range; a handle at the first selected
// performer turns the whole selection's upper body.
class ToolPerformanceDetail : public Tool, public ToolPDPanel::Link {
public:
    ToolPerformanceDetail();
    ~ToolPerformanceDetail() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;
    void OnMouseMotion(const VECTOR3& point) override;
    void OnMouseUp(const VECTOR3& point) override;
    void OnMouseDragLost() override;

    // Adds a copy of the prototype to every selected performer at its place of the
    // ripple, as one undo step. modelFilter: only performers of the first one's
    // model; withDelay: the placement's fraction of a count becomes the delay.
    // False (nothing changed) without a selection.
    static bool ApplyEvent(const CountEvent& prototype, bool modelFilter, bool withDelay);
    // The range a ripple spans: the timeline's selected range (the current position without a timeline).
    static void GetRange(SetCountPosition* start, SetCountPosition* end);
    static void SetRange(const SetCountPosition& start, const SetCountPosition& end);

    bool ApplyToSelection(const CountEvent& prototype, bool modelFilter, bool withDelay) override {
        return ApplyEvent(prototype, modelFilter, withDelay);
    }
    void SetRippleRange(const SetCountPosition& start, const SetCountPosition& end) override { SetRange(start, end); }

    WidgetRotate& GetRotateWidget() { return _rotateWidget; }
    void PlaceRotateWidget(bool resetAngle) override { prv_PlaceRotateWidget(resetAngle); }
    void SetRotateAngle(float degrees) override { _rotateWidget.SetAngle(degrees); }

private:
    void prv_PlaceRotateWidget(bool resetAngle);

    WidgetRotate _rotateWidget{0.0};
    std::unique_ptr<UAMultipleUndos> _pendingUndo;
};
