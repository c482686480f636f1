/*
 * Lets the user edit a show's texts and reorder, add, delete and load its productions. Two
 * positions matter throughout: _selectedIndex is the row picked in the list, while the show's
 * current segment is the production whose drill is loaded, and many controls work only when both
 * are the same. Handlers change the show first and then call UpdateToolDisplay, which refills the
 * controls from it. Loading goes through LoadSelectedProduction, which opens the drill file or,
 * when that is missing, lets the user locate it or derive a new drill from the loaded one.
 */
#include "tools/ToolSMPanel.h"

#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "view/PromptOver.h"
#include "motion/CountEvent.h"
#include "motion/CountEventState.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "timeline/DrillMediaCtrl.h"
#include "timeline/PanelTimeline.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"
#include "undo/UndoSingleton.h"

#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/filedlg.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

#include <memory>

// Only controls with a fixed id are bound here. The list, Up, Down and the two ensemble buttons
// are created with wxID_ANY, so the constructor binds them by pointer instead. The text entries
// fire on every edit, so what is typed reaches the show without a confirm step.
wxBEGIN_EVENT_TABLE(ToolSMPanel, ToolPanel)
    EVT_CLOSE(ToolSMPanel::OnClose)
    EVT_TEXT(ToolSMPanel::ID_SHOW_TITLE, ToolSMPanel::OnShowTitle)
    EVT_TEXT(ToolSMPanel::ID_PERFORMING_UNIT, ToolSMPanel::OnPerformingUnit)
    EVT_TEXT(ToolSMPanel::ID_NOTES, ToolSMPanel::OnNotes)
    EVT_TEXT(ToolSMPanel::ID_PRODUCTION_NAME, ToolSMPanel::OnSegmentName)
    EVT_TEXT(ToolSMPanel::ID_WRITER, ToolSMPanel::OnWriter)
    EVT_BUTTON(ToolSMPanel::ID_LOAD_PRODUCTION, ToolSMPanel::OnButtonLoadProduction)
    EVT_BUTTON(ToolSMPanel::ID_MUSIC_LOAD, ToolSMPanel::OnButtonMusicLoad)
    EVT_BUTTON(ToolSMPanel::ID_MUSIC_CLEAR, ToolSMPanel::OnButtonMusicClear)
    EVT_BUTTON(ToolSMPanel::ID_ADD_PRODUCTION, ToolSMPanel::OnAddProduction)
    EVT_BUTTON(ToolSMPanel::ID_ADD_EXTERNAL, ToolSMPanel::OnAddExternalProduction)
    EVT_BUTTON(ToolSMPanel::ID_PREFIX_PRODUCTION, ToolSMPanel::OnPrefixProduction)
    EVT_BUTTON(ToolSMPanel::ID_DELETE_PRODUCTION, ToolSMPanel::OnDeleteProduction)
    EVT_BUTTON(ToolSMPanel::ID_UPDATE_FIRST_SET, ToolSMPanel::OnUpdateFirstSet)
    EVT_BUTTON(ToolSMPanel::ID_UPDATE_LAST_SET, ToolSMPanel::OnUpdateLastSet)
    EVT_BUTTON(ToolSMPanel::ID_FIND_CDZ, ToolSMPanel::OnFindCdzFile)
    EVT_SPINCTRL(ToolSMPanel::ID_STARTING_SET, ToolSMPanel::OnStartingSet)
wxEND_EVENT_TABLE()

namespace {

// A static text heading a control of the panel.
void AddHeading(wxWindow* parent, wxSizer* sizer, const wxString& text) {
    sizer->Add(new myStaticText(parent, wxID_ANY, text), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
}

// A read-out in the middle of the section, with its tooltip.
myStaticText* AddReadout(wxWindow* parent, wxSizer* sizer, const wxString& text, const wxString& tip) {
    auto* readout = new myStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxSize(130, -1), wxALIGN_CENTRE);
    readout->SetToolTip(tip);
    sizer->Add(readout, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 5);
    return readout;
}

// Adds an edit field that starts empty; UpdateToolDisplay fills it later. An empty tip leaves the
// field without a tooltip, and a height of -1 in the size keeps the control's natural height.
CdzTextCtrl* AddTextField(wxWindow* parent, wxSizer* sizer, int id, const wxString& tip, long style = 0,
                          const wxSize& size = wxSize(130, -1)) {
    auto* field = new CdzTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, size, style);
    if (!tip.empty()) {
        field->SetToolTip(tip);
    }
    sizer->Add(field, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 5);
    return field;
}

}  // namespace

// The show comes from the parent when that is itself the frame, otherwise from the global frame;
// with neither, _production stays null. The order of the rest matters: the selection starts on the
// loaded production, the controls must exist before UpdateToolDisplay writes to them, and the
// pointers used for Bind are only set by prv_CreateControls.
ToolSMPanel::ToolSMPanel(wxWindow* parent, Link* link) : ToolPanel(parent, true), _manager(link) {
    if (FrameAccess* frame = dynamic_cast<FrameAccess*>(parent)) {
        _production = &frame->GetProductionInfo();
    } else if (FrameAccess::Get() != nullptr) {
        _production = &FrameAccess::Get()->GetProductionInfo();
    }
    _selectedIndex = _production != nullptr ? _production->GetCurrentSegment() : 0;
    prv_CreateControls();
    AddSectionsToSizer();
    UpdateToolDisplay();
    _productionList->Bind(wxEVT_LISTBOX, &ToolSMPanel::OnProductionSelected, this);
    _up->Bind(wxEVT_BUTTON, &ToolSMPanel::OnButtonUp, this);
    _down->Bind(wxEVT_BUTTON, &ToolSMPanel::OnButtonDown, this);
    _ensembleLoad->Bind(wxEVT_BUTTON, &ToolSMPanel::OnButtonEnsembleLoad, this);
    _ensembleSave->Bind(wxEVT_BUTTON, &ToolSMPanel::OnButtonEnsembleSave, this);
}

// The child windows are still alive here, because the wxWindow base destructor destroys them after
// this body has run. Each Bind in the constructor needs its matching Unbind here, so that no late
// event reaches a panel that is already partly destroyed.
ToolSMPanel::~ToolSMPanel() {
    _productionList->Unbind(wxEVT_LISTBOX, &ToolSMPanel::OnProductionSelected, this);
    _up->Unbind(wxEVT_BUTTON, &ToolSMPanel::OnButtonUp, this);
    _down->Unbind(wxEVT_BUTTON, &ToolSMPanel::OnButtonDown, this);
    _ensembleLoad->Unbind(wxEVT_BUTTON, &ToolSMPanel::OnButtonEnsembleLoad, this);
    _ensembleSave->Unbind(wxEVT_BUTTON, &ToolSMPanel::OnButtonEnsembleSave, this);
}

FrameAccess* ToolSMPanel::prv_Frame() const { return FrameAccess::Get(); }

wxString ToolSMPanel::prv_ProgramTitle() { return _("Cadenzia - Drill Design for Marching Bands"); }

// Builds three sections from top to bottom; the order of the Add calls is the order on screen. A
// section has to be created before its sizer is fetched by the same number. Each control is a
// child of the panel, which destroys it, so the member pointers do not own anything.
void ToolSMPanel::prv_CreateControls() {
    CreateSection0(_("Show"));
    wxSizer* show = GetSectionSizer(0);
    AddHeading(this, show, _("Find .Cdz File:"));
    _findCdz = new myPropertiesButton(this, ID_FIND_CDZ, _("Find .Cdz"));
    _findCdz->SetToolTip(wxString(_("Find a new .Cdz file for this Show.")) + "\n" +
                         _("This is useful if you have transferred drl files between computers ") + "\n" +
                         _("and need to link the drl file back with the corrisponding Cdz file."));
    show->Add(_findCdz, 0, wxALIGN_CENTRE_HORIZONTAL);
    AddHeading(this, show, _("Show Title:"));
    _showTitle = AddTextField(this, show, ID_SHOW_TITLE, _("Enter the name of your show here"));
    AddHeading(this, show, _("Performing Unit:"));
    _performingUnit = AddTextField(this, show, ID_PERFORMING_UNIT, _("Which group is this being written for?"));
    AddHeading(this, show, _("Notes:"));
    _notes = AddTextField(this, show, ID_NOTES, wxEmptyString, wxTE_MULTILINE | wxTE_WORDWRAP, wxSize(120, 150));
    AddHeading(this, show, _("# of Productions in Show:"));
    _productionCount =
        AddReadout(this, show, "1", _("This shows how many productions there are in this show"));
    AddHeading(this, show, _("Last Saved On:"));
    _lastSaved = AddReadout(this, show, _("Never"), _("This Production was last saved on:"));

    CreateSection1(_("Production Order"));
    wxSizer* order = GetSectionSizer(1);
    AddHeading(this, order, _("Current Loaded Production:"));
    _currentLoaded = AddReadout(this, order, "1", _("This is the number of the currently loaded Production"));
    AddHeading(this, order, wxString(_("Change the order of")) + "\n" + _("current productions:"));
    // Created empty; RefreshProductionList fills it and sets the selection.
    _productionList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(122, 120));
    order->Add(_productionList, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 5);
    AddHeading(this, order, _("Move Selected Production:"));
    auto* moves = new wxBoxSizer(wxHORIZONTAL);
    _up = new myPropertiesButtonHalf(this, wxID_ANY, _("Up"));
    _down = new myPropertiesButtonHalf(this, wxID_ANY, _("Down"));
    moves->Add(_up);
    moves->Add(_down);
    order->Add(moves, 0, wxALIGN_CENTRE_HORIZONTAL);
    AddHeading(this, order, _("Load Production from File:"));
    _loadProduction = new myPropertiesButtonHalf(this, ID_LOAD_PRODUCTION, _("Load"));
    order->Add(_loadProduction, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 5);
    _addProduction = new myPropertiesButton(this, ID_ADD_PRODUCTION, _("Add Production"));
    _addProduction->SetToolTip(wxString(_("Add a Production after current one.")) + "\n" +
                               _("The final set of this Production becomes the first set of the new Production"));
    _addExternal = new myPropertiesButton(this, ID_ADD_EXTERNAL, _("Add External Prod."));
    _addExternal->SetToolTip(wxString(_("Add an existing production into this show.")) + "\n" +
                             _("Use at your own risk.  Not all functions may work as expected."));
    _prefixProduction = new myPropertiesButton(this, ID_PREFIX_PRODUCTION, _("Prefix Production"));
    _prefixProduction->SetToolTip(
        wxString(_("Add a new Production before the current one.")) + "\n" +
        _("The last set of the new Production will be copied from the first set of current Production."));
    _deleteProduction = new myPropertiesButton(this, ID_DELETE_PRODUCTION, _("Delete Production"));
    _deleteProduction->SetToolTip(_("Delete the current Production"));
    for (wxWindow* button : {static_cast<wxWindow*>(_addProduction), static_cast<wxWindow*>(_addExternal),
                             static_cast<wxWindow*>(_prefixProduction), static_cast<wxWindow*>(_deleteProduction)}) {
        order->Add(button, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 2);
    }

    CreateSection2(_("Production"));
    wxSizer* production = GetSectionSizer(2);
    AddHeading(this, production, _("Production Name:"));
    _productionName =
        AddTextField(this, production, ID_PRODUCTION_NAME, _("Edit the name of the current Production"));
    AddHeading(this, production, _("Drill Writer:"));
    _writer = AddTextField(this, production, ID_WRITER, _("Enter your name here"));
    AddHeading(this, production, _("Starting Set:"));
    // Accepts 0 to 1000 and starts at 1 until UpdateToolDisplay puts in the selected production's
    // own number.
    _startingSet = new mySpinCtrl(this, ID_STARTING_SET, wxEmptyString, wxDefaultPosition, wxSize(66, 20),
                                  wxSP_ARROW_KEYS, 0, 1000, 1, "mySpinCtrl");
    _startingSet->SetToolTip(_("Set the number of the first set.  All sets will count up from here."));
    production->Add(_startingSet, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 5);
    AddHeading(this, production, wxString(_("Ensemble:")) + "\n" + _("(Performer Metadata)"));
    auto* ensemble = new wxBoxSizer(wxHORIZONTAL);
    _ensembleLoad = new myPropertiesButtonHalf(this, wxID_ANY, _("Load"));
    _ensembleLoad->SetToolTip(_("Load existing ensemble data to replace all current performers"));
    _ensembleSave = new myPropertiesButtonHalf(this, wxID_ANY, _("Save"));
    _ensembleSave->SetToolTip(_("Save the current ensemble (performer metadata)."));
    ensemble->Add(_ensembleLoad);
    ensemble->Add(_ensembleSave);
    production->Add(ensemble, 0, wxALIGN_CENTRE_HORIZONTAL);
    AddHeading(this, production, _("Music:"));
    // Read-only, since it shows just the file name and not the whole path. The path changes
    // through the Load and Clear buttons below.
    _music = AddTextField(this, production, ID_MUSIC, _("The music file you currently have open"), wxTE_READONLY);
    auto* music = new wxBoxSizer(wxHORIZONTAL);
    _musicLoad = new myPropertiesButtonHalf(this, ID_MUSIC_LOAD, _("Load"));
    _musicLoad->SetToolTip(_("Load a new piece of music to go with this Production"));
    _musicClear = new myPropertiesButtonHalf(this, ID_MUSIC_CLEAR, _("Clear"));
    _musicClear->SetToolTip(_("Clear the current music selection"));
    music->Add(_musicLoad);
    music->Add(_musicClear);
    production->Add(music, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 5);
    _updateFirstSet = new myPropertiesButton(this, ID_UPDATE_FIRST_SET, _("Update First Set"));
    _updateFirstSet->SetToolTip(wxString(_("Copy last set of previous Production")) + "\n" +
                                _("and paste it into the first set of current Production"));
    _updateLastSet = new myPropertiesButton(this, ID_UPDATE_LAST_SET, _("Update Last Set"));
    _updateLastSet->SetToolTip(wxString(_("Copy first set of next Production")) + "\n" +
                               _("and paste it into the last set of current Production"));
    production->Add(_updateFirstSet, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 2);
    production->Add(_updateLastSet, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 5);
}

// Refills every control from the show and decides which of them may be used. Show-wide texts come
// from _production, while name, writer, starting set and music come from the selected production,
// which need not be the loaded one. Call it after each change to the show or to _selectedIndex.
void ToolSMPanel::UpdateToolDisplay() {
    // Refreshes that arrive while the frame is loading a drill are dropped, because _selectedIndex
    // is only settled once the load has returned. Callers of LoadSelectedProduction therefore
    // refresh the panel themselves afterwards.
    if (_manager != nullptr && _manager->IsLoading()) {
        return;
    }
    // Holds back repainting until the method returns, so the list being emptied and refilled does
    // not flicker.
    wxWindowUpdateLocker freeze(this);
    // A missing show and an index without a production both end in the null case below, where the
    // controls keep their old contents.
    const ProductionSegment* segment = _production != nullptr ? _production->GetSegmentAt(_selectedIndex) : nullptr;
    if (segment == nullptr) {
        wxLogError("ToolSMPanel::UpdateToolDisplay segment not found.");
        return;
    }
    const bool current = _selectedIndex == _production->GetCurrentSegment();
    // These act on the loaded drill or its production, so they are disabled while another row is
    // selected. The casts give the differently typed pointers one common type, which the braced
    // list needs.
    for (wxWindow* control : {static_cast<wxWindow*>(_productionName), static_cast<wxWindow*>(_writer),
                              static_cast<wxWindow*>(_startingSet), static_cast<wxWindow*>(_musicLoad),
                              static_cast<wxWindow*>(_musicClear)}) {
        control->Enable(current);
    }
    // ChangeValue sends no text event, unlike SetValue. With SetValue, filling the fields would
    // run OnShowTitle and the other text handlers as if the user had typed.
    _showTitle->ChangeValue(_production->GetName());
    _performingUnit->ChangeValue(_production->GetEnsemble());
    _notes->ChangeValue(_production->GetNotes());
    _productionCount->SetLabel(wxString::Format("%d", _production->GetSegmentCount()));
    const wxDateTime& saved = _production->GetSaveDate();
    _lastSaved->SetLabel(saved.IsValid() ? saved.Format("%Y.%m.%d ") + saved.Format("%X") : wxString(_("Never")));
    // Indices count from 0 but users see numbers from 1, so index 0 is shown as 1.
    _currentLoaded->SetLabel(wxString::Format("%d", _production->GetCurrentSegment() + 1));
    // The reverse of the controls above: there is nothing to load when the selected production is
    // already the loaded one.
    _loadProduction->Enable(!current);
    RefreshProductionList();
    // With three productions, index 0 disables Up, index 1 allows both moves and index 2 disables
    // Down. A single production disables both.
    _up->Enable(_selectedIndex >= 1);
    _down->Enable(_selectedIndex < _production->GetSegmentCount() - 1);
    // A show keeps at least one production; OnDeleteProduction checks this again.
    _deleteProduction->Enable(_production->GetSegmentCount() >= 2);
    _productionName->ChangeValue(segment->GetTitle());
    _writer->ChangeValue(segment->GetWriter());
    _startingSet->SetValue(segment->GetStartingSet());
    const wxString musicPath = segment->GetMusicPath();
    // Searching from the end finds the last separator, so only the file name is shown. For
    // "songs/march.mp3" with "/" as separator, the position is 5 and Mid(6) gives "march.mp3". A
    // path without a separator is shown whole.
    const int separator = musicPath.Find(wxFileName::GetPathSeparator(), true);
    _music->ChangeValue(separator == wxNOT_FOUND ? musicPath : musicPath.Mid(separator + 1));
    // Copying an edge set needs the loaded production to be selected and the neighbour's drill
    // file to exist. At the ends of the show the index asked for is -1 or the segment count, so
    // SegmentFileExists has to cope with both.
    _updateLastSet->Enable(current && _production->SegmentFileExists(_selectedIndex + 1));
    _updateFirstSet->Enable(current && _production->SegmentFileExists(_selectedIndex - 1));
    Refresh(false);
}

// Rebuilds the rows so that row number and segment index stay equal, which OnProductionSelected
// and the move buttons rely on. Clear also drops the selection, so it is set again from
// _selectedIndex if that is in range. SetSelection sends no event, so this does not lead back into
// OnProductionSelected.
void ToolSMPanel::RefreshProductionList() {
    _productionList->Clear();
    for (int i = 0; i < _production->GetSegmentCount(); ++i) {
        _productionList->Append(wxString::Format("%d: ", i + 1) + _production->GetSegmentAt(i)->GetTitle());
    }
    if (_selectedIndex >= 0 && _selectedIndex < _production->GetSegmentCount()) {
        _productionList->SetSelection(_selectedIndex);
    }
}

bool ToolSMPanel::LoadSelectedProduction(bool askToSave) {
    FrameAccess* frame = prv_Frame();
    if (frame == nullptr || _production == nullptr) {
        return false;
    }
    // A false answer from the prompt stops everything before the loaded drill has been touched.
    if (askToSave && !frame->PromptSaveChanges()) {
        return false;
    }
    const ProductionSegment* segment = _production->GetSegmentAt(_selectedIndex);
    if (segment == nullptr) {
        return false;
    }
    const wxString path = segment->GetFullPath();
    if (wxFileName::FileExists(path)) {
        // The wanted index is kept because _selectedIndex is read back from the show after the
        // load. If the load fails or ends on another production, the selection follows the one
        // that is really current and the result is false.
        const int wanted = _selectedIndex;
        // The flag must be up for the whole of Load and down again before the caller refreshes, or
        // UpdateToolDisplay would return early.
        _manager->SetLoading(true);
        const bool loaded = frame->Load(path, false);
        _manager->SetLoading(false);
        _selectedIndex = _production->GetCurrentSegment();
        frame->GetFrameWindow()->Refresh();
        return loaded && _selectedIndex == wanted;
    }
    const wxString message =
        wxString(_("The Production you have requested cannot be found, would you like to find it now?")) + "\n" +
        _("If you choose Yes then you will be asked to locate the file.  If you choose No then") + "\n" +
        _("the Production will be created for you.") + "\n\n" +
        _("IMPORTANT! --------> Each production (song) is saved in a separate \".drl\" file and") + "\n" +
        _("must be named something different.  You will be asked to save the new file") + "\n" +
        _("if you choose to create it.");
    // Yes lets the user pick an existing file, No derives a new drill from the loaded one, and
    // Cancel changes nothing and returns false with the missing production still selected.
    const int answer =
        PromptService::Get().ShowMessage(message, prv_ProgramTitle(), wxYES_NO | wxCANCEL | wxICON_INFORMATION);
    if (answer == wxYES) {
        return LoadExternalProduction();
    }
    if (answer == wxNO) {
        prv_CreateProductionFromLoaded();
        return true;
    }
    return false;
}

// Turns the drill in memory into the selected production's drill by deleting all sets but the one
// that touches the new production. A production later in the show keeps the last set, an earlier
// one keeps the first. The old drill's unsaved changes are lost here, so any offer to save them
// must come before this call.
void ToolSMPanel::prv_CreateProductionFromLoaded() {
    FrameAccess* frame = prv_Frame();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    // While this is set, OnClose refuses to close the panel, since the drill is only half
    // converted.
    _busy = true;
    performers->ClearSelection();
    performers->GetGroups().DeleteGroup("SELECTION2", false);
    const int n = sets->GetNumberOfSets();
    // Moves to the last set first, so that the event states read below are those of set n.
    sets->SetCurrentSetAndCount(n, 0);
    // The new drill starts with every performer's look as it is at set n.
    static const int kEventOrder[] = {cdz::kEventAngleUpperBody, cdz::kEventAngleLowerBody,  cdz::kEventAnimation,
                                      cdz::kEventEquipmentChange, cdz::kEventEquipmentTexture, cdz::kEventInstrumentPose,
                                      cdz::kEventMarchingTechnique, cdz::kEventUniformChange};
    // The group is created for this call alone, and the unique_ptr deletes it on return.
    std::unique_ptr<PerformerGroup> all(performers->CreateAllPerformersGroup(1, 0));
    for (int i = 0; i < all->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = all->GetPerformerAt(i);
        const CountEventState* state = performer ? performer->GetEventState() : nullptr;
        if (state == nullptr) {
            continue;
        }
        for (int type : kEventOrder) {
            if (const CountEvent* event = state->GetEvent(type)) {
                // The performer takes the copy it is given.
                performer->AddCountEvent(n, 0, event->Clone());
            }
        }
    }
    // The number the user sees on the last set, taken before the deletions and before the starting
    // set changes. With 3 sets starting at 5 it is 3 + 5 - 1 = 7.
    const int displayed = n + sets->GetStartingSet() - 1;
    // Compares with the production that is still current, so SetCurrentSegment must not be called
    // before this point.
    if (_selectedIndex < _production->GetCurrentSegment()) {
        // Deletes from the top down, so the numbers of the sets still to go do not shift. With n =
        // 3 it removes sets 3 and 2 and keeps set 1, whose numbering then starts at 1.
        for (int set = n; set >= 2; --set) {
            frame->DeleteSet(set, 0, false, true);
        }
        sets->SetStartingSet(1);
    } else {
        // Set 1 is deleted each time because the others move down to fill its place. With n = 3
        // two passes leave the old set 3 as set 1, and it keeps its displayed number, 7 in the
        // example above. With n = 1 nothing is deleted.
        for (int i = 0; i < n - 1; ++i) {
            frame->DeleteSet(1, 0, false, false);
        }
        sets->SetStartingSet(displayed);
    }
    sets->SetCountsForSet(1, 8);
    // The steps recorded on the loaded drill do not apply to the new one.
    UndoSingleton::Instance()->Clear();
    // From here on the current segment is the new production, so the music and the window title
    // below are taken from it.
    _production->SetCurrentSegment(_selectedIndex);
    if (PanelTimeline* timeline = frame->GetPanelTimeline()) {
        timeline->Reset();
    }
    // A music file that is absent or cannot be read does not stop the new drill; a failed load is
    // only logged.
    if (const ProductionSegment* segment = _production->GetSegment(cdz::kCurrentSegment);
        segment != nullptr && !segment->GetMusicPath().empty() && wxFileName::FileExists(segment->GetMusicPath())) {
        wxString error;
        if (!DrillMediaCtrl::Instance()->Load(segment->GetMusicPath(), &error)) {
            wxLogWarning("ToolSMPanel::LoadSelectedProduction music not loaded: %s", error);
        }
    }
    // The drill in memory no longer belongs to the file it was loaded from. This comes before the
    // Save As at the end, which asks for the new production's own file.
    frame->SetHasFile(false);
    if (const ProductionSegment* segment = _production->GetSegment(cdz::kCurrentSegment)) {
        frame->GetFrameWindow()->SetTitle("Cadenzia ~ " + segment->GetTitle());
    }
    sets->SetCurrentSetAndCount(1, 0);
    // Cleared before the Save As dialog opens, because the conversion is complete and closing no
    // longer has to be refused.
    _busy = false;
    frame->GetFrameWindow()->Refresh();
    frame->GetFrameWindow()->Update();
    // The handler is called directly and needs an event argument, so an empty button event is made
    // for it.
    wxCommandEvent saveAs(wxEVT_BUTTON, 0);
    frame->OnSaveAs(saveAs);
}

// Both callers must have put _selectedIndex on the new production beforehand, since the load below
// works on that index. Without a drill file for it, the load turns into the question whether to
// locate or create one.
void ToolSMPanel::prv_NameAndLoadNewProduction() {
    for (int k = 1;; ++k) {
        if (_production->IsSegmentNameUnique(wxString::Format("Untitled%d", k), _selectedIndex)) {
            break;
        }
    }
    LoadSelectedProduction();
    UpdateToolDisplay();
}

// Adds behind the selected production: at the end the segment count simply grows, elsewhere a
// segment is inserted. With index 0 selected and index 2 loaded, the new one goes in at 1 and the
// loaded one becomes index 3. With index 1 both selected and loaded, the new one goes in at 2 and
// the loaded index stays.
void ToolSMPanel::OnAddProduction(wxCommandEvent&) {
    const int count = _production->GetSegmentCount();
    if (_selectedIndex >= count - 1) {
        _production->SetNumberOfSegments(count + 1);
    } else {
        _production->InsertSegment(_selectedIndex + 1);
        // The index names the loaded production, which may have moved down by one.
        if (_selectedIndex + 1 <= _production->GetCurrentSegment()) {
            _production->SetCurrentSegment(_production->GetCurrentSegment() + 1);
        }
    }
    // Moves the selection onto the new production in both cases.
    ++_selectedIndex;
    prv_NameAndLoadNewProduction();
}

// The new production takes over the selected index and pushes the old one down, so _selectedIndex
// already names it and stays as it is. With index 1 both selected and loaded, the loaded one
// becomes 2. The selection then lies before the loaded production, which is why a drill created
// from it keeps the first set.
void ToolSMPanel::OnPrefixProduction(wxCommandEvent&) {
    _production->InsertSegment(_selectedIndex);
    if (_selectedIndex <= _production->GetCurrentSegment()) {
        _production->SetCurrentSegment(_production->GetCurrentSegment() + 1);
    }
    prv_NameAndLoadNewProduction();
}

// Only looks at another production; its drill is not loaded until the Load button is pressed. When
// the list reports no row, the previous selection is kept and the refresh marks it again.
void ToolSMPanel::OnProductionSelected(wxCommandEvent& event) {
    const int row = event.GetSelection();
    if (row != wxNOT_FOUND) {
        _selectedIndex = row;
    }
    UpdateToolDisplay();
}

// The selection follows the moved production, and only if the show accepted the move, so the same
// row can be moved several times in a row.
void ToolSMPanel::OnButtonUp(wxCommandEvent&) {
    if (_production->MoveSegmentUp(_productionList->GetSelection())) {
        --_selectedIndex;
    }
    UpdateToolDisplay();
}

void ToolSMPanel::OnButtonDown(wxCommandEvent&) {
    if (_production->MoveSegmentDown(_productionList->GetSelection())) {
        ++_selectedIndex;
    }
    UpdateToolDisplay();
}

void ToolSMPanel::OnButtonLoadProduction(wxCommandEvent&) {
    LoadSelectedProduction();
    UpdateToolDisplay();
}

// Only deleting the loaded production needs another drill to be loaded; deleting any other leaves
// the drill in memory alone.
void ToolSMPanel::OnDeleteProduction(wxCommandEvent&) {
    if (_production->GetSegmentCount() <= 1) {
        return;
    }
    const bool loaded = _selectedIndex == _production->GetCurrentSegment();
    // The loaded drill is saved (if the user wishes) while the show still names its file.
    if (loaded && !prv_Frame()->PromptSaveChanges()) {
        return;
    }
    _production->DeleteSegment(_selectedIndex);
    // The first production takes the place of the deleted one. The save question was already asked
    // above, so false keeps it from appearing twice.
    if (loaded) {
        _selectedIndex = 0;
        LoadSelectedProduction(false);
    } else if (_selectedIndex >= _production->GetSegmentCount()) {
        --_selectedIndex;
    }
    UpdateToolDisplay();
}

void ToolSMPanel::OnSegmentName(wxCommandEvent&) {
    if (!_production->IsSegmentNameUnique(_productionName->GetValue(), _selectedIndex)) {
        wxLogWarning("ToolSMPanel::OnSegmentName - Setting segment title faild.");
        return;
    }
    UpdateToolDisplay();
}

// Changes the loaded drill's set list directly, which fits because the control is enabled only for
// the loaded production. The current set and count are then applied again unchanged, after the new
// starting number is in place.
void ToolSMPanel::OnStartingSet(wxSpinEvent& /*event*/) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->SetStartingSet(_startingSet->GetValue());
    sets->SetCurrentSetAndCount(sets->GetCurrentSet(), sets->GetCurrentCount());
}

// The three show-wide texts are stored without refreshing the panel, so the field being typed in
// is not rewritten.
void ToolSMPanel::OnShowTitle(wxCommandEvent&) { _production->SetName(_showTitle->GetValue()); }

void ToolSMPanel::OnPerformingUnit(wxCommandEvent&) { _production->SetEnsemble(_performingUnit->GetValue()); }

void ToolSMPanel::OnNotes(wxCommandEvent&) { _production->SetNotes(_notes->GetValue()); }

// The writer belongs to one production, so it is stored in the selected segment rather than in the
// show.
void ToolSMPanel::OnWriter(wxCommandEvent&) {
    if (ProductionSegment* segment = _production->GetSegmentAt(_selectedIndex)) {
        segment->SetWriter(_writer->GetValue());
    }
}

void ToolSMPanel::OnButtonMusicLoad(wxCommandEvent&) {
    PerformerListSingleton::GetInstance()->StopPlayback();
    const wxString path =
        PromptOver(this)->ChooseFile(_("Choose a file to open"), cdz::misc::GetMusicDir(true), wxEmptyString,
                                     "MP3 (*.mp3)|*.mp3|All Files (*.*)|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // An empty path means the file dialog was cancelled; the music then stays as it was.
    if (!path.empty()) {
        wxString error;
        // The file is loaded before its path is stored, so the production does not end up naming
        // music that could not be opened.
        if (DrillMediaCtrl::Instance()->Load(path, &error)) {
            _production->SetMusicPath(path);
        } else {
            // The production keeps the music it had; the user learns why the file was refused.
            wxLogStatus("ToolSMPanel::OnButtonMusicLoad music not loaded: %s", error);
            PromptOver(this)->ShowMessage(wxString(_("The music could not be loaded:")) + "\n" + path + "\n" + error,
                                          _("Load Music"), wxOK | wxICON_ERROR);
        }
    }
    UpdateToolDisplay();
}

void ToolSMPanel::OnButtonMusicClear(wxCommandEvent&) {
    // The timeline clears the music when there is one. Otherwise the media control is unloaded
    // directly, and asking HasInstance first avoids creating one merely to empty it.
    if (PanelTimeline* timeline = prv_Frame() != nullptr ? prv_Frame()->GetPanelTimeline() : nullptr) {
        timeline->ClearMusic();
    } else if (DrillMediaCtrl::HasInstance()) {
        DrillMediaCtrl::Instance()->UnloadMedia();
    }
    // The stored path is emptied as well, or the production would still name the file that was
    // just unloaded.
    if (ProductionSegment* segment = _production->GetSegmentAt(_selectedIndex)) {
        segment->SetMusicPath(wxEmptyString);
    }
    UpdateToolDisplay();
}

// Refuses to close while prv_CreateProductionFromLoaded is at work, but only if the event allows a
// veto; a forced close goes through. Skip passes the event on to the default handling.
void ToolSMPanel::OnClose(wxCloseEvent& event) {
    if (_busy && event.CanVeto()) {
        event.Veto();
        return;
    }
    event.Skip();
}
