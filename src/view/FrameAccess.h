#pragma once

#include "view/MainView.h"

#include <wx/frame.h>
#include <wx/string.h>

#include <memory>

class PanelTimeline;
class PerformerMetadataList;
class ProductionInfo;
class ProductionSegment;
class SetCountPosition;
class TimelineRecord;
class wxCommandEvent;
class wxPageSetupDialogData;
class wxPrintDialogData;
struct ExportSelection;

// What the tools, the print page, the dialogs and the canvas ask of the
// program's main frame. The frame registers itself while it lives; without one
// (tests that build their windows alone) Get() is null.
class FrameAccess {
public:
    virtual ~FrameAccess() = default;

    static FrameAccess* Get() { return prv_Registered(); }
    // The frame's window, or null without a frame (a parent for messages).
    static wxFrame* GetWindow() { return Get() != nullptr ? Get()->GetFrameWindow() : nullptr; }
    static void Register(FrameAccess* frame) { prv_Registered() = frame; }
    // Forgets frame if it is the registered one.
    static void Unregister(FrameAccess* frame) {
        if (prv_Registered() == frame) {
            prv_Registered() = nullptr;
        }
    }
    // The frame's timeline panel, or null without a frame (tools reach the tool range through it).
    static PanelTimeline* GetFramePanelTimeline() { return Get() != nullptr ? Get()->GetPanelTimeline() : nullptr; }
    // The canvas and the print page of frame's main view; null without a frame, a view or the window.
    static GL_Window* GetCanvas(FrameAccess* frame = Get()) {
        MainView* view = frame != nullptr ? frame->GetMainView() : nullptr;
        return view != nullptr ? view->GetGLWindow() : nullptr;
    }
    static DrillPanel* GetPrintPage(FrameAccess* frame = Get()) {
        MainView* view = frame != nullptr ? frame->GetMainView() : nullptr;
        return view != nullptr ? view->GetDrillPanel() : nullptr;
    }
    // Repaints the frame's views, when there is a frame.
    static void RefreshFrameViews() {
        if (FrameAccess* frame = Get()) {
            frame->RefreshViews();
        }
    }

    virtual wxFrame* GetFrameWindow() = 0;
    // The panel around the canvas and the print page; null until it is made.
    virtual MainView* GetMainView() = 0;
    virtual PanelTimeline* GetPanelTimeline() = 0;
    virtual ProductionInfo& GetProductionInfo() = 0;
    virtual TimelineRecord& GetTimelineRecord() = 0;
    virtual wxPrintDialogData* GetPrintDialogData() = 0;
    virtual wxPageSetupDialogData* GetPageSetupData() = 0;

    // Views and panes.
    virtual void RefreshViews() = 0;
    virtual void SetViewMode(int mode, bool toolCheck) = 0;
    virtual void TogglePanes(int mask) = 0;
    virtual void HighlightTool(int id, bool highlight) = 0;
    virtual void ShowToolMode(int mode) = 0;
    virtual void UpdateToggleToolbar() = 0;
    // The toggle tool bar, when there is one: shows mode as the view mode / takes the display settings again.
    virtual void ShowViewModeOnToggleToolbar(int mode) = 0;
    virtual void SyncToggleToolbar() = 0;
    // Asks the frame to choose the tool id once the current event is handled.
    virtual void QueueToolRequest(int id) = 0;
    // Drops the selection group of the print-layout page, when there is one.
    virtual void RemoveDrillPageSelectionGroup() = 0;

    // Edits the frame's commands make.
    virtual void DeleteSet(int set, int subset, bool adjustTimeline, bool keepPosition) = 0;
    virtual void DeleteSelectedPerformers() = 0;

    // Files.
    virtual void NewDrill() = 0;
    virtual bool Load(const wxString& path, bool quiet) = 0;
    virtual bool LoadProduction(const wxString& drillPath, ProductionSegment* segment) = 0;
    virtual void LoadProductionInfo(wxString path, wxString otherFolder, bool quiet) = 0;
    virtual std::shared_ptr<PerformerMetadataList> LoadEnsemble() = 0;
    virtual void SaveEnsemble() = 0;
    virtual bool ImportProduction(const wxString& archive, bool askBeforeOverwriting) = 0;
    virtual bool ExportProduction(const wxString& archive, const ExportSelection& selection, wxString& reason) = 0;
    virtual void OnSaveAs(wxCommandEvent& event) = 0;
    virtual bool PromptSaveChanges() = 0;
    virtual void SetHasFile(bool hasFile) = 0;

    // Printing.
    virtual void OnPrint(wxCommandEvent& event) = 0;
    virtual void OnPrintPreview(wxCommandEvent& event) = 0;
    virtual bool PrintToPdf(int pageStart, int pageEnd) = 0;
    virtual void PreviewDotSheets(const SetCountPosition& start, const SetCountPosition& end) = 0;

    // The running program: its version text, the path it was started as, and
    // its build switches; empty and off where no program runs (tests).
    virtual wxString GetProgramVersion() const = 0;
    virtual wxString GetProgramPath() const = 0;
    virtual bool IsFeatureEnabled(const wxString& key) const = 0;

private:
    static FrameAccess*& prv_Registered() {
        static FrameAccess* frame = nullptr;
        return frame;
    }
};
