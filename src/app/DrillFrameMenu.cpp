// The menu bar, the "Recently Loaded" upkeep and the table that maps every command id to its handler.
#include "app/DrillFrame.h"
#include "timeline/DrillMediaCtrl.h"

#include "app/Cadenzia.h"
#include "app/FrameUtilities.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/FieldSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "view/CommandIds.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

namespace {

// The recent drill's label: its file name with extension.
wxString RecentLabel(const wxString& path) { return wxFileName(path).GetFullName(); }

}  // namespace

// Builds the whole menu bar from the prv_Create…Menu helpers and attaches it to the frame. Append
// order is the left-to-right order on screen. Each helper hands back a new wxMenu that the bar
// owns once it is appended, so no menu here may be deleted by hand or appended to a second bar.
void DrillFrame::CreateMenu() {
    _menuBar = new wxMenuBar;
    _menuBar->Append(prv_CreateFileMenu(), _("&File"));
    _menuBar->Append(prv_CreateEditMenu(), _("&Edit"));
    _menuBar->Append(prv_CreateSelectionMenu(), _("&Selection"));
    _menuBar->Append(prv_CreateDrillMenu(), _("D&rill"));
    _menuBar->Append(prv_CreateFormsMenu(), _("For&ms"));
    _menuBar->Append(prv_CreatePerformerMenu(), _("&Performer"));
    _menuBar->Append(prv_CreateDesignMenu(), _("&Design"));
    _menuBar->Append(prv_CreatePlaybackMenu(), _("Playb&ack"));
    _menuBar->Append(prv_CreateViewMenu(), _("&View"));
    _menuBar->Append(prv_CreateHelpMenu(), _("&Help"));
    // Runs after the last Append so that it is given the complete bar, and before SetMenuBar
    // attaches that bar to the frame.
    FreeMenuMnemonics(_menuBar);
    SetMenuBar(_menuBar);
}

// Builds the File menu. In this and the other builders, the text after the tab in a label is the
// accelerator, which wxWidgets parses and binds to the same command id as the item. A key
// combination should therefore be changed in the label, and it must not clash with one used in
// another menu.
wxMenu* DrillFrame::prv_CreateFileMenu() {
    auto* file = new wxMenu;
    file->Append(cdz::kCmdNewDrill, _("New") + "\tCtrl-Shift-Alt-N", _("New Drill"));
    file->Append(cdz::kCmdOpen, _("Open") + "\tCtrl-O", _("Open Drill File"));
    // The submenu belongs to the File menu from here on. The _recentMenu pointer that
    // prv_CreateRecentMenu stores stays usable only as long as the menu bar lives.
    file->AppendSubMenu(prv_CreateRecentMenu(), _("Recently Loaded"), wxEmptyString);
    // Here the shortcut sits inside the translated string, while the lines that add it with + keep
    // it outside. Changing a shortcut inside _() also changes the lookup key, so existing
    // translations of that label stop matching until the catalogues are updated.
    file->Append(cdz::kCmdSave, _("Save\tCtrl-S"), _("Save Current Drill"));
    file->Append(cdz::kCmdSaveAs, _("Save As") + "\tCtrl-Shift-S", _("Save Current Drill"));
    file->AppendSeparator();
    file->Append(cdz::kCmdWizard, _("Wizard") + "\tHome");
    file->AppendSeparator();
    file->Append(cdz::kCmdExportProduction, _("Export Production") + "\tCtrl-E",
                 _("Prepare this production for sharing"));
    file->Append(cdz::kCmdExportShow, _("Export Show\tCtrl-Shift-E"), _("Prepare your show for sharing"));
    file->Append(cdz::kCmdExportJson, _("Export JSON\tCtrl-Shift-J"), _("Export drill in JSON format"));
    file->Append(cdz::kCmdImportJson, _("Import JSON"), _("Import drill in JSON format"));
    file->AppendSeparator();
    file->Append(cdz::kCmdLoadMedia, _("Load Music") + "\tCtrl-Shift-M", _("Load a Piece of Music"));
    file->Append(cdz::kCmdSyncMusic, _("Sync Music") + "\tCtrl-M", _("Sync Music with the Drill"));
    file->AppendSeparator();
    file->Append(cdz::kCmdPageSetup, _("Page Set&up...") + "\tCtrl-U", _("Page setup"));
    file->Append(cdz::kCmdPrintPreview, _("Print Pre&view") + "\tCtrl-Alt-P", _("Print Preview"));
    file->Append(cdz::kCmdPreviewDotSheets, _("Preview Dot Sheets") + "\tCtrl-D", _("Preview Dot Sheets"));
    // wxWidgets accepts both + and - between the parts of an accelerator, so Ctrl+P here and
    // Ctrl-S above are parsed in the same way.
    file->Append(cdz::kCmdPrint, _("&Print\tCtrl+P"));
    file->Append(cdz::kCmdPrintToPdf, _("Print to PDF\tCtrl-Alt+F"));
    file->AppendSeparator();
    file->Append(cdz::kToolShowManager, _("Show Manager") + "\tCtrl-1");
    file->Append(cdz::kCmdLanguage, _("Language") + "\tCtrl-Alt-l");
    file->AppendSeparator();
    file->Append(cdz::kCmdExit, _("E&xit\tAlt-X"), _("Quit Cadenzia"));
    return file;
}

// The last drills opened, newest first.
wxMenu* DrillFrame::prv_CreateRecentMenu() {
    // Kept in a member because OnUpdateMenuFile relabels and extends this menu later. It does not
    // own the menu.
    _recentMenu = new wxMenu;
    AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
    // The limit of five is repeated in OnUpdateMenuFile. Raising it means changing both loops and
    // keeping enough consecutive free ids after kCmdRecentFirst, since entry i uses
    // kCmdRecentFirst + i.
    for (int i = 0; i < 5; ++i) {
        const wxString path = admin->GetRecentDrill(i);
        // An empty entry is only the end of a short list (a fresh home has none): nothing is missing.
        if (path.empty()) {
            break;
        }
        // A file that has gone is logged but still gets its entry. Skipping it would leave a gap
        // in the ids, and position i in the menu would no longer equal index i in the settings,
        // which OnUpdateMenuFile relies on.
        if (!wxFileExists(path)) {
            wxLogWarning("DrillFrame::CreateMenu recent opened file doesn't exist. File=%s", path);
        }
        // With three stored paths the entries get kCmdRecentFirst, + 1 and + 2, and the loop ends
        // at i = 3. The label shows only the file name, so the full path goes into the help
        // string, where two files of the same name in different folders can be told apart.
        _recentMenu->Append(cdz::kCmdRecentFirst + i, RecentLabel(path), path);
    }
    return _recentMenu;
}

wxMenu* DrillFrame::prv_CreateEditMenu() {
    // Stored in a member, unlike most of the menus here, but still owned by the menu bar after
    // CreateMenu has appended it.
    _editMenu = new wxMenu;
    _editMenu->Append(cdz::kCmdUndo, _("Undo\tCtrl-z"), _("Undo Last Action"));
    _editMenu->Append(cdz::kCmdRedo, _("Redo\tCtrl-y"), _("Redo Action"));
    _editMenu->AppendSeparator();
    _editMenu->Append(cdz::kCmdCopy, _("Copy\tCtrl-c"), _("Copy Selected Form/Performers"));
    _editMenu->Append(cdz::kCmdPaste, _("Paste\tCtrl-v"), _("Paste the Form/Performers"));
    _editMenu->AppendSeparator();
    _editMenu->Append(cdz::kCmdSelectAll, _("Select All\tCtrl-a"), _("Select All Forms/Performers"));
    _editMenu->AppendSeparator();
    auto* modes = new wxMenu;
    // Adjacent radio items form one group, and wxWidgets checks the first of them at the start. A
    // separator or a plain item placed between them would split the group and allow two modes to
    // be checked at once.
    modes->AppendRadioItem(cdz::kToolModePaths, _("Path Mode") + "\tAlt-1", _("Edit Performer Paths"));
    modes->AppendRadioItem(cdz::kToolModeForms, _("Form Mode") + "\tAlt-2", _("Edit Forms"));
    modes->AppendRadioItem(cdz::kToolModePerformers, _("Peformer Mode") + "\tAlt-3", _("Edit Performer Locations"));
    // Path Mode comes first and would be the checked item by default, so Performer Mode is checked
    // explicitly. Check looks the item up by id, so it has to come after the items are appended.
    modes->Check(cdz::kToolModePerformers, true);
    _editMenu->AppendSubMenu(modes, _("Selection Mode"));
    _editMenu->AppendSeparator();
    _editMenu->Append(cdz::kCmdHideSelected, _("Hide") + "\tCtrl-H", _("Hide Selected Performers"));
    _editMenu->Append(cdz::kCmdShowAll, _("Show All") + "\tCtrl-Alt-H", _("Show All Performers"));
    _editMenu->Append(cdz::kCmdFlipHorizontal, _("Flip Horizontally\tCtrl-Shift-H"));
    _editMenu->Append(cdz::kCmdFlipVertical, _("Flip Vertically\tCtrl-Shift-V"));
    _editMenu->AppendSeparator();
    auto* snap = new wxMenu;
    // These ids come from FieldSettings instead of CommandIds.h, yet they share the frame's single
    // id space with the cdz ids. A value that overlaps a command id would send one menu item to
    // the handler of another.
    snap->AppendRadioItem(FieldSettings::kSnapWhole, _("&Snap to 1 pace") + "\tCtrl-Alt-1", _("Snap to 1 Pace"));
    snap->AppendRadioItem(FieldSettings::kSnapHalf, _("&Snap to 1/2 pace") + "\tCtrl-Alt-2", _("Snap to 1/2 Pace"));
    snap->AppendRadioItem(FieldSettings::kSnapQuarter, _("&Snap to 1/4 pace") + "\tCtrl-Alt-3", _("Snap to 1/4 Pace"));
    _editMenu->AppendSubMenu(snap, _("Snap To.."));
    _editMenu->Append(cdz::kToolOptions, _("Options..") + "\tCtrl-Alt-O", _("Options"));
    return _editMenu;
}

wxMenu* DrillFrame::prv_CreateSelectionMenu() {
    auto* selection = new wxMenu;
    selection->Append(cdz::kToolGroups, _("Groups") + "\tCtrl-g", _("Open Group Editor Tool"));
    selection->Append(cdz::kToolOrdering, _("Ordering") + "\tCtrl-4", _("Change the Order of Current Selection"));
    selection->AppendSeparator();
    // These three items form one radio group, with Rectangle checked at first because it is
    // appended first. The commands reach OnSelectionType as an id range, and OnUpdateSelectionType
    // is bound to the same range.
    selection->AppendRadioItem(cdz::kCmdSelectRectangle, _("Rectangle") + "\tAlt-4", _("Rectangle Selection"));
    selection->AppendRadioItem(cdz::kCmdSelectLasso, _("Lasso") + "\tAlt-5", _("Lasso Selection"));
    selection->AppendRadioItem(cdz::kCmdSelectProximity, _("Proximity") + "\tAlt-6", _("Proximity Selection"));
    return selection;
}

wxMenu* DrillFrame::prv_CreateDrillMenu() {
    auto* drill = new wxMenu;
    drill->Append(cdz::kCmdNextSet, _("Next Set") + "\tCtrl+]", _("Move to the Next Set"));
    drill->Append(cdz::kCmdPreviousSet, _("Previous Set") + "\tCtrl+[", _("Move to the Previous Set"));
    drill->AppendSeparator();
    drill->Append(cdz::kToolSetProperties, _("Set Properties") + "\tCtrl-5", _("Edit Set Properties"));
    drill->AppendSeparator();
    drill->Append(cdz::kCmdAddSet, _("&Add") + "\tCtrl-N", _("Add a set after the current last Set"));
    drill->Append(cdz::kCmdDeleteSet, _("&Delete") + "\tCtrl-J", _("Delete current Set or Subset"));
    drill->Append(cdz::kCmdInsertSubset, _("&Insert Subset") + "\tCtrl-Alt-N", _("Insert Subset"));
    drill->AppendSeparator();
    drill->Append(cdz::kCmdConvertSetToSubset, _("&Convert to Subset") + "\tCtrl-Alt-K", _("Convert Set to Subset"));
    drill->Append(cdz::kCmdConvertSubsetToSet, _("Conver&t to Set") + "\tCtrl-K", _("Convert Subset to Set"));
    drill->AppendSeparator();
    drill->Append(cdz::kCmdRemoveSelectedFromSubset, _("&Remove Selected From Subset") + "\tCtrl-Q",
                  _("Remove Selected Performers From this Subset (they will no longer have a subset here)"));
    drill->Append(cdz::kCmdCropSelectedFromSubset, _("&Crop Selected From Subset") + "\tCtrl-Alt-Q",
                  _("Keep Selected Performers on Subset, Remove all others (they will no longer have a subset here)"));
    return drill;
}

wxMenu* DrillFrame::prv_CreateFormsMenu() {
    auto* forms = new wxMenu;
    forms->Append(cdz::kToolFormBezier, _("Multi-Curve") + "\tAlt-M", _("Open Multi-Curve Tool"));
    forms->Append(cdz::kToolFormLine, _("Line") + "\tAlt-L", _("Open Line Tool"));
    forms->Append(cdz::kToolFormCircle, _("Circle") + "\tAlt-C", _("Open Circle Tool"));
    forms->Append(cdz::kToolFormArc, _("Arc") + "\tAlt-A", _("Open Arc Tool"));
    forms->Append(cdz::kToolFormBlock, _("Block") + "\tAlt-B", _("Open Block Tool"));
    forms->Append(cdz::kToolFormClone, _("Clone"), _("Open Clone Tool"));
    forms->AppendSeparator();
    forms->Append(cdz::kCmdSaveForms, _("Save Forms") + "\tAlt-S", _("Save Selected Forms"));
    forms->Append(cdz::kCmdLoadForms, _("Load Forms") + "\tAlt-O", _("Load Forms"));
    return forms;
}

wxMenu* DrillFrame::prv_CreatePerformerMenu() {
    auto* performer = new wxMenu;
    performer->Append(cdz::kToolPerformerEditor, _("Performer Editor") + "\tCtrl-Alt-2",
                      _("Edit Performer Properties"));
    performer->Append(cdz::kToolNewPerformer, _("Add Performer") + "\tCtrl-2", _("Open Add Performer Tool"));
    performer->Append(cdz::kCmdDeleteSelectedPerformers, _("Delete Selected Performer") + "\tDelete",
                      _("Delete the Selected Performer"));
    performer->AppendSeparator();
    performer->Append(cdz::kToolPerformanceDetail, _("Performance Detail (Events)") + "\tCtrl-Shift-1",
                      _("Open Performance Detail (Events) Editor"));
    performer->Append(cdz::kToolPerformerLabel, _("Labels") + "\tCtrl-3", _("Open Performer Labels Tool"));
    performer->AppendSeparator();
    performer->Append(cdz::kToolSwitchPerformer, _("Switch Performer") + "\tCtrl-7", _("Open Switch Performer Tool"));
    performer->Append(cdz::kCmdRevertPerformer, _("Revert Performer") + "\tCtrl-R", _("Open Revert Tool"));
    performer->AppendSeparator();
    performer->Append(cdz::kToolRotatePath, _("Rotate Path") + "\tAlt-R", _("Open Rotate Path Tool"));
    performer->Append(cdz::kToolFollowLeader, _("Follow Leader") + "\tAlt-F", _("Open Follow the Leader Tool"));
    const Cadenzia* app = GetCadenziaApp();
    // The feature flag is read once, while the menu is being built, so switching it later does not
    // add or remove the item until the menu is built again. Without an application object the item
    // is left out.
    if (app != nullptr && app->IsFeatureEnabled("ENABLE_CASCADE_TOOL")) {
        performer->Append(cdz::kToolCascade, _("Cascade Stepoff and Halt\tAlt-C"), _("Open Cascade Tool"));
    }
    return performer;
}

wxMenu* DrillFrame::prv_CreateDesignMenu() {
    auto* design = new wxMenu;
    design->Append(cdz::kToolCanvasEditor, _("Canvas Editor") + "\tCtrl-Shift-2", _("Open Canvas Editor"));
    design->Append(cdz::kToolUniformEditor, _("Uniform Editor") + "\tCtrl-Shift-3", _("Edit & Save Uniforms"));
    design->Append(cdz::kToolFlagEditor, _("Flag Editor") + "\tCtrl-Shift-4", _("Open Flag Editor"));
    design->Append(cdz::kToolProps, _("Props") + "\tCtrl-Shift-5", _("Open Prop Editor"));
    design->Append(cdz::kToolDrumEditor, _("Drum Editor") + "\tCtrl-Shift-6", _("Open Drum Editor"));
    return design;
}

wxMenu* DrillFrame::prv_CreatePlaybackMenu() {
    auto* playback = new wxMenu;
    // Accelerator names are not case sensitive, so the lower case form used in this menu works
    // like the Ctrl-Shift form used elsewhere.
    playback->Append(cdz::kCmdPlayAll, _("Play &All\tctrl-shift-p"),
                     _("Play the entire production from the beginning"));
    playback->Append(cdz::kCmdPlayRange, _("Play &Range\t(space)"),
                     _("Play the range defined by the green and red markers in the timeline"));
    playback->AppendSeparator();
    playback->AppendCheckItem(cdz::kCmdLoop, _("&Loop\tctrl-l"), _("Toggle the looping of the current playback"));
    playback->AppendSeparator();
    // The two speeds are check items and not a radio pair because both may be off at once, which a
    // radio group does not allow. The menu itself does not keep them apart: ticking one leaves the
    // tick on the other as it was.
    playback->AppendCheckItem(cdz::kCmdTurtleSpeed, _("&Turtle Speed\tctrl-t"),
                              _("Toggle playback at slow turtle speed"));
    playback->AppendCheckItem(cdz::kCmdBunnySpeed, _("&Bunny Speed\tctrl-b"), _("Toggle playback at fast bunny speed"));
    return playback;
}

wxMenu* DrillFrame::prv_CreateViewMenu() {
    auto* view = new wxMenu;
    auto* viewModes = new wxMenu;
    viewModes->AppendRadioItem(cdz::kView2D, _("2D") + "\tF2", _("View 2D Mode"));
    viewModes->AppendRadioItem(cdz::kView3D, _("3D") + "\tF3", _("View 3D Mode"));
    viewModes->AppendRadioItem(cdz::kViewPrintLayout, _("Print Layout") + "\tF4", _("View Print Layout"));
    // 2D is already the default as the first item of its group. The explicit check keeps it the
    // starting mode even if the items are reordered.
    viewModes->Check(cdz::kView2D, true);
    view->AppendSubMenu(viewModes, _("View Mode"));
    view->AppendCheckItem(cdz::kCmdLighting, _("Lighting") + "\tCtrl-I", _("Toggle Lighting"));
    // Setting a check mark from code sends no menu event, so OnLighting does not run here. The
    // tick only states that lighting starts switched on, and it has to agree with the view's own
    // starting state.
    view->Check(cdz::kCmdLighting, true);
    view->Append(cdz::kToolCamera, _("Camera") + "\tCtrl-Shift-9", _("Open Camera Tool"));
    view->AppendSeparator();
    view->Append(cdz::kToolCanvasUsageMapping, _("Canvas Usage"), _("Display Canvas Usage Map"));
    view->Append(cdz::kToolDisplayOptions, _("Display Options") + "\tCtrl-Shift-0", _("Set Display Options"));
    return view;
}

wxMenu* DrillFrame::prv_CreateHelpMenu() {
    auto* help = new wxMenu;
    help->Append(cdz::kCmdAbout, _("&About"), _("About Cadenzia"));
    help->Append(cdz::kCmdCredits, _("Credits"), _("Cadenzia Credits"));
    help->Append(cdz::kCmdLogSetData, _("Log Set Data"), _("Save Set data to log file"));
    help->Append(cdz::kCmdOnlineHelp, _("&Online Help") + "\tF1", _("Go to online Help"));
    return help;
}

// Runs on update events for Sync Music and for the first recent entry, and brings the recent
// submenu in line with the settings as a side effect. An empty submenu has no first entry to raise
// such an event, so the binding to Sync Music is what lets the first drill appear there. wxWidgets
// sends these events often, so the work here must stay cheap.
void DrillFrame::OnUpdateMenuFile(wxUpdateUIEvent& event) {
    if (_recentMenu != nullptr) {
        AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
        // Counts every item in the submenu, separators included. Comparing i with it is valid only
        // while the submenu holds nothing but recent entries in index order.
        const int items = static_cast<int>(_recentMenu->GetMenuItemCount());
        for (int i = 0; i < 5; ++i) {
            const wxString path = admin->GetRecentDrill(i);
            if (path.empty()) {
                break;
            }
            // Existing entries are relabelled in place and further ones appended. With two items
            // in the menu and three stored paths, i = 0 and 1 get new labels and i = 2 is appended
            // as kCmdRecentFirst + 2. The count taken before the loop stays good enough, because i
            // only grows and each later index needs an append too.
            if (i < items) {
                _recentMenu->SetLabel(cdz::kCmdRecentFirst + i, RecentLabel(path));
                _recentMenu->SetHelpString(cdz::kCmdRecentFirst + i, path);
            } else {
                _recentMenu->Append(cdz::kCmdRecentFirst + i, RecentLabel(path), path);
            }
        }
    }
    // The handler serves two ids, so the enabled state is set only for Sync Music. HasInstance is
    // tested first, which keeps Instance from being called when there is no media control; the
    // item is then disabled.
    if (event.GetId() == cdz::kCmdSyncMusic) {
        EnableUpdateUI(event, DrillMediaCtrl::HasInstance() && DrillMediaCtrl::Instance()->HasMusicFile());
    }
    // These two run for either id, so the undo buttons and the toolbar toggles are refreshed along
    // with the File menu.
    UpdateUndoButtons();
    UpdateToggleToolbar();
}

// Deliberately empty. A command event handled without Skip counts as processed, so the two ids
// bound to it end here and are not passed on to further handlers.
void DrillFrame::OnNothing(wxCommandEvent&) {}

// Connects command ids to frame methods. Bind adds to what is already there, so this should run
// once per frame. For the same event type and id, wxWidgets tries the most recently bound handler
// first, which gives the order of the two helper calls a meaning if they share an id with this
// table.
void DrillFrame::prv_BindCommandTable() {
    prv_BindPlaybackCommands();
    Bind(wxEVT_MENU, &DrillFrame::OnNothing, this, cdz::kCmdNothing);
    Bind(wxEVT_MENU, &DrillFrame::OnNothing, this, cdz::kCmdNothingToo);

    Bind(wxEVT_MENU, &DrillFrame::OnNewDrill, this, cdz::kCmdNewDrill);
    Bind(wxEVT_MENU, &DrillFrame::OnExit, this, cdz::kCmdExit);
    Bind(wxEVT_BUTTON, &DrillFrame::OnOpen, this, cdz::kCmdOpen);
    Bind(wxEVT_BUTTON, &DrillFrame::OnSave, this, cdz::kCmdSave);
    Bind(wxEVT_MENU, &DrillFrame::OnLanguage, this, cdz::kCmdLanguage);
    Bind(wxEVT_MENU, &DrillFrame::OnPageSetup, this, cdz::kCmdPageSetup);
    Bind(wxEVT_MENU, &DrillFrame::OnPrint, this, cdz::kCmdPrint);
    Bind(wxEVT_MENU, &DrillFrame::OnPrintPreview, this, cdz::kCmdPrintPreview);
    Bind(wxEVT_MENU, &DrillFrame::OnPreviewDotSheets, this, cdz::kCmdPreviewDotSheets);
    Bind(wxEVT_MENU, &DrillFrame::OnPrintToPdf, this, cdz::kCmdPrintToPdf);
    Bind(wxEVT_MENU, &DrillFrame::OnUndo, this, cdz::kCmdUndo);
    // Menu items and accelerators send wxEVT_MENU, while a wxButton with the same id sends
    // wxEVT_BUTTON. A command offered both ways needs both lines, or one of the two does nothing.
    Bind(wxEVT_BUTTON, &DrillFrame::OnUndo, this, cdz::kCmdUndo);
    Bind(wxEVT_MENU, &DrillFrame::OnRedo, this, cdz::kCmdRedo);
    Bind(wxEVT_BUTTON, &DrillFrame::OnRedo, this, cdz::kCmdRedo);
    Bind(wxEVT_MENU, &DrillFrame::OnCopy, this, cdz::kCmdCopy);
    Bind(wxEVT_MENU, &DrillFrame::OnPaste, this, cdz::kCmdPaste);
    Bind(wxEVT_MENU, &DrillFrame::OnSelectAll, this, cdz::kCmdSelectAll);
    Bind(wxEVT_MENU, &DrillFrame::OnHideSelected, this, cdz::kCmdHideSelected);
    Bind(wxEVT_MENU, &DrillFrame::OnShowAll, this, cdz::kCmdShowAll);
    // With two ids, Bind covers every id from the first to the last inclusive. The first must not
    // be greater than the last, and an id later inserted between them in CommandIds.h would also
    // land in this handler.
    Bind(wxEVT_MENU, &DrillFrame::OnFlip, this, cdz::kCmdFlipHorizontal, cdz::kCmdFlipVertical);
    // Takes no id, because it sees key presses before the focused control does. A key that the
    // handler does not pass on with Skip never reaches that control.
    Bind(wxEVT_CHAR_HOOK, &DrillFrame::OnCharHook, this);
    Bind(wxEVT_MENU, &DrillFrame::OnDeleteSelectedPerformers, this, cdz::kCmdDeleteSelectedPerformers);
    Bind(wxEVT_MENU, &DrillFrame::OnLogSetData, this, cdz::kCmdLogSetData);
    Bind(wxEVT_MENU, &DrillFrame::OnOnlineHelp, this, cdz::kCmdOnlineHelp);
    Bind(wxEVT_MENU, &DrillFrame::OnConvertForm, this, cdz::kCmdConvertForm);
    Bind(wxEVT_MENU, &DrillFrame::OnSaveProductionInfoTest, this, cdz::kCmdSaveProductionInfoTest);
    Bind(wxEVT_MENU, &DrillFrame::OnLighting, this, cdz::kCmdLighting);
    Bind(wxEVT_MENU, &DrillFrame::OnAbout, this, cdz::kCmdAbout);
    Bind(wxEVT_MENU, &DrillFrame::OnCredits, this, cdz::kCmdCredits);
    Bind(wxEVT_MENU, &DrillFrame::OnSyncMusic, this, cdz::kCmdSyncMusic);

    // The range begins with Performers although the menu lists Paths first, since the bounds
    // follow the numeric order of the ids and not the order on screen. The same holds for the view
    // modes below, which run from Print Layout to 2D.
    Bind(wxEVT_MENU, &DrillFrame::OnToolMode, this, cdz::kToolModePerformers, cdz::kToolModePaths);
    Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnToolMode, this, cdz::kToolModePerformers, cdz::kToolModePaths);
    Bind(wxEVT_MENU, &DrillFrame::OnViewMode, this, cdz::kViewPrintLayout, cdz::kView2D);
    Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnViewMode, this, cdz::kViewPrintLayout, cdz::kView2D);
    Bind(wxEVT_MENU, &DrillFrame::OnSelectionType, this, cdz::kCmdSelectRectangle, cdz::kCmdSelectProximity);
    Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnSelectionType, this, cdz::kCmdSelectRectangle, cdz::kCmdSelectProximity);
    // The command range reaches up to kSnapNone, while the menu offers whole, half and quarter
    // only, and the update binding further down likewise stops at kSnapQuarter.
    Bind(wxEVT_MENU, &DrillFrame::OnSnapTo, this, FieldSettings::kSnapWhole, FieldSettings::kSnapNone);

    Bind(wxEVT_MENU, &DrillFrame::OnNextSet, this, cdz::kCmdNextSet);
    Bind(wxEVT_BUTTON, &DrillFrame::OnNextSet, this, cdz::kCmdNextSet);
    Bind(wxEVT_MENU, &DrillFrame::OnPreviousSet, this, cdz::kCmdPreviousSet);
    Bind(wxEVT_BUTTON, &DrillFrame::OnPreviousSet, this, cdz::kCmdPreviousSet);
    Bind(wxEVT_MENU, &DrillFrame::OnAddSet, this, cdz::kCmdAddSet);
    Bind(wxEVT_BUTTON, &DrillFrame::OnAddSet, this, cdz::kCmdAddSet);
    Bind(wxEVT_MENU, &DrillFrame::OnDeleteSet, this, cdz::kCmdDeleteSet);
    Bind(wxEVT_BUTTON, &DrillFrame::OnDeleteSet, this, cdz::kCmdDeleteSet);
    Bind(wxEVT_MENU, &DrillFrame::OnConvertSubsetToSet, this, cdz::kCmdConvertSubsetToSet);
    Bind(wxEVT_BUTTON, &DrillFrame::OnConvertSubsetToSet, this, cdz::kCmdConvertSubsetToSet);
    Bind(wxEVT_MENU, &DrillFrame::OnInsertSubset, this, cdz::kCmdInsertSubset);
    Bind(wxEVT_BUTTON, &DrillFrame::OnInsertSubset, this, cdz::kCmdInsertSubset);
    // The timeline's buttons reach the frame as menu commands.
    Bind(wxEVT_MENU, &DrillFrame::OnFirstSet, this, cdz::kCmdFirstSet);
    Bind(wxEVT_BUTTON, &DrillFrame::OnFirstSet, this, cdz::kCmdFirstSet);
    Bind(wxEVT_MENU, &DrillFrame::OnLastSet, this, cdz::kCmdLastSet);
    Bind(wxEVT_BUTTON, &DrillFrame::OnLastSet, this, cdz::kCmdLastSet);
    Bind(wxEVT_MENU, &DrillFrame::OnPrependSet, this, cdz::kCmdPrependSet);
    Bind(wxEVT_BUTTON, &DrillFrame::OnPrependSet, this, cdz::kCmdPrependSet);
    Bind(wxEVT_MENU, &DrillFrame::OnConvertSetToSubset, this, cdz::kCmdConvertSetToSubset);
    Bind(wxEVT_MENU, &DrillFrame::OnRemoveSelectedFromSubset, this, cdz::kCmdRemoveSelectedFromSubset);
    Bind(wxEVT_MENU, &DrillFrame::OnCropSelectedFromSubset, this, cdz::kCmdCropSelectedFromSubset);

    Bind(wxEVT_MENU, &DrillFrame::OnZoomIn, this, cdz::kCmdZoomInLarge, cdz::kCmdZoomInSmall);
    Bind(wxEVT_MENU, &DrillFrame::OnZoomOut, this, cdz::kCmdZoomOutLarge, cdz::kCmdZoomOutSmall);
    // Listed one by one, so these ids need not be consecutive. All entries in the braces must have
    // the same type for the loop to compile.
    for (int id :
         {cdz::kCmdStepCountForward, cdz::kCmdStepCountBack, cdz::kCmdTogglePlayback, cdz::kCmdSwitchToolMode}) {
        Bind(wxEVT_MENU, &DrillFrame::OnShortcut, this, id);
    }
    Bind(wxEVT_MENU, &DrillFrame::OnCameraPreset, this, cdz::kCmdCameraPresetFirst, cdz::kCmdCameraPresetLast);
    for (int id : {cdz::kCmdToggleGrid, cdz::kCmdToggleSnap, cdz::kCmdTogglePathsFrom, cdz::kCmdTogglePathsTo,
                   cdz::kCmdTogglePathColours, cdz::kCmdToggleAllPaths, cdz::kCmdToggleForms, cdz::kCmdToggleLabels,
                   cdz::kCmdToggleGroups, cdz::kCmdTogglePerformerStyle, cdz::kCmdTogglePerformers,
                   cdz::kCmdToggleProps, cdz::kCmdToggleEquipment, cdz::kCmdToggleCanvasTextures,
                   cdz::kCmdTogglePaperMode, cdz::kCmdToggleFollowPerformer, cdz::kCmdToggleScenery}) {
        // Bound for toggle buttons only. A menu item or accelerator using one of these ids would
        // send wxEVT_MENU and would not arrive at OnDisplayToggle through this binding.
        Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnDisplayToggle, this, id);
    }

    prv_BindToolCommands();
    // The update bindings from here on set the state of items and buttons, not their action. Their
    // ranges should match the command ranges above, or a control may work while its checked or
    // enabled state is no longer kept up to date.
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateToolMode, this, cdz::kToolModePerformers, cdz::kToolModePaths);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSelectionType, this, cdz::kCmdSelectRectangle, cdz::kCmdSelectProximity);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateViewMode, this, cdz::kViewPrintLayout, cdz::kView2D);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSnap, this, FieldSettings::kSnapWhole, FieldSettings::kSnapQuarter);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateMenuFile, this, cdz::kCmdSyncMusic);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateMenuFile, this, cdz::kCmdRecentFirst);
    // The Edit commands are covered by two ranges, Undo to Select All and Hide to Show All. An id
    // moved out of these spans in CommandIds.h silently loses its update handler.
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateEditCommands, this, cdz::kCmdUndo, cdz::kCmdSelectAll);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateEditCommands, this, cdz::kCmdHideSelected, cdz::kCmdShowAll);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSetCommands, this, cdz::kCmdNextSet, cdz::kCmdPreviousSet);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSetCommands, this, cdz::kCmdAddSet, cdz::kCmdInsertSubset);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdateSetCommands, this, cdz::kCmdRemoveSelectedFromSubset,
         cdz::kCmdCropSelectedFromSubset);
}
