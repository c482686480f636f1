#pragma once

#include "foundation/JsonValue.h"
#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "foundation/VECTOR4.h"
#include "motion/BezierNode.h"
#include "motion/BezierPart.h"
#include "motion/BezierSegment.h"
#include "motion/MoveChanges.h"

#include <boost/container/small_vector.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <memory>
#include <optional>
#include <vector>

class Extents;

// A curve in the field plane: nodes joined by straight or cubic segments, addressed
// by a percent (0 the first node, 1 the last) of its sampled length.
class Bezier final {
public:
    // Parts made alone, or made together in one block when the curve is read. The list of
    // a straight move (a node, a segment, a node) is held in the curve itself.
    using PartList = boost::container::small_vector<std::unique_ptr<BezierPart, BezierPartDeleter>, 3>;

    static constexpr int kModeHighlight = 530;
    static constexpr int kModeEdit = 531;
    static constexpr int kModeNormal = 532;

    explicit Bezier(bool withDefaultNodes = false);
    Bezier(int count, const std::vector<VECTOR3>& points);
    Bezier(const Bezier& other);
    Bezier& operator=(const Bezier& other);
    ~Bezier();

    // A curve made with new (as the reader makes the curve of each pointer record) is made
    // in a block with room for the parts of a straight move and for the count of a shared
    // pointer to it: reading such a curve then takes one allocation.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;
    // A curve made with new, shared: its count in the curve's block while there is room.
    static std::shared_ptr<Bezier> Share(Bezier* curve);

    // Reads a curve's "path" object; a malformed one is refused (false, logged)
    // and leaves the curve as it was.
    virtual bool ConvertJson(const JsonValue& path);
    // Writes the curve's object under parent["path"]; a curve whose handles were placed
    // by hand says so ("autoSmooth": false), so that reading it keeps them.
    virtual void EmitJson(JsonValue& parent) const;

    void SetDefaults();
    void AddDefaultNodes();

    int GetNodeCount() const { return _nodeCount; }
    const PartList& GetParts() const { return _parts; }
    BezierNode* GetNode(int i);
    const BezierNode* GetNode(int i) const;
    const VECTOR3* GetNodePosition(int i) const;
    BezierSegment* GetSegment(int i);
    const BezierSegment* GetSegment(int i) const;
    int GetSegmentType(int i) const;
    float GetSegmentLength(int i) const;
    float GetNodePercent(int i) const;
    float GetLength() const;

    VECTOR3 GetPointAt(float percent) const;
    float GetAngleAt(float percent) const;
    float GetAngleAtNode(int i) const;
    float GetLocalPercent(float percent, int& segment) const;
    int GetNodeIndexAtPercent(float percent) const;
    float GetLineSegmentAngle(int i) const;

    VECTOR3 GetNearestPoint(const VECTOR3& point) const;
    float GetNearestPercent(const VECTOR3& point) const;
    // Whether segment i crosses the line axis = value, and where along the other axis;
    // vertex is set when it crosses at its start node. IsX/IsYOnSegment name the axis.
    bool IsXOnSegment(int i, float x, float& y, bool& vertex, float tolerance) const;
    bool IsYOnSegment(int i, float y, float& x, bool& vertex, float tolerance) const;
    bool IsOnSegment(int i, int axis, float value, float& coordinate, float tolerance, bool& vertex) const;
    std::shared_ptr<std::vector<float>> GetIntersections(int axis, float value, float tolerance) const;

    int AddToExtents(Extents& extents) const;
    int GetSamplesPerSegment() const { return BezierSegment::kSamples; }
    bool IsEditMode() const { return _displayMode == kModeEdit; }
    int GetDisplayMode() const { return _displayMode; }
    bool GetAutoSmooth() const { return _autoSmooth; }
    int GetSelectedSegment() const { return _selectedSegment; }
    VECTOR4 GetColour() const { return _segmentColour; }
    VECTOR4 GetSecondColour() const { return _secondColour; }
    float GetLineWidth() const { return _lineWidth; }

    void AddNode(const VECTOR3& position, int afterNode = -1);
    void AddNodeAt(float percent);
    bool SplitSegment(int node);
    std::shared_ptr<Bezier> SplitAt(float percent);
    void DeleteNode(int i);
    void MoveNode(float x, float y, int i, int recalculate);
    void MoveNode(float x, float y, int i, bool recalculate);
    void MoveControlPoint(const VECTOR2& position, int segment, int controlPoint);
    void SetSegmentTypeAfter(int type, int node = -1);
    void SetAllSegmentTypes(int type);
    void Flip(int axis, std::optional<VECTOR3> centre = std::nullopt);
    void SetNodes(int count, const std::vector<VECTOR3>& points);
    void SetParts(PartList parts);
    void DeleteAll();
    void RecalculateSegments();
    void AutoSmooth();
    void UpdateNodePercents();
    void BezierMathForSegmentAfterNode(int i);

    void SetColour(const VECTOR4& colour) { _segmentColour = colour; }
    void SetSecondColour(const VECTOR4& colour) { _secondColour = colour; }
    void SetLineWidth(float width) { _lineWidth = width; }
    void SetAutoSmooth(bool autoSmooth) { _autoSmooth = autoSmooth; }
    void SetSelectedSegment(int segment) { _selectedSegment = segment; }
    void SetEditMode() { _displayMode = kModeEdit; }
    void SetHighlightMode() { _displayMode = kModeHighlight; }
    void SetNormalMode() { _displayMode = kModeNormal; }

    // Turn a picked name sequence ((0, node), (1, segment, control point) or
    // (3, segment)) into an edit. The name count is not used.
    void MovePickedPoint(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point, bool recalculate);
    void HandlePickClick(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point);
    // The same with the modifier keys (wxMOD_*) given instead of the ones held now.
    void HandlePickClick(const std::vector<unsigned int>& names, const VECTOR3& point, int modifiers);

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    bool prv_IsValidSegment(int i) const { return i >= 0 && i < _nodeCount - 1 && GetSegment(i) != nullptr; }
    static float prv_Heading(const VECTOR3& direction, float length);
    static bool prv_HasNodeSegmentShape(const PartList& parts);
    static bool prv_ReadJsonPoint(const JsonValue& value, VECTOR3& point);
    // The block this curve was made in by new, claimed by its constructor; none otherwise.
    static BezierPartBlock* prv_ClaimBlock(const Bezier* curve);

    VECTOR4 _segmentColour{1.0f, 1.0f, 1.0f, 1.0f};
    VECTOR4 _secondColour{0.5f, 0.5f, 0.8f, 1.0f};
    float _lineWidth = 1.0f;
    int _nodeCount = 0;
    PartList _parts;
    int _displayMode = kModeNormal;
    int _selectedSegment = 0;
    bool _autoSmooth = true;
    // Not copied: a copy lives where it was made.
    BezierPartBlock* _block = prv_ClaimBlock(this);
};

BOOST_CLASS_VERSION(Bezier, 0)
BOOST_CLASS_TRACKING(Bezier, boost::serialization::track_never)
