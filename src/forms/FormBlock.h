/*
 * Holds a block of dots as one Bezier outline plus the settings that steer the sweep: two
 * intervals, orientation, start sides, weave, window and two locks. The outline sits behind a
 * shared pointer that GetBezier hands out, while the dots themselves live in the Form base. An
 * archive record carries the settings, the curve, the flip flags and last the base. Loading
 * follows the same order and branches on the class version, so that older records still read.
 */
#pragma once

#include "forms/Form.h"
#include "forms/FormShapeState.h"
#include "motion/Bezier.h"

// A closed outline filled with a regular grid of dots, swept in columns or rows
// from a start corner, straight or weaving; the dot order is the placing order.
class FormBlock : public Form {
public:
    explicit FormBlock(float interval);
    ~FormBlock() override;

    void UpdateGeometry() override;
    VECTOR3 SnapToDots(const VECTOR3& point, int count) override { return prv_SnapToDotsInLine(point, count); }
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
    void HandlePick(unsigned int nameCount, const std::vector<int>& pickRecord) override;
    void UpdateWidgets(bool recentre) override;
    void Rotate(double degrees) override;
    void DragRotateWidget(const VECTOR2& point, int pickName) override;
    void Save(cdz::files::TextOArchive& ar) const override;
    void CopyFrom(const Form& other) override;
    void AddFirstDot(const VECTOR3& point) override;

    // Hands out the block's own curve, not a copy: a change made through the pointer changes this
    // outline.
    std::shared_ptr<Bezier> GetBezier() const { return _curve; }
    void AddPoint(const VECTOR3& point);
    void Initialize();
    bool SplitSegment(int node);
    void SetIntervals(float horizontal, float vertical);
    // The axis indexes a two-element array unchecked, so it must be 0 or 1.
    float GetInterval(short axis) const { return _intervals[axis]; }
    void SetOrientation(int orientation);
    int GetOrientation() const { return _orientation; }
    void SetWeave(bool weave);
    bool IsWeave() const { return _weave; }
    void SetWindow(bool window);
    bool IsWindow() const { return _window; }
    void SetStartSide(int axis, int side);
    int GetStartSide(int axis) const { return _startSides[axis]; }
    void SetLock(int lockId, bool on);
    std::vector<VECTOR3> ComputeBlockPoints(float horizontal, float vertical);
    void TurnOutline(double degrees);
    void FlipAxis(int axis, const VECTOR3* centre);
    void DragRotate(const VECTOR3& point, int part, bool refresh);
    FormBlock& operator=(const FormBlock& other);

    // The order of these writes is the record format. A new field needs the same place in load, a
    // higher class version and a version test around its read.
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar << _intervals[0];
        ar << _intervals[1];
        ar << _countLock;
        ar << _intervalLock;
        ar << _weave;
        ar << _window;
        ar << _orientation;
        ar << _startSides[0];
        ar << _startSides[1];
        cdz::forms::SaveCurve(ar, _curve);
        ar << _flipped;
        ar << boost::serialization::base_object<Form>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        ar >> _intervals[0];
        ar >> _intervals[1];
        ar >> _countLock;
        ar >> _intervalLock;
        ar >> _weave;
        ar >> _window;
        ar >> _orientation;
        ar >> _startSides[0];
        ar >> _startSides[1];
        // Records below version 2 hold the curve as a plain value, so a Bezier has to exist before
        // the stream can be read into it.
        if (version >= 2) {
            cdz::forms::LoadCurve(ar, _curve);
        } else {
            _curve = std::make_shared<Bezier>();
            ar >> *_curve;
        }
        // A version 2 record ends its own fields with the curve. The flags then keep what they
        // held before the load, which is false for both in a new block.
        if (version >= 3) {
            ar >> _flipped;
        }
        ar >> boost::serialization::base_object<Form>(*this);
        // The record holds no dot count: the dots read are the block's until its next layout.
        _dotCount = static_cast<int>(_dotList.size());
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

protected:
    int SeatGroup(Group& group) override;

private:
    // Every node and the control points of the curved segments, edited in place.
    std::vector<VECTOR3*> prv_ShapePoints();
    // The raw pointer stays owned by _curve and must not be kept after that pointer is replaced,
    // as load does for old records.
    Bezier* prv_DisplayCurve() const override { return _curve.get(); }
    void prv_HandOverToTool(bool take) override;

    std::shared_ptr<Bezier> _curve;
    int _dotCount = 0;
    float _intervals[2];
    bool _countLock = false;
    bool _intervalLock = true;
    bool _weave = true;
    bool _window = false;
    int _orientation = 1;
    int _startSides[2] = {4, 2};
    bool _flipped[2] = {false, false};
};

// Boost stores this number with the class and passes it to load, so records written now take both
// the curve and the flip branches. A higher number alone changes nothing until load tests for it.
BOOST_CLASS_VERSION(FormBlock, 3)
BOOST_CLASS_TRACKING(FormBlock, boost::serialization::track_never)
