/*
 * Declares a panel that remembers one performer, a set, a subset and a segment, and edits the
 * Bezier path they lead to. ToolPaths hands over the performer and the set with its subset in two
 * separate calls; button, radio, combo and check handlers then act on that stored state. Segment
 * edits have a common helper, prv_EditPath, so that undo and redraw need not be repeated in each
 * handler.
 */
#pragma once

#include "tools/PlugSetDisplay.h"
#include "tools/SubsetArrowIds.h"
#include "widgets/ToolPanel.h"

#include <wx/event.h>

#include <memory>

// Forward declarations are enough for classes held by pointer or shared_ptr, which keeps their
// headers out of this one.
class Bezier;
class DrillSetListSingleton;
class Performer;
class mySkinCheckBox;
class mySkinRadioButton;
class myPropertiesButton;
class myPropertiesButtonHalf;
class myStaticText;
class wxBoxSizer;
class wxComboBox;

// The panel of the paths tool: one performer's path of one subset, segment by
// segment, and the straightening of the selection's paths over a range.
class ToolPPanel : public ToolPanel {
public:
    enum {
        ID_PERFORMER = 310,
        ID_SET_LABEL = 1203,
        // The arrow ids come from SubsetArrowIds.h, and ToolRPanel uses the same two, so a change
        // there reaches both panels.
        ID_PREVIOUS = cdz::kPreviousSubsetButtonId,
        ID_NEXT = cdz::kNextSubsetButtonId,
        ID_SEGMENT = 526,
        ID_LINE = 2,
        ID_CURVE = 3,
        ID_AUTO_ADJUST = 543,
        ID_SET_TO_ALL = 1070,
        ID_SPLIT = 3005,
        ID_DELETE = 542,
        ID_SMOOTH = 5100,
    };

    explicit ToolPPanel(wxWindow* parent);
    ~ToolPPanel() override;

    void UpdateToolDisplay() override;
    // Only stores the pointer: _path and the controls keep showing the old performer until
    // something else refreshes them.
    void SetPerformer(std::shared_ptr<Performer> performer) { _performer = std::move(performer); }
    void SetSetAndSubset(int set, int subset);
    void CreatChangePathUndo();

    void OnButtonDeleteSegment(wxCommandEvent& event);
    void OnButtonSplitSegment(wxCommandEvent& event);
    void OnButtonSetToAllSegments(wxCommandEvent& event);
    void OnButtonNext(wxCommandEvent& event);
    void OnButtonPrevious(wxCommandEvent& event);
    void OnRadioCurve(wxCommandEvent& event);
    void OnRadioLine(wxCommandEvent& event);
    void OnComboSegment(wxCommandEvent& event);
    void OnCheckAutoAdjust(wxCommandEvent& event);
    void OnButtonSmoothPaths(wxCommandEvent& event);

    std::shared_ptr<Bezier> GetPath() const { return _path; }
    int GetSet() const { return _set; }
    int GetSubset() const { return _subset; }
    int GetSegment() const { return _segment; }
    myStaticText* GetPerformerLabel() const { return _performerLabel; }
    myStaticText* GetSetLabel() const { return _setLabel; }
    wxComboBox* GetSegmentCombo() const { return _segmentCombo; }
    mySkinRadioButton* GetLineRadio() const { return _lineRadio; }
    mySkinRadioButton* GetCurveRadio() const { return _curveRadio; }

private:
    wxBoxSizer* prv_CreateSegmentSection();
    void prv_LoadPath();
    void prv_GoToSubset();
    void prv_UpdateSegmentType();
    void prv_SmoothPaths();
    // Runs a segment edit: records the path for undo, edits, redraws.
    template <class Edit>
    void prv_EditPath(Edit edit);

    DrillSetListSingleton* _drillSetList = nullptr;
    std::shared_ptr<Performer> _performer;
    std::shared_ptr<Bezier> _path;
    // Set 1, subset 0 is also where ToolRPanel's target starts.
    int _set = 1;
    int _subset = 0;
    int _segment = 0;
    mySkinRadioButton* _curveRadio = nullptr;
    mySkinRadioButton* _lineRadio = nullptr;
    wxComboBox* _segmentCombo = nullptr;
    mySkinCheckBox* _autoAdjustCheck = nullptr;
    myPropertiesButtonHalf* _previousButton = nullptr;
    myPropertiesButtonHalf* _nextButton = nullptr;
    myStaticText* _performerLabel = nullptr;
    myStaticText* _setLabel = nullptr;
    myStaticText* _smoothHelpText = nullptr;
    // Held by value, unlike the controls around it, so its full header must be included above.
    PlugSetDisplay _rangeDisplay;
    myPropertiesButton* _smoothButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
