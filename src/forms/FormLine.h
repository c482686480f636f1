/*
 * Declares a line form that takes its dot behaviour from Form and its stored fields from
 * FormShapeState, here with two points and no outline. The state is inherited privately, so
 * callers reach it through the getters and setters. The setters keep length, count and interval
 * consistent, while loading puts the stored values straight into the fields.
 */
#pragma once

#include "forms/Form.h"
#include "forms/FormShapeState.h"
#include "foundation/VECTOR4.h"

// A row of evenly spaced dots between two end points. Length, dot count and
// interval (in steps) tie each other; the locks say which one gives way.
class FormLine : public Form, private FormShapeState<2, false> {
public:
    FormLine();

    void OnAddedToGroup(std::string /*groupName*/) override {}
    void OnRemovedFromGroup(std::string /*groupName*/) override {}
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
    // This is the stored count; the list of dots is brought in line with it by LayoutDots.
    int GetDotCount() const override { return _dotCount; }
    void MovePickedPoint(double x, double y, int nameCount, const std::vector<int>& pickRecord) override;
    void UpdateWidgets(bool recentre) override;
    void Rotate(double degrees) override;
    void DragRotateWidget(const VECTOR2& point, int pickName) override;
    void Save(cdz::files::TextOArchive& ar) const override;
    void CopyFrom(const Form& other) override;
    void AddFirstDot(const VECTOR3& point) override;

    void Initialize(bool shown);
    void SetEndPoint(VECTOR2 point, int index);
    // The index is not checked here, so it must be 0 or 1.
    VECTOR2 GetEndPoint(int index) const { return _points[index]; }
    float GetLength() const;
    float GetInterval() const { return _interval; }
    // This is the lock on the dot count; interval and length have their own getters.
    bool GetLock() const { return _countLock; }
    bool GetIntervalLock() const { return _intervalLock; }
    bool GetLengthLock() const { return _lengthLock; }
    bool IsShown() const { return _shown; }
    VECTOR4 GetColour() const { return _lineColour; }
    float GetLineWidth() const { return _lineWidth; }
    void SetDotCount(int count);
    void SetInterval(float steps);
    // Ten feet make one unit of the end points' coordinates.
    void SetLength(double feet);
    void SetDotCountAndInterval(int count, float steps);
    void SetLock(int lockId, bool on);

    // Writes the points, then interval, count, shown flag and locks, then the Form part. Colour
    // and width are in neither the head nor the tail.
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        prv_SaveShapeHead(ar);
        prv_SaveShapeTail(ar);
        ar << boost::serialization::base_object<Form>(*this);
    }
    // The reads must mirror the order in save, since the values are taken one after another.
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        prv_LoadShapeHead(ar);
        prv_LoadShapeTail(ar);
        ar >> boost::serialization::base_object<Form>(*this);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

protected:
    int SeatGroup(Group& group) override;

private:
    // After a geometry change: the length, count or interval gives way by the locks.
    void prv_Rederive(double lengthFeetWhenLocked);
    void prv_SetLook(const VECTOR4& colour, float width) override { prv_SetShapeLook(colour, width); }
    void prv_HandOverToTool(bool take) override;
};

// Neither save nor load looks at the version, so a changed record needs a higher number and a
// branch in load.
BOOST_CLASS_VERSION(FormLine, 0)
BOOST_CLASS_TRACKING(FormLine, boost::serialization::track_never)
