// The show manager's operations that read other drill, show and ensemble files.
#include "tools/ToolSMPanel.h"

#include "view/FrameAccess.h"
#include "forms/BullPen.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "view/PromptOver.h"
#include "view/Camera.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerMetadataList.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <memory>

// Reads the title into a local segment, so a caller can compare names before it commits to loading
// the file. An empty result has several causes: no such file, no frame, a failed read, or a file
// whose title is itself empty.
wxString ToolSMPanel::GetProductionName(const wxString& path) {
    if (!wxFileName::FileExists(path)) {
        wxLogWarning("ToolSMPanel::GetProductionName path(%s) does not exist", path);
        return wxEmptyString;
    }
    ProductionSegment segment;
    if (prv_Frame() == nullptr || !prv_Frame()->LoadProduction(path, &segment)) {
        wxLogError("ToolSMPanel::GetProductionName could not load productionSegment only");
        return wxEmptyString;
    }
    wxLogStatus("ToolSMPanel::GetProductionName Successfully loaded productionSegment only. SegmentTitle=%s",
                segment.GetTitle());
    return segment.GetTitle();
}

// Asks for a drill file, settles a clash of names with the show's list, then has the frame load
// it. True comes back only after a finished load; a cancelled dialog, Cancel at the name question
// and a failed load all give false.
bool ToolSMPanel::LoadExternalProduction() {
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose a file to open"), cdz::misc::GetDrillsDir(true), wxEmptyString,
        _("Drill Files (*.drl)|*.drl|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) {
        return false;
    }
    wxBusyCursor busy;
    FrameAccess* frame = prv_Frame();
    frame->RefreshViews();
    const wxString name = GetProductionName(path);
    ProductionSegment* remembered = nullptr;
    // An index of -1 means that no production has this title. A file whose title could not be read
    // has an empty name and goes on to the load without the question.
    if (!name.empty() && _production->GetSegmentIndexByName(name) != -1) {
        const wxString message =
            wxString(_("A production already exists with the same name as the one you are loading")) + " (" + name +
            "). " +
            _("If you continue to load this file as-is the previous production will be overwritten. Do you want to "
              "replace ") +
            name + "?" + "\n" + _("(Pressing Cancel will stop the file from loading)");
        // Yes goes on with remembered still null, so no titles are changed afterwards. No moves
        // the existing production's title out of the way first, and Cancel leaves before anything
        // is loaded.
        const int answer =
            PromptService::Get().ShowMessage(message, prv_ProgramTitle(), wxYES_NO | wxCANCEL | wxICON_INFORMATION);
        if (answer == wxCANCEL) {
            wxLogStatus("ToolSMPanel::LoadExternalProduction user cancelled loading production because it had same "
                        "name as existing production");
            return false;
        }
        if (answer == wxNO) {
            remembered = _production->GetSegmentAt(_production->GetSegmentIndexByName(name));
            // The title is free while the file loads, so the incoming production does not meet its
            // namesake in the list. The pointer is used again after the load, so the segment has
            // to stay alive until then.
            remembered->SetTitle(name + "-temp");
        }
    }
    // Loaded as the show manager loads its productions: the show stays, the
    // undo steps and the selection of the previous drill go.
    _manager->SetLoading(true);
    const bool loaded = frame->Load(path, false);
    // Lowered before the result is looked at, so a failed load does not leave the flag set.
    _manager->SetLoading(false);
    if (!loaded) {
        wxLogError("ToolSMPanel::OnAddExternalProduction Loading Drl failed");
        PromptOver(this)->ShowMessage(_("Loading new Drill file failed."), prv_ProgramTitle(), wxOK);
        return false;
    }
    const wxFileName chosen(path);
    // Folder and file name are stored apart: C:\Shows\a.drl gives the directory C:\Shows and the
    // file name a.drl.
    if (ProductionSegment* current = _production->GetSegment(cdz::kCurrentSegment)) {
        current->SetDirectory(chosen.GetPath(wxPATH_GET_VOLUME));
        current->SetFilename(chosen.GetFullName());
    }
    _production->SetProductionPath(_production->GetProductionPath());
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    _selectedIndex = _production->GetCurrentSegment();
    // Reached with a pointer only after the answer No. The older production gets its own title
    // back and the new one takes the first free number: with "Opener" and "Opener(1)" in the list,
    // k = 1 is taken and k = 2 gives "Opener(2)".
    if (remembered != nullptr) {
        remembered->SetTitle(name);
        for (int k = 1;; ++k) {
            const wxString title = name + wxString::Format("(%d)", k);
            if (_production->GetSegmentIndexByName(title) == -1) {
                _production->GetSegment(cdz::kCurrentSegment)->SetTitle(title);
                break;
            }
        }
    }
    Layout();
    UpdateToolDisplay();
    return true;
}

void ToolSMPanel::OnAddExternalProduction(wxCommandEvent&) {
    // The load replaces the open drill, so the save question comes first, and a false answer ends
    // the operation before a file is chosen.
    if (!prv_Frame()->PromptSaveChanges()) {
        return;
    }
    LoadExternalProduction();
    prv_Frame()->RefreshViews();
}

// Opens another show file while carrying the open drill over into it. The current segment is
// copied by value first, so that it no longer depends on the list the load works on.
void ToolSMPanel::OnFindCdzFile(wxCommandEvent&) {
    wxLogStatus("ToolSMPanel::OnFindCdzFile");
    ProductionSegment copy;
    if (const ProductionSegment* current = _production->GetSegmentAt(_production->GetCurrentSegment())) {
        copy.CopyFrom(*current);
    } else {
        wxLogWarning("ToolSMPanel::OnFindCdzFile current productionSegment doesn't exist");
    }
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose an Cdz show file to open"), cdz::misc::GetDrillsDir(true), wxEmptyString,
        _("Cdz Show File (*.Cdz)|*.Cdz|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!path.empty()) {
        wxBusyCursor busy;
        prv_Frame()->LoadProductionInfo(path, copy.GetDirectory(), false);
        // Comes after the load, so that the copy goes into the list just read. The selected row is
        // then taken from the production, which knows where the segment ended up.
        _production->AddOrSelectSegment(copy);
        _production->SetProductionPath(path);
        _selectedIndex = _production->GetCurrentSegment();
    }
    UpdateToolDisplay();
    prv_Frame()->RefreshViews();
}

// Fills an empty show with the performers of an ensemble file. Each group of the file becomes one
// section, which is filled performer by performer and then put into the bull pen as a whole.
void ToolSMPanel::OnButtonEnsembleLoad(wxCommandEvent&) {
    const wxString prefix = "ToolSMPanel::OnButtonEnsembleLoad: ";
    wxLogDebug("%s", prefix);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    if (performers->GetPerformerCount() >= 1) {
        wxLogInfo("%s", prefix + "Can't load ensemble because performers already exist");
        PromptOver(this)->ShowMessage(wxString(_("Ensemble cannot be loaded if any Performers already exist.")) + "\n" +
                                          _("Please start a new show or delete the existing performers first."),
                                      prv_ProgramTitle(), wxOK | wxICON_INFORMATION);
        return;
    }
    std::shared_ptr<PerformerMetadataList> ensemble = prv_Frame()->LoadEnsemble();
    if (!ensemble) {
        wxLogError("%s", prefix + "Unable to load ensemble file.");
        return;
    }
    wxBusyCursor busy;
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->SetCurrentSetAndCount(1, 0);
    BullPen* pen = FieldView::Get().GetBullPen();
    // Two passes: the groups of the map for true are created first, then those of the map for
    // false.
    for (bool musicians : {true, false}) {
        for (const auto& [key, members] : ensemble->GetGroupMap(musicians)) {
            // The model below is chosen from members.front(), which must not be called on an empty
            // list.
            if (members.empty()) {
                wxLogWarning("%s", prefix + "Ensemble group " + key + " has no members; skipping");
                continue;
            }
            // The first member decides for the whole group: if its type is "guard", every member
            // gets the female model, and with any other type every member gets the male one.
            const wxString model = members.front().type == "guard" ? PerformerModels::kFemaleModelName
                                                                   : PerformerModels::kMaleModelName;
            PerformerGroup section("section", false, false);
            for (const PerformerMetadata& member : members) {
                std::shared_ptr<Performer> performer = performers->AddNewPerformer(0.0f, 0.0f, model);
                section.Add(performer);
                performer->SetFromMetadata(member);
            }
            // The section lives only for this round of the loop, so the pen may use the pointer
            // only during the call.
            if (pen != nullptr) {
                pen->InsertGroup(&section);
            }
            UndoSingleton::Instance()->MarkChanged();
            // Each section moves the focus again, so the camera ends on the last performer of the
            // last group handled. Without a view or a camera the performers are created all the
            // same.
            if (std::shared_ptr<Performer> last = section.GetLastPerformer()) {
                if (Gui::HasInstance() && Gui::Instance()->GetCamera() != nullptr) {
                    Gui::Instance()->GetCamera()->SetFocus(last->GetPositionAt(1, 0));
                }
            }
        }
    }
    performers->UpdateSelectionBounds(true, true);
    sets->SetCurrentSetAndCount(1, 0);
    _manager->ReturnToPerformerMode();
    prv_Frame()->RefreshViews();
    wxLogStatus("%s", prefix + "Successfully Created Performers");
}

void ToolSMPanel::OnButtonEnsembleSave(wxCommandEvent&) { prv_Frame()->SaveEnsemble(); }

void ToolSMPanel::OnUpdateFirstSet(wxCommandEvent&) { prv_UpdateEdgeSet(-1); }

void ToolSMPanel::OnUpdateLastSet(wxCommandEvent&) { prv_UpdateEdgeSet(+1); }

// Copies the touching set of a neighbouring production into the selected one. With -1 the last set
// of the production before goes to set 1 here; with +1 set 1 of the production after goes to the
// last set here. For example, with row 2 selected and -1, row 1 is loaded, its last set copied,
// row 2 loaded again and the copy pasted at set 1.
void ToolSMPanel::prv_UpdateEdgeSet(int direction) {
    // At either end of the list the index points outside it, such as -1 from row 0, and this check
    // has to answer false for that.
    if (!_production->SegmentFileExists(_selectedIndex + direction)) {
        PromptService::Get().ShowMessage(_("Oops, the Drill you are trying to copy from does not exist."),
                                         _("Does Not Exist"), wxOK | wxICON_ERROR);
        return;
    }
    const int home = _selectedIndex;
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    // A load the user cancelled (at the save question) ends the operation where it is.
    _selectedIndex = home + direction;
    if (!LoadSelectedProduction()) {
        // The row goes back to the production that is really open, so that the panel and the drill
        // agree.
        _selectedIndex = _production->GetCurrentSegment();
        UpdateToolDisplay();
        return;
    }
    // Asked only after the neighbour is loaded, since the number of sets belongs to the drill that
    // is open. The target set further down waits for the second load for the same reason.
    const int from = direction < 0 ? sets->GetNumberOfSets() : 1;
    // The group is handed over as a raw pointer that this method must delete, hence the
    // unique_ptr.
    std::unique_ptr<PerformerGroup> all(performers->CreateAllPerformersGroup(from, 0));
    // The copied positions and forms are kept by the two singletons and have to outlast the next
    // load, which replaces the drill they came from.
    performers->CopyPerformerPositions(all.get(), from, 0);
    sets->CopyFormsOfSubset(from, 0);
    _selectedIndex = home;
    // Nothing has been pasted yet, so stopping here leaves the target set as it was.
    if (!LoadSelectedProduction()) {
        _selectedIndex = _production->GetCurrentSegment();
        UpdateToolDisplay();
        return;
    }
    const int to = direction < 0 ? 1 : sets->GetNumberOfSets();
    performers->PastePerformerPositions(to, 0);
    // PasteForms takes no set of its own, so the target is made current first. The forms already
    // there are deleted before the paste, or they would remain beside the new ones.
    sets->SetCurrentSetAndCount(to, 0);
    sets->DeleteFormsOfSubset(to, 0);
    sets->PasteForms();
    prv_Frame()->RefreshViews();
    UpdateToolDisplay();
}
