/*
 * Implements what the kinds of form share: a list of dots, the performers seated on them, the
 * widgets that move, stretch and turn the form, and its drawing and loading. A change of shape
 * runs in a fixed order: geometry, dot layout, then MoveAllPerformers, which copies dot positions
 * to the performers. Seating is recorded twice, as a name on the dot and as a form name on the
 * performer, and most methods here exist to keep the two in agreement. The selection range and the
 * group's dot indices refer to positions in the dot list, so inserting or erasing dots affects
 * them.
 */
#include "forms/Form.h"

#include "foundation/Painter.h"
#include "foundation/Extents.h"
#include "forms/BullPen.h"
#include "forms/SnapRange.h"
#include "forms/FormArc.h"
#include "forms/FormBezier.h"
#include "forms/FormBlock.h"
#include "forms/FormCircle.h"
#include "forms/FormClone.h"
#include "forms/FormLine.h"
#include "foundation/DebugTextStream.h"
#include "foundation/DrillListener.h"
#include "foundation/GlobalSettings.h"
#include "motion/Bezier.h"
#include "motion/BezierNode.h"
#include "motion/BezierRenderer.h"
#include "motion/BezierSegment.h"
#include "performers/Group.h"
#include "performers/Performer.h"
#include "performers/DrillSetQueries.h"
#include "performers/PerformerFormLinks.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/FieldView.h"
#include "foundation/FormName.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"

#include <boost/archive/archive_exception.hpp>
#include <wx/log.h>

#include <tuple>

#include <algorithm>

Form::Form(int typeCode) : GroupableObject("New Form"), _typeCode(typeCode) {}

// A copy made by CopyFrom has the release flag off, so destroying it drops its dots without
// unseating performers who still stand on the original. SetName with a different name turns the
// flag on.
Form::~Form() {
    wxLogStatus("Form::~Form");
    DeleteAllDots(_releasePerformers);
}

void Form::prv_LogLoad() { wxLogStatus("Form::Load"); }

void Form::SetName(std::string name) {
    // Compared before the name is replaced. A form under a new name becomes the one its performers
    // belong to, and may therefore release them later.
    if (GetName() != name) {
        _releasePerformers = true;
    }
    GroupableObject::SetName(name);
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        // Tells the performer on the dot the new name; a dot whose performer no longer exists is
        // emptied instead.
        dot->SetPerformerForm(name);
    }
}

VECTOR3 Form::SnapToDots(const VECTOR3& /*point*/, int /*count*/) { return VECTOR3(0.0f, 0.0f, 0.0f); }

void Form::DragRotateWidget(const VECTOR2& /*point*/, int /*pickName*/) {
    DrillListener::ShowReadout(DrillListener::Readout::Scale, _widgetRotate.GetAngleText());
}

void Form::Select() {
    _selected = true;
    GetDebugTextStream() << wxString::Format("%i _dotList.size()\n", static_cast<int>(_dotList.size()));
    prv_SetLook(VECTOR4(1.0f, 0.0f, 0.0f, 1.0f), 3.0f);
}

void Form::Deselect() {
    _selected = false;
    // Losing the selection does not end editing: edit mode is entered again, which restores its
    // black look and hands the form to its tool once more.
    if (IsEditMode()) {
        SetEditMode(true);
    } else {
        prv_SetLook(VECTOR4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    }
}

void Form::SetEditMode(bool toTool) {
    _displayMode = DISPLAY_EDIT;
    UpdateWidgets(true);
    if (Bezier* curve = prv_DisplayCurve()) {
        curve->SetEditMode();
    }
    prv_SetLook(VECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    // Widgets, curve and look are refreshed either way; toTool decides whether the tool receives
    // the form as well.
    if (toTool) {
        prv_HandOverToTool(true);
    }
}

void Form::SetHighlightMode() {
    _displayMode = DISPLAY_HIGHLIGHT;
    if (Bezier* curve = prv_DisplayCurve()) {
        curve->SetHighlightMode();
    }
    prv_SetLook(VECTOR4(1.0f, 1.0f, 0.0f, 1.0f), 3.0f);
}

void Form::SetNormalMode() {
    _displayMode = DISPLAY_NORMAL;
    if (Bezier* curve = prv_DisplayCurve()) {
        curve->SetNormalMode();
    }
    prv_SetLook(prv_NormalColour(), 1.0f);
    // Leaving for normal mode also makes the tool let go of the form, which highlighting does not
    // do.
    prv_HandOverToTool(false);
}

void Form::OnMouseOver(int /*nameCount*/, const std::vector<int>& /*pickRecord*/) {
    // Highlighting overwrites the display mode, so without this test hovering would throw a form
    // out of editing.
    if (!IsEditMode()) {
        SetHighlightMode();
    }
}

// Only the form's own mode and look: the curve's mode and the tool stay as they are.
void Form::OnMouseLeave() {
    if (_displayMode == DISPLAY_HIGHLIGHT) {
        _displayMode = DISPLAY_NORMAL;
        prv_SetLook(prv_NormalColour(), 1.0f);
    }
}

void Form::prv_SetLook(const VECTOR4& colour, float width) {
    // Kinds without a display curve keep no look here and pass through unchanged.
    if (Bezier* curve = prv_DisplayCurve()) {
        prv_SetCurveLook(*curve, colour, width);
    }
}

void Form::CopyFrom(const Form& other) {
    if (this == &other) {
        return;
    }
    _widgetRotate = other._widgetRotate;
    _widgetExpand.CopyCorners(other._widgetExpand);
    // The base class's SetName is called on purpose: the form's own would turn the release flag on
    // and write to the performers' records.
    GroupableObject::SetName(other.GetName());
    _releasePerformers = false;
    _typeCode = other._typeCode;
    _groupIndicesValid = other._groupIndicesValid;
    _labelSide = other._labelSide;
    _alternateLabelSides = other._alternateLabelSides;
    // The old dots go without releasing anyone, since this form already carries the other form's
    // name at this point.
    DeleteAllDots(false);
    _dotList.reserve(other._dotList.size());
    for (const std::unique_ptr<Dot>& source : other._dotList) {
        // The owner link is empty while no shared pointer holds this form; RelinkDots has to set
        // it afterwards in that case.
        auto dot = std::make_unique<Dot>(weak_from_this());
        *dot = *source;
        _dotList.push_back(std::move(dot));
    }
    _groupDotIndices = other._groupDotIndices;
}

void Form::AddFirstDot(const VECTOR3& point) {
    if (_dotList.empty()) {
        prv_NewDot(point);
    }
}

// The list owns the dot. Because it stores pointers, the returned address survives growth of the
// list and ends when that dot is erased.
Dot* Form::prv_NewDot(const VECTOR3& point) {
    return _dotList.emplace_back(std::make_unique<Dot>(weak_from_this(), point)).get();
}

// An index past the end appends exactly one dot, so a caller laying out dots must count upwards
// without gaps for index and dot to agree.
void Form::prv_PlaceDot(int index, const VECTOR3& point) {
    if (index < static_cast<int>(_dotList.size())) {
        _dotList[index]->SetPosition(point);
    } else {
        prv_NewDot(point);
    }
}

// Shrinks the list to count, treating a negative count as 0. With emptyFirst, unheld dots go
// first, from the back: of six dots with 0, 2 and 5 held, a count of 3 removes 4, 3 and 1 and
// nobody loses a place. A count of 2 would then also drop the last held dot.
void Form::prv_TrimDots(int count, bool emptyFirst) {
    const int keep = std::max(count, 0);
    for (int i = static_cast<int>(_dotList.size()) - 1; emptyFirst && i >= 0 && static_cast<int>(_dotList.size()) > keep; --i) {
        if (!prv_IsHeld(i)) {
            _dotList.erase(_dotList.begin() + i);
            // Erasing in the middle shifts the dots behind it, so the remembered group indices no
            // longer fit.
            _groupIndicesValid = false;
        }
    }
    while (static_cast<int>(_dotList.size()) > keep) {
        // A performer whose dot goes must not keep naming this form.
        Dot& dot = *_dotList.back();
        if (!dot.GetPerformerName().empty()) {
            dot.PopPerformer(GetName());
        }
        _dotList.pop_back();
    }
}

int Form::prv_DotsFittingInterval(double length, double steps, bool closed) {
    // A thousandth of an interval is far below what a field or a panel shows.
    constexpr double kTolerance = 1e-3;
    const double intervals = length / (steps * static_cast<double>(kStepSize));
    return static_cast<int>(intervals + (closed ? 0.0 : 1.0) + kTolerance);
}

// Keeps a smaller requested count from costing a seated performer the dot.
int Form::prv_CountKeepingPerformers(int count) const { return std::max(count, GetPerformerCount()); }

// Despite being const, this may empty a dot: asking for the name clears one whose performer no
// longer exists.
bool Form::prv_IsHeld(int index) const { return !_dotList[index]->GetPerformerName().empty(); }

std::pair<int, int> Form::prv_SnapRangeAround(int k, int count, bool ring, const VECTOR3& point) const {
    const cdz::forms::SnapRange range = cdz::forms::GrowSnapRange(
        k, count, static_cast<int>(_dotList.size()), ring, [this](int i) { return prv_IsHeld(i); },
        [&](int i) {
            const VECTOR3& p = _dotList[i]->GetPosition()->GetPosition();
            const float dx = p[0] - point[0];
            const float dy = p[1] - point[1];
            // The distance is squared and ignores height, so it serves for comparing dots and is
            // not a length in field units.
            return dx * dx + dy * dy;
        });
    return {range.first, range.last};
}

namespace {

// The colour of a dot: blue inside the selection range, magenta for the first
// dot, then black in edit mode and white otherwise. The open kinds mark their
// range over the first dot; the arc and the circle keep the first dot magenta
// inside it (firstDotOverRange).
VECTOR4 FormDotColour(int index, bool inRange, bool firstDotOverRange, bool editMode) {
    if (inRange && !(firstDotOverRange && index == 0)) {
        return VECTOR4(0.0f, 0.3f, 1.0f, 1.0f);
    }
    if (index == 0) {
        return VECTOR4(0.8f, 0.0f, 0.8f, 1.0f);
    }
    if (editMode) {
        return VECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    return VECTOR4(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void Form::DrawDots(unsigned int renderMode) {
    Painter& painter = Painter::Get();
    const int count = static_cast<int>(_dotList.size());
    auto validIndex = [count](int i) { return i >= 0 && i < count; };
    if (_selected) {
        painter.Colour(0.0f, 0.3f, 1.0f, 1.0f);
        painter.LineWidth(3.0f);
        // The range may be out of date after dots were removed, hence the check of both ends
        // before they are used as indices.
        if (renderMode == Painter::kRender && validIndex(_selectionFirst) && validIndex(_selectionLast)) {
            const VECTOR3& a = _dotList[_selectionFirst]->GetPosition()->GetPosition();
            const VECTOR3& b = _dotList[_selectionLast]->GetPosition()->GetPosition();
            painter.Begin(Painter::Shape::Lines);
            painter.Vertex(a[0], a[1], a[2]);
            painter.Vertex(b[0], b[1], b[2]);
            painter.End();
        }
    }
    // Outside render mode the dots are not drawn. Returning here, ahead of the lift, also keeps
    // the matrix balanced.
    if (renderMode != Painter::kRender || _dotList.empty()) {
        return;
    }
    painter.Translate(0.0f, 0.0f, 0.02f);
    for (int i = 0; i < count; ++i) {
        const VECTOR4 colour = FormDotColour(i, _selected && _selectionFirst <= i && i <= _selectionLast, false, IsEditMode());
        painter.Colour(colour[0], colour[1], colour[2], colour[3]);
        const VECTOR3& p = _dotList[i]->GetPosition()->GetPosition();
        painter.PushMatrix();
        painter.Translate(p[0], p[1], 0.0f);
        painter.DrawDot();
        painter.PopMatrix();
    }
    // Takes back the lift of 0.02 applied before the loop, as no matrix was pushed around it.
    painter.Translate(0.0f, 0.0f, -0.02f);
}

// On equal distance the lower index wins. With no dots the result is index 0 at the origin, which
// looks like a real hit, so callers must test for an empty list themselves.
void Form::GetNearestDot(VECTOR3& nearest, const VECTOR3& point, int& index) const {
    index = 0;
    nearest = VECTOR3(0.0f, 0.0f, 0.0f);
    float best = 100000.0f;
    for (size_t i = 0; i < _dotList.size(); ++i) {
        const VECTOR3& p = _dotList[i]->GetPosition()->GetPosition();
        const float dx = p[0] - point[0];
        const float dy = p[1] - point[1];
        const float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            nearest = p;
            index = static_cast<int>(i);
        }
    }
}

// Returns -1 when the name is not found. An empty name finds the first unheld dot.
int Form::GetDotIndexOfPerformer(std::string name) const {
    for (size_t i = 0; i < _dotList.size(); ++i) {
        if (_dotList[i]->GetPerformerName() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Form::ParseFormName(std::string name, int& set, int& subset, int& formNumber) {
    return cdz::misc::ParseFormName(name, set, subset, formNumber);
}

std::shared_ptr<Form> Form::CreateLine() { return std::make_shared<FormLine>(); }

template <class Kind, class... Args>
std::shared_ptr<Form> Form::prv_LoadKind(cdz::files::CheckedTextIArchive& ar, const char* kindName, Args... args) {
    wxLogStatus("Form::LoadThisForm type: %s", kindName);
    // The form is owned by a shared pointer before it is read, so weak links to it can already be
    // made during loading.
    auto kind = std::make_shared<Kind>(args...);
    ar >> *kind;
    return kind;
}

// Reads a type code, then the matching kind's own record. The code must stand directly before the
// record, as it alone decides which class reads the following values.
std::shared_ptr<Form> Form::LoadThisForm(cdz::files::CheckedTextIArchive& ar, unsigned int /*version*/) {
    wxLogStatus("Form::LoadThisForm");
    int type = 0;
    ar >> type;
    wxLogStatus("Form::LoadThisForm type: %i", type);
    std::shared_ptr<Form> form;
    switch (type) {
        case TYPE_BEZIER:
            form = prv_LoadKind<FormBezier>(ar, "Bezier", 3.0f);
            break;
        case TYPE_LINE:
            form = prv_LoadKind<FormLine>(ar, "Line");
            break;
        case TYPE_CIRCLE:
            form = prv_LoadKind<FormCircle>(ar, "Circle");
            break;
        case TYPE_BLOCK:
            form = prv_LoadKind<FormBlock>(ar, "Block", 3.0f);
            break;
        case TYPE_ARC:
            form = prv_LoadKind<FormArc>(ar, "Arc");
            break;
        case TYPE_CLONE:
            form = prv_LoadKind<FormClone>(ar, "Clone");
            break;
        default: {
            // The rest of the stream cannot be read past a record of unknown shape.
            wxLogError("Form::LoadThisForm: THIS SHOULD NOT HAPPEN");
            const std::string detail = "unknown form type code " + std::to_string(type);
            throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class,
                                                    detail.c_str());
        }
    }
    // A dot's record holds no owner, so the links are set here, once a shared pointer holds the
    // form.
    form->RelinkDots();
    // Takes effect for a record that came without dots.
    form->AddFirstDot(VECTOR3(0.0f, 0.0f, 0.0f));
    return form;
}

// Treats the move as a drag of the rotate widget's centre: with the centre at (2, 1), an offset of
// (3, -1) drags it to (5, 0). The height in the offset is ignored. Performers come after
// LayoutDots because they take their places from the dots.
void Form::MoveBy(const VECTOR3& offset) {
    const VECTOR2 target = _widgetRotate.GetCentre() + VECTOR2(offset[0], offset[1]);
    DragRotateWidget(target, WidgetRotate::PICK_CENTRE);
    UpdateGeometry();
    LayoutDots();
    MoveAllPerformers();
    UpdateWidgets(true);
}

void Form::ExpandWith(const WidgetExpand& source, const VECTOR2& point, int pickName) {
    // Taking over the source's corners first makes the drag start from that widget's box instead
    // of this form's own.
    _widgetExpand.CopyCorners(source);
    DragExpandWidget(point, pickName);
    UpdateGeometry();
    LayoutDots();
    MoveAllPerformers();
    ApplyAutoLabels();
}

void Form::RotateWith(const WidgetRotate& source, const VECTOR2& point, int pickName, double degrees) {
    // The form turns about the source's centre. A pick of the handle uses degrees and ignores
    // point; other picks do the reverse.
    _widgetRotate.SetCentre(source.GetCentre());
    if (pickName == WidgetRotate::PICK_HANDLE) {
        Rotate(degrees);
    } else {
        DragRotateWidget(point, pickName);
    }
    UpdateGeometry();
    LayoutDots();
    MoveAllPerformers();
    UpdateWidgets(true);
}

void Form::RelinkDots() {
    // A damaged record may hold null dots or dots without a place: drop or place them.
    std::erase(_dotList, nullptr);
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        // Needs a shared owner for the form; without one the dots would receive an empty link.
        dot->SetForm(weak_from_this());
        if (!dot->GetPosition()) {
            dot->SetPosition(VECTOR3(0.0f, 0.0f, 0.0f));
        }
    }
}

// Performers on the dots.

void Form::InsertGroupRecorded(PerformerGroup& group, EditRecorder::OpenMove* move) {
    // The form is attached before the insertion and the new dot data is set after it, so the move
    // spans the change. Without a move the insertion goes unrecorded.
    if (move) {
        move->AttachFormChange(shared_from_this());
    }
    InsertGroup(group);
    if (move) {
        move->SetNewDotData(&group);
    }
}

int Form::InsertGroup(Group& group) {
    wxLogStatus("Form::InsertGroup formName=%s", wxString::FromUTF8(GetName()));
    // A staging row seats its own; the rows' layout carries them along.
    if (BullPen::IsPenFormName(GetName())) {
        return SeatGroup(group);
    }
    // Set 1, subset 0 is the starting value handed to the name parser.
    int formSet = 1;
    int formSubset = 0;
    int number = 0;
    ParseFormName(GetName(), formSet, formSubset, number);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    // The leavers are gathered before SeatGroup gives the performers this form's name, and handed
    // back for carrying once they are seated.
    const PerformerListSingleton::StagingLeavers leavers = performers->LeaveStagingArea(group, formSet, formSubset);
    const int count = SeatGroup(group);
    performers->CarryStagingLeavers(leavers);
    return count;
}

// Starts a fresh list of group indices and gives the performers this form's name, without touching
// the dots. The returned count is the group's size, including entries that yield no performer.
int Form::SeatGroup(Group& group) {
    _groupDotIndices.clear();
    _groupIndicesValid = true;
    const int count = group.GetCount();
    for (int i = 0; i < count; ++i) {
        if (std::shared_ptr<Performer> performer = group.GetPerformerAt(i)) {
            performer->SetFormW(GetName());
        }
    }
    return count;
}

// Seats a group at the selection in one of two ways. If both ends of the range are unheld,
// performers take the dots from the first one onwards. Otherwise they squeeze in: with A and B on
// two dots and the range starting at A, X and Y get new dots between them, giving A, X, Y, B and
// group indices 1 and 2.
void Form::prv_InsertIntoRange(Group& group, bool intoFreeDotsWhenEmpty) {
    const int size = static_cast<int>(_dotList.size());
    const bool rangeValid =
        _selectionFirst >= 0 && _selectionFirst < size && _selectionLast >= 0 && _selectionLast < size;
    const bool intoFree = (intoFreeDotsWhenEmpty && _dotList.empty()) ||
                          (rangeValid && !prv_IsHeld(_selectionFirst) && !prv_IsHeld(_selectionLast));
    int index = std::clamp(_selectionFirst, 0, size);
    // A held dot at the start of the range keeps its performer, and the group goes in behind it.
    if (!intoFree && index < size && prv_IsHeld(index)) {
        ++index;
    }
    for (int i = 0; i < group.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group.GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        const bool needDot = intoFree ? index >= static_cast<int>(_dotList.size())
                                      : (index >= static_cast<int>(_dotList.size()) || prv_IsHeld(index));
        if (needDot) {
            // The origin is a placeholder; the next layout gives the dot its place.
            _dotList.insert(_dotList.begin() + index,
                            std::make_unique<Dot>(weak_from_this(), VECTOR3(0.0f, 0.0f, 0.0f)));
        }
        _dotList[index]->SetPerformer(performer->GetName());
        // The index rises with each seated performer, so later insertions happen behind the
        // recorded ones and do not shift them.
        _groupDotIndices.push_back(index);
        ++index;
    }
}

// Picks the dot nearest to the point and sets a range around it with room for n performers. Held
// dots bound the range instead of counting as room: from dot 0, if held, n = 2 with free dots
// behind it gives the range 0 to 2, while an unheld dot 0 counts itself and gives 0 to 1. A held
// dot met earlier ends the range there.
VECTOR3 Form::prv_SnapToDotsInLine(const VECTOR3& point, int n) {
    if (GetDotCount() == 0 || _dotList.empty()) {
        // Without dots, a point at height 100 is returned and the selection range stays as it was.
        return VECTOR3(0.0f, 0.0f, 100.0f);
    }
    VECTOR3 nearest;
    int k = 0;
    GetNearestDot(nearest, point, k);
    const int size = static_cast<int>(_dotList.size());
    if (n <= 1) {
        _selectionFirst = _selectionLast = k;
        return nearest;
    }
    int first = k;
    int last = k;
    if (k == 0) {
        if (!prv_IsHeld(0)) {
            --n;
        }
        last = size - 1;
        for (int i = 1; i < size; ++i) {
            if (prv_IsHeld(i)) {
                last = i;
                break;
            }
            if (--n == 0) {
                last = i;
                break;
            }
        }
    } else if (k == size - 1) {
        // Mirrors the case above from the far end: with five dots and the last one held, n = 2
        // gives the range 2 to 4.
        last = k;
        if (!prv_IsHeld(k)) {
            --n;
        }
        first = 0;
        for (int j = size - 2; j >= 0; --j) {
            if (prv_IsHeld(j) || n == 1) {
                first = j;
                break;
            }
            --n;
        }
    } else {
        // An inner dot can grow to both sides, so the choice of direction is left to the shared
        // helper.
        std::tie(_selectionFirst, _selectionLast) = prv_SnapRangeAround(k, n, false, point);
        return nearest;
    }
    _selectionFirst = first;
    _selectionLast = last;
    return nearest;
}

// Brings performers to their dots. Where dot and performer disagree, the performer's own record
// wins: a dot naming someone who is not on this form is emptied. Labels follow at the end, once
// the positions are set.
void Form::MoveAllPerformers() {
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        std::shared_ptr<Performer> performer = dot->GetPerformer();
        if (!performer) {
            continue;
        }
        if (performer->IsOnForm(GetName())) {
            dot->MovePerformer();
        } else {
            wxLogError("Form::MoveAllPerformers: performer %s doesn't have this form=%s",
                       wxString::FromUTF8(performer->GetName()), wxString::FromUTF8(GetName()));
            dot->SetPerformer(std::string());
        }
    }
    ApplyAutoLabels();
}

void Form::ApplyAutoLabels() {
    if (GlobalSettings::Instance()->IsAdjustLabelsOnForms()) {
        UpdateLabels(true);
    }
}

void Form::RemoveAllPerformers(bool pop) {
    wxLogStatus("Form::RemoveAllPerformers formName=%s", wxString::FromUTF8(GetName()));
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        if (!dot->_performerName.empty() && pop) {
            // Popping also clears the name, so the SetPerformer call below then finds nothing to
            // change and returns quietly.
            dot->PopPerformer(GetName());
        }
        dot->SetPerformer(std::string());
    }
}

void Form::RemovePerformerByName(std::string performerName) {
    wxLogStatus("Form::RemovePerformerByName formName=%s, performerName=%s", wxString::FromUTF8(GetName()),
                wxString::FromUTF8(performerName));
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        if (dot->GetPerformerName() == performerName) {
            dot->PopPerformer(GetName());
            dot->SetPerformer(std::string());
            return;
        }
    }
}

// False means the index was out of range or the dot was held. True says the dot was free, not that
// a performer of that name exists: an unknown name leaves it empty.
bool Form::PlacePerformerAt(std::string performerName, int index) {
    if (index < 0 || index >= static_cast<int>(_dotList.size()) || prv_IsHeld(index)) {
        return false;
    }
    _dotList[index]->SetPerformer(performerName);
    // SetPerformer takes the form's name from the dot's weak owner link; here it is passed
    // directly, so it also arrives when that link is unset.
    _dotList[index]->SetPerformerForm(GetName());
    return true;
}

// Returns true if both performers stood on this form and traded dots. False covers the failures,
// but also the case where just a is here: b then takes that dot, and the caller has to deal with
// b's former place.
bool Form::SwapPerformerOnDot(std::shared_ptr<Performer> a, std::shared_ptr<Performer> b) {
    wxLogStatus("Form::SwapPerformerOnDot: formName=%s", wxString::FromUTF8(GetName()));
    if (!a || !b) {
        return false;
    }
    const int ia = GetDotIndexOfPerformer(a->GetName());
    if (ia == -1) {
        wxLogError("Form::SwapPerformerOnDot: Could not find performer %s on form %s", wxString::FromUTF8(a->GetName()),
                   wxString::FromUTF8(GetName()));
        return false;
    }
    const int ib = GetDotIndexOfPerformer(b->GetName());
    if (ib == -1) {
        _dotList[ia]->SetPerformer(b->GetName());
        return false;
    }
    // The names are written directly because both performers stay on this form; SetPerformer would
    // pop them first. Positions are left for a later MoveAllPerformers.
    _dotList[ib]->_performerName = a->GetName();
    _dotList[ia]->_performerName = b->GetName();
    return true;
}

// Rotates the performers along the dots, so that dot i receives the one from dot i + offset,
// wrapping at the end. With A, B, C, D, an offset of 1 gives B, C, D, A, and -1 gives D, A, B, C.
// An offset outside -n to n - 1 shifts nobody.
void Form::ShiftPerformers(int offset) {
    const int n = static_cast<int>(_dotList.size());
    if (n == 0) {
        return;
    }
    const int start = offset >= 0 ? offset : offset + n;
    const bool moves = start >= 0 && start < n;
    // The names are collected first, because writing them straight into the dots would overwrite
    // ones still to be read.
    std::vector<std::string> names(n);
    int j = moves ? start : 0;
    for (int i = 0; i < n; ++i) {
        names[i] = _dotList[j]->GetPerformerName();
        if (++j >= n) {
            j = 0;
        }
    }
    for (int i = 0; i < n; ++i) {
        _dotList[i]->_performerName = names[i];
    }
    MoveAllPerformers();
    if (!moves) {
        return;  // nobody moved: the indices stay with their performers
    }
    for (int& k : _groupDotIndices) {
        // The group's indices follow their performers: with four dots and an offset of 1, index 1
        // becomes 0, and 0 becomes -1 and wraps to 3.
        k -= offset;
        if (k < 0) {
            k += n;
        } else if (k >= n) {
            k -= n;
        }
    }
}

// With an odd number of dots the middle performer stays put. The group indices are mirrored too,
// so among five dots index 1 becomes 3.
void Form::ReversePerformers() {
    const int n = static_cast<int>(_dotList.size());
    if (n == 0) {
        return;
    }
    for (int i = 0; i < n / 2; ++i) {
        std::swap(_dotList[i]->_performerName, _dotList[n - 1 - i]->_performerName);
    }
    MoveAllPerformers();
    for (int& k : _groupDotIndices) {
        k = n - 1 - k;
    }
}

// Reverses just the group last seated, leaving the other performers alone. With indices 1, 3 and
// 4, the performers on dots 1 and 4 trade places and dot 3 keeps its own. The index list stays as
// it is, since the group occupies the same dots afterwards.
void Form::ReverseGroupPerformers() {
    if (!_groupIndicesValid || _groupDotIndices.empty()) {
        return;
    }
    const int n = static_cast<int>(_dotList.size());
    const int m = static_cast<int>(_groupDotIndices.size());
    for (int i = 0; i < m / 2; ++i) {
        const int a = _groupDotIndices[i];
        const int b = _groupDotIndices[m - 1 - i];
        if (a >= 0 && a < n && b >= 0 && b < n) {
            std::swap(_dotList[a]->_performerName, _dotList[b]->_performerName);
        }
    }
    MoveAllPerformers();
}

void Form::RemoveEmptyDots() {
    // Walking backwards keeps the indices still to be visited correct after an erase. Two dots
    // remain even if nobody stands on them.
    for (int i = static_cast<int>(_dotList.size()) - 1; i >= 0 && _dotList.size() > 2; --i) {
        if (!_dotList[i]->GetPerformer()) {
            _dotList.erase(_dotList.begin() + i);
        }
    }
    _groupIndicesValid = false;
}

// The selection range and the group indices are not reset here, so code using them afterwards must
// check them against the new dot count.
void Form::DeleteAllDots(bool pop) {
    wxLogStatus("Form::DeleteAllDots");
    // When the whole drill goes its performers go first: there is nobody left to let go of,
    // and looking each dot's performer up would only fill the log with misses.
    const bool anyoneLeft =
        PerformerListSingleton::HasInstance() && PerformerListSingleton::GetInstance()->GetPerformerCount() > 0;
    if (pop && anyoneLeft) {
        for (const std::unique_ptr<Dot>& dot : _dotList) {
            if (std::shared_ptr<Performer> performer = dot->GetPerformer()) {
                performer->RemoveFormWithName(GetName());
            }
        }
    }
    _dotList.clear();
}

// The group is allocated here and the form keeps no pointer to it. Unheld dots are skipped, so
// positions in the group need not match dot indices.
PerformerGroup* Form::GetPerformerGroup() {
    auto* group = new PerformerGroup(GetName(), false, false);
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        if (std::shared_ptr<Performer> performer = dot->GetPerformer()) {
            group->Add(performer);
        }
    }
    return group;
}

int Form::GetPerformerCount() const {
    int count = 0;
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        if (!dot->GetPerformerName().empty()) {
            ++count;
        }
    }
    return count;
}

void Form::prv_UpdateActiveToolDisplay(int toolId) const { ToolHandOver::Get().UpdateToolDisplay(toolId); }

void Form::prv_HandOver(int toolId, bool take) {
    if (take) {
        // Taking needs the form itself, and passes a null pointer if no shared owner exists;
        // releasing works by name alone.
        ToolHandOver::Get().TakeForm(toolId, weak_from_this().lock());
    } else {
        ToolHandOver::Get().ReleaseForm(toolId, GetName());
    }
}

// Sets the label of the performer on a dot, which must exist. Unless all is given, unselected
// performers are passed over. Direction and length are handed on separately: at an angle of 180
// and a length of 2, the vector (-2, 0) becomes direction (-1, 0) with length 2.
void Form::prv_SetLabel(int dotIndex, double angle, float length, bool all) {
    std::shared_ptr<Performer> performer = _dotList[dotIndex]->GetPerformer();
    if (!performer || (!all && !performer->IsSelected())) {
        return;
    }
    // A form labels its performers in its own set, as its dots place them there: the staging
    // rows (set 1's) are laid out again while any set is shown.
    int subset = 0;
    // The set on show is a fallback for a form whose name does not parse.
    int set = DrillSetQueries::Get().GetCurrentSet(&subset);
    int number = 0;
    int formSet = 1;
    int formSubset = 0;
    if (ParseFormName(GetName(), formSet, formSubset, number)) {
        set = formSet;
        subset = formSubset;
    }
    VECTOR2 direction = RotateDegrees(VECTOR2(length, 0.0f), angle);
    Normalize(direction);
    performer->SetLabelVector(direction, length, set, subset);
}

// Collects pointers into the curve itself, so moving these points reshapes it in place. They must
// be used before nodes or segments are added or removed.
std::vector<VECTOR3*> Form::prv_CurveShapePoints(Bezier& curve) {
    std::vector<VECTOR3*> points;
    for (int i = 0; i < curve.GetNodeCount(); ++i) {
        if (BezierNode* node = curve.GetNode(i)) {
            points.push_back(&node->GetPosition());
        }
    }
    for (int i = 0; i + 1 < curve.GetNodeCount(); ++i) {
        BezierSegment* segment = curve.GetSegment(i);
        // Segments of another type contribute no control points; their shape is carried by the
        // nodes alone here.
        if (segment && curve.GetSegmentType(i) == 3) {
            for (VECTOR3& control : segment->GetControlPoints()) {
                points.push_back(&control);
            }
        }
    }
    return points;
}

void Form::prv_AddCurveSamples(const Bezier& curve, Extents& box) {
    // Takes 101 samples, with both ends of the curve among them. The box encloses the samples, so
    // a bulge between two of them may reach slightly beyond it.
    for (int i = 100; i >= 0; --i) {
        box.Add(curve.GetPointAt(i * 0.01f));
    }
}

// Fits the expand widget's two picks to opposite corners, right and top for the first, left and
// bottom for the second. The angle reset has an effect just when recentring is asked for too.
void Form::prv_PlaceWidgetsAround(const Extents& box, bool recentre, bool resetAngle) {
    if (recentre) {
        _widgetRotate.Drag(box.GetCentre(), WidgetRotate::PICK_CENTRE);
        if (resetAngle) {
            _widgetRotate.SetAngle(0.0);
        }
    }
    _widgetExpand.Drag(VECTOR3(box.GetRight()[0], box.GetTop()[1], 0.0f), WidgetExpand::PICK_FIRST);
    _widgetExpand.Drag(VECTOR3(box.GetLeft()[0], box.GetBottom()[1], 0.0f), WidgetExpand::PICK_SECOND);
}

void Form::prv_SetCurveLook(Bezier& curve, const VECTOR4& colour, float width) {
    curve.SetColour(colour);
    curve.SetLineWidth(width);
}

// The two switches combine: for an angle of 90 with both on, dot 0 gets 90 again, as the turns
// cancel, while dot 1 gets -90.
void Form::prv_SetSidedLabel(int dotIndex, double angle, float length, bool all) {
    if (_labelSide) {
        angle -= 180.0;
    }
    if (_alternateLabelSides && dotIndex % 2 == 0) {
        angle += 180.0;
    }
    prv_SetLabel(dotIndex, angle, length, all);
}

// Lets an edit made for 3D points work on plane ones: they are lifted to height 0, edited through
// pointers and copied back without their height.
void Form::prv_EditPlanePoints(VECTOR2* points, int count, const std::function<void(std::vector<VECTOR3*>&)>& edit) {
    std::vector<VECTOR3> lifted;
    for (int i = 0; i < count; ++i) {
        lifted.emplace_back(points[i][0], points[i][1], 0.0f);
    }
    std::vector<VECTOR3*> list;
    // The pointers are taken after the vector is complete, since growing it could move the points.
    for (VECTOR3& p : lifted) {
        list.push_back(&p);
    }
    edit(list);
    for (int i = 0; i < count; ++i) {
        points[i] = VECTOR2(lifted[i]);
    }
}

void Form::prv_DrawExpandWidget(unsigned int renderMode) {
    Painter& painter = Painter::Get();
    if (!IsEditMode()) {
        return;
    }
    // Gives the widget a pick name of its own. The return above comes before the push, so pushes
    // and pops stay paired.
    painter.PushName(PICK_EXPAND_WIDGET);
    _widgetExpand.Draw(renderMode);
    painter.PopName();
}

void Form::prv_HandCurvePick(Bezier& curve, unsigned int nameCount, const std::vector<int>& pickRecord) {
    const std::vector<unsigned int> names(pickRecord.begin(), pickRecord.end());
    curve.HandlePickClick(static_cast<int>(nameCount), names,
                          PerformerListSingleton::GetInstance()->GetLastLeftPress());
}

// Tests a range on a closed form, where it may run past the last dot: from 6 to 1 among eight dots
// it covers 6, 7, 0 and 1. When both ends are equal, the second test accepts each index.
bool Form::prv_IsInWrappedRange(int index) const {
    if (_selectionFirst < _selectionLast) {
        return _selectionFirst <= index && index <= _selectionLast;
    }
    return index >= _selectionFirst || index <= _selectionLast;
}

// Counterpart of DrawDots for ranges that wrap. The dots are drawn in other render modes too, and
// the lift of 0.02 sits inside each dot's own matrix, so nothing needs undoing at the end.
void Form::prv_DrawRangeDots(unsigned int renderMode, bool smooth) {
    Painter& painter = Painter::Get();
    const int count = static_cast<int>(_dotList.size());
    if (count == 0) {
        return;
    }
    if (smooth) {
        painter.PointSmooth(true);
    }
    if (_selected) {
        painter.Colour(0.0f, 0.3f, 1.0f, 1.0f);
        painter.LineWidth(3.0f);
        if (renderMode == Painter::kRender && _selectionFirst >= 0 && _selectionFirst < count && _selectionLast >= 0 &&
            _selectionLast < count) {
            const VECTOR3& a = _dotList[_selectionFirst]->GetPosition()->GetPosition();
            const VECTOR3& b = _dotList[_selectionLast]->GetPosition()->GetPosition();
            painter.Begin(Painter::Shape::Lines);
            painter.Vertex(a[0], a[1], 0.0f);
            painter.Vertex(b[0], b[1], 0.0f);
            painter.End();
        }
    }
    for (int i = 0; i < count; ++i) {
        const VECTOR4 colour = FormDotColour(i, _selected && prv_IsInWrappedRange(i), true, IsEditMode());
        painter.Colour(colour[0], colour[1], colour[2], colour[3]);
        const VECTOR3& p = _dotList[i]->GetPosition()->GetPosition();
        painter.PushMatrix();
        painter.Translate(p[0], p[1], 0.02f);
        painter.DrawDot();
        painter.PopMatrix();
    }
    // Smoothing is painter state that would otherwise carry over to whatever is drawn next.
    if (smooth) {
        painter.PointSmooth(false);
    }
}

void Form::prv_ExpandPlanePoints(VECTOR2* points, int count, const VECTOR2& point, int pickName) {
    prv_EditPlanePoints(points, count, [&](std::vector<VECTOR3*>& list) {
        _widgetExpand.Drag(VECTOR3(point[0], point[1], 0.0f), pickName, &list);
    });
}

void Form::prv_DragRotatePlanePoints(VECTOR2* points, int count, const VECTOR2& point, int pickName) {
    prv_EditPlanePoints(points, count, [&](std::vector<VECTOR3*>& list) {
        _widgetRotate.Drag(VECTOR3(point[0], point[1], 0.0f), pickName, &list);
    });
    // The qualified call runs the base version, which shows the readout. It follows the drag so
    // that the angle shown is the new one.
    Form::DragRotateWidget(point, pickName);
}

void Form::prv_RotatePlanePoints(VECTOR2* points, int count, double degrees) {
    prv_EditPlanePoints(points, count, [&](std::vector<VECTOR3*>& list) { _widgetRotate.RotatePoints(degrees, list); });
}

// Draws the points from first to last, both included. In select mode the point's index replaces
// the current pick name, so the caller must have pushed a name beforehand.
void Form::prv_DrawPointHandles(unsigned int renderMode, const VECTOR2* points, int first, int last, float depth) {
    if (!IsEditMode()) {
        return;
    }
    Painter& painter = Painter::Get();
    for (int i = first; i <= last; ++i) {
        if (renderMode == Painter::kSelect) {
            painter.LoadName(i);
        }
        painter.PushMatrix();
        painter.Translate(points[i][0], points[i][1], depth);
        painter.DrawYellowMarble(VECTOR3(points[i][0], points[i][1], 0.0f));
        painter.PopMatrix();
    }
}

void Form::prv_DrawOutline(const std::vector<VECTOR2>& outline, Painter::Shape shape, const VECTOR4& colour,
                           float width) {
    Painter& painter = Painter::Get();
    painter.Colour(colour[0], colour[1], colour[2], colour[3]);
    painter.LineWidth(width);
    painter.Begin(shape);
    for (const VECTOR2& p : outline) {
        painter.Vertex(p[0], p[1], 0.0f);
    }
    painter.End();
}

// A form passes null for a lock it does not have; that case, like an unknown lock id, returns
// false and changes nothing.
bool Form::prv_SetLockFlag(int lockId, bool on, bool* count, bool* length, bool* interval) {
    bool* flag = nullptr;
    if (lockId == LOCK_COUNT) {
        flag = count;
    } else if (lockId == LOCK_LENGTH) {
        flag = length;
    } else if (lockId == LOCK_INTERVAL) {
        flag = interval;
    }
    if (!flag) {
        return false;
    }
    *flag = on;
    return true;
}

void Form::prv_AddFirstDotAtStart(const Bezier* curve) {
    // A missing curve or one without a first node adds nothing, and a form that already has dots
    // is left alone by AddFirstDot.
    if (const VECTOR3* first = curve ? curve->GetNodePosition(0) : nullptr) {
        Form::AddFirstDot(*first);
    }
}

bool Form::prv_SplitCurveSegment(Bezier& curve, int node) {
    // A refused split leaves dots and performers as they were; after a successful one the dots are
    // laid out anew before the performers follow them.
    if (!curve.SplitSegment(node)) {
        return false;
    }
    LayoutDots();
    MoveAllPerformers();
    return true;
}

void Form::prv_DrawCurveWithDots(unsigned int renderMode, bool showHandles, Bezier& curve) {
    Painter& painter = Painter::Get();
    BezierRenderer renderer;
    // One name is pushed and later replaced: nodes are drawn under 0 and control points under 3,
    // so the single pop at the end restores the stack.
    painter.PushName(0);
    if (showHandles && IsEditMode()) {
        renderer.DrawNodes(&curve, renderMode, true);
    }
    DrawDots(renderMode);
    painter.LoadName(3);
    renderer.DrawControlPoints(&curve, showHandles, renderMode);
    painter.PopName();
}
