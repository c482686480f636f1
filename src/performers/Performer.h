#pragma once

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/FieldPosition.h"
#include "foundation/Ids.h"
#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "performers/CountEventTable.h"
#include "foundation/JsonValue.h"
#include "foundation/VECTOR4.h"
#include "performers/GroupableObject.h"
#include "performers/PerformerPlaces.h"
#include "foundation/PerformerModels.h"
#include "foundation/SetCountPosition.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Bezier;
class CountEvent;
class CountEventState;
class MotionObject;
class PerformanceEventCount;
class PerformerMetadata;
class PerformerSetData;
class PerformerSubsetData;
class PropBase;
class wxDC;

// One member of the ensemble over the whole drill: one set record per set (set k
// at index k-1), what describes the person, and where it stands now.
class Performer : public GroupableObject, public std::enable_shared_from_this<Performer> {
public:
    explicit Performer(std::string name = std::string());
    Performer(const Performer&) = delete;
    Performer& operator=(const Performer&) = delete;
    ~Performer() override;

    void OnAddedToGroup(std::string groupName) override { AddGroupName(std::move(groupName)); }
    void OnRemovedFromGroup(std::string groupName) override { RemoveGroupName(groupName); }

    // Lookups.
    PerformerSetData* GetSetData(int set) const;
    int GetSetDataCount() const { return static_cast<int>(_setData.size()); }
    PerformerSubsetData* GetSubsetRecord(int set, int subset, bool nearest) const;
    bool HasSubset(int set, int subset, short* moveIndex = nullptr) const;
    bool IsValidSetSubset(int set, int subset) const;
    bool GetNextSubset(int set, int subset, int* nextSet, int* nextSubset, int* moveIndex = nullptr) const;
    void FindMotionObjectAt(int set, int subset, int* prevSet, int* prevSubset, int* moveIndex = nullptr) const;
    bool AdvanceToNextSubset(SetCountPosition& pos, int* moveIndex = nullptr) const;
    void StepBackToPreviousSubset(SetCountPosition& pos, int* moveIndex = nullptr) const;
    std::string GetFormName(int set, int subset) const;
    bool IsInBullPen(std::string& formName) const;
    // Waits in the staging area in that set: staged by its record of set 1, and in a later set
    // still on its staging spot without a form of that set. A performer that entered the field
    // in a later set is staged in the sets before, never counted as on the field there.
    bool IsInBullPenAt(int set) const;
    // The same at a subset: one it stops at later in a set it waits in is a place of its own,
    // waiting only while it still stands on its spot of set 1 without a form.
    bool IsInBullPenAt(int set, int subset) const;
    // In that set the performer still stands on its spot of set 1, with no form of that set.
    bool StandsOnFirstSpotIn(int set) const;
    // Every later set and subset record (set 1's subsets, then each later set's start and
    // subsets) in which it stands so: where it waits besides set 1's start.
    std::vector<std::pair<int, int>> GetLaterPlacesOnFirstSpot() const;
    bool IsOnForm(std::string formName) const;
    bool IsSelected() const;
    bool IsDisplayed() const { return _shown && _shownByList; }
    VECTOR3 GetPosition() const { return _place->at; }
    CountEventState* GetEventState() const { return _currentState.get(); }
    CountEventState* GetNextEventState() const { return _nextState.get(); }
    int GetCurrentSet() const { return _currentSet; }
    int GetCurrentSubset() const { return _currentSubset; }

    // Labels.
    VECTOR2 GetLabelVector(int set, int subset) const;
    VECTOR2 GetLabelDirection(int set, int subset) const;
    float GetLabelLength(int set, int subset) const;
    void SetLabelDirection(VECTOR2 direction, int set, int subset);
    void SetLabelLength(float length, int set, int subset);
    void SetLabelVector(VECTOR2 direction, float length, int set, int subset);

    // Properties.
    const wxString& GetInstrument() const { return _instrument; }
    void SetInstrument(const wxString& instrument);
    const wxString& GetUniform() const { return _uniform; }
    void SetUniform(const wxString& uniform);
    void SetModel(const wxString& name);
    const wxString& GetModelName() const { return _model; }
    int GetModelIndex() const { return _modelIndex; }
    // Makes this performer's body the current one of the models; the model is
    // looked up by name only when it or the models changed since the last time.
    void MakeModelCurrent(PerformerModels& models) {
        if (prv_IsPosed(models) && _modelId >= 0) {
            models.SetCurrentModelById(_modelId, _modelIndex);
        } else {
            models.SetCurrentModel(_model, _modelIndex);
        }
    }
    void SetModelIndex(int index) { _modelIndex = index; }
    // A new body of its model, dressed and posed as the performer stands: for a
    // performer that comes back to the list after its body was let go (index -1).
    void TakeNewBody();
    // While one lives on a thread, the performers made and read there take no body
    // (the models are the windows' and are made on their thread); each takes it
    // afterwards with TakeBodyAfterRead, in the order they were made.
    class BodiesAfterRead {
    public:
        BodiesAfterRead();
        BodiesAfterRead(const BodiesAfterRead&) = delete;
        BodiesAfterRead& operator=(const BodiesAfterRead&) = delete;
        ~BodiesAfterRead();
    };
    // The body a performer made under BodiesAfterRead would have taken, as it would have.
    void TakeBodyAfterRead();
    const std::string& GetTag() const { return _tag; }
    // The label shown beside the performer, alike on the field and on pages: its tag.
    wxString GetLabel() const;
    // The same into a text kept by the caller: a frame that labels every performer reuses one.
    void GetLabel(wxString& label) const;
    void SetTag(std::string tag) { _tag = std::move(tag); }
    const wxString& GetDisplayName() const { return _displayName; }
    void SetDisplayName(const wxString& name) { _displayName = name; }
    const wxString& GetChair() const { return _chair; }
    void SetChair(const wxString& chair) { _chair = chair; }
    short GetAbility() const { return _ability; }
    void SetAbility(short ability) { _ability = ability; }
    const wxString& GetMarkerImage() const { return _markerImage; }
    void SetMarkerImage(const wxString& image);
    const wxColour& GetMarkerColour() const { return _markerColour; }
    const VECTOR4& GetMarkerColourGL() const { return _markerColourGL; }
    void SetMarkerColour(const wxColour& colour);
    void SetFromMetadata(const PerformerMetadata& metadata);
    bool IsShown() const { return _shown; }
    void SetShown(bool shown) { _shown = shown; }
    // The second display flag: a tool that draws the performer itself clears it,
    // and the performer list then neither draws nor picks the performer.
    void SetShownByList(bool shown) { _shownByList = shown; }
    PropBase* GetProp() const { return _prop.get(); }
    void SetProp(PropBase* prop);
    PropBase* ReleaseProp();
    void SetIsProp(bool isProp) { _place->isProp = isProp; }
    bool IsProp() const { return _place->isProp; }
    // Performers holding a prop object; with none, every floor is at 0 and the list need not be searched.
    static int GetPropHolderCount() { return _propHolders; }

    // Group names.
    bool HasGroupName(const std::string& name, std::vector<std::string>::iterator* where = nullptr);
    void AddGroupName(std::string name);
    void RemoveGroupName(const std::string& name);
    const std::vector<std::string>& GetGroupNames() const { return _groupNames; }

    // Selected performance events of the timeline.
    void IncrementSelectedEvents();
    void DecrementSelectedEvents();
    int GetSelectedEventCount() const;

    void CollectUniforms(std::set<wxString>& names) const;
    void CollectDrumSetProfiles(std::set<wxString>& names) const;
    void CollectFlagProfiles(std::set<wxString>& names) const;

    // Position and timing.
    void SetCurrentSetAndCount(int set, int count, bool playing);
    // The same outside playback with the subset under way at the count (-1: none) and the
    // count events in force there and at the set list's next count already known
    // (CountEventTable's for this performer): the performer's records are not read.
    // models are the models in use (PerformerModels::Get()), asked for once by the caller.
    void SetCurrentSetAndCount(int set, int subset, const CountEventTable::State& current,
                               const CountEventTable::State& next, PerformerModels& models);
    // Asks the memory for the performer's two states, ahead of such a step: the
    // states' holders and the first line of each block of events at stage 0, the
    // rest of the blocks at stage 1.
    void PrefetchStates(int stage) const {
        const char* current = reinterpret_cast<const char*>(_currentKinds);
        const char* next = reinterpret_cast<const char*>(_nextKinds);
        if (stage == 0) {
            __builtin_prefetch(_currentState.get());
            __builtin_prefetch(_nextState.get());
            __builtin_prefetch(current, 1);
            __builtin_prefetch(next, 1);
            return;
        }
        for (std::size_t line = 64; line < sizeof(CountEventKinds); line += 64) {
            __builtin_prefetch(current + line, 1);
            __builtin_prefetch(next + line, 1);
        }
    }
    // Asks the memory for what stepping to a count of the set reads, one link of the
    // chain per stage (0 to 4): a caller stepping a list runs the stages ahead of it.
    void PrefetchStepping(int set, int stage) const;
    void UpdateCurrentPosition(int set, int count);
    // The same with the point already worked out (ComputePositionAt's, or a table of them).
    void UpdateCurrentPosition(const VECTOR3& point) { prv_StoreCurrentPosition(point); }
    // Where the performer stands now, for a list that places all its performers at once.
    PerformerPlace* GetPlace() const { return _place; }
    void SetPositionAtPercent(int set, double percent);
    // Draws the performer at the start of that subset when it is the one shown; an edit of
    // another set or subset draws it where the place shown now puts it.
    void MoveToSubsetStart(int set, int subset);
    VECTOR3 ComputePositionAt(int set, int count) const;
    VECTOR3 GetPositionAt(int set, int subset) const;
    VECTOR3 GetPositionAtCount(int set, int subset) const;
    void SetPosition(FieldPosition* position, int set, int subset);
    void SetFieldPosition(const VECTOR3& point, int set, int subset);
    void RelinkSet(int set);
    void OffsetPosition(const VECTOR3& offset, int set, int subset);
    void FlipPosition(int axis, const VECTOR3& centre, int set, int subset);
    void CopyPosition(int fromSet, int fromSubset, int toSet, int toSubset);
    void AddSubset(int set, int subset, int startCount);
    void InsertSubset(int set, int subset, bool);
    void SetSubsetStartCount(int set, int subset, int count);
    void ShiftSubsets(int set, int fromSubset, int delta);
    void RemoveSubholds(int set, int subset);
    void RepairMoves(int set, int counts);
    void RestoreMoves(int set, const std::vector<std::shared_ptr<MotionObject>>& moves);
    void SetPathForSubset(int set, std::shared_ptr<Bezier> path, int subset);
    void SetMoveForSubset(int set, std::shared_ptr<MotionObject> move, int subset);
    void SetStepTiming(int set, int subset, float timing);
    bool IsSubsetStationary(int set, int subset) const;
    int GetStartHoldCounts(int set, int subset) const;
    int GetEndHoldCounts(int set, int subset) const;
    void SetStartHoldCounts(int set, int subset, int counts);
    void SetEndHoldCounts(int set, int subset, int counts);
    bool HasSubholdInSubset(int set, int subset) const;
    float GetLengthOfPathForSet(int set, int subset) const;
    float GetLengthOfPathForMO(int set, int subset, int count) const;
    float GetStepSizeAtCount(int set, int count) const;
    float GetLargestStepAtCount(int set, int count) const;
    float GetLargestStepSize(int set, int subset) const;
    float GetStepRate(int set, int subset) const;
    float GetBlendRatio(int* animation) const;

    // Structure edits.
    void InsertSetData(int set);
    void DeletePosition(int set);
    // Puts set data in place of the count records from set first on, as they are (undo's
    // run of sets); the performer takes them over and hands back the ones they replace.
    std::vector<std::unique_ptr<PerformerSetData>> ReplaceSetData(int first, int count,
                                                                  std::vector<std::unique_ptr<PerformerSetData>> records);
    void ConvertSetToSubset(int set, int offset);
    void ConvertSubsetToSet(int set, int subset, int startCount);
    void CopySetStartState(int fromSet, int toSet);
    void DeleteOrphanedSetsAndSubsets();
    void DeleteOrphanedSubsets(int set);
    bool DeleteSubset(int set, int subset);
    bool SetFormW(std::string formName);
    void RemoveForm(int set, int subset);
    void RemoveFormWithName(std::string formName);
    bool Revert(int set, int subset, int tSet, int tSubset, bool throughPath, bool forward);

    // Count events.
    void AddCountEvent(int set, int count, CountEvent* event);
    void AddEquipmentChange(int set, int count, int equipment);
    void DeleteCountEvent(int set, int count, int type);
    void MoveCountEvent(int type, int toSet, int toCount, int fromSet, int fromCount);
    void FindPreviousEvent(int type, int set, int count, int& foundSet, short& foundCount) const;
    void ReapplyCountEvent(int set, int count, int type);
    void ReapplyCountEvents(int fromSet, int fromCount, int toSet, int toCount);
    bool GetPerformanceEventTally(int set, int count, PerformanceEventCount* tally);
    void RecomputeStartStates(int fromSet, int toSet);
    void SetDefaultEventValue(int type);
    void ResetDefaultEvents();

    // Drawing on the field: set -1 draws at the current position without turning
    // the upper body towards the next count; a subset below 0 is the current one.
    void Draw(unsigned int mode, int set, int subset);
    void AnimateAt(float setPercent, float blend);
    void AnimateLowerBody(int set, int count, float setPercent, bool standing);
    void DrawModel(unsigned int mode, int set, int subset, int count, float blend);
    void DrawProp(unsigned int mode, int set, int subset);
    // Drawing on a page (the print layout, a printout, a PDF document): the marker
    // at half size with the selection mark and the label, or the prop's footprint.
    void Draw(wxDC& dc, int set, int subset, bool printing, bool pdf);
    // Where a page puts a label: its text at a share of the font's size, moved by (dx, dy) page
    // units, so that it keeps clear of the other labels and inside what the page shows.
    struct PageLabelPlace {
        double scale = 1.0;
        double dx = 0.0;
        double dy = 0.0;
    };
    void Draw(wxDC& dc, int set, int subset, bool printing, bool pdf, const PageLabelPlace& place);
    // The label's box on a page for a text of that size (in the font the context holds), put there.
    wxRect GetPageLabelBox(const wxSize& text, int set, int subset, const PageLabelPlace& place) const;
    void DrawProp(wxDC& dc, int set, int subset, bool printing);
    void DrawProp(wxDC& dc, int set, int subset, bool printing, const PageLabelPlace& place);
    // The tag centred on (px, py) moved against the label vector, and a leader towards the performer.
    void DrawLabel(wxDC& dc, int set, int subset, double px, double py);
    // The box, in the page's drawing units and with the font the context holds, that the
    // marker, its label and the leader between them cover (a prop: its place and label).
    wxRect GetPageFootprint(wxDC& dc, int set, int subset) const;
    // The label's box on the page, in the same units and font, and the label vector it is
    // drawn at (the stored one, lengthened where the label would cover the marker).
    wxRect GetPageLabelBox(wxDC& dc, int set, int subset, VECTOR2* shownVector = nullptr) const;
    void SetLastAnimation(int animation) { _lastAnimation = animation; }
    int GetLastAnimation() const { return _lastAnimation; }
    // Where the two halves of the body face and how the legs step, for one frame.
    struct BodyPose {
        float lower = 0.0f;
        float upper = 0.0f;
        float facing = 0.0f;  // lower minus upper, 0 to below 360
        int animation = cdz::kMotionForward;
        float ratio = 0.0f;
        bool moving = false;
        bool crab = false;
    };
    BodyPose ComputeBodyPose(int set, int count, float blend);

    // Paths into and out of a subset (null colour: the default), and a drag of a
    // point of a drawn path (names: the move's index, then the move's own names).
    void DrawPathInto(int set, int subset, unsigned int mode, bool pathMode, const VECTOR4* colour = nullptr);
    void DrawPathOutOf(int set, int subset, unsigned int mode, bool pathMode, const VECTOR4* colour = nullptr);
    void MouseInput(int set, int nameCount, const std::vector<unsigned int>& names, const VECTOR3* point);

    // Files.
    void EmitMetadataJson(JsonValue& array) const;
    void EmitJson(JsonValue& array) const;
    void ConvertJson(const JsonValue& performer, const JsonValue& positions);
    void save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void load(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    void prv_PoseModel();
    // At (set, subset) it stands on its spot of set 1 with no form of its own.
    bool prv_StandsOnFirstSpot(int set, int subset) const;
    // The size of the marker's picture on pages (none for a prop), which its label clears.
    wxSize prv_MarkerSize() const;
    // Where the label's centre lies from the performer, clear of a marker of that size, for a text of tw × th.
    VECTOR2 prv_LabelOffset(int set, int subset, double tw, double th, const wxSize& marker) const;
    // The box of the label text about the performer at (px, py); offset, when given, takes the label vector.
    wxRect prv_LabelBox(wxDC& dc, const wxString& label, int set, int subset, double px, double py,
                        const wxSize& marker, VECTOR2* offset) const;
    // DrawLabel for a marker of that size: the label measured once, for its place and its drawing.
    void prv_DrawLabel(wxDC& dc, int set, int subset, double px, double py, const wxSize& marker,
                       const PageLabelPlace& place);
    // The label's box for a text of tw by th about the performer at (px, py).
    wxRect prv_LabelBoxOf(double tw, double th, int set, int subset, double px, double py, const wxSize& marker,
                          VECTOR2* offset) const;
    // Whether the view drawing now draws the performers' bodies (else markers or figures).
    static bool prv_DrawsBody();
    // Old files keep form names among the group names: they become the forms of their subsets.
    void prv_CleanGroupNames();

    float prv_FloorHeight(const VECTOR3& point) const;
    void prv_StoreCurrentPosition(VECTOR3 point);
    // After a step: poses and dresses the model for the new state where it changed.
    void prv_PoseAfterStep(PerformerModels& models, bool playing);
    void prv_SetCurrentSubset(int index, int subset) {
        if (index < 0) {
            prv_ReportNoMove(index);
        } else {
            _currentSubset = subset;
        }
    }
    void prv_ReportNoMove(int index);
    // Dresses the model in the current state's uniform.
    void prv_WearUniform(PerformerModels& models);
    // Shows a pose on the current body: an equipment animation of its own, or one of
    // the upper body's poses.
    static void prv_ShowPose(PerformerModels& models, const CEInstrumentPose& pose);
    bool prv_KeepStateBeforeStep(PerformerModels& models);
    // The body a performer is made with: a new one of its model, standing still.
    void prv_TakeFirstBody();
    // Whether the models know this performer's model, kept until the model or the models change.
    bool prv_IsPosed(const PerformerModels& models) {
        return _modelKnownAt == PerformerModels::GetChanges() ? _posed : prv_LearnModel(models);
    }
    bool prv_LearnModel(const PerformerModels& models);
    void prv_RecalculateMoves(int set, int counts);
    int prv_CountsOf(int set) const;
    std::vector<int> prv_TallyTypes(int set, int count);
    template <class Visit>
    void prv_VisitEvents(int type, Visit visit) const;

    std::vector<std::unique_ptr<PerformerSetData>> _setData;
    std::vector<std::string> _groupNames;
    wxString _instrument;
    wxString _uniform;
    wxString _model;
    int _modelIndex = -1;
    // What prv_IsPosed last found out about _model, and the models' change count it was
    // found at (0: not yet): a step asks for it at every performer.
    unsigned long long _modelKnownAt = 0;
    bool _posed = false;
    bool _femaleModel = false;
    int _modelId = -1;  // the models' number for _model
    std::string _tag;
    wxString _displayName;
    wxString _chair;
    short _ability = 5;
    wxString _markerImage;
    bool _shown = true;
    bool _shownByList = true;
    wxColour _markerColour;
    VECTOR4 _markerColourGL;
    std::unique_ptr<PropBase> _prop;
    static inline int _propHolders = 0;
    // The current place, kept with every other performer's (and whether the performer is a prop).
    PerformerPlace* _place = PerformerPlaces::Take();
    int _currentSet = 1;
    int _currentSubset = 0;
    int _drawnSet = -1;
    int _drawnCount = -1;
    int _lastAnimation = 0;
    float _lastBlend = 0.0f;
    float _lastFacing = 0.0f;
    // Frames of playback drew the performer without its body, whose walk was not mixed then.
    bool _bodyBehind = false;
    float _upperAngle = 0.0f;
    float _upperAngleNext = 0.0f;
    float _lowerAngle = 0.0f;
    float _lowerAngleNext = 0.0f;
    std::unique_ptr<CountEventState> _currentState;
    std::unique_ptr<CountEventState> _nextState;
    // The blocks the two states keep their events in, for good: a step's look-ahead
    // reaches them from the performer without reading the states first.
    CountEventKinds* _currentKinds;
    CountEventKinds* _nextKinds;
    // Set while the set list's numbering lags behind the records (a set being deleted).
    bool _ownCounts = false;
};

BOOST_CLASS_VERSION(Performer, 6)
BOOST_CLASS_TRACKING(Performer, boost::serialization::track_never)
BOOST_CLASS_EXPORT_KEY2(Performer, "Performer")
