#pragma once

#include "foundation/Ids.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "forms/FormPod.h"
#include "foundation/WidgetExpand.h"
#include "foundation/WidgetRotate.h"
#include "foundation/DrillListener.h"
#include "foundation/FieldDrawOptions.h"
#include "foundation/JsonValue.h"
#include "foundation/SetCountPosition.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class DrillSet;
class Form;
class ProductionInfo;
class DrillTimeline;
class Subset;
class FormPasteRecord;

// The drill's one list of sets and the keeper of the current set, subset and count.
// Sets are numbered from 1; -1 means the current set (or the current subset).
class DrillSetListSingleton {
public:
    static DrillSetListSingleton* GetInstance();
    static bool HasInstance();
    static void DeleteInstance();
    void ReleaseContents();
    void Clear();

    // The drill's sets with the current place, the starting set and the selected
    // forms, moved out of the list whole while another drill is read in their place.
    struct HeldContents {
        HeldContents();
        HeldContents(const HeldContents&) = delete;
        HeldContents& operator=(const HeldContents&) = delete;
        ~HeldContents();
        // Deletes the held sets.
        void Release();

        std::vector<std::unique_ptr<DrillSet>> sets;
        std::vector<std::shared_ptr<Form>> selectedForms;
        float drillVersion = 0.9f;
        int startingSet = 1;
        int currentSet = 1;
        int currentCount = 0;
        int nextSet = 1;
        int nextCount = 0;
    };
    // Moves the sets into held (which must be empty) and leaves the list empty, at
    // set 1 count 0, without telling anyone: the drill read next says what it is.
    void MoveContentsTo(HeldContents& held);
    // Deletes the sets the list holds now and puts the held ones back as they were.
    void PutBackContents(HeldContents& held);

    int GetNumberOfSets() const { return static_cast<int>(_setList.size()); }
    int GetCurrentSet(int* subset = nullptr) const;
    int GetCurrentCount() const { return _currentCount; }
    int GetNextSet() const { return _nextSet; }
    int GetNextCount() const { return _nextCount; }
    DrillSet* GetDrillSetAt(int n);
    Subset* GetSubset(int set, int subset);
    Subset* GetSubsetForPosition(const SetCountPosition& position);
    bool SubsetExists(int set, int subset) const;
    int GetTotalSubsetCount() const;

    int GetCountsForSet(int set) const;
    int GetCountsForSubset(int set, int subset);
    int GetSubsetStartCount(int set, int subset, int offset) const;
    int GetCountOffsetInSubset(int set, int count, int* subset);
    int GetCountInCurrentSubset();
    int GetCountsBeforeSet(int set) const;
    int GetCountsBetween(int setA, int subsetA, int setB, int subsetB) const;

    int GetCountsToNextSubset(int set, int subset) const;
    int GetCountsFromPreviousSubset(int set, int subset) const;

    void GetNextSubset(int set, int subset, int* outSet, int* outSubset) const;
    void GetPreviousSubset(int set, int subset, int* outSet, int* outSubset) const;
    void GetNextNonHaltSubset(int set, int subset, int* outSet, int* outSubset) const;
    void GetPreviousNonHaltSubset(int set, int subset, int* outSet, int* outSubset) const;
    void GetNextSubsetForPrinting(int set, int subset, int* outSet, int* outSubset) const;
    void GetNextSubsetPosition(SetCountPosition& position) const;
    void GetPreviousSubsetPosition(SetCountPosition& position) const;
    SetCountPosition GetCurrentPosition() const;
    int CountNonHaltSubsets(SetCountPosition from, const SetCountPosition& to) const;
    int CountSubsetsInRange(SetCountPosition from, const SetCountPosition& to) const;
    int GetStartingSet() const { return _startingSet; }
    bool IsSameSubset(int setA, int subsetA, int setB, int subsetB) const { return setA == setB && subsetA == subsetB; }

    void SetCurrentSetAndCount(int set, int count);
    void SetCurrentSetAndSubset(int set, int subset, int offset);
    void SetCountInCurrentSubset(int count);
    void StepCountForward();
    void StepCountBack();
    void SetTempo(float tempo, int set = cdz::kCurrentSet);
    float GetTempo(int set = cdz::kCurrentSet) const;
    void SetStartingSet(int n);
    void RefreshTimeline();

    wxString GetSubsetLabel(int set, int subset, bool longLabel);
    wxString GetSetSubsetLabel(int set, int subset);
    wxString GetRehearsalMarkText(int set, int subset);
    bool HasRehearsalMark(int set, int subset);
    // Running indices and printed pages over the whole drill, all from 0.
    int GetRunningSubsetIndex(int set, int subset) const;
    int GetCurrentRunningSubsetIndex() const;
    int GetPageNumber(int set, int subset) const;
    int GetNumberOfPages() const;
    // The inverses write nothing for an index or page at or past the drill's end.
    void GetSetAndSubsetFromIndex(int index, int* set, int* subset) const;
    void GetSetAndSubsetFromPage(int page, int* set, int* subset) const;
    // The show the drill belongs to (the frame's), for the first rehearsal-mark letter.
    void SetProduction(const ProductionInfo* production) { _production = production; }

    // Set editing.
    void AddNewSet(int counts, int set, bool updatePerformers, bool append);
    void PrependSet();
    // After the performer list deleted the performers' records of that set.
    void DeleteSet(int set);
    void DeleteSubset(int set, int subset);
    void SetCountsForSet(int set, int counts);
    void SetSetCountsKeepingNext(int set, int counts);
    void MoveSubsetStart(int newStartCount, int set, int subset);
    bool IsCurrentCountSubsetStart();
    int SplitSubsetAt(int set, int count);
    void ConvertSetToSubset(int set, bool halt);
    void ConvertSubsetToSet(int set, int subset);
    bool SwapFirstSubsets(int a, int b);
    void MoveSubsetsToNextSet(int set, int firstSubset);
    void AdjustDrillFormNamesFrom(int set);
    void SetHaltFlagsFromPerformers();
    // Puts sets in place of the count sets from first on, as they are (undo's run of
    // sets); the list takes them over and hands back the ones they replace. A current set
    // beyond the new end becomes the last.
    std::vector<std::unique_ptr<DrillSet>> ReplaceSetRange(int first, int count,
                                                           std::vector<std::unique_ptr<DrillSet>> sets);

    // Form selection: forms of the current subset only.
    void ClearFormSelection();
    void DeselectAllFormsExcept(const std::string& name);
    bool AddFormToSelection(const std::shared_ptr<Form>& form);
    void SelectForm(const std::string& name);
    void SelectAllFormsInSubset(int set, int subset);
    void RemoveFormFromSelection(const std::shared_ptr<Form>& form);
    bool HasFormInEditMode();
    void SetSelectedFormsEditMode();
    // The handles follow the selection; resetRotate turns the shared rotate handle back to 0.
    void UpdateFormWidgets(bool resetRotate);
    void SelectFormsInRect(const WidgetExpand& rect);
    void DeleteFormsOfSubset(int set, int subset);
    void MoveSelectedForms(const VECTOR3& offset);
    // Mirrors the selected forms across the middle of their joint bounds (axis 0: left and
    // right swap, 1: front and back), with the performers on them.
    void FlipSelectedForms(int axis);
    // A change record of the selected forms, before they are moved or turned.
    void GenerateUndoForSelectedForms();
    void ProcessFormHit(int count, const std::vector<int>& names);
    void ProcessFormHover(int count, const std::vector<int>& names);
    void DragSelection(double x, double y);
    WidgetRotate& GetRotateHandle() { return _rotateHandle; }
    WidgetExpand& GetExpandHandle() { return _expandHandle; }
    const std::vector<int>& GetPickNames() const { return _pickNames; }

    // The form clipboard and form files.
    void CopySelectionToClipboard();
    void CopyFormsOfSubset(int set, int subset);
    void SetClipboardFrom(const FormPod& forms) { _formClipboard.CopyFrom(forms); }
    bool IsClipboardEmpty() const { return _formClipboard.GetFormCount() == 0; }
    // Clones of the clipboard as new, selected forms of the current subset; the pasted forms.
    // They join the given undo record, or one of their own without one.
    std::vector<std::shared_ptr<Form>> PasteForms(FormPasteRecord* record = nullptr);
    std::string CopyFormEmpty(const std::string& name, int fromSet, int fromSubset, int toSet, int toSubset);
    std::string CopyFormNonEmpty(const std::string& name, int fromSet, int fromSubset, int toSet, int toSubset);
    void SaveSelectedForms();
    void LoadFormsFile();
    void LoadForms() { LoadFormsFile(); }
    // The file halves of the two commands: false and a message in error when the file fails.
    bool SaveSelectedFormsTo(const wxString& path, wxString& error);
    bool LoadFormsFrom(const wxString& path, wxString& error);
    void EndFormHover();
    // Takes the performer off every form of that name in the subset the name encodes.
    void RemovePerformerFromFormByName(const std::string& formName, const std::string& performerName);
    FormPod& GetFormSelection() { return _formSelection; }
    FormPod& GetFormClipboard() { return _formClipboard; }
    void DrawFocus(int renderMode);

    // The timeline, registered by its panel. The read-outs go to the drill listeners.
    void SetTimeline(DrillTimeline* timeline) { _timeline = timeline; }
    DrillTimeline* GetTimeline() const { return _timeline; }
    void SetPositionText(const wxString& x, const wxString& y);
    void SetScaleText(const wxString& text);
    void SetSelectedCountText(const wxString& text);
    void SetSetText(const wxString& text);
    void SetTempoText(const wxString& text);
    // The time-and-tempo read-out as the last move of the current position wrote it.
    const wxString& GetTempoReadout() const { return _tempoReadout; }
    // The show time as the tempo read-out gives it ("MM:SS:mmm", whole minutes first);
    // the length written, as swprintf gives it.
    static int FormatShowTime(long long milliseconds, wchar_t* text, int size);
    void SetLargestStepText(const std::string& text);

    void Save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void Load(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    void LoadLegacyForms(cdz::files::CheckedTextIArchive& ar);
    void EmitJson(JsonValue& root) const;
    void ConvertJson(const JsonValue& setData);

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const {
        Save(ar, version);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        Load(ar, version);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // Version of the drill file being read; older layouts are read below 0.9.
    float drillVersion = 0.9f;

private:
    DrillSetListSingleton();
    ~DrillSetListSingleton();
    friend class boost::serialization::access;

    bool prv_IsSet(int set) const { return set >= 1 && set <= GetNumberOfSets(); }
    // The form at that index of the current set's current subset; null when there is none.
    std::shared_ptr<Form> prv_CurrentSubsetForm(int index);
    int prv_ResolveSet(int set) const { return set == cdz::kCurrentSet ? _currentSet : set; }
    int prv_ResolveSubset(int set, int subset) const;
    bool prv_IsHalt(int set, int subset) const;
    bool prv_IsMergeSubsetHalts() const;
    void prv_DeleteSets();
    void prv_ShowReadout(DrillListener::Readout readout, const wxString& text);
    // The set and count, and the show time and tempo, of the place just stepped to.
    void prv_ShowPlaceReadouts(int set, int subset, int setCounts, const DrillSet& drillSet);
    // Removes a set; trimLast trims the new last set to its first subset.
    void prv_RemoveSet(int set, bool trimLast);
    // The performers' side of a first subset whose forms went from set `from` to set `to`.
    static void prv_FollowFirstSubset(int from, int to);
    // The staging area's performers after the first set's records were replaced.
    static void prv_RestageBullPen();

    std::vector<std::unique_ptr<DrillSet>> _setList;
    wxString _setReadout;
    wxString _tempoReadout;
    // The read-outs' words in the interface language, translated again when it changes.
    struct ReadoutWords {
        int generation = -1;
        wxString set, count, tempo, largestStep;
    } _readoutWords;
    void prv_TranslateReadoutWords();
    int _startingSet = 1;
    int _currentSet = 1;
    int _currentCount = 0;
    int _nextCount = 0;
    int _nextSet = 1;
    FormPod _formSelection;
    FormPod _formClipboard;
    std::vector<int> _pickNames;
    std::vector<int> _pickForms;
    WidgetRotate _rotateHandle;
    WidgetExpand _expandHandle;
    FieldDrawOptions _drawOptions;
    std::string prv_CopyForm(const std::string& name, int fromSet, int fromSubset, int toSet, int toSubset,
                             bool keepPerformers, const char* caller);
    DrillTimeline* _timeline = nullptr;
    const ProductionInfo* _production = nullptr;
    // The largest-step read-outs made so far, by the text they show: stepping shows one at
    // every count, and a drill has few different largest steps.
    std::map<std::string, wxString> _largestStepReadouts;

    // Drawing and deleting on the field canvas. DrawCurrentSet draws the current subset's focus
    // markers and the highlights under its groups' members.
public:
    // What the next frames show (tool mode, what held keys hide), set by whoever draws them.
    void SetDrawOptions(const FieldDrawOptions& options) { _drawOptions = options; }
    const FieldDrawOptions& GetDrawOptions() const { return _drawOptions; }
    void DrawForms(unsigned int renderMode);
    void DrawCurrentSet(unsigned int renderMode);
    void DeleteSelectedForms();

    // The forms' share of the field's mouse: a hit keeps its names below 203, a drag
    // its last point; a box selects the forms it overlaps, a hover highlights the form
    // under the mouse.
    void ProcessFormHit(int count, const int* names);
    void DragForms(double x, double y);
    void SelectFormsInBox(const WidgetExpand& box);
    void SetFormHover(int count, const int* names);
    void ClearFormHover();
    const std::vector<int>& GetFormHitNames() const { return _pickNames; }
    const std::vector<int>& GetFormHoverNames() const { return _pickForms; }
    VECTOR3 GetFormDragPoint() const { return _formDragPoint; }

private:
    VECTOR3 _formDragPoint;
};

BOOST_CLASS_VERSION(DrillSetListSingleton, 1)
BOOST_CLASS_TRACKING(DrillSetListSingleton, boost::serialization::track_never)
