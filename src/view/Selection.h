#pragma once

#include "foundation/VECTOR2.h"
#include "performers/PerformerGroup.h"

class DrillSetListSingleton;
class PerformerListSingleton;
class wxMouseEvent;

// The rubber band of the field view in performer mode: a rectangle, a lasso or
// a dot. While it moves it changes the performer list's selection itself.
class Selection {
public:
    Selection();
    virtual ~Selection() = default;

    virtual void StartAt(VECTOR2 point);
    virtual void Draw(unsigned int renderMode) = 0;
    // Neither argument is read; the canvas passes a zero point.
    virtual void Finish(VECTOR2 point, wxMouseEvent* event) = 0;
    virtual void MoveTo(VECTOR2 point) { _point = point; }

    bool IsActive() const { return _active; }
    const PerformerGroup& GetInside() const { return _inside; }
    const PerformerGroup& GetCandidates() const { return _candidates; }

protected:
    // Recomputes the selection bounds and shows the selected count.
    void prv_SelectionChanged();
    // The gesture is over: the shape lets go of the performers it weighed. Kept past
    // the release they outlived the drill, and asked the emptied list for each name.
    void prv_Finished();

    PerformerListSingleton* _performers;
    DrillSetListSingleton* _sets;
    bool _active = false;
    PerformerGroup _inside{"", false, false};
    PerformerGroup _candidates{"", false, false};
    VECTOR2 _point;
};
