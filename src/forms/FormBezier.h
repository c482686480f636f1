/*
 * Declares the free curve form, which owns a Bezier together with the dot count, the interval and
 * two locks. Points are added to the curve, and UpdateGeometry then brings segments, dots and
 * widgets into line with it. The archive code here also reads the earlier layouts, chosen by the
 * class version.
 */
#pragma once

#include "forms/Form.h"
#include "forms/FormShapeState.h"
#include "motion/Bezier.h"

// Dots spaced evenly along a free curve; dot count and interval tie each other
// through the curve's length, and the interval lock says which gives way.
class FormBezier : public Form {
public:
    explicit FormBezier(float interval);
    ~FormBezier() override;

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
    void HandlePick(unsigned int nameCount, const std::vector<int>& pickRecord) override;
    void UpdateWidgets(bool recentre) override;
    void Rotate(double degrees) override;
    void DragRotateWidget(const VECTOR2& point, int pickName) override;
    void Save(cdz::files::TextOArchive& ar) const override;
    void CopyFrom(const Form& other) override;
    void AddFirstDot(const VECTOR3& point) override;

    // Hands out the live curve, not a copy. After changing it from outside, call UpdateGeometry so
    // that the dots follow.
    std::shared_ptr<Bezier> GetBezier() const { return _curve; }
    void AddPoint(const VECTOR3& point);
    void Initialize();
    void SetDotCount(int count);
    void SetInterval(float steps);
    float GetInterval() const { return _interval; }
    bool GetLock() const { return _countLock; }
    bool GetIntervalLock() const { return _intervalLock; }
    void SetLock(int lockId, bool on);
    bool SplitSegment(int node);
    FormBezier& operator=(const FormBezier& other);

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        // The order is the file format: load reads the same fields in the same sequence, with the
        // curve before the Form part.
        ar << _interval;
        ar << _dotCount;
        ar << _countLock;
        ar << _intervalLock;
        cdz::forms::SaveCurve(ar, _curve);
        ar << boost::serialization::base_object<Form>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        ar >> _interval;
        ar >> _dotCount;
        ar >> _countLock;
        ar >> _intervalLock;
        // Version 2 and later read the curve through LoadCurve, while version 1 holds the Bezier
        // object directly. Version 0 reads no curve and keeps the one the form already has.
        if (version >= 2) {
            cdz::forms::LoadCurve(ar, _curve);
        } else if (version == 1) {
            // A fresh object is filled, so anyone still holding the previous curve does not see it
            // change.
            _curve = std::make_shared<Bezier>();
            ar >> *_curve;
        }
        ar >> boost::serialization::base_object<Form>(*this);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

protected:
    int SeatGroup(Group& group) override;

private:
    // Every node and the control points of the curved segments, edited in place.
    std::vector<VECTOR3*> prv_ShapePoints();
    // The form keeps ownership; the raw pointer is good only as long as _curve is not replaced.
    Bezier* prv_DisplayCurve() const override { return _curve.get(); }
    void prv_HandOverToTool(bool take) override;

    std::shared_ptr<Bezier> _curve;
    int _dotCount = 10;
    // Counted in steps; multiplied by kStepSize it is a distance along the curve.
    float _interval;
    bool _countLock = false;
    // On by default, so that dragging the curve changes the number of dots and not their spacing.
    bool _intervalLock = true;
};

// Written with each archive and handed to load as its version. A change to the saved fields needs
// a higher number and another branch in load.
BOOST_CLASS_VERSION(FormBezier, 2)
BOOST_CLASS_TRACKING(FormBezier, boost::serialization::track_never)
