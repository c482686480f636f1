#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class DrillPage;
class wxDC;

// The expand handle: a box with a handle at each corner. Dragging a corner moves
// it and maps points from the old box into the new one; the read-out gives the
// new size against the size at the start of the drag.
class WidgetExpand {
public:
    enum {
        PICK_WIDGET = 909,
        PICK_FIRST = 905,
        PICK_FIRST_X_SECOND_Y = 906,
        PICK_SECOND = 907,
        PICK_FIRST_Y_SECOND_X = 908
    };

    WidgetExpand() = default;
    WidgetExpand(const VECTOR2& first, const VECTOR2& second) : _first(first), _second(second) {}
    WidgetExpand(const WidgetExpand&) = default;
    WidgetExpand& operator=(const WidgetExpand&) = default;
    virtual ~WidgetExpand() = default;

    // Moves the named corner to the point and maps the points (x and y, in place)
    // from the box before into the box after; relativeToStart measures the points
    // against the box saved by SaveStart. Returns 0.
    virtual int Drag(const VECTOR3& point, int pickName, std::vector<VECTOR3*>* points = nullptr,
                     bool relativeToStart = false);
    void SaveStart();
    void MoveBy(const VECTOR3& offset);
    void SetFirstCorner(float x, float y) { _first.Set(x, y); }
    void SetFirstCorner(const VECTOR3& p) { _first.Set(p[0], p[1]); }
    void SetSecondCorner(float x, float y) { _second.Set(x, y); }
    void SetSecondCorner(const VECTOR3& p) { _second.Set(p[0], p[1]); }
    VECTOR3 GetFirstCorner() const { return VECTOR3(_first[0], _first[1], 0.0f); }
    VECTOR3 GetSecondCorner() const { return VECTOR3(_second[0], _second[1], 0.0f); }
    const VECTOR2& GetFirst() const { return _first; }
    const VECTOR2& GetSecond() const { return _second; }
    VECTOR3 GetCentre() const;
    void CopyCorners(const WidgetExpand& other) {
        _first = other._first;
        _second = other._second;
    }
    // The larger x and y into the first corner, the smaller into the second.
    void Normalize();
    // Edges that touch count as overlapping.
    bool Intersects(const WidgetExpand& other) const;
    wxString GetPercentText() const;

    // The four corner handles and the box; a caller that hides the box leaves it out.
    void Draw(unsigned int renderMode) const;
    // The four handles as black squares inside the corners of the print-layout page.
    void DrawOnPage(wxDC& dc, const DrillPage& page) const;
    // The handle (905 to 908) under a point in the page window's pixels, else 0.
    bool HitTestOnPage(const DrillPage& page, const wxPoint& mouse, int& pickName) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _first;
        ar& _second;
    }

private:
    VECTOR2 _first{1.0f, 1.0f};
    VECTOR2 _second{-1.0f, -1.0f};
    VECTOR2 _startFirst;
    VECTOR2 _startSecond;
};

BOOST_CLASS_VERSION(WidgetExpand, 0)
BOOST_CLASS_TRACKING(WidgetExpand, boost::serialization::track_never)
