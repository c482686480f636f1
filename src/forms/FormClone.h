#pragma once

#include "forms/Form.h"
#include "forms/FormShapeState.h"
#include "motion/Bezier.h"

// A pattern of points repeated a number of times, each copy shifted by an offset
// in steps and turned about the centre; every point of every copy is a dot.
class FormClone : public Form {
public:
    FormClone();
    ~FormClone() override;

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
    void MovePickedPoint(double x, double y, int nameCount, const std::vector<int>& pickRecord) override;
    void HandlePick(unsigned int nameCount, const std::vector<int>& pickRecord) override;
    void UpdateWidgets(bool recentre) override;
    void Rotate(double degrees) override;
    void DragRotateWidget(const VECTOR2& point, int pickName) override;
    void Save(cdz::files::TextOArchive& ar) const override;
    void CopyFrom(const Form& other) override;
    void AddFirstDot(const VECTOR3& point) override;

    std::shared_ptr<Bezier> GetBezier() const { return _curve; }
    std::shared_ptr<Bezier> GetResultBezier() const { return _result; }
    void AddPoint(const VECTOR3& point);
    void Initialize();
    void SetCopies(int copies);
    void SetOffset(int axis, int steps);
    void SetRotation(float degrees);
    int GetCopies() const { return _copies; }
    int GetOffset(int axis) const { return _offsets[axis]; }
    float GetRotation() const { return _turn; }
    VECTOR2 GetCentre() const { return _centre; }
    void SetCentre(const VECTOR2& centre) { _centre = centre; }
    void Rebuild();
    // Rebuilds the result curve from the pattern (named apart from Form::Clone, which copies the form).
    void BuildCopies();
    FormClone& operator=(const FormClone& other);

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        cdz::forms::SaveCurve(ar, _curve);
        ar << _centre;
        ar << _copies;
        ar << _offsets;
        ar << _turn;
        ar << boost::serialization::base_object<Form>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        (void)version;  // versions 0 and 1 both hold the pattern as a curve pointer
        cdz::forms::LoadCurve(ar, _curve);
        ar >> _centre;
        ar >> _copies;
        ar >> _offsets;
        ar >> _turn;
        ar >> boost::serialization::base_object<Form>(*this);
        BuildCopies();
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

protected:
    int SeatGroup(Group& group) override;

private:
    // Every node and the control points of the curved segments, edited in place.
    std::vector<VECTOR3*> prv_ShapePoints();
    Bezier* prv_DisplayCurve() const override { return _result.get(); }
    void prv_HandOverToTool(bool take) override;
    // The clone's result curve keeps full white in normal mode.
    VECTOR4 prv_NormalColour() const override { return VECTOR4(1.0f, 1.0f, 1.0f, 1.0f); }

    std::shared_ptr<Bezier> _curve;
    std::shared_ptr<Bezier> _result;
    VECTOR2 _centre;
    int _copies = 1;
    int _offsets[2] = {8, 0};
    float _turn = 0.0f;
};

BOOST_CLASS_VERSION(FormClone, 1)
BOOST_CLASS_TRACKING(FormClone, boost::serialization::track_never)
