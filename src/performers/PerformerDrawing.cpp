/*
 * Draws a performer in the 3D view and on pages, draws the paths into and out of a set, and
 * applies the dragging of a move. For 3D, Draw and AnimateAt first let AnimateLowerBody refresh
 * the current and next event states; DrawModel then turns these into a BodyPose and renders the
 * lower and upper halves separately. ComputeBodyPose keeps the angles it read for a set and count,
 * so the states have to be refreshed before it runs. On pages, field positions become page units,
 * and one shared calculation places the label box both for drawing and for measuring.
 */
#include "performers/Performer.h"

#include "foundation/BodyPart.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "foundation/PagePainter.h"
#include "foundation/Painter.h"
#include "foundation/PerformerModels.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "performers/DrillSetQueries.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"
#include "props/PropBase.h"

#include <wx/dc.h>
#include <wx/log.h>
#include <wx/pen.h>

#include <cmath>

namespace {
// Page units between a label's box and its performer's marker at the least.
constexpr double kLabelClearance = 4.0;
// Moves shorter than this are standing still.
constexpr float kPerformerStandingLength = 0.01f;
// The female upper skeleton's root stands this far above her lower one's (field units).
constexpr float kFemaleTopRise = 0.0594f;

// A count without a valid move has length 0, so callers treat it as standing.
float PerformerMoveLengthAt(const MotionControl* motion, int count) {
    int endCount = 0;
    const int index = motion->GetMOIndexAtCount(count, endCount);
    return motion->IsValidMOIndex(index) ? motion->GetMoveList()[index]->GetLength() : 0.0f;
}

// Flattens tiny lengths to exactly 0, which lets ComputeBodyPose compare with 0: 0.005 becomes 0,
// while 0.01 stays.
float PerformerDrawnLength(float length) { return length > 0.0f && length < kPerformerStandingLength ? 0.0f : length; }
}  // namespace

bool Performer::prv_DrawsBody() {
    return GlobalSettings::Instance()->GetCurrentDisplaySettings().GetPerformerStyle() == cdz::kPerformerStyleFull;
}

void Performer::prv_PoseModel() {
    PerformerModels& models = PerformerModels::Get();
    // Has to come first: the two animation calls below name no model and work on the current one.
    MakeModelCurrent(models);
    models.SetEquipment(_model, _modelIndex, _currentState->GetEquipmentChange()->equipment);
    models.SetEquipmentProfile(_model, _modelIndex, _currentState->GetEquipmentTexture()->name);
    models.SetAnimationLower(_currentState->GetAnimation()->animationName, 0.0f);
    models.UpdateModelAnimation(0.0, cdz::kBodyBoth);
}

void Performer::Draw(unsigned int mode, int set, int subset) {
    // A negative subset stands for the current one.
    if (subset < 0) {
        subset = _currentSubset;
    }
    DrillSetQueries* sets = PerformerSets();
    const int count = sets->GetCurrentCount();
    if (!_place->isProp) {
        PerformerSetData* record = GetSetData(_currentSet);
        if (!record) {
            wxLogError("Performer::Draw: SetData doesn't exist for set=%d", _currentSet);
            return;
        }
        const MotionControl* motion = record->GetMotionControl();
        const bool standing = PerformerMoveLengthAt(motion, count) <= kPerformerStandingLength;
        const int counts = sets->GetCountsForSet(_currentSet);
        // The share of the set that has passed, so count 4 of 16 gives 0.25. A set without counts
        // gives 0 instead of a division by zero.
        AnimateLowerBody(_currentSet, count, counts > 0 ? float(count) / float(counts) : 0.0f, standing);
        if (prv_DrawsBody()) {
            prv_PoseModel();
        }
    }
    DrawModel(mode, set, subset, count, 0.0f);
}

// Unlike Draw, this takes the progress through the set from the caller and passes on a blend,
// which turns the upper body part of the way towards its angle on the next count. Without data for
// the current set nothing is drawn.
void Performer::AnimateAt(float setPercent, float blend) {
    const int count = PerformerSets()->GetCurrentCount();
    PerformerSetData* record = GetSetData(_currentSet);
    if (!record) {
        return;
    }
    const bool standing = PerformerMoveLengthAt(record->GetMotionControl(), count) <= kPerformerStandingLength;
    AnimateLowerBody(_currentSet, count, setPercent, standing);
    if (prv_DrawsBody()) {
        PerformerModels& models = PerformerModels::Get();
        models.SetEquipment(_model, _modelIndex, _currentState->GetEquipmentChange()->equipment);
        models.SetEquipmentProfile(_model, _modelIndex, _currentState->GetEquipmentTexture()->name);
    }
    DrawModel(Painter::kRender, _currentSet, _currentSubset, count, blend);
}

// Refreshes the lower body angle of this count in _currentState and of the following count in
// _nextState. A moving performer takes the angle from the path; one who has just come to a stand
// takes it from the count events. As a side effect the given set becomes the current one.
void Performer::AnimateLowerBody(int set, int count, float setPercent, bool standing) {
    if (!IsValidSetSubset(set, 0)) {
        return;
    }
    _currentSet = set;
    const MotionControl* motion = _setData[set - 1]->GetMotionControl();
    int nextSet = set;
    int nextCount = count + 1;
    // Counts run from 0 to the total less one. In a set of 8, count 7 is the last, and what
    // follows is count 0 of the next set.
    if (count >= motion->GetTotalCounts() - 1) {
        nextSet = set + 1;
        nextCount = 0;
    }
    // After the last set there is nowhere to go: the performer stands.
    const MotionControl* nextMotion =
        nextSet <= static_cast<int>(_setData.size()) ? _setData[nextSet - 1]->GetMotionControl() : nullptr;
    const bool standingNext =
        nextMotion == nullptr || PerformerMoveLengthAt(nextMotion, nextCount) <= kPerformerStandingLength;
    if (!standing) {
        _currentState->GetAngleLowerBody()->angle = motion->GetAngleAt(setPercent);
    }
    // standingNext is true whenever nextMotion is null, so the pointer can be used here without
    // another test.
    if (!standingNext) {
        _nextState->GetAngleLowerBody()->angle = nextMotion->GetAngleAtCount(nextCount);
    }
    // The event's angle is fetched only when the standing flag changes. While the performer goes
    // on standing, the angle already in the state is kept.
    if (_currentState->IsStanding() != standing) {
        _currentState->SetStanding(standing);
        if (standing) {
            _currentState->GetAngleLowerBody()->angle = motion->GetCountControl()->GetAngleLowerBodyAt(count);
        }
    }
    if (_nextState->IsStanding() != standingNext) {
        _nextState->SetStanding(standingNext);
        // Past the last set there is no motion to ask, so the flag changes but the angle stays.
        if (standingNext && nextMotion) {
            _nextState->GetAngleLowerBody()->angle = nextMotion->GetCountControl()->GetAngleLowerBodyAt(nextCount);
        }
    }
}

namespace {
// The upper body's facing while moving, from the facing type of its event.
float PerformerFacingWhileMoving(int facingType, float lower, float upper) {
    // Four facing types tie the upper body to the direction of travel; with any other the event's
    // own angle holds. The result is not brought into 0 to 360: a lower angle of 30 with
    // FACING_SIDE1 gives -60. ComputeBodyPose corrects the differences later.
    switch (facingType) {
        case CEAngleUpperBody::FACING_DOT:
            return lower;
        case CEAngleUpperBody::FACING_DOT_REVERSE:
            return lower - 180.0f;
        case CEAngleUpperBody::FACING_SIDE1:
            return lower - 90.0f;
        case CEAngleUpperBody::FACING_SIDE2:
            return lower + 90.0f;
        default:
            return upper;
    }
}
}  // namespace

Performer::BodyPose Performer::ComputeBodyPose(int set, int count, float blend) {
    // The four angles are read once per set and count and then held, so they do not drift while
    // the path angle changes between two counts. A new angle in the states shows only when the set
    // or count differs from the one kept here.
    if (set != _drawnSet || count != _drawnCount) {
        _drawnSet = set;
        _drawnCount = count;
        _lowerAngle = _currentState->GetAngleLowerBody()->angle;
        _lowerAngleNext = _nextState->GetAngleLowerBody()->angle;
        _upperAngle = _currentState->GetAngleUpperBody()->angle;
        _upperAngleNext = _nextState->GetAngleUpperBody()->angle;
    }
    BodyPose pose;
    pose.lower = _lowerAngle;
    float lowerNext = _lowerAngleNext;
    pose.upper = _upperAngle;
    float upperNext = _upperAngleNext;
    DrillSetQueries* sets = PerformerSets();
    const float length = PerformerDrawnLength(GetLengthOfPathForMO(set, 0, count));
    const float lengthNext = PerformerDrawnLength(GetLengthOfPathForMO(sets->GetNextSet(), 0, sets->GetNextCount()));
    pose.moving = length != 0.0f;
    const bool movingNext = lengthNext != 0.0f;
    pose.animation = cdz::kMotionForward;
    // GetBlendRatio receives the animation's address and may change it. The branches below
    // therefore add the distance from kMotionForward to the wanted variant instead of assigning
    // the variant, which would lose such a change.
    pose.ratio = GetBlendRatio(&pose.animation);
    if (pose.moving) {
        pose.upper = PerformerFacingWhileMoving(_currentState->GetAngleUpperBody()->facingType, pose.lower, pose.upper);
    }
    if (movingNext) {
        upperNext = PerformerFacingWhileMoving(_nextState->GetAngleUpperBody()->facingType, lowerNext, upperNext);
    }
    // Takes the shorter way round. From 350 to 10 the plain difference is -340, which becomes 20;
    // from 10 to 350 it is 340, which becomes -20. Without this the body would spin almost a full
    // turn between two counts.
    float d = upperNext - pose.upper;
    if (d > 180.0f) {
        d -= 360.0f;
    }
    if (d < -180.0f) {
        d += 360.0f;
    }
    // A negative blend counts as 0. With 350, a difference of 20 and a blend of 0.5 the upper
    // angle becomes 360; it is not wrapped.
    if (set >= 0) {
        pose.upper += (blend < 0.0f ? 0.0f : blend) * d;
    }
    // The direction of the lower body as seen from the upper, brought into the range of 0 to 360
    // by one step. A lower angle of 30 with an upper of 90 gives -60 and so 300.
    float f = pose.lower - pose.upper;
    if (f >= 360.0f) {
        f -= 360.0f;
    }
    if (f < 0.0f) {
        f += 360.0f;
    }
    // Stored before the lower half may be turned round below, so it keeps the true relation of the
    // two halves.
    pose.facing = f;
    pose.crab = _currentState->GetMarchingTechnique()->style == CEMarchingTechnique::STYLE_CRAB;
    // Exactly 90 and 270 still count as forwards.
    const bool backwards = f > 90.0f && f < 270.0f;
    if (pose.moving) {
        // Crab steps have one animation per quarter: 45, 120, 200 and 300 each pick a different
        // one. Straight ahead and straight back use the ordinary animations. 360 is tested as
        // well, because a tiny negative difference plus 360 can round to exactly that.
        if (pose.crab && f != 0.0f && f != 180.0f && f != 360.0f) {
            if (backwards) {
                pose.animation +=
                    (f < 180.0f ? cdz::kMotionCrab90To180 : cdz::kMotionCrab180To270) - cdz::kMotionForward;
            } else {
                pose.animation += (f < 180.0f ? cdz::kMotionCrab0To90 : cdz::kMotionCrab270To360) - cdz::kMotionForward;
            }
        } else if (backwards) {
            // The lower half is turned to face with the upper, and the backward animation supplies
            // the direction of the step. With lower 180 and upper 0, the lower half is drawn at 0
            // and marches backwards.
            pose.lower -= 180.0f;
            pose.animation += cdz::kMotionBackward - cdz::kMotionForward;
        }
    } else if (backwards) {
        // Standing needs only the turn; the animation is left alone.
        pose.lower -= 180.0f;
    }
    return pose;
}

void Performer::DrawModel(unsigned int mode, int set, int subset, int count, float blend) {
    if (!_shown || !_shownByList) {
        return;
    }
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    // Decided before the switch for drawing performers is asked, so hiding the performers does not
    // hide props.
    if (_place->isProp) {
        DrawProp(mode, set, subset);
        return;
    }
    if (!list->GetDrawPerformers()) {
        return;
    }
    PerformerModels& models = PerformerModels::Get();
    Painter& painter = Painter::Get();
    const VECTOR3 at = _place->at;
    painter.PushMatrix();
    painter.Translate(at[0], at[1], at[2]);
    const BodyPose pose = ComputeBodyPose(set, count, blend);
    const int style = GlobalSettings::Instance()->GetCurrentDisplaySettings().GetPerformerStyle();
    if (style != cdz::kPerformerStyleFull) {
        // No body is drawn: it is neither posed nor dressed, and stands in its walk as it
        // did when it is next drawn, without a fade (the steps of playback it takes then).
        _bodyBehind = _bodyBehind || list->IsPlaying();
    } else {
        MakeModelCurrent(models);
        // The walk is set only during playback and only when something about it differs from what
        // was last set. A change of facing counts only while moving.
        if (list->IsPlaying() && (_bodyBehind || pose.animation != _lastAnimation || pose.ratio != _lastBlend ||
                                  (pose.facing != _lastFacing && pose.moving))) {
            _lastBlend = pose.ratio;
            models.SetLowerBodyBlend(pose.animation, pose.ratio, _bodyBehind ? 0.0f : 0.25f, pose.facing);
            _lastAnimation = pose.animation;
            _lastFacing = pose.facing;
        }
        _bodyBehind = false;
        const CEInstrumentPose* equipmentPose = _currentState->GetInstrumentPose();
        if (equipmentPose->GetPropagate()) {
            prv_ShowPose(models, *equipmentPose);
        }
        // A standing performer plays the animation of its event; a moving one keeps the walk set
        // above.
        if (list->IsPlaying() && !pose.moving) {
            const CEAnimation* animation = _currentState->GetAnimation();
            models.SetAnimationLower(animation->animationName, animation->fadeInTime);
        }
        // Every body drawn names its uniform in every frame, and nearly all wear the same one:
        // the last name's text is kept (a kept name is one text, so its address tells it).
        static const std::string* shownUniform = nullptr;
        static wxString shownUniformText;
        const std::string& uniform = _currentState->GetUniformChange()->uniform.Get();
        if (&uniform != shownUniform) {
            shownUniformText = wxString::FromUTF8(uniform);
            shownUniform = &uniform;
        }
        models.SetUniformByName(_model, _modelIndex, shownUniformText);
    }
    // Three matrices are nested from here on: the performer's position, this one, and the upper
    // body's turn. The three pops at the end match them, so a branch in between has to undo
    // whatever it pushes itself.
    painter.PushMatrix();
    if (style == cdz::kPerformerStyleMarker) {
        painter.Colour(_markerColourGL[0], _markerColourGL[1], _markerColourGL[2], _markerColourGL[3]);
        painter.DrawPerformerMarker(_markerImage);
    } else if (style == cdz::kPerformerStyleFull) {
        painter.PushMatrix();
        // During a crab step the lower half points where the upper one does, since the sideways
        // travel is already in the animation.
        painter.Rotate(pose.crab && pose.moving ? pose.upper : pose.lower, 0.0f, 0.0f, 1.0f);
        painter.RenderModel(cdz::kBodyBottom);
        painter.PopMatrix();
    }
    painter.PushMatrix();
    painter.Rotate(pose.upper, 0.0f, 0.0f, 1.0f);
    if (style == cdz::kPerformerStyleMarker) {
        if (list->GetShowEquipment()) {
            painter.PushMatrix();
            // Shifted after the turn, so the equipment stays on the same side of the upper body
            // whichever way it faces.
            painter.Translate(0.0f, -0.1f, 0.0f);
            painter.DrawEquipment(_currentState->GetEquipmentChange()->equipment);
            painter.PopMatrix();
        }
    } else if (style == cdz::kPerformerStyleSimple) {
        const unsigned char rgb[3] = {_markerColour.Red(), _markerColour.Green(), _markerColour.Blue()};
        painter.RenderSimplePerformer(rgb);
    } else if (style == cdz::kPerformerStyleFull) {
        // The top half rides on the bottom half's root bone, turned with the bottom half
        // (the female's upper skeleton stands its own height higher).
        VECTOR3 bottom;
        VECTOR3 top;
        // The matrix already holds the upper angle, so the offset between the root bones is turned
        // by the difference only: with lower 90 and upper 30 that is 60 degrees. When the bones
        // cannot be had, the top half is drawn unshifted.
        if (models.GetRootBones(bottom, top)) {
            const VECTOR2 v =
                RotateDegrees(VECTOR2(bottom[0] - top[0], bottom[1] - top[1]), double(pose.lower - pose.upper));
            const float h = bottom[2] - top[2] + (_femaleModel ? kFemaleTopRise : 0.0f);
            painter.Translate(v[0], v[1], h);
        }
        painter.RenderModel(cdz::kBodyTop);
    }
    painter.PopMatrix();
    painter.PopMatrix();
    painter.PopMatrix();
}

// Position and angle come from the performer's present place and state, not from the set and
// subset passed in. A prop has no lower body, and its direction is the upper body angle.
void Performer::DrawProp(unsigned int mode, int /*set*/, int /*subset*/) {
    if (!_prop || !PerformerListSingleton::GetInstance()->GetShowProps()) {
        return;
    }
    Painter& painter = Painter::Get();
    const VECTOR3 at = _place->at;
    painter.PushMatrix();
    painter.Translate(at[0], at[1], at[2]);
    painter.Rotate(_currentState->GetAngleUpperBody()->angle, 0.0f, 0.0f, 1.0f);
    _prop->Draw3D(mode, IsSelected(), VECTOR4(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    painter.PopMatrix();
}

// ---- Pages ----

void Performer::Draw(wxDC& dc, int set, int subset, bool printing, bool pdf) {
    Draw(dc, set, subset, printing, pdf, PageLabelPlace());
}

void Performer::Draw(wxDC& dc, int set, int subset, bool printing, bool pdf, const PageLabelPlace& place) {
    if (_place->isProp) {
        DrawProp(dc, set, subset, printing, place);
        return;
    }
    PagePainter& page = PagePainter::Get();
    const wxPoint offset = page.GetCanvasImageOffset();
    const VECTOR3 at = _place->at;
    // One field unit is 100 page units, and y is negated because pages count downwards. A
    // performer at (1.5, 2) with an offset of (400, 300) lands at (550, 100).
    const double px = double(at[0]) * 100.0 + offset.x;
    const double py = -double(at[1]) * 100.0 + offset.y;
    if (IsSelected() && !printing) {
        page.DrawSelectionMark(dc, wxPoint(int(px), int(py)));
    }
    const bool colourAll = GlobalSettings::Instance()->IsColourAllPerformers();
    const wxBitmap performerBitmap = page.GetPerformerMarkerBitmap(_markerImage, _markerColour);
    // The size of the performer's own coloured picture is used for placing even when the shared
    // marker is drawn, which keeps the label where prv_MarkerSize would put it.
    const int w = performerBitmap.IsOk() ? performerBitmap.GetWidth() : 0;
    const int h = performerBitmap.IsOk() ? performerBitmap.GetHeight() : 0;
    // Pictures taller than 64 hang 16 units lower. prv_LabelOffset and GetPageFootprint repeat
    // this rule and have to change along with it.
    const int dy = h > 64 ? 16 : 0;
    const wxBitmap* marker = colourAll ? page.GetMarkerBitmap(_markerImage) : nullptr;
    // A missing shared marker ends the drawing here, so the label is left out too.
    if (colourAll && marker == nullptr) {
        wxLogError(pdf ? "Performer::Draw(dc) failed. Marker does not exist!"
                       : "Performer::Draw(dc) failed.  Marker does not exist!");
        return;
    }
    const wxBitmap& bitmap = colourAll ? *marker : performerBitmap;
    if (pdf) {
        // The document keeps one image per marker, and per colour unless all share the marker's own.
        wxString key = _markerImage;
        if (!colourAll) {
            key += _markerColour.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX);
        }
        if (bitmap.IsOk()) {
            // The picture appears at half size, so a quarter of its width and height leads from
            // the performer to its corner. One 32 wide covers 16 units and starts 8 to the left.
            page.PlacePdfImage(dc, key, bitmap, px - w / 4 - 1, py - h / 4 - 1 + dy);
        }
    } else if (bitmap.IsOk()) {
        double sx = 1.0, sy = 1.0;
        dc.GetUserScale(&sx, &sy);
        const wxPoint origin = dc.GetDeviceOrigin();
        // The corner is worked out in device units. With an origin of 10, a scale of 2, px at 100
        // and a picture 32 wide, x becomes 10 + (100 - 8) * 2 = 194.
        const wxPoint corner(origin.x + int((px - w / 4) * sx), origin.y + int((py - h / 4 + dy) * sy));
        if (auto* device = dynamic_cast<PictureAtDevicePoint*>(&dc)) {
            device->DrawPictureAt(bitmap, corner, 0.5);
        } else {
            dc.SetDeviceOrigin(corner.x, corner.y);
            dc.SetUserScale(sx * 0.5, sy * 0.5);
            dc.DrawBitmap(bitmap, 0, 0, true);
            // Scale and origin must both go back, because the label and its leader are drawn on
            // the same context in page units.
            dc.SetUserScale(sx, sy);
            dc.SetDeviceOrigin(origin.x, origin.y);
        }
    }
    // Built once: a named colour is looked up, and a pen allocated, for every performer otherwise.
    static const wxPen leaderPen(wxColour("DARK GREY"), 1);
    // Set only when another pen is in: setting a pen makes a graphics context build a new one.
    if (dc.GetPen() != leaderPen) dc.SetPen(leaderPen);
    prv_DrawLabel(dc, set, subset, px, py, wxSize(w, h), place);
}

void Performer::DrawProp(wxDC& dc, int set, int subset, bool printing) {
    DrawProp(dc, set, subset, printing, PageLabelPlace());
}

void Performer::DrawProp(wxDC& dc, int set, int subset, bool printing, const PageLabelPlace& place) {
    if (!_prop) {
        return;
    }
    PagePainter& page = PagePainter::Get();
    const wxPoint offset = page.GetCanvasImageOffset();
    const VECTOR3 at = _place->at;
    const float px = at[0] * 100.0f + float(offset.x);
    const float py = -at[1] * 100.0f + float(offset.y);
    _prop->Draw2D(dc, printing, IsSelected(), _currentState->GetAngleUpperBody()->angle, VECTOR2(px, py));
    // The empty size tells the label code that there is no marker to keep clear of, so the stored
    // label vector is used unchanged.
    prv_DrawLabel(dc, set, subset, px, py, wxSize(), place);
}

// An empty size, for a prop or a marker without a usable picture, switches off the clearance in
// prv_LabelOffset.
wxSize Performer::prv_MarkerSize() const {
    if (_place->isProp) return wxSize();
    const wxBitmap marker = PagePainter::Get().GetPerformerMarkerBitmap(_markerImage, _markerColour);
    return marker.IsOk() ? marker.GetSize() : wxSize();
}

VECTOR2 Performer::prv_LabelOffset(int set, int subset, double tw, double th, const wxSize& marker) const {
    VECTOR2 d = GetLabelVector(set, subset);
    // The label's centre lies at (px − d.x, py + d.y). Its box, as the face in use measures
    // the text, is kept clear of the marker's picture along that direction: a face with a
    // taller line or a larger size moves the label out instead of over the marker. A label
    // of no length (a new performer's) goes below its marker.
    if (marker.x > 0 && marker.y > 0) {
        double length = std::hypot(double(d[0]), double(d[1]));
        if (length == 0.0) {
            d = VECTOR2(0.0f, 1.0f);
            length = 1.0;
        }
        // The unit direction from the performer to the label on the page; x changes its sign
        // because label vectors count it the other way.
        const double ex = -d[0] / length, ey = d[1] / length;
        // The picture is drawn at half size about the performer, a tall one hanging lower.
        const double w = marker.x, h = marker.y;
        const double hang = h > 64 ? 16.0 : 0.0;
        // How far the picture and the text box reach along that direction. For a 32 by 32 marker,
        // text of 40 by 12 and a label straight below, the reaches are 8 and 6; with the clearance
        // of 4 the label needs 18. The hang adds to the reach below the performer and takes from
        // it above.
        const double markerReach = std::abs(ex) * w / 4 + std::abs(ey) * h / 4 + ey * hang;
        const double textReach = std::abs(ex) * tw / 2.0 + std::abs(ey) * th / 2.0;
        const double needed = markerReach + textReach + kLabelClearance;
        // Labels are only pushed outwards, with their direction kept. One that is already far
        // enough away stays where it was put.
        if (length < needed) d = d * float(needed / length);
    }
    return d;
}

wxRect Performer::prv_LabelBox(wxDC& dc, const wxString& label, int set, int subset, double px, double py,
                               const wxSize& marker, VECTOR2* offset) const {
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(label, &tw, &th);
    return prv_LabelBoxOf(tw, th, set, subset, px, py, marker, offset);
}

wxRect Performer::prv_LabelBoxOf(double tw, double th, int set, int subset, double px, double py,
                                 const wxSize& marker, VECTOR2* offset) const {
    // Sizes are cut to whole units before the offset is worked out, so callers with a measured and
    // with a scaled text size go through the same rounding.
    const int w = int(tw), h = int(th);
    const VECTOR2 d = prv_LabelOffset(set, subset, w, h, marker);
    if (offset != nullptr) *offset = d;
    // Continuing with a performer at (100, 50), text of 40 by 12 and an offset of (0, 18): the box
    // starts at x = 100 - 20 = 80 and y = 12 + 50 = 62. The marker ends at 58, which leaves the
    // clearance of 4.
    return wxRect(int(px - int(w / 2 + d[0])), int(int(d[1] - h / 2) + py), w, h);
}

// Works from a text size measured beforehand at full scale, so different places can be compared
// without a drawing context. The shift is rounded as in prv_DrawLabel, to match where the label is
// written.
wxRect Performer::GetPageLabelBox(const wxSize& text, int set, int subset, const PageLabelPlace& place) const {
    const wxPoint offset = PagePainter::Get().GetCanvasImageOffset();
    const VECTOR3 at = _place->at;
    const wxRect box = prv_LabelBoxOf(text.x * place.scale, text.y * place.scale, set, subset,
                                      double(at[0]) * 100.0 + offset.x, -double(at[1]) * 100.0 + offset.y,
                                      prv_MarkerSize(), nullptr);
    return wxRect(box.x + int(std::lround(place.dx)), box.y + int(std::lround(place.dy)), box.width, box.height);
}

// For callers that have no marker size at hand; it is looked up here, and the label goes to the
// default place.
void Performer::DrawLabel(wxDC& dc, int set, int subset, double px, double py) {
    prv_DrawLabel(dc, set, subset, px, py, prv_MarkerSize(), PageLabelPlace());
}

void Performer::prv_DrawLabel(wxDC& dc, int set, int subset, double px, double py, const wxSize& marker,
                              const PageLabelPlace& place) {
    const wxString label = GetLabel();
    VECTOR2 d;
    // A smaller label is measured and written in a smaller copy of the font, then the font goes back.
    const bool scaled = place.scale != 1.0 && dc.GetFont().IsOk();
    const wxFont full = scaled ? dc.GetFont() : wxFont();
    // The smaller font has to be in before the box is measured, or the box would fit the full-size
    // text.
    if (scaled) dc.SetFont(full.Scaled(float(place.scale)));
    wxRect box = prv_LabelBox(dc, label, set, subset, px, py, marker, &d);
    box.Offset(int(std::lround(place.dx)), int(std::lround(place.dy)));
    // Set only when another is in: a graphics context makes a colour of it each time.
    static const wxColour clear(0, 0, 0, 0);
    if (dc.GetTextBackground() != clear) dc.SetTextBackground(clear);
    // Every page's context places text by its top, the PDF ones included.
    cdz::misc::DrawTextAt(&dc, label, box.GetTopLeft(), false);
    // The context is shared with whatever is drawn next, so the scaled font must not stay behind.
    if (scaled) dc.SetFont(full);
    // The leader runs most of the way towards the label's centre, wherever the page moved it.
    const double ex = -d[0] + place.dx, ey = d[1] + place.dy;
    // Only 85 percent of the way is drawn. With the performer at (100, 50), an offset of (0, 18)
    // and no shift, the line ends at y = 65, short of the label's centre at 68.
    dc.DrawLine(int(px), int(py), int(px + 0.85 * ex), int(py + 0.85 * ey));
}

// The page area a performer takes up: the union of its position, its picture and its label. The
// label counts at full size and in its unshifted place, since no PageLabelPlace is given.
wxRect Performer::GetPageFootprint(wxDC& dc, int set, int subset) const {
    PagePainter& page = PagePainter::Get();
    const wxPoint offset = page.GetCanvasImageOffset();
    const VECTOR3 at = _place->at;
    const double px = double(at[0]) * 100.0 + offset.x;
    const double py = -double(at[1]) * 100.0 + offset.y;
    // The leader runs from the performer towards the label's centre: inside the union.
    wxRect box(int(std::floor(px)), int(std::floor(py)), 1, 1);
    const wxSize marker = prv_MarkerSize();
    if (marker.x > 0 && marker.y > 0) {
        const int w = marker.x, h = marker.y;
        // The same hang as in Draw; if the two differed, the footprint would miss part of a tall
        // picture.
        const int dy = h > 64 ? 16 : 0;
        // One unit more on every side: a PDF document places the picture a unit up and left.
        box.Union(wxRect(int(px - w / 4) - 1, int(py - h / 4 + dy) - 1, w / 2 + 2, h / 2 + 2));
    }
    return box.Union(prv_LabelBox(dc, GetLabel(), set, subset, px, py, marker, nullptr));
}

// shownVector, when given, receives the offset after the push away from the marker, which can be
// longer than the label vector stored for the subset.
wxRect Performer::GetPageLabelBox(wxDC& dc, int set, int subset, VECTOR2* shownVector) const {
    const wxPoint offset = PagePainter::Get().GetCanvasImageOffset();
    const VECTOR3 at = _place->at;
    return prv_LabelBox(dc, GetLabel(), set, subset, double(at[0]) * 100.0 + offset.x,
                        -double(at[1]) * 100.0 + offset.y, prv_MarkerSize(), shownVector);
}

// ---- Paths ----

void Performer::DrawPathInto(int set, int subset, unsigned int mode, bool pathMode, const VECTOR4* colour) {
    const VECTOR4 shade = colour ? *colour : VECTOR4(0.7f, 0.7f, 0.8f, 1.0f);
    // The way into a subset belongs to the one before it: for set 3, subset 2 it is subset 1 of
    // set 3. For subset 0 it is the last subset of the previous set. Set 1, subset 0 has nothing
    // before it, so nothing is drawn.
    if (subset > 0) {
        if (PerformerSetData* record = GetSetData(set)) {
            record->GetMotionControl()->SetPathColour(shade);
            record->GetMotionControl()->DrawPathsForSubset(subset - 1, mode, pathMode);
        }
    } else if (set > 1) {
        if (PerformerSetData* record = GetSetData(set - 1)) {
            MotionControl* motion = record->GetMotionControl();
            motion->SetPathColour(shade);
            motion->DrawPathsForSubset(motion->GetLastSubset(), mode, pathMode);
        }
    }
}

void Performer::DrawPathOutOf(int set, int subset, unsigned int mode, bool pathMode, const VECTOR4* colour) {
    // The last set has no path leading out of it.
    if (set >= static_cast<int>(_setData.size())) {
        return;
    }
    PerformerSetData* record = GetSetData(set);
    if (!record) {
        return;
    }
    MotionControl* motion = record->GetMotionControl();
    motion->SetPathColour(colour ? *colour : VECTOR4(0.2f, 0.2f, 0.2f, 1.0f));
    // Subset 0 draws the paths of the set as a whole, a higher one only its own.
    if (subset <= 0) {
        motion->DrawPaths(mode, pathMode);
    } else {
        motion->DrawPathsForSubset(subset, mode, pathMode);
    }
}

// The first name is the index of the picked move, and the whole list goes on to MovePickedPoint.
// Once the point has moved, both ends of the move are written back as field positions: the start
// to the move's own subset, the end to the one that follows.
void Performer::MouseInput(int set, int nameCount, const std::vector<unsigned int>& names, const VECTOR3* point) {
    PerformerSetData* record = GetSetData(set);
    if (!record) {
        wxLogError("Performer::MouseInput setData does not exist for set=%i", set);
        return;
    }
    MotionControl* motion = record->GetMotionControl();
    if (names.empty() || !point || !motion->IsValidMOIndex(int(names[0]))) {
        return;
    }
    // Held by a shared pointer of its own, so the move outlives any change to the move list while
    // its points are still being read.
    const std::shared_ptr<MotionObject> move = motion->GetMoveList()[names[0]];
    motion->MovePickedPoint(nameCount, names, *point, false);
    const int subset = move->GetSubset();
    SetFieldPosition(move->GetPointAt(0.0f), set, subset);
    // The starting values mean that nothing follows: a following subset is never subset 0 of the
    // same set, so values left unchanged show that no next place was found.
    int nextSet = set;
    int nextSubset = 0;
    GetNextSubset(set, subset, &nextSet, &nextSubset);
    if (nextSet != set || nextSubset != 0) {
        SetFieldPosition(move->GetPointAt(1.0f), nextSet, nextSubset);
    } else {
        wxLogError("Performer::MouseInput nextSet doesn't exist");
    }
}
