/*
 * Declares a circle form that has no data members of its own: its state comes from Form and from
 * the private base FormShapeState, set up for two points. Setters take the radius and perimeter in
 * feet and the interval in steps, and pass changes on to the outline and the dots. The archive
 * members store the shape state in two parts, then the Form base, and read them back in the same
 * order.
 */
#pragma once

#include "forms/Form.h"
#include "forms/FormShapeState.h"
#include "foundation/VECTOR4.h"

// Dots spaced by an interval around a closed circle given by its centre and a
// radius point, carried by a closed outline polygon that starts at the radius point.
class FormCircle : public Form, private FormShapeState<2, true> {
public:
    // The values index the point array and also serve as handle numbers in MovePickedPoint, so
    // changing one affects both uses.
    enum { POINT_CENTRE = 0, POINT_RADIUS = 1 };

    FormCircle();

    void UpdateGeometry() override;
    VECTOR3 SnapToDots(const VECTOR3& point, int count) override;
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
    // Unlike SetPoint this does not check the index, so pass 0 or 1.
    VECTOR2 GetPoint(int index) const { return _points[index]; }
    void Initialize(bool shown);
    void SetDotCount(int count);
    void SetInterval(float steps);
    void SetSides(int points);
    // Takes feet, while GetRadius answers in units of ten feet: SetRadius(GetRadius() * 10.0)
    // keeps the size.
    void SetRadius(double feet);
    void SetPerimeter(double feet);
    void SetDotCountAndInterval(int count, float steps);
    void SetLock(int lockId, bool on);
    float GetInterval() const { return _interval; }
    // Reports the count lock; the interval and length locks have their own getters.
    bool GetLock() const { return _countLock; }
    bool GetIntervalLock() const { return _intervalLock; }
    bool GetLengthLock() const { return _lengthLock; }
    int GetSides() const { return _outlinePoints; }
    float GetRadius() const;
    float GetPerimeter() const;
    // A reference to the live outline, which the next trace may change; copy it to keep the
    // present shape.
    const std::vector<VECTOR2>& GetOutline() const { return _outline; }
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
    void prv_Rederive();
    // The shape state is a private base, so the look reaches it through this override.
    void prv_SetLook(const VECTOR4& colour, float width) override { prv_SetShapeLook(colour, width); }
    void prv_HandOverToTool(bool take) override;
};

// Load does not look at the version yet, so a field added to the record needs a higher number here
// and a test there.
BOOST_CLASS_VERSION(FormCircle, 0)
BOOST_CLASS_TRACKING(FormCircle, boost::serialization::track_never)

template <class Archive>
void FormCircle::save(Archive& ar, const unsigned int /*version*/) const {
    // Head, tail and base follow one another without markers, so load has to keep exactly this
    // order.
    prv_SaveShapeHead(ar);
    prv_SaveShapeTail(ar);
    ar << boost::serialization::base_object<Form>(*this);
}

template <class Archive>
void FormCircle::load(Archive& ar, const unsigned int /*version*/) {
    prv_LoadShapeHead(ar);
    prv_LoadShapeTail(ar);
    ar >> boost::serialization::base_object<Form>(*this);
}
