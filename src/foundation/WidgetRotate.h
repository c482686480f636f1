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

// The rotate handle: a centre and a turning handle that keeps one distance on
// the screen from it, in the direction of the widget's angle. Dragging the
// handle turns points about the centre; dragging the centre moves it (and them).
class WidgetRotate {
public:
    enum { PICK_WIDGET = 902, PICK_CENTRE = 903, PICK_HANDLE = 904 };

    explicit WidgetRotate(double angle = 0.0);
    WidgetRotate(const WidgetRotate&) = default;
    WidgetRotate& operator=(const WidgetRotate&) = default;
    virtual ~WidgetRotate() = default;

    // Moves the centre (903) or turns (any other name) the points, x and y in
    // place; returns the change of angle (0 for the centre).
    virtual double Drag(const VECTOR3& point, int pickName, std::vector<VECTOR3*>* points = nullptr);
    // Stores the angle and places the handle; returns the new angle minus the old.
    virtual double SetAngle(double degrees);
    void RotatePoints(double change, std::vector<VECTOR3*>* points);
    void RotatePoints(double change, std::vector<VECTOR3*> points) { RotatePoints(change, &points); }
    void Flip(int axis, const VECTOR3* mirror = nullptr);
    void MoveBy(const VECTOR3& offset);
    void SetCentre(const VECTOR2& centre);

    double GetAngle() const { return _angle; }
    VECTOR2 GetCentre() const { return _centre; }
    VECTOR2 GetHandle() const { return _handle; }
    wxString GetAngleText() const;

    // The centre and the turning handle; a caller that hides the widget leaves it out.
    // pivotOnly (the frame's draw options) shows that a drag of the centre moves it alone.
    void Draw(unsigned int renderMode, bool showHandle, bool pivotOnly);
    // The centre, and the turning handle when shown, as black squares on the print-layout page.
    void DrawOnPage(wxDC& dc, const DrillPage& page, bool showHandle) const;
    // 903 or 904 under a point in the page window's pixels, else 0.
    bool HitTestOnPage(const DrillPage& page, const wxPoint& mouse, int& pickName, bool showHandle) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _angle;
        ar& _centre;
        ar& _handle;
    }

private:
    double _angle = 0.0;
    VECTOR2 _centre;
    VECTOR2 _handle;
};

BOOST_CLASS_VERSION(WidgetRotate, 0)
BOOST_CLASS_TRACKING(WidgetRotate, boost::serialization::track_never)
