/*
 * Declares the arc form, which adds a signed sweep and a creation flag to the points, outline,
 * locks and spacing it gets from its bases. The setters for count, interval and sides lay the dots
 * out again themselves, while SetPoint only stores and needs a refresh after it. Saving and
 * loading are templates kept in the header so that they can be instantiated for each archive type.
 */
#pragma once

#include "forms/Form.h"
#include "forms/FormShapeState.h"
#include "foundation/VECTOR4.h"

// Dots spaced by an interval along a circular arc from a start point through a
// third point to an end point, carried by an outline polygon.
class FormArc : public Form, private FormShapeState<4, true> {
public:
    // These index the point array and are also compared with the handle number of a pick record,
    // so renumbering them changes what a drag moves.
    enum { POINT_CENTRE = 0, POINT_START = 1, POINT_END = 2, POINT_ON_ARC = 3 };

    FormArc();

    void UpdateGeometry() override;
    VECTOR3 SnapToDots(const VECTOR3& point, int count) override { return prv_SnapToDotsInLine(point, count); }
    void RemoveEmptyDots() override;
    void Draw(unsigned int renderMode, bool showHandles) override;
    void DrawWidgets(unsigned int renderMode) override;
    void DragExpandWidget(const VECTOR2& point, int pickName) override;
    void LayoutDots() override;
    void UpdateLabels(bool all) override;
    void Flip(int axis, const VECTOR3* centre) override;
    void AddToExtents(Extents& box) const override;
    std::shared_ptr<Form> Clone() const override;
    int GetDotCount() const override { return _dotCount; }
    void MovePickedPoint(double x, double y, int nameCount, const std::vector<int>& pickRecord) override;
    void UpdateWidgets(bool recentre) override;
    void Rotate(double degrees) override;
    void DragRotateWidget(const VECTOR2& point, int pickName) override;
    void Save(cdz::files::TextOArchive& ar) const override;
    void CopyFrom(const Form& other) override;
    void AddFirstDot(const VECTOR3& point) override;

    void SetPoint(VECTOR2 point, int index);
    // Unlike SetPoint this does not check the index, which must be 0 to 3.
    VECTOR2 GetPoint(int index) const { return _points[index]; }
    // While this is on, dragging either end reshapes the arc into a half circle.
    void SetOption(bool creating) { _creating = creating; }
    void Initialize(bool shown);
    void SetDotCount(int count);
    void SetInterval(float steps);
    void SetSides(int points);
    void SetLock(int lockId, bool on);
    float GetInterval() const { return _interval; }
    bool GetLock() const { return _countLock; }
    bool GetIntervalLock() const { return _intervalLock; }
    float GetSweep() const { return _sweep; }
    int GetOutlinePointCount() const { return _outlinePoints; }
    const std::vector<VECTOR2>& GetOutline() const { return _outline; }
    float GetArcLength() const;
    bool IsInSelectionRange(int index) const;
    int GetNextDot(int index) const;
    int GetPreviousDot(int index) const;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

protected:
    int SeatGroup(Group& group) override;

private:
    void prv_UpdateCentreAndSweep();
    void prv_Rederive();
    void prv_SetLook(const VECTOR4& colour, float width) override { prv_SetShapeLook(colour, width); }
    void prv_HandOverToTool(bool take) override;

    // Signed degrees from start to end; the sign is the direction of travel. It is stored, not
    // computed on reading, so changing points through SetPoint leaves it behind.
    float _sweep = 180.0f;
    bool _creating = false;
};

BOOST_CLASS_VERSION(FormArc, 0)
BOOST_CLASS_TRACKING(FormArc, boost::serialization::track_never)

template <class Archive>
void FormArc::save(Archive& ar, const unsigned int /*version*/) const {
    // The sweep sits between the head and the tail of the shape state, with the Form part last.
    // Loading reads in exactly this order, so a change to one has to be made in the other.
    prv_SaveShapeHead(ar);
    ar << _sweep;
    prv_SaveShapeTail(ar);
    ar << boost::serialization::base_object<Form>(*this);
}

template <class Archive>
void FormArc::load(Archive& ar, const unsigned int /*version*/) {
    prv_LoadShapeHead(ar);
    ar >> _sweep;
    prv_LoadShapeTail(ar);
    ar >> boost::serialization::base_object<Form>(*this);
}
