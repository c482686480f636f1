#pragma once

#include "forms/Dot.h"
#include "foundation/EditRecorder.h"
#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "foundation/VECTOR4.h"
#include "performers/GroupableObject.h"
#include "foundation/WidgetExpand.h"
#include "foundation/WidgetRotate.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/PointerListRecord.h"
#include "archive/TextOArchive.h"
#include "foundation/Painter.h"
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>
#include <utility>

#include <functional>
#include <memory>
#include <string>
#include <stdexcept>
#include <vector>

class Bezier;
class Extents;
class Group;
class Performer;
class PerformerGroup;

// A shape on the field that carries an ordered list of dots, one performer each.
// Forms are always held by shared pointers; their dots point back weakly.
class Form : public GroupableObject, public std::enable_shared_from_this<Form> {
public:
    enum { TYPE_BEZIER = 500, TYPE_LINE = 501, TYPE_CIRCLE = 502, TYPE_BLOCK = 503, TYPE_ARC = 504, TYPE_CLONE = 505 };
    enum { DISPLAY_HIGHLIGHT = 530, DISPLAY_EDIT = 531, DISPLAY_NORMAL = 532 };
    enum { LOCK_COUNT = 539, LOCK_LENGTH = 540, LOCK_INTERVAL = 541 };
    enum { PICK_FORM = 201, PICK_ROTATE_WIDGET = 902, PICK_EXPAND_WIDGET = 909 };
    // One marching step in field units.
    static constexpr float kStepSize = 0.1875f;

    explicit Form(int typeCode);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    ~Form() override;

    void SetName(std::string name) override;
    virtual void UpdateGeometry() {}
    virtual VECTOR3 SnapToDots(const VECTOR3& point, int count);
    virtual void RemoveEmptyDots();
    virtual void Draw(unsigned int renderMode, bool showHandles) = 0;
    virtual void DrawWidgets(unsigned int renderMode) = 0;
    virtual void DragExpandWidget(const VECTOR2& /*point*/, int /*pickName*/) {}
    virtual void LayoutDots() = 0;
    virtual void UpdateLabels(bool /*all*/) {}
    virtual void Flip(int /*axis*/, const VECTOR3* /*centre*/) {}
    virtual void AddToExtents(Extents& box) const = 0;
    virtual std::shared_ptr<Form> Clone() const = 0;
    virtual int GetDotCount() const { return static_cast<int>(_dotList.size()); }
    // Seats the group's performers on the form's dots. Staged performers leave the staging area
    // by the performer list's one rule for the form's set and subset, and the later places they
    // waited at follow them to their dots.
    int InsertGroup(Group& group);
    // InsertGroup with the open move of the group (may be null) given the form as it was before
    // and the dots taken, so that one undo covers both.
    void InsertGroupRecorded(PerformerGroup& group, EditRecorder::OpenMove* move);
    virtual void MovePickedPoint(double x, double y, int nameCount, const std::vector<int>& pickRecord) = 0;
    // The display modes are the same for every kind but for its look, its curve and its tool.
    virtual void OnMouseOver(int nameCount, const std::vector<int>& pickRecord);
    virtual void OnMouseLeave();
    virtual void HandlePick(unsigned int /*nameCount*/, const std::vector<int>& /*pickRecord*/) {}
    virtual void UpdateWidgets(bool /*recentre*/) {}
    virtual void Rotate(double degrees) = 0;
    virtual void DragRotateWidget(const VECTOR2& point, int pickName);
    virtual void Save(cdz::files::TextOArchive& ar) const = 0;
    virtual void Select();
    virtual void Deselect();
    virtual void SetEditMode(bool toTool);
    virtual void SetHighlightMode();
    virtual void SetNormalMode();
    virtual void CopyFrom(const Form& other);
    virtual void AddFirstDot(const VECTOR3& point);

    int GetType() const { return _typeCode; }
    int GetDisplayMode() const { return _displayMode; }
    bool IsSelected() const { return _selected; }
    bool IsEditMode() const { return _displayMode == DISPLAY_EDIT; }
    WidgetRotate& GetRotateWidget() { return _widgetRotate; }
    const WidgetRotate& GetRotateWidget() const { return _widgetRotate; }
    WidgetExpand& GetWidgetExpand() { return _widgetExpand; }
    const WidgetExpand& GetWidgetExpand() const { return _widgetExpand; }
    bool GetLabelSide() const { return _labelSide; }
    void SetLabelSide(bool side) { _labelSide = side; }
    bool GetAlternateLabelSides() const { return _alternateLabelSides; }
    void SetAlternateLabelSides(bool alternate) { _alternateLabelSides = alternate; }
    void SetReleasePerformers(bool release) { _releasePerformers = release; }
    bool IsReleasingPerformers() const { return _releasePerformers; }
    void SetGroupIndicesValid(bool valid) { _groupIndicesValid = valid; }
    bool AreGroupIndicesValid() const { return _groupIndicesValid; }
    const std::vector<int>& GetGroupDotIndices() const { return _groupDotIndices; }
    int GetSelectionFirst() const { return _selectionFirst; }
    int GetSelectionLast() const { return _selectionLast; }
    // The form owns its dots.
    const std::vector<std::unique_ptr<Dot>>& GetDotList() const { return _dotList; }

    void DrawDots(unsigned int renderMode);
    void GetNearestDot(VECTOR3& nearest, const VECTOR3& point, int& index) const;
    int GetDotIndexOfPerformer(std::string name) const;
    // Reads "Form <number> Set <set> Subset <subset>" (or a "BullPen" name); numbers
    // that cannot be read keep the caller's values.
    static bool ParseFormName(std::string name, int& set, int& subset, int& formNumber);
    static std::shared_ptr<Form> CreateLine();
    // Reads one form written by Save; an unknown type code is an archive error.
    static std::shared_ptr<Form> LoadThisForm(cdz::files::CheckedTextIArchive& ar, unsigned int version);

    void MoveBy(const VECTOR3& offset);
    void ExpandWith(const WidgetExpand& source, const VECTOR2& point, int pickName);
    void RotateWith(const WidgetRotate& source, const VECTOR2& point, int pickName, double degrees);
    void RelinkDots();

    // Performers on the dots.
    void MoveAllPerformers();
    void RemoveAllPerformers(bool pop);
    void RemovePerformerByName(std::string performerName);
    bool PlacePerformerAt(std::string performerName, int index);
    bool SwapPerformerOnDot(std::shared_ptr<Performer> a, std::shared_ptr<Performer> b);
    void ShiftPerformers(int offset);
    void ReversePerformers();
    void ReverseGroupPerformers();
    void DeleteAllDots(bool pop);
    PerformerGroup* GetPerformerGroup();
    int GetPerformerCount() const;
    void ApplyAutoLabels();

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar << cdz::files::PointerListRecord<Dot>(_dotList);
        ar << _typeCode;
        ar << _labelSide;
        ar << _alternateLabelSides;
        ar << _releasePerformers;
        ar << _widgetRotate;
        ar << boost::serialization::base_object<GroupableObject>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        prv_LogLoad();
        DeleteAllDots(false);
        // A read that fails part way, or a file with a dot missing, leaves no
        // empty places among the dots.
        cdz::files::PointerListRecord<Dot> record(_dotList);
        try {
            ar >> record;
        } catch (...) {
            std::erase(_dotList, nullptr);
            throw;
        }
        if (std::erase(_dotList, nullptr) != 0) {
            throw std::runtime_error("the file holds a dot of a form that is missing");
        }
        ar >> _typeCode;
        if (version > 1) {
            ar >> _labelSide;
            ar >> _alternateLabelSides;
        }
        if (version > 2) {
            ar >> _releasePerformers;
        }
        if (version > 3) {
            ar >> _widgetRotate;
        }
        ar >> boost::serialization::base_object<GroupableObject>(*this);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

protected:
    // Each kind's seating of the group on its dots; this base only gives each member the form.
    virtual int SeatGroup(Group& group);
    // A new dot owned by this form, at the point.
    Dot* prv_NewDot(const VECTOR3& point);
    bool prv_IsHeld(int index) const;
    // The snap range of count dots grown around dot k, the dot nearest the point, never onto a
    // held dot; a ring wraps past its last dot, a line stops at its ends.
    std::pair<int, int> prv_SnapRangeAround(int k, int count, bool ring, const VECTOR3& point) const;
    // The range selection shared by the open forms (line, arc, curve, block, clone).
    VECTOR3 prv_SnapToDotsInLine(const VECTOR3& point, int count);
    // Puts the group's performers on dots from the selection range on; the kinds
    // add their locks before and their closing steps after.
    void prv_InsertIntoRange(Group& group, bool intoFreeDotsWhenEmpty);
    // Drops the dots from index `count` on, taking their performers off first. With emptyFirst
    // empty dots go first, from the back wherever they stand, so that a performer keeps its dot
    // while an empty one is left to drop.
    void prv_TrimDots(int count, bool emptyFirst = false);
    // How many dots an interval in steps fits along a length: one per whole interval, and one
    // more at the start of an open shape. An interval that divides the length (up to float
    // rounding, as an interval the form derived itself does) fits its last dot.
    static int prv_DotsFittingInterval(double length, double steps, bool closed);
    // The count raised to the number of performers on the form: a new count never takes a dot
    // from under a performer, who would be left standing on another's spot.
    int prv_CountKeepingPerformers(int count) const;
    // Refreshes the panel of this kind's tool, when it is the current tool.
    void prv_UpdateActiveToolDisplay(int toolId) const;
    // The label direction: (length, 0) turned by the angle, normalised.
    void prv_SetLabel(int dotIndex, double angle, float length, bool all);
    // Curve-based kinds: every node and both control points of each curved segment.
    static std::vector<VECTOR3*> prv_CurveShapePoints(Bezier& curve);
    // The curve's points at every hundredth of its length, from the end back to the start.
    static void prv_AddCurveSamples(const Bezier& curve, Extents& box);
    // Re-places the widgets around a box of the curve's samples.
    void prv_PlaceWidgetsAround(const Extents& box, bool recentre, bool resetAngle);
    // The curve-based kinds' look in each display mode.
    static void prv_SetCurveLook(Bezier& curve, const VECTOR4& colour, float width);
    // The kind's look in a display mode: by default that of its display curve.
    virtual void prv_SetLook(const VECTOR4& colour, float width);
    // The curve that shows the form and follows its display mode; the kinds drawn as lines have none.
    virtual Bezier* prv_DisplayCurve() const { return nullptr; }
    // The colour of normal mode.
    virtual VECTOR4 prv_NormalColour() const { return VECTOR4(1.0f, 1.0f, 1.0f, 0.5f); }
    // Hands this form to the kind's tool (switching to it), or takes it back from that tool.
    virtual void prv_HandOverToTool(bool take) = 0;
    void prv_HandOver(int toolId, bool take);
    // Writes the type code, then the kind's record.
    template <class Kind>
    static void prv_SaveAs(cdz::files::TextOArchive& ar, int type, const Kind& kind) {
        ar << type;
        ar << kind;
    }
    // prv_SetLabel with the angle turned by the label-side flags.
    void prv_SetSidedLabel(int dotIndex, double angle, float length, bool all);
    // The widgets move plane points (line ends, arc and circle points) as field points.
    void prv_ExpandPlanePoints(VECTOR2* points, int count, const VECTOR2& point, int pickName);
    void prv_DragRotatePlanePoints(VECTOR2* points, int count, const VECTOR2& point, int pickName);
    void prv_RotatePlanePoints(VECTOR2* points, int count, double degrees);
    // In edit mode, yellow marble handles on points first to last, each picked by its index.
    void prv_DrawPointHandles(unsigned int renderMode, const VECTOR2* points, int first, int last, float depth);
    // An outline drawn as the given line shape in a colour and width.
    static void prv_DrawOutline(const std::vector<VECTOR2>& outline, Painter::Shape shape, const VECTOR4& colour,
                                float width);
    // Sets the flag that the lock id names (null where the kind has no such lock); false when there is none.
    static bool prv_SetLockFlag(int lockId, bool on, bool* count, bool* length, bool* interval);
    // A copy of this form as a new form of its kind.
    template <class Kind, class... Args>
    std::shared_ptr<Form> prv_CloneAs(Args... args) const {
        auto copy = std::make_shared<Kind>(args...);
        copy->CopyFrom(*this);
        copy->UpdateGeometry();
        return copy;
    }
    // The line form's insertion with its locks and closing steps, which the arc and the curve share.
    template <class Kind>
    int prv_InsertIntoLineOf(Kind& kind, Group& group, bool intoFreeDotsWhenEmpty);
    // Drops the empty dots and spreads the kind's dot count over the rest.
    template <class Kind>
    void prv_RemoveEmptyDotsOf(Kind& kind);
    // The curve with its node handles in edit mode, and the dots.
    void prv_DrawCurveWithDots(unsigned int renderMode, bool showHandles, Bezier& curve);
    // Curve-based kinds: the first dot at the curve's first node; a node's segment split in two.
    void prv_AddFirstDotAtStart(const Bezier* curve);
    bool prv_SplitCurveSegment(Bezier& curve, int node);
    // Moves dot `index` to the point, or appends a new dot there when the list ends at `index`.
    void prv_PlaceDot(int index, const VECTOR3& point);
    // In edit mode, the expand handle under its own pick name.
    void prv_DrawExpandWidget(unsigned int renderMode);
    // A pick on a curve's handles, at the field point of the last mouse press.
    static void prv_HandCurvePick(Bezier& curve, unsigned int nameCount, const std::vector<int>& pickRecord);
    // Selection ranges that may wrap past the last dot (arc and circle).
    bool prv_IsInWrappedRange(int index) const;
    // Arc and circle dots: dot 0, the wrapped selection range, then the rest by display mode.
    void prv_DrawRangeDots(unsigned int renderMode, bool smooth);

    std::vector<std::unique_ptr<Dot>> _dotList;
    WidgetRotate _widgetRotate{0.0};
    WidgetExpand _widgetExpand;
    std::vector<int> _groupDotIndices;
    int _selectionFirst = 0;
    int _selectionLast = 0;
    int _displayMode = DISPLAY_NORMAL;
    bool _labelSide = true;
    bool _alternateLabelSides = false;
    bool _releasePerformers = true;
    int _typeCode;
    bool _selected = false;
    bool _groupIndicesValid = false;

private:
    static void prv_LogLoad();
    static void prv_EditPlanePoints(VECTOR2* points, int count,
                                    const std::function<void(std::vector<VECTOR3*>&)>& edit);
    template <class Kind, class... Args>
    static std::shared_ptr<Form> prv_LoadKind(cdz::files::CheckedTextIArchive& ar, const char* kindName, Args... args);
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Form)
BOOST_CLASS_VERSION(Form, 4)
BOOST_CLASS_TRACKING(Form, boost::serialization::track_never)

template <class Kind>
int Form::prv_InsertIntoLineOf(Kind& kind, Group& group, bool intoFreeDotsWhenEmpty) {
    const int count = Form::SeatGroup(group);
    kind.SetLock(LOCK_COUNT, true);
    kind.SetLock(LOCK_INTERVAL, false);
    prv_InsertIntoRange(group, intoFreeDotsWhenEmpty);
    kind.SetDotCount(static_cast<int>(_dotList.size()));
    Deselect();
    MoveAllPerformers();
    ApplyAutoLabels();
    return count;
}

template <class Kind>
void Form::prv_RemoveEmptyDotsOf(Kind& kind) {
    Form::RemoveEmptyDots();
    kind.SetDotCount(static_cast<int>(_dotList.size()));
    MoveAllPerformers();
}
