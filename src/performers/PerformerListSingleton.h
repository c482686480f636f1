#pragma once

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/EditRecorder.h"
#include "foundation/FieldDrawOptions.h"
#include "foundation/JsonValue.h"
#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "foundation/VECTOR4.h"
#include "performers/Groups.h"
#include "performers/PerformerGroup.h"
#include "foundation/PerformerModels.h"
#include "performers/CountEventTable.h"
#include "performers/PerformerPositionTable.h"
#include "foundation/WidgetExpand.h"
#include "foundation/WidgetRotate.h"
#include "foundation/WidgetSlant.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/font.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class wxDC;
class wxRect;

class DrillTimeline;
class PerformanceEventCount;
class Performer;
class PerformerMetadataList;
class PlaybackOutput;

// Position, label direction and label length of one performer at one set and subset.
struct PerformerPositionCopy {
    VECTOR3 position;
    VECTOR2 labelDirection;
    float labelLength = 0.0f;
};

// The one container and controller of all performers of the open drill: it owns
// them, numbers them, finds them by name, passes the drill's structural edits on
// to every one of them, and keeps the selection and the performer groups.
class PerformerListSingleton {
public:
    static PerformerListSingleton* GetInstance();
    static std::vector<std::shared_ptr<Performer>>& GetPerformerList();
    static void DestroyInstance();
    static bool HasInstance();
    void Clear();
    void Reset();
    void Initialize();

    // The drill's performers with their groups, numbers, display switches and body
    // instances, moved out of the list whole while another drill is read in their place.
    struct HeldContents {
        HeldContents() = default;
        HeldContents(const HeldContents&) = delete;
        HeldContents& operator=(const HeldContents&) = delete;
        // Lets go of what it still holds (see Release).
        ~HeldContents() { Release(); }
        // Lets go of the held performers so that nothing of them reaches the list:
        // their groups go first, and no group that outlives them finds them gone
        // (it would look their names up in the list, and find the new drill's).
        void Release();
        bool IsEmpty() const { return performers.empty() && groups.GetGroupCount() == 0 && !instances; }

        std::vector<std::shared_ptr<Performer>> performers;
        std::unordered_map<long, int> locations;
        long highestLocatedNumber = 0;
        int lastPerformerNumber = 0;
        Groups groups{true};
        std::vector<std::string> selected;
        bool drawPerformers = true;
        bool showProps = true;
        bool showEquipment = false;
        bool hasHiddenPerformers = false;
        wxFont labelFont;
        std::unique_ptr<PerformerModels::HeldInstances> instances;
    };
    // Moves the drill's contents into held (which must be empty) and leaves the list
    // as Reset leaves it; the selection's names go with them.
    void MoveContentsTo(HeldContents& held);
    // Lets go of what the list holds now and puts the held contents back as they were,
    // their selection with them.
    void PutBackContents(HeldContents& held);
    // Exchanges the performers alone (with their numbers) with the held ones: while a
    // held drill's forms go, the names they look up find that drill's performers.
    void ExchangePerformers(HeldContents& held);

    // Performers.
    std::shared_ptr<Performer> AddNewPerformer(float x, float y, const wxString& modelName);
    void DeletePerformerByName(const wxString& name);
    void DeletePerformerAt(int index);
    void DeleteGroupPerformers(PerformerGroup* group);
    void DeleteSelectedPerformers();
    // Lets go of the named performer's body (its model index becomes -1); deleting a
    // performer does so. A performer brought back to the list takes a new body,
    // dressed as it was, with RestoreCallyModel.
    void DeleteCallyModel(const wxString& name);
    void RestoreCallyModel(Performer& performer);
    // Lets go of one body instance of a model; the later instances of that model move down.
    void ReleaseModelInstance(const wxString& model, int index);
    int GetLastPerformerNumber() const { return _lastPerformerNumber; }
    void SetLastPerformerNumber(int number) { _lastPerformerNumber = number; }

    // Lookups.
    int GetPerformerCount() const { return static_cast<int>(_performers.size()); }
    std::shared_ptr<Performer> GetPerformerByName(const std::string& name) const;
    void ResetPerformerHashMap();
    float GetFloorHeightAt(const VECTOR3& point) const;
    bool IsSubsetStationary(int set, int subset) const;
    std::set<wxString> GetUniformsForModel(const wxString& modelName) const;
    std::set<wxString> GetMusicianEquipmentTextures() const;
    std::set<wxString> GetGuardEquipmentTextures() const;
    static wxString GetLabelLetters(int instrumentId);
    // The first number after every label of these letters and a number: instruments that
    // share letters (bass drums of each size, guard equipment) share one numbering.
    int GetNextLabelNumber(const std::string& letters) const;
    static wxString GetStepSizeText(float distancePerCount);
    // Which of the colloquial sizes that step is: -1 small (12 to 5 or more), 1 large
    // (under 7 to 5), 0 medium or a halt. Independent of the language the text is in.
    static int GetStepSizeClass(float distancePerCount);
    void UpdateHiddenFlag();

    // Edits passed on to every performer.
    void InsertSetForAll();
    void DeleteSet(int set);
    void ShiftSubsets(int set, int subset, int delta);
    void DeleteSubsetForAll(int set, int subset);
    void InsertSubsetForAll(int set, int subset, bool flag);
    void ConvertSetToSubsetForAll(int set, int lastSubset);
    void ConvertSubsetToSetForAll(int set, int subset, int startCount);
    int UpdateAllPositions();
    // Every performer's position at a whole count of a set, in list order, as each
    // performer's ComputePositionAt gives it; null where the list must ask each
    // performer (see PerformerPositionTable). Valid until the next call.
    const VECTOR3* GetPositionsAtCount(int set, int count);
    // Places every performer at a percent of a set, as each one's SetPositionAtPercent does.
    void PlaceAllAtPercent(int set, double percent);
    int SetCurrentSetAndCountForAll(int set, int count);
    int UpdateAllForSetAndCount(int startCount, int set, int subset);
    int RepairMovesForAll(int set, int counts);

    // Selection.
    PerformerGroup* GetSelection(bool force);
    void ClearSelection();
    bool SelectPerformer(const std::string& name, bool clearFirst);
    bool SelectGroup(Group* group, bool clearFirst);
    void DeselectPerformer(const std::string& name);
    void DeselectGroup(PerformerGroup* group);

    // Edits of a group of performers at one set and subset.
    void AddSubsetForGroup(int set, int subset, int count, PerformerGroup* group);
    void RemoveGroupFromSubset(PerformerGroup* group, int set, int subset);
    void CropGroupFromSubset(PerformerGroup* group, int set, int subset);
    void CopyPerformerPositions(PerformerGroup* group, int set, int subset);
    // Writes the copied positions at the start of (set, subset); -1 means current.
    void PastePerformerPositions(int set, int subset);
    void SelectAllPerformers();
    // The "# Selected:" read-out shows the selection's size; every command that
    // selects calls this once it is done.
    void ShowSelectedCount();
    // Every member takes the places of the member k further on in the group, from
    // the current position to (set, subset). Checks everything before it changes
    // anything: false (and nothing changed) for a bad group, rotation or position.
    bool SwitchPerformers(PerformerGroup* group, int k, int set, int subset);
    void SwitchPerformersForms(std::shared_ptr<Performer> a, std::shared_ptr<Performer> b, int set, int subset);
    // Logs every performer's subset records and moves, and where the two disagree.
    void ValidatePerformerSetData();
    void SelectPerformersWithSelectedEvents();
    void ShowAllPerformers();
    const std::map<std::string, PerformerPositionCopy>& GetPositionClipboard() const { return _positionClipboard; }
    // Records the selection's move at the current set and subset at once.
    void RecordSelectionMove();
    // Opens the selection's move at the current set and subset (adding the subset to
    // performers without it) without recording it: whoever holds it completes and commits
    // it. Null when nothing is selected.
    std::unique_ptr<EditRecorder::OpenMove> BeginSelectionMove();
    void HideSelection();
    void FlipSelection(int axis);
    void RevertSelectionTo(int set, int subset, bool stepThrough);
    bool UpdateSelectionBounds(bool placeRotateHandle, bool fitSlantHandle);
    bool TallyPerformanceEvents(int set, int count, PerformanceEventCount* tally);
    // Staged performers who left their staging rows, each with the later sets and subsets it
    // waited at on its staging spot.
    using StagingLeavers = std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>>;
    // The one way out of the staging area, taken by every edit that puts performers somewhere at
    // (set, subset): the rows are set 1's, so a staged member leaves its row only at the start of
    // set 1, and the edit, once it placed them, carries the places they waited at along with
    // CarryStagingLeavers. At any other set or subset a member keeps its row and its staging spot
    // before and after, and enters the field at that subset alone. The pen is tidied.
    StagingLeavers LeaveStagingArea(const Group& group, int set, int subset);
    // That rule for one performer: an edit at (set, subset) takes it out of its staging row.
    static bool LeavesStagingRowAt(const Performer& performer, int set, int subset);
    // The later places each leaver waited at take its place at the start of set 1.
    void CarryStagingLeavers(const StagingLeavers& leavers);
    // Takes the members out of the staging area by that rule and off the forms they stand on at
    // (set, subset): what a move by hand does first. Returns who left a staging row.
    StagingLeavers ReleaseFromBullPen(PerformerGroup* group, int set, int subset);

    // Group builders; the caller owns the result.
    PerformerGroup* CreateAllPerformersGroup(int set, int subset);
    std::shared_ptr<PerformerGroup> CreatePropsGroup();
    Groups* CreateInstrumentGroups();
    void LoadSetGroups();
    void RemoveSetGroups();
    Groups& GetGroups() { return _groups; }
    Groups& GetFunctionList() { return _functionList; }

    // Handles of the selection.
    WidgetRotate& GetRotateWidget() { return _rotateWidget; }
    WidgetExpand& GetExpandWidget() { return _expandWidget; }
    WidgetSlant& GetSlantWidget() { return _slantWidget; }

    // Display switches.
    bool GetDrawPerformers() const { return _drawPerformers; }
    void SetDrawPerformers(bool value) { _drawPerformers = value; }
    bool GetShowProps() const { return _showProps; }
    void SetShowProps(bool value) { _showProps = value; }
    bool GetShowEquipment() const { return _showEquipment; }
    void SetShowEquipment(bool value) { _showEquipment = value; }
    bool GetShowSelectionWidgets() const { return _showSelectionWidgets; }
    void SetShowSelectionWidgets(bool value) { _showSelectionWidgets = value; }
    bool HasHiddenPerformers() const { return _hasHiddenPerformers; }
    void SetHasHiddenPerformers(bool value) { _hasHiddenPerformers = value; }
    bool IsFollowingPerformer() const { return _followPerformer; }
    bool SetFollowPerformer(bool on);
    std::shared_ptr<Performer> GetFollowedPerformer() const;
    // The name of the performer the camera follows; no check that it exists.
    void SetFollowedPerformerName(const std::string& name) { _followedName = name; }

    // What the next frames show (tool mode, what held keys hide), set by whoever draws them.
    void SetDrawOptions(const FieldDrawOptions& options) { _drawOptions = options; }
    const FieldDrawOptions& GetDrawOptions() const { return _drawOptions; }
    // Drawing on the field canvas, as the draw options say. DrawAllPerformers takes set -2 for
    // the picking pass at the current set, -1 for the current set; subset -1 for the current one.
    void DrawAllPerformers(int mode, int set, int subset);
    void DrawGroups(unsigned int mode);
    void DrawPaths(unsigned int mode, int set, int subset, bool drawPathsTo);
    void DrawLabels(int unused);
    void DrawHighlights(unsigned int renderMode);
    void DrawSelectionGroup(int unused);
    void DrawAllPaths(unsigned int renderMode);
    void DrawSelectionSquare(int unused);
    // The performers on a page of the print layout, props first (set -1: the current
    // one, else the set list moves there; subset -1 is 0); pdf: into a PDF document. Given
    // the part of the page that shows (device units), a performer waiting in the staging area
    // whose marker or label would be cut by its edge is left out whole; those are returned.
    std::vector<const Performer*> DrawPerformersOnPage(wxDC& dc, bool pdf, int set, int subset,
                                                       const wxRect* shown = nullptr);
    // The performer with the largest step into (set, subset) among the selection
    // (or everyone); null when none. largest, when given, takes its step.
    std::shared_ptr<Performer> FindLongestStep(int set, int subset, float* largest = nullptr);
    // Shows the largest step into the current set and subset in its read-out; called where the
    // position, the selection or the steps change. Past the first subset only, outside playback,
    // and only when someone has a step: else the read-out keeps its text.
    void RefreshLargestStep();
    // A path's colour by its step size (field units per count): grey-blue to blue
    // below a quarter unit, pale yellow to red above.
    static VECTOR4 GetStepColour(float step);
    // The corners of the drag square: the press point and the current mouse point.
    const VECTOR3& GetSelectRectStart() const { return _selectRectStart; }
    void SetSelectRectStart(const VECTOR3& point) { _selectRectStart = point; }
    const VECTOR3& GetSelectRectEnd() const { return _selectRectEnd; }
    void SetSelectRectEnd(const VECTOR3& point) { _selectRectEnd = point; }

    // Mouse input on the field: the names of a click (the pass name stripped), the
    // drags that follow it, the release, and the resting mouse. A click returns true when
    // what follows may move the selection: its caller opens the move (BeginSelectionMove).
    bool ProcessMouseHits(int count, const int* names);
    void MouseInput(double x, double y);
    void EndMouseInput();
    void MouseOver(int count, const int* names);
    void ClearHoverGroups();
    void HighlightFormsNear(const VECTOR3& point);
    void RotateWidget(const VECTOR3& point, int handle);
    void BeginScale();
    void ScaleSelection(const VECTOR3& point, int handle);
    void EndScale();
    void MoveSelectionBy(const VECTOR3& offset);
    // Moves the selection by the offset at the current set and subset as one undo step of its
    // own (a nudge by key): the subset added where missing, the staging area left as a drag leaves it.
    void MoveSelected(const VECTOR3& offset);
    const std::vector<int>& GetMouseHits() const { return _mouseHits; }
    const wxString& GetPickedName() const { return _pickedName; }
    void SetPickedName(const wxString& name) { _pickedName = name; }
    // The highlighted group line (registry index, group index), (-1, -1) for none.
    std::pair<int, int> GetSelectedGroup() const { return {_selectedGroup[0], _selectedGroup[1]}; }

    // Font and views.
    const wxFont& GetLabelFont() const { return _labelFont; }
    void SetLabelFont(const wxFont& font) { _labelFont = font; }
    void ChooseLabelFont();
    void RefreshDrillPanel();
    void SetTimeline(DrillTimeline* timeline) { _timeline = timeline; }

    // Playback state read by other threads and the field view.
    bool IsPlaying() const { return _isPlaying; }
    // Marks playback running without starting it (tests of what playback changes).
    void SetPlaying(bool playing) { _isPlaying = playing; }
    // Starts playback of the timeline's range, or stops it when it runs.
    void StartPlayback();
    // Stops and returns to the start of the subset where playback stopped.
    void StopPlayback();
    // One playback step: now is the clock in ms, or the music position when
    // fromMusic; a change of source keeps the show position continuous.
    void update(long long now, bool fromMusic = false);
    // Draws every displayed performer at the playback position (the "update" callback).
    void RefreshDisplayedPerformers(int arg);
    void SetPlaybackSpeed(int speed) { _playbackSpeed = speed; }
    int GetPlaybackSpeed() const { return _playbackSpeed; }
    double GetSetPercent() const { return _setPercent; }
    bool HasCountAdvanced() const { return _countAdvanced; }
    void ClearCountAdvanced() { _countAdvanced = false; }
    // The show time in ms reached by the last playback step.
    long long GetPlaybackPosition() const { return _playbackPosition; }
    void SetPlaybackOutput(PlaybackOutput* output) { _playbackOutput = output; }
    long long GetTimePerCount() const { return _timePerCount; }
    void SetTimePerCount(long long ms) { _timePerCount = ms; }
    // The field point of the last left press on the field.
    const VECTOR3& GetLastLeftPress() const { return _lastLeftPress; }
    void SetLastLeftPress(const VECTOR3& point) { _lastLeftPress = point; }

    // Files: the drill file's record, the drill and ensemble JSON, and the uniforms in use
    // as (uniform folder, model) pairs, ordered by model first.
    using UsedUniforms =
        std::set<std::pair<std::string, std::string>,
                 bool (*)(const std::pair<std::string, std::string>&, const std::pair<std::string, std::string>&)>;
    std::shared_ptr<UsedUniforms> FindAllUsedUniforms() const;
    // Names given by equipment-texture events of one kind (flags on performers of
    // the female model, drum sets on the male model), each once, sorted.
    std::set<wxString> GetUsedFlagNames() const;
    std::set<wxString> GetUsedDrumSetNames() const;
    void SaveUniforms(cdz::files::TextOArchive& ar) const;
    void LoadUniforms(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    void EmitJson(JsonValue& root) const;
    void EmitEnsembleJson(JsonValue& root) const;
    void ConvertJson(const JsonValue& root);
    void WriteToArchive(cdz::files::TextOArchive& ar) const;
    void ReadFromArchive(cdz::files::CheckedTextIArchive& ar);
    void save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void load(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    // Opens the group's move at the current set and subset, giving performers without a stop
    // at the subset one from the count.
    std::unique_ptr<EditRecorder::OpenMove> prv_BeginMove(PerformerGroup* group, int count);
    // Takes the selection off its forms and out of the staging area (by the one rule) at the
    // current set and subset and moves it and its handles by the offset; returns who left a row.
    StagingLeavers prv_OffsetSelection(const VECTOR3& offset);
    friend class boost::serialization::access;
    PerformerListSingleton();
    void prv_AddPerformersToGroup(const std::vector<std::string>& names, const std::string& groupName);
    ~PerformerListSingleton();
    // Lets go of the performer's body, if it has one (see DeleteCallyModel).
    void prv_ReleaseBody(Performer& performer);
    // Enters the last performer of the list into the name index.
    void prv_LocateLastPerformer();
    void prv_LocatePerformer(int index);
    void prv_ResolveSetSubset(int& set, int& subset) const;
    void prv_SwitchPerformers(PerformerGroup* group, int k, int set, int subset, int finalSubset, bool copyPath);
    // Gives the dots of (set, subset) the group's rotation by k.
    void prv_RotateDots(PerformerGroup* group, int k, int set, int subset);
    // The callback "DrawAllPerformers" of the group "PLS": the argument is not used.
    void prv_DrawAllPerformers(int unused);
    // The performer at an index of the all-performers group of set 1 (the paths' numbering).
    std::shared_ptr<Performer> prv_PathPerformerAt(int index);
    bool prv_IsAtSubsetStart(int* set, int* subset) const;
    void prv_ClickPath(int set, const std::shared_ptr<Performer>& performer, int toolSet, int toolSubset,
                       const char* failure);

    Groups _functionList{true};
    Groups _groups{true};
    wxString _pickedName;
    VECTOR3 _selectRectStart;
    VECTOR3 _selectRectEnd;
    WidgetRotate _rotateWidget;
    WidgetExpand _expandWidget;
    WidgetSlant _slantWidget;
    double _tempoRatio = 1.0;
    wxLongLong _lastUpdateTime = 0;
    wxLongLong _referenceTime = 0;
    wxLongLong _startTime = 0;
    std::vector<std::shared_ptr<Performer>> _performers;
    PerformerPositionTable _positionTable;
    CountEventTable _eventTable;
    // Performer number to index in _performers; a map keeps it small whatever the numbers.
    std::unordered_map<long, int> _performerLocations;
    long _highestLocatedNumber = 0;
    int _lastPerformerNumber = 0;
    std::vector<int> _mouseHits;
    // Who left the staging area during the drag under way: every step carries them along.
    StagingLeavers _leavingStagingArea;
    std::vector<int> _hoverGroups;
    std::map<std::string, PerformerPositionCopy> _positionClipboard;
    // The selected performers' positions when a scale drag began.
    std::vector<VECTOR3> _expandTargets;
    // Each shown performer's label offset, looked up once a frame for its leader and its name.
    std::vector<VECTOR2> _labelOffsets;
    std::atomic<bool> _isPlaying{false};
    bool _drawPerformers = true;
    bool _showProps = true;
    bool _showEquipment = false;
    bool _showSelectionWidgets = true;
    FieldDrawOptions _drawOptions;
    bool _hasHiddenPerformers = false;
    int _playbackSpeed = 0;
    bool _firstUpdate = false;
    bool _countAdvanced = false;
    bool _lastFromMusic = false;
    long long _playbackPosition = 0;
    PlaybackOutput* _playbackOutput = nullptr;
    double _setPercent = 0.0;
    DrillTimeline* _timeline = nullptr;
    wxFont _labelFont;
    short _selectedGroup[2] = {-1, -1};
    bool _followPerformer = false;
    std::string _followedName;
    std::atomic<long long> _timePerCount{0};
    VECTOR3 _lastLeftPress;
    PerformerGroup _selection;
    // The step-size texts the largest-step read-out has shown, by step and wording: stepping
    // shows one at every count, and a drill has few different largest steps.
    std::unordered_map<std::uint64_t, std::string> _largestStepTexts;
    int _largestStepTextsLanguage = -1;  // the interface language they were translated in
    // Whether the read-out shows a step, which a place without one must take away.
    bool _largestStepShown = false;
};

BOOST_CLASS_VERSION(PerformerListSingleton, 7)
BOOST_CLASS_TRACKING(PerformerListSingleton, boost::serialization::track_never)
