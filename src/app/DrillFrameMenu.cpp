// The menu bar, the "Recently Loaded" upkeep and the table that maps every command id to its handler.
#include "app/DrillFrame.h"
#include "timeline/DrillMediaCtrl.h"

#include "app/Cadenzia.h"
#include "app/FrameUtilities.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <set>

namespace {

// Commands whose feature comes with later work: present, bound to a stand-in, disabled.
// An id leaves this list when its feature lands.
const std::set<int>& StandInCommands() {
    static const std::set<int> ids = {
        50,                                                                      // view
        560,  16000,                                                             // help
    };
    return ids;
}

// The recent drill's label: its file name with extension.
wxString RecentLabel(const wxString& path) { return wxFileName(path).GetFullName(); }

}  // namespace

bool DrillFrame::IsCommandAvailable(int id) { return StandInCommands().count(id) == 0; }

void DrillFrame::CreateMenu() {
    auto* file = new wxMenu;
    file->Append(5002, _("New") + "\tCtrl-Shift-Alt-N", _("New Drill"));
    file->Append(5000, _("Open") + "\tCtrl-O", _("Open Drill File"));
    _recentMenu = new wxMenu;
    AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
    for (int i = 0; i < 5; ++i) {
        const wxString path = admin->GetRecentDrill(i);
        if (path.empty()) {
            wxLogWarning("DrillFrame::CreateMenu recent opened file doesn't exist. File=%s", path);
            break;
        }
        _recentMenu->Append(16002 + i, RecentLabel(path), path);
    }
    file->AppendSubMenu(_recentMenu, _("Recently Loaded"), wxEmptyString);
    file->Append(5003, _("Save\tCtrl-S"), _("Save Current Drill"));
    file->Append(5004, _("Save As") + "\tCtrl-Shift-S", _("Save Current Drill"));
    file->AppendSeparator();
    file->Append(335, _("Wizard") + "\tHome");
    file->AppendSeparator();
    file->Append(16010, _("Export Production") + "\tCtrl-E", _("Prepare this production for sharing"));
    file->Append(16011, _("Export Show\tCtrl-Shift-E"), _("Prepare your show for sharing"));
    file->Append(16012, _("Export JSON\tCtrl-Shift-J"), _("Export drill in JSON format"));
    file->Append(16013, _("Import JSON"), _("Import drill in JSON format"));
    file->AppendSeparator();
    file->Append(1011, _("Load Music") + "\tCtrl-Shift-M", _("Load a Piece of Music"));
    file->Append(1202, _("Sync Music") + "\tCtrl-M", _("Sync Music with the Drill"));
    file->AppendSeparator();
    file->Append(5012, _("Page Set&up...") + "\tCtrl-U", _("Page setup"));
    file->Append(5013, _("Print Pre&view") + "\tCtrl-Alt-P", _("Print Preview"));
    file->Append(330, _("Preview Dot Sheets") + "\tCtrl-D", _("Preview Dot Sheets"));
    file->Append(5010, _("&Print\tCtrl+P"));
    file->Append(331, _("Print to PDF\tCtrl-Alt+F"));
    file->AppendSeparator();
    file->Append(808, _("Show Manager") + "\tCtrl-1");
    file->Append(16016, _("Language") + "\tCtrl-Alt-l");
    file->AppendSeparator();
    file->Append(5006, _("E&xit\tAlt-X"), _("Quit Cadenzia"));

    _editMenu = new wxMenu;
    _editMenu->Append(5007, _("Undo\tCtrl-z"), _("Undo Last Action"));
    _editMenu->Append(5008, _("Redo\tCtrl-y"), _("Redo Action"));
    _editMenu->AppendSeparator();
    _editMenu->Append(5032, _("Copy\tCtrl-c"), _("Copy Selected Form/Performers"));
    _editMenu->Append(5033, _("Paste\tCtrl-v"), _("Paste the Form/Performers"));
    _editMenu->AppendSeparator();
    _editMenu->Append(5037, _("Select All\tCtrl-a"), _("Select All Forms/Performers"));
    _editMenu->AppendSeparator();
    auto* modes = new wxMenu;
    modes->AppendRadioItem(1103, _("Path Mode") + "\tAlt-1", _("Edit Performer Paths"));
    modes->AppendRadioItem(1102, _("Form Mode") + "\tAlt-2", _("Edit Forms"));
    modes->AppendRadioItem(1101, _("Peformer Mode") + "\tAlt-3", _("Edit Performer Locations"));
    modes->Check(1101, true);
    _editMenu->AppendSubMenu(modes, _("Selection Mode"));
    _editMenu->AppendSeparator();
    _editMenu->Append(340, _("Hide") + "\tCtrl-H", _("Hide Selected Performers"));
    _editMenu->Append(341, _("Show All") + "\tCtrl-Alt-H", _("Show All Performers"));
    _editMenu->Append(16018, _("Flip Horizontally\tCtrl-Shift-H"));
    _editMenu->Append(16019, _("Flip Verticallly\tCtrl-Shift-V"));
    _editMenu->AppendSeparator();
    auto* snap = new wxMenu;
    snap->AppendRadioItem(413, _("&Snap to 1 pace") + "\tCtrl-Alt-1", _("Snap to 1 Pace"));
    snap->AppendRadioItem(414, _("&Snap to 1/2 pace") + "\tCtrl-Alt-2", _("Snap to 1/2 Pace"));
    snap->AppendRadioItem(415, _("&Snap to 1/4 pace") + "\tCtrl-Alt-3", _("Snap to 1/4 Pace"));
    _editMenu->AppendSubMenu(snap, _("Snap To.."));
    _editMenu->Append(860, _("Options..") + "\tCtrl-Alt-O", _("Options"));

    auto* selection = new wxMenu;
    selection->Append(802, _("Groups") + "\tCtrl-g", _("Open Group Editor Tool"));
    selection->Append(809, _("Ordering") + "\tCtrl-4", _("Change the Order of Current Selection"));
    selection->AppendSeparator();
    selection->AppendRadioItem(1150, _("Rectangle") + "\tAlt-4", _("Rectangle Selection"));
    selection->AppendRadioItem(1151, _("Lasso") + "\tAlt-5", _("Lasso Selection"));
    selection->AppendRadioItem(1152, _("Proximity") + "\tAlt-6", _("Proximity Selection"));

    auto* drill = new wxMenu;
    drill->Append(100, _("Next Set") + "\tCtrl+]", _("Move to the Next Set"));
    drill->Append(101, _("Previous Set") + "\tCtrl+[", _("Move to the Previous Set"));
    drill->AppendSeparator();
    drill->Append(804, _("Set Properties") + "\tCtrl-5", _("Edit Set Properties"));
    drill->AppendSeparator();
    drill->Append(300, _("&Add") + "\tCtrl-N", _("Add a set after the current last Set"));
    drill->Append(301, _("&Delete") + "\tCtrl-J", _("Delete current Set or Subset"));
    drill->Append(304, _("&Insert Subset") + "\tCtrl-Alt-N", _("Insert Subset"));
    drill->AppendSeparator();
    drill->Append(302, _("&Convert to Subset") + "\tCtrl-Alt-K", _("Convert Set to Subset"));
    drill->Append(303, _("Conver&t to Set") + "\tCtrl-K", _("Convert Subset to Set"));
    drill->AppendSeparator();
    drill->Append(315, _("&Remove Selected From Subset") + "\tCtrl-Q",
                  _("Remove Selected Performers From this Subset (they will no longer have a subset here)"));
    drill->Append(316, _("&Crop Selected From Subset") + "\tCtrl-Alt-Q",
                  _("Keep Selected Performers on Subset, Remove all others (they will no longer have a subset here)"));

    auto* forms = new wxMenu;
    forms->Append(810, _("Multi-Curve") + "\tAlt-M", _("Open Multi-Curve Tool"));
    forms->Append(811, _("Line") + "\tAlt-L", _("Open Line Tool"));
    forms->Append(812, _("Circle") + "\tAlt-C", _("Open Circle Tool"));
    forms->Append(814, _("Arc") + "\tAlt-A", _("Open Arc Tool"));
    forms->Append(813, _("Block") + "\tAlt-B", _("Open Block Tool"));
    forms->Append(815, _("Clone"), _("Open Clone Tool"));
    forms->AppendSeparator();
    forms->Append(332, _("Save Forms") + "\tAlt-S", _("Save Selected Forms"));
    forms->Append(333, _("Load Forms") + "\tAlt-O", _("Load Forms"));

    auto* performer = new wxMenu;
    performer->Append(825, _("Performer Editor") + "\tCtrl-Alt-2", _("Edit Performer Properties"));
    performer->Append(311, _("Add Performer") + "\tCtrl-2", _("Open Add Performer Tool"));
    performer->Append(312, _("Delete Selected Performer") + "\tDelete", _("Delete the Selected Performer"));
    performer->AppendSeparator();
    performer->Append(820, _("Performance Detail (Events)") + "\tCtrl-Shift-1",
                      _("Open Performance Detail (Events) Editor"));
    performer->Append(821, _("Labels") + "\tCtrl-3", _("Open Performer Labels Tool"));
    performer->AppendSeparator();
    performer->Append(824, _("Switch Performer") + "\tCtrl-7", _("Open Switch Performer Tool"));
    performer->Append(1009, _("Revert Performer") + "\tCtrl-R", _("Open Revert Tool"));
    performer->AppendSeparator();
    performer->Append(831, _("Rotate Path") + "\tAlt-R", _("Open Rotate Path Tool"));
    performer->Append(830, _("Follow Leader") + "\tAlt-F", _("Open Follow the Leader Tool"));
    const Cadenzia* app = GetCadenziaApp();
    if (app != nullptr && app->IsFeatureEnabled("ENABLE_CASCADE_TOOL")) {
        performer->Append(832, _("Cascade Stepoff and Halt\tAlt-C"), _("Open Cascade Tool"));
    }

    auto* design = new wxMenu;
    design->Append(805, _("Canvas Editor") + "\tCtrl-Shift-2", _("Open Canvas Editor"));
    design->Append(850, _("Uniform Editor") + "\tCtrl-Shift-3", _("Edit & Save Uniforms"));
    design->Append(851, _("Flag Editor") + "\tCtrl-Shift-4", _("Open Flag Editor"));
    design->Append(823, _("Props") + "\tCtrl-Shift-5", _("Open Prop Editor"));
    design->Append(852, _("Drum Editor") + "\tCtrl-Shift-6", _("Open Drum Editor"));

    auto* playback = new wxMenu;
    playback->Append(105, _("Play &All\tctrl-shift-p"), _("Play the entire production from the beginning"));
    playback->Append(104, _("Play &Range\t(space)"),
                     _("Play the range defined by the green and red markers in the timeline"));
    playback->AppendSeparator();
    playback->AppendCheckItem(1221, _("&Loop\tctrl-l"), _("Toggle the looping of the current playback"));
    playback->AppendSeparator();
    playback->AppendCheckItem(1219, _("&Turtle Speed\tctrl-t"), _("Toggle playback at slow turtle speed"));
    playback->AppendCheckItem(1220, _("&Bunny Speed\tctrl-b"), _("Toggle playback at fast bunny speed"));

    auto* view = new wxMenu;
    auto* viewModes = new wxMenu;
    viewModes->AppendRadioItem(702, _("2D") + "\tF2", _("View 2D Mode"));
    viewModes->AppendRadioItem(701, _("3D") + "\tF3", _("View 3D Mode"));
    viewModes->AppendRadioItem(700, _("Print Layout") + "\tF4", _("View Print Layout"));
    viewModes->Check(702, true);
    view->AppendSubMenu(viewModes, _("View Mode"));
    view->AppendCheckItem(50, _("Lighting") + "\tCtrl-I", _("Toggle Lighting"));
    view->Check(50, true);
    view->Append(806, _("Camera") + "\tCtrl-Shift-9", _("Open Camera Tool"));
    view->AppendSeparator();
    view->Append(839, _("Canvas Usage"), _("Display Canvas Usage Map"));
    view->Append(861, _("Display Options") + "\tCtrl-Shift-0", _("Set Display Options"));

    auto* help = new wxMenu;
    help->Append(5014, _("&About"), _("About Cadenzia"));
    help->Append(16015, _("Credits"), _("Cadenzia Credits"));
    help->Append(16017, _("Log Set Data"), _("Save Set data to log file"));
    help->Append(5009, _("&Online Help") + "\tF1", _("Go to online Help"));

    _menuBar = new wxMenuBar;
    _menuBar->Append(file, _("&File"));
    _menuBar->Append(_editMenu, _("&Edit"));
    _menuBar->Append(selection, _("&Selection"));
    _menuBar->Append(drill, _("D&rill"));
    _menuBar->Append(forms, _("For&ms"));
    _menuBar->Append(performer, _("&Performer"));
    _menuBar->Append(design, _("&Design"));
    _menuBar->Append(playback, _("Playb&ack"));
    _menuBar->Append(view, _("&View"));
    _menuBar->Append(help, _("&Help"));
    SetMenuBar(_menuBar);
}

void DrillFrame::OnUpdateMenuFile(wxUpdateUIEvent& event) {
    if (_recentMenu != nullptr) {
        AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
        const int items = static_cast<int>(_recentMenu->GetMenuItemCount());
        for (int i = 0; i < 5; ++i) {
            const wxString path = admin->GetRecentDrill(i);
            if (path.empty()) {
                // Update-UI events come at every idle moment: the warning is written once, not each time.
                static int warnedAt = -1;
                if (warnedAt != i) {
                    warnedAt = i;
                    wxLogWarning("DrillFrame::OnUpdateMenuFile recent opened file doesn't exist. File=%s", path);
                }
                break;
            }
            if (i < items) {
                _recentMenu->SetLabel(16002 + i, RecentLabel(path));
                _recentMenu->SetHelpString(16002 + i, path);
            } else {
                _recentMenu->Append(16002 + i, RecentLabel(path), path);
            }
        }
    }
    if (event.GetId() == 1202) {
        EnableUpdateUI(event, DrillMediaCtrl::HasInstance() && DrillMediaCtrl::Instance()->HasMusicFile());
    }
    UpdateUndoButtons();
    UpdateToggleToolbar();
}

void DrillFrame::OnUpdateUnavailable(wxUpdateUIEvent& event) { EnableUpdateUI(event, false); }

void DrillFrame::OnNothing(wxCommandEvent&) {}

void DrillFrame::OnUnavailable(wxCommandEvent& event) {
    wxLogStatus("DrillFrame: command %i is not available in this build", event.GetId());
    // A handler of the event table, where there is one, still gets the command.
    event.Skip();
}

void DrillFrame::prv_BindCommandTable() {
    prv_BindPlaybackCommands();
    // Menu items, buttons and toggles share their ids; an id whose feature is not built is
    // bound to the stand-in and disabled, so that nothing the user sees does nothing silently.
    for (int id : StandInCommands()) {
        Bind(wxEVT_MENU, &DrillFrame::OnUnavailable, this, id);
        Bind(wxEVT_BUTTON, &DrillFrame::OnUnavailable, this, id);
        Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnUnavailable, this, id);
        Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateUnavailable, this, id);
    }
    Bind(wxEVT_MENU, &DrillFrame::OnNothing, this, 16001);
    Bind(wxEVT_MENU, &DrillFrame::OnNothing, this, 16009);

    Bind(wxEVT_MENU, &DrillFrame::OnNewDrill, this, 5002);
    Bind(wxEVT_MENU, &DrillFrame::OnExit, this, 5006);
    Bind(wxEVT_BUTTON, &DrillFrame::OnOpen, this, 5000);
    Bind(wxEVT_BUTTON, &DrillFrame::OnSave, this, 5003);
    Bind(wxEVT_MENU, &DrillFrame::OnLanguage, this, 16016);
    Bind(wxEVT_MENU, &DrillFrame::OnPageSetup, this, 5012);
    Bind(wxEVT_MENU, &DrillFrame::OnPrint, this, 5010);
    Bind(wxEVT_MENU, &DrillFrame::OnPrintPreview, this, 5013);
    Bind(wxEVT_MENU, &DrillFrame::OnPreviewDotSheets, this, 330);
    Bind(wxEVT_MENU, &DrillFrame::OnPrintToPdf, this, 331);
    Bind(wxEVT_MENU, &DrillFrame::OnUndo, this, 5007);
    Bind(wxEVT_BUTTON, &DrillFrame::OnUndo, this, 5007);
    Bind(wxEVT_MENU, &DrillFrame::OnRedo, this, 5008);
    Bind(wxEVT_BUTTON, &DrillFrame::OnRedo, this, 5008);
    Bind(wxEVT_MENU, &DrillFrame::OnCopy, this, 5032);
    Bind(wxEVT_MENU, &DrillFrame::OnPaste, this, 5033);
    Bind(wxEVT_MENU, &DrillFrame::OnSelectAll, this, 5037);
    Bind(wxEVT_MENU, &DrillFrame::OnHideSelected, this, 340);
    Bind(wxEVT_MENU, &DrillFrame::OnShowAll, this, 341);
    Bind(wxEVT_MENU, &DrillFrame::OnFlip, this, 16018, 16019);
    Bind(wxEVT_MENU, &DrillFrame::OnDeleteSelectedPerformers, this, 312);
    Bind(wxEVT_MENU, &DrillFrame::OnLogSetData, this, 16017);
    Bind(wxEVT_MENU, &DrillFrame::OnOnlineHelp, this, 5009);
    Bind(wxEVT_MENU, &DrillFrame::OnAbout, this, 5014);
    Bind(wxEVT_MENU, &DrillFrame::OnCredits, this, 16015);
    Bind(wxEVT_MENU, &DrillFrame::OnSyncMusic, this, 1202);

    Bind(wxEVT_MENU, &DrillFrame::OnToolMode, this, 1101, 1103);
    Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnToolMode, this, 1101, 1103);
    Bind(wxEVT_MENU, &DrillFrame::OnViewMode, this, 700, 702);
    Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnViewMode, this, 700, 702);
    Bind(wxEVT_MENU, &DrillFrame::OnSelectionType, this, 1150, 1152);
    Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnSelectionType, this, 1150, 1152);
    Bind(wxEVT_MENU, &DrillFrame::OnSnapTo, this, 413, 416);

    Bind(wxEVT_MENU, &DrillFrame::OnNextSet, this, 100);
    Bind(wxEVT_BUTTON, &DrillFrame::OnNextSet, this, 100);
    Bind(wxEVT_MENU, &DrillFrame::OnPreviousSet, this, 101);
    Bind(wxEVT_BUTTON, &DrillFrame::OnPreviousSet, this, 101);
    Bind(wxEVT_MENU, &DrillFrame::OnAddSet, this, 300);
    Bind(wxEVT_BUTTON, &DrillFrame::OnAddSet, this, 300);
    Bind(wxEVT_MENU, &DrillFrame::OnDeleteSet, this, 301);
    Bind(wxEVT_BUTTON, &DrillFrame::OnDeleteSet, this, 301);
    Bind(wxEVT_MENU, &DrillFrame::OnConvertSubsetToSet, this, 303);
    Bind(wxEVT_BUTTON, &DrillFrame::OnConvertSubsetToSet, this, 303);
    Bind(wxEVT_MENU, &DrillFrame::OnInsertSubset, this, 304);
    Bind(wxEVT_BUTTON, &DrillFrame::OnInsertSubset, this, 304);
    Bind(wxEVT_BUTTON, &DrillFrame::OnFirstSet, this, 102);
    Bind(wxEVT_BUTTON, &DrillFrame::OnLastSet, this, 103);
    Bind(wxEVT_BUTTON, &DrillFrame::OnPrependSet, this, 1214);
    Bind(wxEVT_MENU, &DrillFrame::OnConvertSetToSubset, this, 302);
    Bind(wxEVT_MENU, &DrillFrame::OnRemoveSelectedFromSubset, this, 315);
    Bind(wxEVT_MENU, &DrillFrame::OnCropSelectedFromSubset, this, 316);

    Bind(wxEVT_MENU, &DrillFrame::OnZoomIn, this, 1020, 1022);
    Bind(wxEVT_MENU, &DrillFrame::OnZoomOut, this, 1023, 1025);
    for (int id : {1026, 1027, 1030, 1031}) {
        Bind(wxEVT_MENU, &DrillFrame::OnShortcut, this, id);
    }
    Bind(wxEVT_MENU, &DrillFrame::OnCameraPreset, this, 70, 79);
    for (int id : {400, 354, 321, 320, 346, 352, 325, 323, 322, 327, 342, 343, 344, 345, 350, 351, 353}) {
        Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnDisplayToggle, this, id);
    }

    prv_BindToolCommands();
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateToolMode, this, 1101, 1103);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSelectionType, this, 1150, 1152);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateViewMode, this, 700, 702);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSnap, this, 413, 415);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateMenuFile, this, 1202);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateMenuFile, this, 16002);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateEditCommands, this, 5007, 5037);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateEditCommands, this, 340, 341);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSetCommands, this, 100, 101);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSetCommands, this, 300, 304);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSetCommands, this, 315, 316);
}
