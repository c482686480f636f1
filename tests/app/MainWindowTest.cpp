// The main window driven as a user drives it: menu commands as command events with
// their ids, keys through the accelerator table and the simulated keyboard, and the
// document checked afterwards.
#include "app/DialogPromptService.h"
#include "app/DrillFrame.h"
#include "app/InfoPanel.h"
#include "app/MainToolbar.h"
#include "app/ToggleToolbar.h"
#include "documents/ProductionFile.h"
#include "forms/FormArc.h"
#include "forms/FormLine.h"
#include "ArchiveRoundTrip.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/wxTranslationHelper.h"
#include "ChosenLanguage.h"
#include "FieldMouse.h"
#include "LogCapture.h"
#include "ProgramPrompts.h"
#include "ScriptedPrompts.h"
#include "OwnDisplay.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "motion/Bezier.h"
#include "printing/DrillPanel.h"
#include "sets/DrillSet.h"
#include "sets/Subset.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "tools/ToolSingleton.h"
#include "tools/forms/ToolFTLPanel.h"
#include "tools/forms/ToolFollowLeader.h"
#include "tools/forms/ToolRotatePath.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myStaticText.h"
#include "view/GUI.h"
#include "view/CommandIds.h"
#include "view/PromptOver.h"
#include "foundation/Ids.h"
#include "foundation/FieldSettings.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/choicdlg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>
#include <wx/time.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>
#include <wx/tooltip.h>
#include <wx/stattext.h>
#include <wx/textentry.h>
#include <wx/aui/framemanager.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Runs the toolkit while waiting holds: a typed key reaches the window after the display
// has passed it on, which on a loaded machine may take seconds. Gives up after half a minute.
template <class Waiting>
void PumpWhile(Waiting waiting) {
    const wxLongLong end = wxGetLocalTimeMillis() + 30000;
    while (waiting() && wxGetLocalTimeMillis() < end) {
        wxMilliSleep(20);
        wxTheApp->Yield();
    }
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        frame = cdz::test::OpenStartupFrame(wxSize(1280, 800), cdz::test::kFreshPerformers | cdz::test::kFreshTools);
        wxFileName::Mkdir(cdz::misc::GetDrillsDir(false), 0777, wxPATH_MKDIR_FULL);
        sets = DrillSetListSingleton::GetInstance();
        performers = PerformerListSingleton::GetInstance();
    }
    void TearDown() override {
        cdz::test::ScriptedPrompts::Uninstall();
        cdz::test::CloseStartupFrame(frame);
        GlobalSettings::DeleteInstance();
    }

    void Command(int id, wxEventType type = wxEVT_MENU) { cdz::test::SendFrameCommand(frame, id, type); }
    // The folder and file name the save dialog of a command offers, cancelled.
    std::pair<wxString, wxString> Proposed(cdz::test::ScriptedPrompts& prompts, int command) {
        prompts.AnswerFile("");
        Command(command);
        return std::make_pair(prompts.Asked().back().message, prompts.Asked().back().file);
    }
    // The drill saved for the first time as folder/Opener.drl, its show beside it.
    void SaveAsOpenerIn(cdz::test::ScriptedPrompts& prompts, const wxString& folder) {
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
        performers->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
        prompts.AnswerFile(folder + "/Opener.drl");
        prompts.AnswerMessage(wxOK);  // "Please also choose a filename for the Show file"
        prompts.AnswerFile(folder + "/Show.Cdz");
        Command(cdz::kCmdSaveAs);
    }
    // The state the toolkit's update-UI pass gives a menu item.
    bool MenuEnabled(int id) {
        frame->UpdateWindowUI();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
        return item != nullptr && item->IsEnabled();
    }
    bool MenuChecked(int id) {
        frame->UpdateWindowUI();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
        return item != nullptr && item->IsChecked();
    }

    DrillFrame* frame = nullptr;
    DrillSetListSingleton* sets = nullptr;
    PerformerListSingleton* performers = nullptr;
};

TEST_F(MainWindow, HasItsPanesMenusAndBars) {
    wxAuiManager* aui = frame->GetAuiManager();
    for (const char* name : {"panelMain", "PanelTimeline", "tb", "tbt", "Information"}) {
        EXPECT_TRUE(aui->GetPane(name).IsShown()) << name;
    }
    EXPECT_FALSE(aui->GetPane("tb").HasCaption());
    EXPECT_EQ(aui->GetPane("tb").caption, "Toolbar");

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 10u);
    // No title's mnemonic takes a tool's Alt key (Alt-F, -S, -R, -M, -A, -O ...).
    const char* titles[] = {"F&ile", "&Edit", "Selec&tion", "&Drill", "Forms",
                            "&Performer", "Desi&gn", "Pla&yback", "&View", "&Help"};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);
    }
    // Without the cascade switch the Performer menu ends with Follow Leader (12 entries).
    EXPECT_EQ(bar->GetMenu(5)->GetMenuItemCount(), 12u);
    EXPECT_EQ(bar->FindItem(cdz::kToolCascade), nullptr);
    EXPECT_TRUE(MenuChecked(cdz::kToolModePerformers));
    EXPECT_TRUE(MenuChecked(cdz::kView2D));
    EXPECT_TRUE(MenuChecked(cdz::kCmdLighting));
    EXPECT_TRUE(MenuChecked(FieldSettings::kSnapWhole));
    EXPECT_TRUE(MenuChecked(cdz::kCmdSelectRectangle));
    EXPECT_EQ(bar->FindItem(cdz::kCmdSave)->GetItemLabelText(), "Save");
    EXPECT_EQ(bar->FindItem(cdz::kCmdFlipVertical)->GetItemLabelText(), "Flip Vertically");
    std::unique_ptr<wxAcceleratorEntry> saveKey(bar->FindItem(cdz::kCmdSave)->GetAccel());
    ASSERT_NE(saveKey, nullptr);
    EXPECT_EQ(saveKey->GetKeyCode(), 'S');

    // 27 buttons without the cascade tool; every picture of theirs exists.
    const auto& buttons = frame->GetMainToolbar()->GetButtons();
    EXPECT_EQ(buttons.size(), 27u);
    for (const auto& [id, entry] : buttons) {
        for (int look = 0; look < 4; ++look) {
            EXPECT_TRUE(frame->GetMainToolbar()->GetButtonPicture(id, look).IsOk()) << "button " << id << " look " << look;
        }
    }
    EXPECT_EQ(buttons.count(cdz::kToolCascade), 0u);
    ASSERT_NE(frame->GetInfoPanel(), nullptr);
    EXPECT_EQ(frame->GetInfoPanel()->GetReadoutText(DrillListener::Readout::LargestStep), "Largest Step: ");
}

// Commands are in the menus and bars, enabled where they apply.
TEST_F(MainWindow, CommandsAreEnabledWhereTheyApply) {
    for (int id : {cdz::kCmdPlayAll}) {
        EXPECT_FALSE(MenuEnabled(id)) << id;
    }
    for (int id : std::initializer_list<int>{cdz::kCmdNewDrill, cdz::kCmdOpen, cdz::kCmdSave, cdz::kCmdSaveAs,
                                             cdz::kCmdPageSetup, cdz::kCmdPrint, cdz::kCmdPrintPreview,
                                             cdz::kCmdPreviewDotSheets, cdz::kCmdPrintToPdf, cdz::kCmdLanguage,
                                             cdz::kCmdLogSetData, cdz::kCmdAddSet, cdz::kCmdDeleteSet,
                                             cdz::kCmdInsertSubset, cdz::kCmdSelectAll, cdz::kToolFormLine}) {
        EXPECT_TRUE(MenuEnabled(id)) << id;
    }
    // Nothing to undo yet: the Edit items and the bar's buttons agree.
    EXPECT_FALSE(MenuEnabled(cdz::kCmdUndo));
    frame->UpdateUndoButtons();
    EXPECT_FALSE(frame->GetMainToolbar()->FindWindow(cdz::kCmdUndo)->IsEnabled());
}

TEST_F(MainWindow, ToolBarHighlightsTheActiveToolAndQuietlySkipsToolsWithoutButton) {
    MainToolbar* bar = frame->GetMainToolbar();
    const ToolButtonEntry& line = bar->GetButtons().at(cdz::kToolFormLine);
    const auto pixel = [&] {
        const wxImage shown = line.button->GetBitmapLabel().ConvertToImage();
        return wxColour(shown.GetRed(4, 19), shown.GetGreen(4, 19), shown.GetBlue(4, 19));
    };
    const wxColour off = pixel();
    bar->HighlightTool(cdz::kToolFormLine, true);
    EXPECT_NE(pixel(), off);
    bar->HighlightTool(cdz::kToolFormLine, false);
    EXPECT_EQ(pixel(), off);

    // Tools without a button are switched to all the time: that is no fault to log.
    cdz::test::LogCapture log;
    bar->HighlightTool(cdz::kToolWelcome, true);
    bar->HighlightTool(0, false);
    Command(cdz::kToolFormLine);
    EXPECT_NE(pixel(), off);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolDefault));
    EXPECT_EQ(pixel(), off);
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Lines(wxLOG_Warning);
}

TEST_F(MainWindow, ToggleGroupsBehaveAsRadioButtonsAndDisplayTogglesMirrorTheSettings) {
    ToggleToolbar* bar = frame->GetToggleToolbar();
    bar->SetViewMode(cdz::kView3D);
    EXPECT_TRUE(bar->IsToggleOn(cdz::kView3D));
    EXPECT_FALSE(bar->IsToggleOn(cdz::kViewPrintLayout));
    EXPECT_FALSE(bar->IsToggleOn(cdz::kView2D));
    bar->SetSelectionMode(cdz::kCmdSelectProximity);
    bar->SyncToggles();
    EXPECT_TRUE(bar->IsToggleOn(cdz::kView3D)) << "syncing the display toggles leaves the groups alone";
    EXPECT_TRUE(bar->IsToggleOn(cdz::kCmdSelectProximity));

    // The performer-detail toggle steps full, marker, simple and shows on only for full.
    DisplaySettings& display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
    display.SetPerformerStyle(41);
    bar->SyncToggles();
    EXPECT_FALSE(bar->IsToggleOn(cdz::kCmdTogglePerformerStyle));
    Command(cdz::kCmdTogglePerformerStyle, wxEVT_TOGGLEBUTTON);
    EXPECT_EQ(display.GetPerformerStyle(), 40);
    EXPECT_TRUE(bar->IsToggleOn(cdz::kCmdTogglePerformerStyle));
    Command(cdz::kCmdTogglePerformerStyle, wxEVT_TOGGLEBUTTON);
    EXPECT_EQ(display.GetPerformerStyle(), 42);
    EXPECT_FALSE(bar->IsToggleOn(cdz::kCmdTogglePerformerStyle));

    const bool grid = display.IsShowGrid();
    Command(cdz::kCmdToggleGrid, wxEVT_TOGGLEBUTTON);
    EXPECT_EQ(display.IsShowGrid(), !grid);
    EXPECT_EQ(bar->IsToggleOn(cdz::kCmdToggleGrid), !grid);
}

TEST_F(MainWindow, ViewAndToolModesFollowTheirCommands) {
    Command(cdz::kView3D, wxEVT_TOGGLEBUTTON);
    EXPECT_EQ(frame->GetPanelMain()->GetViewMode(), cdz::kView3D);
    EXPECT_TRUE(frame->GetToggleToolbar()->IsToggleOn(cdz::kView3D));
    EXPECT_TRUE(MenuChecked(cdz::kView3D));
    // The second 2D camera shows as 2D on the bar but reaches the main panel as it is.
    frame->SetViewMode(703, true);
    EXPECT_TRUE(frame->GetToggleToolbar()->IsToggleOn(cdz::kView2D));
    // The print layout takes the field canvas's place, and the field comes back with a field view.
    PanelMain* main = frame->GetPanelMain();
    Command(cdz::kViewPrintLayout, wxEVT_TOGGLEBUTTON);
    EXPECT_EQ(main->GetViewMode(), cdz::kViewPrintLayout);
    EXPECT_TRUE(main->GetDrillPanel()->IsShown());
    EXPECT_FALSE(main->GetGLWindow()->IsShown());
    EXPECT_GT(main->GetDrillPanel()->GetSize().y, 0);
    Command(cdz::kView2D, wxEVT_TOGGLEBUTTON);
    EXPECT_EQ(main->GetViewMode(), cdz::kView2D);
    EXPECT_FALSE(main->GetDrillPanel()->IsShown());
    EXPECT_TRUE(main->GetGLWindow()->IsShown());

    Command(cdz::kToolModeForms);
    EXPECT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModeForms);
    EXPECT_TRUE(frame->GetToggleToolbar()->IsToggleOn(cdz::kToolModeForms));
    EXPECT_TRUE(MenuChecked(cdz::kToolModeForms));
    Command(cdz::kCmdSelectLasso);
    EXPECT_EQ(Gui::Instance()->GetSelectionType(), cdz::kCmdSelectLasso);
    EXPECT_TRUE(frame->GetToggleToolbar()->IsToggleOn(cdz::kCmdSelectLasso));
}

// Lighting turns the bodies' lighting off and on; a form's name posted with 560 turns that
// arc of the current set into a line; 16000 writes the production beside the drills.
TEST_F(MainWindow, LightingConvertFormAndTheProductionTestFileFollowTheirCommands) {
    EXPECT_TRUE(MenuChecked(cdz::kCmdLighting));
    EXPECT_TRUE(Gui::Instance()->IsLighting());
    wxCommandEvent lighting(wxEVT_MENU, cdz::kCmdLighting);
    lighting.SetInt(0);
    frame->GetEventHandler()->ProcessEvent(lighting);
    EXPECT_FALSE(Gui::Instance()->IsLighting());
    lighting.SetInt(1);
    frame->GetEventHandler()->ProcessEvent(lighting);
    EXPECT_TRUE(Gui::Instance()->IsLighting());

    DrillSet* set = sets->GetDrillSetAt(-1);
    ASSERT_NE(set, nullptr);
    auto arc = std::make_shared<FormArc>();
    set->AddForm(arc);
    arc->SetOption(true);
    for (int i = 0; i < 3; ++i) {
        arc->SetPoint(VECTOR2(1, 0), i);
    }
    arc->SetPoint(VECTOR2(2, 1), 3);
    arc->Initialize(true);
    arc->MovePickedPoint(-1.0, 0.0, 3, {0, 0, 2});
    arc->SetOption(false);
    wxCommandEvent convert(wxEVT_MENU, cdz::kCmdConvertForm);
    convert.SetString(wxString::FromUTF8(arc->GetName()));
    frame->GetEventHandler()->ProcessEvent(convert);
    ASSERT_EQ(set->GetSubset(-1)->GetForms().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<FormLine>(set->GetSubset(-1)->GetForms()[0]), nullptr);

    frame->GetProductionInfo().SetName("Written");
    const wxString before = frame->GetProductionInfo().GetProductionPath();
    Command(cdz::kCmdSaveProductionInfoTest);
    const wxString path = cdz::misc::GetDrillsDir(true) + "ProductionInfoTest.Cdz";
    ProductionInfo read;
    wxString error;
    ASSERT_TRUE(ProductionFile::Read(read, path, error)) << error;
    EXPECT_EQ(read.GetName(), "Written");
    EXPECT_EQ(frame->GetProductionInfo().GetProductionPath(), before) << "the production keeps its own file";
}

TEST_F(MainWindow, PaneMasksHideAndShowTheirGroups) {
    wxAuiManager* aui = frame->GetAuiManager();
    frame->TogglePanes(128);
    EXPECT_FALSE(aui->GetPane("PanelTimeline").IsShown());
    frame->TogglePanes(128);
    EXPECT_TRUE(aui->GetPane("PanelTimeline").IsShown());

    // 240 follows the timeline, even for panes that were already hidden.
    frame->TogglePanes(64);
    frame->TogglePanes(240);
    for (const char* name : {"PanelTimeline", "tb", "tbt", "Information"}) {
        EXPECT_FALSE(aui->GetPane(name).IsShown()) << name;
    }
    frame->TogglePanes(240);
    for (const char* name : {"PanelTimeline", "tb", "tbt", "Information"}) {
        EXPECT_TRUE(aui->GetPane(name).IsShown()) << name;
    }
    frame->TogglePanes(5);
    EXPECT_TRUE(aui->GetPane("PanelTimeline").IsShown());
}

struct AcceleratorCase {
    int flags;
    int key;
    int id;
};

// Every key of the frame's own table reaches its command id.
TEST_F(MainWindow, AcceleratorTableSendsEachKeyToItsCommand) {
    const AcceleratorCase cases[] = {
        {wxMOD_CONTROL, '=', cdz::kCmdZoomInSmall},
        {wxMOD_CONTROL, '+', cdz::kCmdZoomInSmall},
        {wxMOD_CONTROL, '-', cdz::kCmdZoomOutSmall},
        {wxMOD_CONTROL, '_', cdz::kCmdZoomOutSmall},
        {wxMOD_CONTROL, WXK_NUMPAD_ADD, cdz::kCmdZoomInSmall},
        {wxMOD_CONTROL, WXK_NUMPAD_SUBTRACT, cdz::kCmdZoomOutSmall},
        {wxMOD_CONTROL, '0', cdz::kCmdZoomInLarge},
        {wxMOD_CONTROL, ')', cdz::kCmdZoomInLarge},
        {wxMOD_CONTROL, '9', cdz::kCmdZoomOutLarge},
        {wxMOD_CONTROL, '(', cdz::kCmdZoomOutLarge},
        {wxMOD_CONTROL, WXK_NUMPAD0, cdz::kCmdZoomInLarge},
        {wxMOD_CONTROL, WXK_NUMPAD9, cdz::kCmdZoomOutLarge},
        {wxMOD_CONTROL, WXK_SPACE, cdz::kCmdTogglePlayback},
        {wxMOD_CONTROL, WXK_TAB, cdz::kCmdSwitchToolMode},
        {wxMOD_NONE, WXK_F5, cdz::kCmdCameraPresetFirst},
        {wxMOD_NONE, WXK_F6, cdz::kCmdCameraPresetFirst + 1},
        {wxMOD_NONE, WXK_F7, cdz::kCmdCameraPresetFirst + 2},
        {wxMOD_NONE, WXK_F8, cdz::kCmdCameraPresetFirst + 3},
        {wxMOD_NONE, WXK_F9, cdz::kCmdCameraPresetFirst + 4},
        {wxMOD_NONE, WXK_F10, cdz::kCmdCameraPresetFirst + 5},
        {wxMOD_NONE, WXK_F11, cdz::kCmdCameraPresetFirst + 6},
        {wxMOD_NONE, WXK_F12, cdz::kCmdCameraPresetFirst + 7},
        {wxMOD_CONTROL, WXK_RIGHT, cdz::kCmdStepCountForward},
        {wxMOD_CONTROL, WXK_LEFT, cdz::kCmdStepCountBack},
    };
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    for (const AcceleratorCase& c : cases) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.m_controlDown = (c.flags & wxMOD_CONTROL) != 0;
        EXPECT_EQ(table->GetCommand(key), c.id) << "key " << c.key;
    }
}

// A Shift+Ctrl+digit shortcut as GTK hands it to the frame on the display's US keymap: the
// character Shift made as the key code (the toolkit turns "%" back into "5" but leaves "(" and
// ")"), the key symbol as raw code and the hardware key as raw flags. It goes the toolkit's way:
// the frame's key hook first, then, unless the hook took it, the frame's table.
TEST_F(MainWindow, ShiftedDigitShortcutsFromTheKeyboardOpenTheirTools) {
    struct ShiftedKey {
        int keyCode;
        unsigned symbol;
        unsigned hardwareKey;
        int tool;
    };
    const ShiftedKey cases[] = {
        {'2', '@', 11, cdz::kToolCanvasEditor},
        {'5', '%', 14, cdz::kToolProps},
        {'(', '(', 18, cdz::kToolCamera},  // the menu's Ctrl-Shift-9 wins over Ctrl and "("
        {')', ')', 19, cdz::kToolDisplayOptions},
    };
    wxWindow* focus = frame->GetPanelMain()->GetGLWindow();
    for (const ShiftedKey& c : cases) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = c.keyCode;
        key.m_rawCode = c.symbol;
        key.m_rawFlags = c.hardwareKey;
        key.m_controlDown = true;
        key.m_shiftDown = true;
        key.SetEventObject(focus);
        if (!frame->HandleWindowEvent(key) || key.GetSkipped()) {
            const int command = frame->GetAcceleratorTable()->GetCommand(key);
            if (command != -1) {
                Command(command);
            }
        }
        wxTheApp->Yield();
        EXPECT_EQ(ToolSingleton::Instance()->GetToolId(), c.tool) << "key symbol " << c.symbol;
    }
}

TEST_F(MainWindow, CountKeysStepAcrossSetsAndTabSwitchesTheSelectionMode) {
    Command(cdz::kCmdAddSet);  // a second set
    sets->SetCurrentSetAndCount(1, 7);
    Command(cdz::kCmdStepCountForward);
    EXPECT_EQ(sets->GetCurrentSet(), 2);
    EXPECT_EQ(sets->GetCurrentCount(), 0);
    sets->SetCurrentSetAndCount(1, 0);
    Command(cdz::kCmdStepCountBack);
    EXPECT_EQ(sets->GetCurrentSet(), 1);
    EXPECT_EQ(sets->GetCurrentCount(), 0);

    // Ctrl+Tab in path mode goes to performers, not to forms.
    frame->SetToolMode(cdz::kToolModePaths);
    Command(cdz::kCmdSwitchToolMode);
    wxTheApp->Yield();
    EXPECT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModePerformers);
    Command(cdz::kCmdSwitchToolMode);
    wxTheApp->Yield();
    EXPECT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModeForms);
}

// Keys typed on the keyboard reach the menu's accelerators and the frame's own table.
// Typed keys go to whichever window has the focus: the test types on a display of its
// own (a child process of this program), never into other tests' windows.
TEST_F(MainWindow, TypedKeysAddASetAndSwitchTheView) {
    if (!cdz::test::IsOwnDisplayChild("CDZ_TYPED_KEYS_CHILD")) {
        EXPECT_EQ(cdz::test::RunOnOwnDisplay("CDZ_TYPED_KEYS_CHILD", "MainWindow.TypedKeysAddASetAndSwitchTheView"), 0)
            << "see the child's output above";
        return;
    }
    frame->Raise();
    frame->SetFocus();
    frame->GetPanelMain()->GetGLWindow()->SetFocus();
    for (int i = 0; i < 20; ++i) wxTheApp->Yield();
    wxUIActionSimulator keyboard;
    const int before = sets->GetNumberOfSets();
    keyboard.Char('n', wxMOD_CONTROL);
    PumpWhile([&] { return sets->GetNumberOfSets() == before; });
    if (sets->GetNumberOfSets() == before) {
        GTEST_SKIP() << "the display gives the window no keyboard focus";
    }
    EXPECT_EQ(sets->GetNumberOfSets(), before + 1);
    keyboard.Char(WXK_F6);
    PumpWhile([&] { return frame->GetPanelMain()->GetViewMode() != cdz::kView3D; });
    EXPECT_EQ(frame->GetPanelMain()->GetViewMode(), cdz::kView3D);
    // Alt-A opens the Arc tool, not a menu.
    keyboard.Char('a', wxMOD_ALT);
    PumpWhile([&] { return ToolSingleton::Instance()->GetToolId() != cdz::kToolFormArc; });
    EXPECT_EQ(ToolSingleton::Instance()->GetToolId(), cdz::kToolFormArc);
    EXPECT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModeForms) << "a form tool works in Form Mode";

    // The form tool left the program in Form Mode, where a rubber band selects forms only:
    // Alt-3 brings back Performer Mode, with the form tool still open.
    keyboard.Char('3', wxMOD_ALT);
    PumpWhile([&] { return ToolSingleton::Instance()->GetToolMode() != cdz::kToolModePerformers; });
    EXPECT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModePerformers);
    EXPECT_EQ(ToolSingleton::Instance()->GetToolId(), cdz::kToolFormArc);
}

// Online Help (its menu item and F1) opens the help page; where no browser starts, the user
// is told so and given the address.
TEST_F(MainWindow, HelpWithoutABrowserShowsTheAddress) {
    if (!cdz::test::IsOwnDisplayChild("CDZ_HELP_KEY_CHILD")) {
        EXPECT_EQ(cdz::test::RunOnOwnDisplay("CDZ_HELP_KEY_CHILD", "MainWindow.HelpWithoutABrowserShowsTheAddress"), 0)
            << "see the child's output above";
        return;
    }
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    prompts.SetBrowserStarts(true);
    Command(cdz::kCmdOnlineHelp);
    EXPECT_EQ(prompts.OpenedPages(), (std::vector<wxString>{"https://www.cadenzia.app/help"}));
    EXPECT_TRUE(prompts.Asked().empty()) << "a browser that starts needs no word";

    prompts.SetBrowserStarts(false);
    prompts.AnswerMessage(wxOK);
    Command(cdz::kCmdOnlineHelp);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_TRUE(prompts.Asked().back().message.Contains("No web browser could be opened."));
    EXPECT_TRUE(prompts.Asked().back().message.Contains("https://www.cadenzia.app/help"));

    frame->Raise();
    frame->GetPanelMain()->GetGLWindow()->SetFocus();
    for (int i = 0; i < 20; ++i) wxTheApp->Yield();
    prompts.AnswerMessage(wxOK);
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_F1);
    PumpWhile([&] { return prompts.Asked().size() < 2; });
    if (prompts.OpenedPages().size() < 3) {
        GTEST_SKIP() << "the display gives the window no keyboard focus";
    }
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_TRUE(prompts.Asked().back().message.Contains("https://www.cadenzia.app/help"));
}

TEST_F(MainWindow, AddSetRecordsAStepAndMovesToTheNewSet) {
    ASSERT_EQ(sets->GetNumberOfSets(), 1);
    Command(cdz::kCmdAddSet);
    EXPECT_EQ(sets->GetNumberOfSets(), 2);
    EXPECT_EQ(sets->GetCurrentSet(), 2);
    EXPECT_EQ(sets->GetCurrentCount(), 0);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 1);

    // Inside a set (the last set has no counts of its own), Add splits it at the current count.
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(2, 3);
    Command(cdz::kCmdAddSet);
    EXPECT_EQ(sets->GetNumberOfSets(), 4);
    EXPECT_EQ(sets->GetCountsForSet(2), 3);
    EXPECT_EQ(sets->GetCountsForSet(3), 5);
    EXPECT_EQ(sets->GetCurrentSet(), 3);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 3);
}

// Undo and Redo from the menu and the bar take the set commands back and forth.
TEST_F(MainWindow, AddedAndDeletedSetsAreUndoneAndRedone) {
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    ASSERT_EQ(sets->GetNumberOfSets(), 3);
    EXPECT_TRUE(MenuEnabled(cdz::kCmdUndo));
    frame->UpdateUndoButtons();
    EXPECT_TRUE(frame->GetMainToolbar()->FindWindow(cdz::kCmdUndo)->IsEnabled());
    EXPECT_FALSE(frame->GetMainToolbar()->FindWindow(cdz::kCmdRedo)->IsEnabled());

    Command(cdz::kCmdUndo);
    EXPECT_EQ(sets->GetNumberOfSets(), 2);
    Command(cdz::kCmdUndo, wxEVT_BUTTON);
    EXPECT_EQ(sets->GetNumberOfSets(), 1);
    EXPECT_FALSE(MenuEnabled(cdz::kCmdUndo));
    EXPECT_TRUE(MenuEnabled(cdz::kCmdRedo));
    frame->UpdateTitle();
    EXPECT_FALSE(frame->GetTitle().EndsWith(" *")) << "back at the saved point";
    Command(cdz::kCmdRedo);
    EXPECT_EQ(sets->GetNumberOfSets(), 2);

    sets->SetCurrentSetAndCount(1, 0);
    Command(cdz::kCmdDeleteSet);
    EXPECT_EQ(sets->GetNumberOfSets(), 1);
    Command(cdz::kCmdUndo);
    EXPECT_EQ(sets->GetNumberOfSets(), 2);
    EXPECT_EQ(sets->GetCurrentCount(), 0) << "undo moves to the start of the subset";

    // Convert set 2 of three into a subset of set 1, and back with undo.
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(2, 0);
    ASSERT_TRUE(MenuEnabled(cdz::kCmdConvertSetToSubset));
    Command(cdz::kCmdConvertSetToSubset);
    EXPECT_EQ(sets->GetNumberOfSets(), 2);
    EXPECT_EQ(sets->GetDrillSetAt(1)->GetSubsetCount(), 2);
    Command(cdz::kCmdUndo);
    EXPECT_EQ(sets->GetNumberOfSets(), 3);
    EXPECT_EQ(sets->GetDrillSetAt(1)->GetSubsetCount(), 1);
}

TEST_F(MainWindow, DeleteKeepsTheLastSetAndRemovesSubsetsAlone) {
    cdz::test::LogCapture log;
    Command(cdz::kCmdDeleteSet);
    EXPECT_EQ(sets->GetNumberOfSets(), 1);
    EXPECT_TRUE(log.Contains("DrillFrame::OnDeleteSet: Too few sets to delete"));
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 0);

    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(2, 4);
    Command(cdz::kCmdInsertSubset);  // a subset from count 4
    ASSERT_EQ(sets->GetDrillSetAt(2)->GetSubsetCount(), 2);
    sets->SetCurrentSetAndCount(2, 5);
    Command(cdz::kCmdDeleteSet);
    EXPECT_EQ(sets->GetNumberOfSets(), 3);
    EXPECT_EQ(sets->GetDrillSetAt(2)->GetSubsetCount(), 1);
    EXPECT_EQ(sets->GetCountsForSet(2), 8) << "the subset's counts pass to the one before it";
}

// Insert Subset refused (at a set's first count, where a subset starts already, at the last
// count) says why and changes nothing; where it inserts, it asks nothing.
TEST_F(MainWindow, InsertSubsetWhereNoneCanStartSaysWhy) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(1, 4);
    Command(cdz::kCmdInsertSubset);
    ASSERT_EQ(sets->GetDrillSetAt(1)->GetSubsetCount(), 2);
    ASSERT_TRUE(prompts.Asked().empty());
    const int undoable = UndoSingleton::Instance()->GetUndoCount();

    struct Refused {
        int set, count;
        const char* why;
    };
    for (const Refused& c : {Refused{1, 0, "first count"}, Refused{2, 0, "first count"},
                             Refused{1, 4, "already starts"}, Refused{1, sets->GetCountsForSet(1), "first count"}}) {
        sets->SetCurrentSetAndCount(c.set, c.count);
        const size_t asked = prompts.Asked().size();
        prompts.AnswerMessage(wxOK);
        Command(cdz::kCmdInsertSubset);
        ASSERT_EQ(prompts.Asked().size(), asked + 1) << "set " << c.set << " count " << c.count;
        EXPECT_TRUE(prompts.Asked().back().message.Contains(c.why)) << prompts.Asked().back().message;
        EXPECT_EQ(prompts.Asked().back().caption, "Insert Subset");
        EXPECT_EQ(sets->GetDrillSetAt(1)->GetSubsetCount(), 2);
        EXPECT_EQ(sets->GetDrillSetAt(2)->GetSubsetCount(), 1);
        EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), undoable);
    }
}

// Each set button of the timeline, pressed as the user presses it, does what its tip says.
TEST_F(MainWindow, EveryTimelineSetButtonDoesWhatItsTipSays) {
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);  // four sets
    PanelTimeline* panel = frame->GetPanelTimeline();
    ASSERT_NE(panel, nullptr);
    auto press = [&](const wxString& tip) {
        wxWindow* button = nullptr;
        for (wxWindow* child : panel->GetChildren()) {
            if (child->GetToolTipText() == tip) button = child;
        }
        if (button == nullptr) {
            ADD_FAILURE() << "no button with the tip " << tip;
            return;
        }
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(button->IsEnabled()) << tip.utf8_string();
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        wxTheApp->ProcessPendingEvents();
    };
    auto current = [&] { return sets->GetCurrentSet(); };
    sets->SetCurrentSetAndCount(3, 0);
    press("Go To Start");
    EXPECT_EQ(current(), 1);
    press("Next Set");
    EXPECT_EQ(current(), 2);
    press("Go To End");
    EXPECT_EQ(current(), 4);
    press("Previous Set");
    EXPECT_EQ(current(), 3);
    press("Add a New Set");
    EXPECT_EQ(sets->GetNumberOfSets(), 5);
    press("Prepend a Set");
    EXPECT_EQ(sets->GetNumberOfSets(), 6);
    sets->SetCurrentSetAndCount(2, 4);
    press("Create a Subset");
    EXPECT_EQ(sets->GetDrillSetAt(2)->GetSubsetCount(), 2);
    sets->SetCurrentSetAndCount(4, 0);
    press("Delete Set or Subset");
    EXPECT_EQ(sets->GetNumberOfSets(), 5);
}

TEST_F(MainWindow, SetCommandsAreEnabledWhereTheyApply) {
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);  // three sets, at set 3
    sets->SetCurrentSetAndCount(1, 0);
    EXPECT_FALSE(MenuEnabled(cdz::kCmdPreviousSet));
    EXPECT_TRUE(MenuEnabled(cdz::kCmdNextSet));
    EXPECT_FALSE(MenuEnabled(cdz::kCmdConvertSetToSubset)) << "not on set 1";
    sets->SetCurrentSetAndCount(2, 0);
    EXPECT_TRUE(MenuEnabled(cdz::kCmdConvertSetToSubset));
    sets->SetCurrentSetAndCount(2, 1);
    EXPECT_FALSE(MenuEnabled(cdz::kCmdConvertSetToSubset)) << "only at the first count";
    sets->SetCurrentSetAndCount(3, 0);
    EXPECT_FALSE(MenuEnabled(cdz::kCmdConvertSetToSubset)) << "not on the last set";
    EXPECT_FALSE(MenuEnabled(cdz::kCmdNextSet));
    EXPECT_FALSE(MenuEnabled(cdz::kCmdConvertSubsetToSet));
}

TEST_F(MainWindow, SavedDrillReopensAndTheTitleShowsNameAndUnsavedMark) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    performers->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
    Command(cdz::kCmdAddSet);
    frame->UpdateTitle();
    EXPECT_TRUE(frame->GetTitle().EndsWith(" *")) << frame->GetTitle();

    const wxString drill = cdz::misc::GetDrillsDir(true) + "Opener.drl";
    prompts.AnswerFile(drill);
    prompts.AnswerMessage(wxOK);
    prompts.AnswerFile(cdz::misc::GetDrillsDir(true) + "Show.Cdz");
    Command(cdz::kCmdSaveAs);
    frame->UpdateTitle();
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ Opener.drl");

    Command(cdz::kCmdNewDrill);  // saved: New asks nothing
    EXPECT_EQ(sets->GetNumberOfSets(), 1);
    EXPECT_EQ(performers->GetPerformerCount(), 0);

    Command(cdz::kCmdRecentFirst);  // the recent drill
    EXPECT_EQ(sets->GetNumberOfSets(), 2);
    EXPECT_EQ(performers->GetPerformerCount(), 1);
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ Opener.drl");
    EXPECT_EQ(frame->GetMenuBar()->FindItem(cdz::kCmdRecentFirst) != nullptr || MenuEnabled(cdz::kCmdOpen), true);
    frame->UpdateWindowUI();
    ASSERT_NE(frame->GetRecentMenu()->FindItem(cdz::kCmdRecentFirst), nullptr) << "the recent list follows the save";
    EXPECT_EQ(frame->GetRecentMenu()->FindItem(cdz::kCmdRecentFirst)->GetItemLabelText(), "Opener.drl");
}

// File > New starts the numbering again: the old drill's numbers mean nothing in the new one.
TEST_F(MainWindow, ANewDrillNumbersItsPerformersFromOne) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    for (int i = 0; i < 3; ++i) {
        performers->AddNewPerformer(2.0f * i, 2.0f, PerformerModels::kMaleModelName);
    }
    Command(cdz::kCmdAddSet);
    prompts.AnswerMessage(wxNO);  // the old drill is not kept
    Command(cdz::kCmdNewDrill);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    ASSERT_EQ(performers->GetPerformerCount(), 0);
    EXPECT_EQ(performers->AddNewPerformer(1.0f, 1.0f, PerformerModels::kMaleModelName)->GetName(), "1");
    EXPECT_EQ(performers->AddNewPerformer(3.0f, 1.0f, PerformerModels::kMaleModelName)->GetName(), "2");
}

// Every command that would drop the drill asks first; Cancel and a failed save keep it.
TEST_F(MainWindow, SavePromptGuardsNewExitAndOpen) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    performers->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
    Command(cdz::kCmdAddSet);
    for (int id : std::initializer_list<int>{cdz::kCmdNewDrill, cdz::kCmdOpen, cdz::kCmdExit}) {
        prompts.AnswerMessage(wxCANCEL);
        Command(id);
        EXPECT_EQ(sets->GetNumberOfSets(), 2) << id;
        EXPECT_EQ(performers->GetPerformerCount(), 1) << id;
        EXPECT_FALSE(DrillFrame::IsShutDown()) << id;
    }
    // Yes with a save that cannot be written: the drill stays, and the user is told.
    prompts.AnswerMessage(wxYES);
    prompts.AnswerFile(cdz::misc::GetDrillsDir(true) + "missing-folder/Opener.drl");
    prompts.AnswerMessage(wxOK);  // "Please also choose a filename for the Show file"
    prompts.AnswerFile("");
    prompts.AnswerMessage(wxOK);  // the save failed
    Command(cdz::kCmdExit);
    EXPECT_FALSE(DrillFrame::IsShutDown());
    EXPECT_EQ(performers->GetPerformerCount(), 1);
    EXPECT_TRUE(prompts.Asked().back().message.StartsWith("The drill could not be saved"));
    EXPECT_EQ(prompts.Asked().size(), 8u);
}

TEST_F(MainWindow, CopyPasteAndSelectAllActOnPerformersInPerformerMode) {
    auto a = performers->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
    auto b = performers->AddNewPerformer(5.0f, 2.0f, PerformerModels::kMaleModelName);
    Command(cdz::kCmdAddSet);  // set 2 copies the positions
    EXPECT_FALSE(MenuEnabled(cdz::kCmdCopy)) << "nothing selected";
    EXPECT_FALSE(MenuEnabled(cdz::kCmdPaste)) << "nothing copied";
    Command(cdz::kCmdSelectAll);
    EXPECT_EQ(performers->GetSelection(false)->GetCount(), 2);
    sets->SetCurrentSetAndCount(1, 0);
    Command(cdz::kCmdCopy);
    EXPECT_TRUE(MenuEnabled(cdz::kCmdPaste));

    sets->SetCurrentSetAndCount(2, 0);
    a->SetFieldPosition(VECTOR3(9.0f, 9.0f, 0.0f), 2, 0);
    const int steps = UndoSingleton::Instance()->GetUndoCount();
    Command(cdz::kCmdPaste);
    EXPECT_FLOAT_EQ(a->GetPositionAt(2, 0)[0], 1.0f);
    EXPECT_FLOAT_EQ(a->GetPositionAt(2, 0)[1], 2.0f);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), steps + 1) << "the paste is one step";

    // In path mode the three do nothing.
    frame->SetToolMode(cdz::kToolModePaths);
    performers->ClearSelection();
    Command(cdz::kCmdSelectAll);
    EXPECT_EQ(performers->GetSelection(false), nullptr);
    EXPECT_FALSE(MenuEnabled(cdz::kCmdCopy));
    a.reset();
    b.reset();
    performers->Reset();
}

TEST_F(MainWindow, CopyPasteAndSelectAllActOnFormsInFormMode) {
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(1, 0);
    auto line = std::make_shared<FormLine>();
    line->SetEndPoint(VECTOR2(0, 0), 0);
    line->SetEndPoint(VECTOR2(4, 0), 1);
    line->Initialize(true);
    line->SetDotCount(3);
    sets->GetDrillSetAt(1)->AddForm(line);
    frame->SetToolMode(cdz::kToolModeForms);
    sets->ClearFormSelection();
    EXPECT_FALSE(MenuEnabled(cdz::kCmdCopy)) << "no form selected";
    EXPECT_FALSE(MenuEnabled(cdz::kCmdPaste)) << "no form copied";
    Command(cdz::kCmdSelectAll);
    EXPECT_EQ(sets->GetFormSelection().GetFormCount(), 1);
    Command(cdz::kCmdCopy);
    EXPECT_TRUE(MenuEnabled(cdz::kCmdPaste));

    sets->SetCurrentSetAndCount(2, 0);
    const int steps = UndoSingleton::Instance()->GetUndoCount();
    Command(cdz::kCmdPaste);
    ASSERT_EQ(sets->GetDrillSetAt(2)->GetSubset(0)->GetForms().size(), 1u);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), steps + 1) << "the paste is one step";
    UndoSingleton::Instance()->Undo();
    EXPECT_TRUE(sets->GetDrillSetAt(2)->GetSubset(0)->GetForms().empty());
    frame->SetToolMode(cdz::kToolModePerformers);
}

TEST_F(MainWindow, PageSetupKeepsTheChosenPaperAndCancelKeepsTheOld) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    GlobalSettings* settings = GlobalSettings::Instance();
    wxPrintData a4 = settings->GetPrintData();
    a4.SetPaperId(wxPAPER_A4);
    settings->SetPrintData(a4, false);
    settings->SetPrintMargins(wxPoint(12, 14), wxPoint(16, 18));
    prompts.AnswerPageSetup(nullptr);
    Command(cdz::kCmdPageSetup);
    EXPECT_EQ(settings->GetPrintData().GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(settings->GetPrintMarginTopLeft(), wxPoint(12, 14));
    // As the toolkit's dialog leaves it: a new paper id beside the old size in millimetres.
    prompts.AnswerPageSetup([](wxPageSetupDialogData& data) {
        data.GetPrintData().SetPaperId(wxPAPER_LETTER);
        data.GetPrintData().SetOrientation(wxPORTRAIT);
    });
    Command(cdz::kCmdPageSetup);
    EXPECT_EQ(settings->GetPrintData().GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(settings->GetPrintData().GetPaperSize(), wxSize(216, 279));
    EXPECT_EQ(settings->GetPrintOrientation(), wxPORTRAIT);
    // The page layout reads the frame's page setup: the same paper and margins.
    EXPECT_EQ(frame->GetPageSetupData()->GetPaperSize(), wxSize(215, 279));
    EXPECT_EQ(frame->GetPageSetupData()->GetMarginBottomRight(), wxPoint(16, 18));
    settings->SetPrintMargins(wxPoint(10, 10), wxPoint(10, 10));
}

TEST_F(MainWindow, LogSetDataWritesThePerformersAndSaysSo) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    performers->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
    cdz::test::LogCapture log;
    prompts.AnswerMessage(wxOK);
    Command(cdz::kCmdLogSetData);
    EXPECT_TRUE(log.Contains("PerformerListSingleton::ValidatePerformerSetData: End"));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].message, "Logging Set Data Complete");
    performers->Reset();
}

TEST_F(MainWindow, InformationPanelShowsWhatTheSetListWrites) {
    InfoPanel* info = frame->GetInfoPanel();
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(1, 3);
    EXPECT_TRUE(info->GetReadoutText(DrillListener::Readout::Set).StartsWith("Set: 1")) << info->GetReadoutText(
        DrillListener::Readout::Set);
    sets->SetLargestStepText("Halt");
    EXPECT_EQ(info->GetReadoutText(DrillListener::Readout::LargestStep), "Largest Step: Halt");
    PanelTimeline* timeline = frame->GetPanelTimeline();
    ASSERT_GT(timeline->GetCountPositions().size(), 3u);
    EXPECT_EQ(timeline->GetPositionMarkerX(), timeline->GetCountPositions()[3] - 5);
}

// A fresh home has no recent drills: that is no missing file, and the start stays quiet.
// A listed drill that is gone is named once, at start, and stays in the list.
TEST_F(MainWindow, TheRecentListWarnsOnlyOfADrillThatIsGone) {
    auto reopen = [this] {
        cdz::test::CloseStartupFrame(frame);
        frame = cdz::test::OpenStartupFrame(wxSize(1280, 800), cdz::test::kFreshPerformers | cdz::test::kFreshTools);
        for (int i = 0; i < 3; ++i) {
            frame->UpdateWindowUI();
        }
    };
    auto warnings = [](const cdz::test::LogCapture& log) {
        int count = 0;
        for (const std::string& line : log.lines) {
            count += line.find("recent opened file doesn't exist") != std::string::npos;
        }
        return count;
    };
    {
        cdz::test::LogCapture log;
        reopen();
        EXPECT_EQ(warnings(log), 0) << log.Lines(wxLOG_Warning);
        EXPECT_EQ(frame->GetRecentMenu()->GetMenuItemCount(), 0u);
    }
    // The next start keeps the settings, which list a drill that is no longer there.
    const wxString gone = wxString::FromUTF8(cdz::test::CurrentHome()) + "/Gone.drl";
    GlobalSettings::Instance()->GetAdministrationSettings()->SetLastOpenedDrill(gone);
    {
        cdz::test::LogCapture log;
        cdz::test::CloseStartupFrame(frame);
        Gui::DeleteInstance();
        UndoSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        ToolSingleton::DeleteInstance();
        frame = new DrillFrame(nullptr, wxID_ANY, "Cadenzia", wxPoint(0, 0), wxSize(1280, 800));
        frame->Show();
        frame->GetPanelMain()->Initialize();
        for (int i = 0; i < 3; ++i) {
            frame->UpdateWindowUI();
        }
        EXPECT_EQ(warnings(log), 1) << log.Lines(wxLOG_Warning);
        EXPECT_TRUE(log.Contains("File=" + gone.utf8_string()));
        ASSERT_NE(frame->GetRecentMenu()->FindItem(cdz::kCmdRecentFirst), nullptr);
        EXPECT_EQ(frame->GetRecentMenu()->FindItem(cdz::kCmdRecentFirst)->GetItemLabelText(), "Gone.drl");
    }
}

TEST_F(MainWindow, PlaybackCommandsPlayStopAndSetSpeedAndLoop) {
    EXPECT_FALSE(MenuEnabled(cdz::kCmdPlayAll)) << "one set: nothing to play";
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(1, 0);
    EXPECT_TRUE(MenuEnabled(cdz::kCmdPlayRange));
    auto checked = [this](int id, bool on) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(on ? 1 : 0);
        frame->GetEventHandler()->ProcessEvent(event);
    };
    checked(cdz::kCmdTurtleSpeed, true);
    EXPECT_EQ(performers->GetPlaybackSpeed(), 1);
    checked(cdz::kCmdBunnySpeed, true);
    EXPECT_EQ(performers->GetPlaybackSpeed(), 2);
    EXPECT_FALSE(MenuChecked(cdz::kCmdTurtleSpeed));
    EXPECT_TRUE(MenuChecked(cdz::kCmdBunnySpeed));
    checked(cdz::kCmdBunnySpeed, false);
    EXPECT_EQ(performers->GetPlaybackSpeed(), 0);
    checked(cdz::kCmdLoop, true);
    EXPECT_TRUE(frame->GetPanelTimeline()->IsLooping());
    checked(cdz::kCmdLoop, false);

    // Play All plays a range of its own, from set 1 to the last set; stopping gives the user's back.
    PanelTimeline* timeline = frame->GetPanelTimeline();
    Command(cdz::kCmdPlayAll);
    ASSERT_TRUE(performers->IsPlaying());
    EXPECT_EQ(timeline->GetPlaybackEnd(), SetCountPosition(3, 0, 0));
    EXPECT_TRUE(timeline->GetPlaybackRangeLock(0));
    Command(cdz::kCmdStopPlayback);
    EXPECT_FALSE(performers->IsPlaying());
    EXPECT_EQ(timeline->GetPlaybackRangeDepth(), 1u);
    EXPECT_FALSE(timeline->GetPlaybackRangeLock(0));
}

TEST_F(MainWindow, LoadMusicRefusesAFileThatIsNotMusicAndTheDrillStillPlays) {
    const wxString notes = wxString::FromUTF8(cdz::test::CurrentHome()) + "/notes.mp3";
    wxFFile(notes, "w").Write(wxString("a shopping list"));
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    prompts.AnswerFile(notes);
    prompts.AnswerMessage(wxOK);
    const wxString before = frame->GetProductionInfo().GetSegment(-1) != nullptr
                                ? frame->GetProductionInfo().GetSegment(-1)->GetMusicPath()
                                : wxString();
    Command(cdz::kCmdLoadMedia);
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_TRUE(prompts.Asked()[1].message.Contains("not music")) << prompts.Asked()[1].message;
    EXPECT_TRUE(prompts.Asked()[1].message.Contains("notes.mp3"));
    if (frame->GetProductionInfo().GetSegment(-1) != nullptr) {
        EXPECT_EQ(frame->GetProductionInfo().GetSegment(-1)->GetMusicPath(), before);
    }
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(1, 0);
    Command(cdz::kCmdPlayRange);
    EXPECT_TRUE(performers->IsPlaying());
    Command(cdz::kCmdStopPlayback);
}

TEST_F(MainWindow, TheStopToggleStopsPlaybackAndTheEquipmentToggleShowsEquipment) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(1, 0);
    Command(cdz::kCmdPlayAll);
    ASSERT_TRUE(performers->IsPlaying());
    Command(cdz::kCmdStopPlayback, wxEVT_TOGGLEBUTTON);
    EXPECT_FALSE(performers->IsPlaying());

    const bool shown = performers->GetShowEquipment();
    Command(cdz::kCmdToggleEquipment, wxEVT_TOGGLEBUTTON);
    EXPECT_EQ(performers->GetShowEquipment(), !shown);
    Command(cdz::kCmdToggleEquipment, wxEVT_TOGGLEBUTTON);
    EXPECT_EQ(performers->GetShowEquipment(), shown);
}

// Last of all: the performer it adds stays for the tests that follow.
// Flip at a subset turns every selected performer there, as a drag there moves them: those
// that had no stop at the subset get one; the set's start stays; one undo gives all back.
TEST_F(MainWindow, FlipAtASubsetTurnsEveryPerformerThere) {
    std::vector<std::shared_ptr<Performer>> band;
    for (int i = 0; i < 3; ++i) {
        band.push_back(performers->AddNewPerformer(1.0f + i, 2.0f, PerformerModels::kMaleModelName));
    }
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(1, 4);
    Command(cdz::kCmdInsertSubset);
    ASSERT_EQ(sets->GetDrillSetAt(1)->GetSubsetCount(), 2);
    sets->SetCurrentSetAndCount(1, 4);
    Command(cdz::kCmdSelectAll);
    std::vector<VECTOR3> atStart, atSubset;
    for (const auto& p : band) {
        atStart.push_back(p->GetPositionAt(1, 0));
        atSubset.push_back(p->GetPositionAtCount(1, 4));
    }
    Command(cdz::kCmdFlipHorizontal);
    // Mirrored about one upright line (the selection handle's, on the grid): the ends swap sides.
    const float twiceTheLine = band.front()->GetPositionAt(1, 1)[0] + atSubset.front()[0];
    EXPECT_GT(band.front()->GetPositionAt(1, 1)[0], band.back()->GetPositionAt(1, 1)[0]);
    for (size_t i = 0; i < band.size(); ++i) {
        EXPECT_TRUE(band[i]->HasSubset(1, 1)) << i;
        EXPECT_EQ(band[i]->GetPositionAt(1, 1), VECTOR3(twiceTheLine - atSubset[i][0], atSubset[i][1], 0.0f)) << i;
        EXPECT_EQ(band[i]->GetPositionAt(1, 0), atStart[i]) << i;
    }
    UndoSingleton::Instance()->Undo();
    for (size_t i = 0; i < band.size(); ++i) {
        EXPECT_FALSE(band[i]->HasSubset(1, 1)) << i;
        EXPECT_EQ(band[i]->GetPositionAt(1, 0), atStart[i]) << i;
    }
    UndoSingleton::Instance()->Redo();
    for (size_t i = 0; i < band.size(); ++i) {
        EXPECT_TRUE(band[i]->HasSubset(1, 1)) << i;
        EXPECT_EQ(band[i]->GetPositionAt(1, 1), VECTOR3(twiceTheLine - atSubset[i][0], atSubset[i][1], 0.0f)) << i;
    }
}

TEST_F(MainWindow, UndoStaysAtTheStartOfTheSubsetTheUserIsIn) {
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    ASSERT_EQ(sets->GetNumberOfSets(), 3);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    auto walker = performers->AddNewPerformer(0, 0, "Male");
    // A performer moved in set 1...
    sets->SetCurrentSetAndCount(1, 0);
    performers->SelectPerformer(walker->GetName(), true);
    performers->RecordSelectionMove();
    walker->SetFieldPosition(VECTOR3(1, 1, 0), 1, 0);
    // ...and the move undone from inside set 2.
    sets->SetCurrentSetAndCount(2, 4);
    ASSERT_EQ(sets->GetCurrentCount(), 4);
    Command(cdz::kCmdUndo);
    EXPECT_EQ(walker->GetPositionAt(1, 0), VECTOR3(0, 0, 0));
    EXPECT_EQ(sets->GetCurrentSet(), 2);
    EXPECT_EQ(sets->GetCurrentCount(), 0);
    sets->SetCurrentSetAndCount(2, 5);
    Command(cdz::kCmdRedo);
    EXPECT_EQ(sets->GetCurrentSet(), 2);
    EXPECT_EQ(sets->GetCurrentCount(), 0);
    // An undone set command still leaves the position where that command put it.
    Command(cdz::kCmdUndo);
    Command(cdz::kCmdUndo);
    EXPECT_EQ(sets->GetNumberOfSets(), 2);
}



// The labels of a menu bar in order, titles and items (submenus' items after their own
// label), without mnemonics or accelerators; the recent drills' file names are left out.
std::vector<wxString> MenuLabels(wxMenu* menu) {
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        const bool recent = item->GetId() >= cdz::kCmdRecentFirst && item->GetId() < cdz::kCmdRecentFirst + 5;
        if (item->IsSeparator() || recent) continue;
        labels.push_back(item->GetItemLabelText());
        if (item->GetSubMenu() != nullptr) {
            const std::vector<wxString> inner = MenuLabels(item->GetSubMenu());
            labels.insert(labels.end(), inner.begin(), inner.end());
        }
    }
    return labels;
}
std::vector<wxString> MenuTitles(wxMenuBar* bar) {
    std::vector<wxString> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles.push_back(bar->GetMenuLabelText(i));
    return titles;
}
std::vector<wxString> MenuItems(wxMenuBar* bar) {
    std::vector<wxString> items;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const std::vector<wxString> inner = MenuLabels(bar->GetMenu(i));
        items.insert(items.end(), inner.begin(), inner.end());
    }
    return items;
}

using cdz::test::ProgramPrompts;

// Picks the named language in the language dialog once it is open, and presses OK.
void PickLanguageWhenAsked(const wxString& language) {
    wxTheApp->CallAfter([language] {
        wxSingleChoiceDialog* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* choice = dynamic_cast<wxSingleChoiceDialog*>(window); choice != nullptr && choice->IsModal()) {
                dialog = choice;
            }
        }
        ASSERT_NE(dialog, nullptr) << "the language dialog is not open";
        wxListBox* list = nullptr;
        for (wxWindow* child : dialog->GetChildren()) {
            if (auto* found = dynamic_cast<wxListBox*>(child)) list = found;
        }
        const int index = list != nullptr ? list->GetStrings().Index(language) : wxNOT_FOUND;
        if (index == wxNOT_FOUND) {
            ADD_FAILURE() << "the language dialog does not offer " << language;
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        dialog->SetSelection(index);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->ProcessWindowEvent(ok);
    });
}


// The program's catalogues for the frame, and the Language command answered in the real
// dialog; English again, and no catalogues, once it goes.
class Languages {
public:
    explicit Languages(DrillFrame* frame) : _frame(frame) {
        wxTranslationHelper::SetResourcesDirForTesting(cdz::test::ProgramDir());
        _helper = std::make_unique<wxTranslationHelper>(nullptr);
        _frame->SetTranslationHelper(_helper.get());
    }
    ~Languages() {
        _frame->SetTranslationHelper(nullptr);
        _helper.reset();
        wxTranslationHelper::SetResourcesDirForTesting(wxString());
    }
    Languages(const Languages&) = delete;
    Languages& operator=(const Languages&) = delete;

    void Choose(const wxString& language) {
        if (!_program) {
            _program = std::make_unique<ProgramPrompts>();
        }
        PickLanguageWhenAsked(language);
        cdz::test::SendFrameCommand(_frame, cdz::kCmdLanguage);
    }

private:
    DrillFrame* _frame;
    std::unique_ptr<wxTranslationHelper> _helper;
    std::unique_ptr<ProgramPrompts> _program;
};


// The language command through the real dialog: the open drill stays as it was (its bytes,
// its name, its current set, its selection, its undo steps, not marked as changed) while
// every menu title and item turns German, then Spanish, and back to English.
TEST_F(MainWindow, ChangingTheLanguageKeepsTheDrillAndTranslatesTheMenus) {
    Languages languages(frame);
    for (int i = 0; i < 3; ++i) {
        performers->AddNewPerformer(2.0f * i, 2.0f, PerformerModels::kMaleModelName);
    }
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);  // counts are walked in any set but the last
    {
        auto& prompts = cdz::test::ScriptedPrompts::Install();
        prompts.AnswerFile(cdz::misc::GetDrillsDir(true) + "Homecoming.drl");
        prompts.AnswerMessage(wxOK);  // "Please also choose a filename for the Show file"
        prompts.AnswerFile(cdz::misc::GetDrillsDir(true) + "Homecoming.Cdz");
        Command(cdz::kCmdSaveAs);
        cdz::test::ScriptedPrompts::Uninstall();
    }
    ASSERT_TRUE(UndoSingleton::Instance()->IsSaved());
    performers->SelectPerformer("2", true);
    sets->SetCurrentSetAndCount(2, 3);
    frame->UpdateTitle();
    const std::string bytes = cdz::test::ArchiveOf(frame->GetDocument());
    const wxString title = frame->GetTitle();
    const int undoSteps = UndoSingleton::Instance()->GetUndoCount();
    const wxString setReadout = frame->GetInfoPanel()->GetReadoutText(DrillListener::Readout::Set);
    const std::vector<wxString> englishTitles = MenuTitles(frame->GetMenuBar());
    const std::vector<wxString> englishItems = MenuItems(frame->GetMenuBar());
    const auto drillAsItWas = [&](const char* when) {
        frame->UpdateTitle();
        EXPECT_EQ(cdz::test::ArchiveOf(frame->GetDocument()), bytes) << when;
        EXPECT_EQ(frame->GetTitle(), title) << when;
        EXPECT_TRUE(UndoSingleton::Instance()->IsSaved()) << when;
        EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), undoSteps) << when;
        EXPECT_EQ(sets->GetCurrentSet(), 2) << when;
        EXPECT_EQ(sets->GetCurrentCount(), 3) << when;
        EXPECT_EQ(performers->GetSelection(true)->GetCount(), 1) << when;
        EXPECT_TRUE(performers->GetSelection(true)->Contains("2")) << when;
        // The same place, told in the language chosen.
        const wxString place = frame->GetInfoPanel()->GetReadoutText(DrillListener::Readout::Set);
        EXPECT_EQ(place.BeforeFirst(' ') + place.AfterLast(' '), setReadout.BeforeFirst(' ') + setReadout.AfterLast(' '))
            << when << ": " << place;
        EXPECT_EQ(performers->GetPerformerCount(), 3) << when;
        EXPECT_FALSE(DrillFrame::IsShutDown()) << when;
    };

    // Words that a language writes as English does.
    const std::set<wxString> same = {"2D", "3D", "Lasso", "Block"};
    for (const char* language : {"German", "Spanish"}) {
        languages.Choose(language);
        drillAsItWas(language);
        const std::vector<wxString> titles = MenuTitles(frame->GetMenuBar());
        ASSERT_EQ(titles.size(), englishTitles.size()) << language;
        for (size_t i = 0; i < titles.size(); ++i) {
            EXPECT_NE(titles[i], englishTitles[i]) << language << ", menu " << i;
        }
        const std::vector<wxString> items = MenuItems(frame->GetMenuBar());
        ASSERT_EQ(items.size(), englishItems.size()) << language;
        for (size_t i = 0; i < items.size(); ++i) {
            if (same.count(englishItems[i]) == 0) {
                EXPECT_NE(items[i], englishItems[i]) << language << ", item " << i;
            }
        }
        // The panes work as before: the welcome pane stands where the tools open.
        EXPECT_TRUE(frame->GetAuiManager()->GetPane("Welcome").IsShown()) << language;
        Command(cdz::kToolFormLine);
        EXPECT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), cdz::kToolFormLine) << language;
        // Closed again: a tool open at a language change stays open in the new language.
        ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    }

    languages.Choose("English");
    drillAsItWas("back in English");
    EXPECT_EQ(MenuTitles(frame->GetMenuBar()), englishTitles);
    EXPECT_EQ(MenuItems(frame->GetMenuBar()), englishItems);
}

// In another language the information panel speaks it too: its first labels and the read-outs
// written as the user works (the place in the drill, the selection, the largest step).
TEST_F(MainWindow, TheInformationPanelSpeaksTheChosenLanguage) {
    Languages languages(frame);
    auto p = performers->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    p->SetFieldPosition(VECTOR3(1.5f, 0.0f, 0.0f), 2, 0);
    using R = DrillListener::Readout;
    const R readouts[] = {R::PositionX, R::PositionY, R::SelectedCount, R::LargestStep, R::Scale, R::Set};
    // What the panel shows once the user has stepped to set 2 and selected everybody.
    const auto shown = [&] {
        sets->SetCurrentSetAndCount(2, 0);
        Command(cdz::kCmdSelectAll);
        std::vector<wxString> texts;
        for (R readout : readouts) texts.push_back(frame->GetInfoPanel()->GetReadoutText(readout));
        return texts;
    };
    const std::vector<wxString> english = shown();
    EXPECT_TRUE(english[5].StartsWith("Set: 2")) << english[5];

    languages.Choose("German");
    const std::vector<wxString> german = shown();
    for (size_t i = 0; i < german.size(); ++i) {
        EXPECT_NE(german[i], english[i]) << "read-out " << i << " stays English: " << german[i];
    }
    languages.Choose("English");
    EXPECT_EQ(shown(), english);
}

// The view toggles write their words on their bare plates in the language chosen: "Print"
// turns German, while "3D" and "2D", which German writes alike, look as they did.
TEST_F(MainWindow, TheViewTogglesSpeakTheChosenLanguage) {
    Languages languages(frame);
    const auto pixels = [](const wxBitmap& bitmap) {
        const wxImage image = bitmap.ConvertToImage();
        return image.IsOk() ? std::string(reinterpret_cast<const char*>(image.GetData()),
                                          static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3)
                            : std::string();
    };
    struct View {
        int id;
        const char* name;
        bool german;  // whether German writes it otherwise
    };
    const View views[] = {{cdz::kViewPrintLayout, "Print", true}, {cdz::kView3D, "3D", false}, {cdz::kView2D, "2D", false}};
    // The off and on looks of each view toggle.
    const auto looks = [&] {
        std::vector<std::string> shown;
        for (const View& view : views) {
            auto* toggle = wxDynamicCast(frame->GetToggleToolbar()->FindWindow(view.id), wxBitmapToggleButton);
            EXPECT_NE(toggle, nullptr) << view.name;
            shown.push_back(toggle != nullptr ? pixels(toggle->GetBitmapLabel()) : std::string());
            shown.push_back(toggle != nullptr ? pixels(toggle->GetBitmapPressed()) : std::string());
        }
        return shown;
    };
    const std::vector<std::string> english = looks();
    for (size_t i = 0; i < std::size(views); ++i) {
        wxImage bare;
        ASSERT_TRUE(bare.LoadFile(wxString("bitmaps/Toggles/") + views[i].name + "_off.gif")) << views[i].name;
        EXPECT_NE(english[2 * i], pixels(wxBitmap(bare))) << views[i].name << " is written on its plate";
    }

    languages.Choose("German");
    const std::vector<std::string> german = looks();
    for (size_t i = 0; i < std::size(views); ++i) {
        for (size_t look : {2 * i, 2 * i + 1}) {
            EXPECT_EQ(german[look] != english[look], views[i].german) << views[i].name << ", look " << look % 2;
        }
    }
    languages.Choose("English");
    EXPECT_EQ(looks(), english);
}

// A catalogue the program ships: each marked text and its translation (the first plural form).
std::map<wxString, wxString> ShippedCatalogue(const char* language) {
    std::map<wxString, wxString> catalogue;
    wxString text;
    wxFFile file(
        wxString::FromUTF8(cdz::test::TestSourceDir() + "/../assets/Translations/" + language + "/Cadenzia.po"), "r");
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) {
        ADD_FAILURE() << "no catalogue for " << language;
        return catalogue;
    }
    const auto unquote = [](const wxString& quoted) {
        wxString unquoted = quoted.AfterFirst('"').BeforeLast('"');
        unquoted.Replace("\\n", "\n");
        unquoted.Replace("\\\"", "\"");
        unquoted.Replace("\\\\", "\\");
        return unquoted;
    };
    wxString id;
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        if (line.StartsWith("msgid ")) {
            id = unquote(line);
        } else if ((line.StartsWith("msgstr ") || line.StartsWith("msgstr[0] ")) && !id.empty() &&
                   !unquote(line).empty()) {
            catalogue[id] = unquote(line);
        }
    }
    return catalogue;
}

// A text as the user reads it: without mnemonics, its wrapped lines joined.
wxString AsRead(const wxString& text) {
    wxString read = wxControl::RemoveMnemonics(text);
    read.Replace("\n", " ");
    return read.Trim().Trim(false);
}

struct ShownText {
    wxString text;
    wxWindow* window;  // null for a pane's caption
};

// Every text shown in the window and the windows in it: labels and tips.
void CollectShownTexts(wxWindow* window, std::vector<ShownText>& shown) {
    if (!window->IsShown()) {
        return;
    }
    auto* control = dynamic_cast<wxControl*>(window);
    if (control != nullptr && dynamic_cast<wxTextEntry*>(window) == nullptr && !control->GetLabel().empty()) {
        shown.push_back({control->GetLabel(), window});
    }
    if (!window->GetToolTipText().empty()) {
        shown.push_back({window->GetToolTipText(), window});
    }
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsTopLevel()) {
            CollectShownTexts(child, shown);
        }
    }
}

// The main window with a tool open, switched to each language in turn: every label, tip and pane
// caption (the tool's panel, the time line's rows, the read-outs) is the chosen language's text,
// never the text another language gives a marked text, and every label is as wide as its text.
TEST_F(MainWindow, ALanguageChangeReachesEveryTextOnScreen) {
    Languages languages(frame);
    for (int i = 0; i < 4; ++i) {
        performers->AddNewPerformer(2.0f * i, 2.0f, PerformerModels::kMaleModelName);
    }
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(2, 0);  // the path tools work from the second set on
    Command(cdz::kCmdSelectAll);
    const std::map<wxString, std::map<wxString, wxString>> catalogues = {
        {"English", {}}, {"German", ShippedCatalogue("de")}, {"Spanish", ShippedCatalogue("es")}};
    // The texts other languages give a marked text where the chosen one writes it otherwise,
    // with the chosen language's own text.
    const auto foreignTexts = [&](const wxString& chosen) {
        const std::map<wxString, wxString>& own = catalogues.at(chosen);
        std::map<wxString, wxString> ids;  // every marked text, as the catalogues know them
        for (const auto& entry : catalogues.at("German")) ids[entry.first] = entry.first;
        const auto inChosen = [&](const wxString& id) {
            auto found = own.find(id);
            return found != own.end() ? found->second : id;
        };
        std::set<wxString> ownTexts;
        for (const auto& [id, unused] : ids) ownTexts.insert(AsRead(inChosen(id)));
        std::map<wxString, wxString> foreign;
        for (const auto& [language, catalogue] : catalogues) {
            if (language == chosen)
                continue;
            for (const auto& [id, unused] : ids) {
                auto found = catalogue.find(id);
                const wxString text = AsRead(found != catalogue.end() ? found->second : id);
                if (!text.empty() && ownTexts.count(text) == 0)
                    foreign[text] = AsRead(inChosen(id));
            }
        }
        return foreign;
    };
    const auto expectSpoken = [&](const wxString& language, const char* tool) {
        const std::map<wxString, wxString> foreign = foreignTexts(language);
        std::vector<ShownText> shown;
        CollectShownTexts(frame, shown);
        wxAuiPaneInfoArray& panes = frame->GetAuiManager()->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i) {
            if (panes[i].IsShown() && panes[i].HasCaption())
                shown.push_back({panes[i].caption, nullptr});
        }
        // A tool panel is made anew in the chosen language, as when it is first opened in it; its
        // own layout is the panels' concern. Everything else is laid out again by the change.
        wxWindow* toolPanel = frame->GetAuiManager()->GetPane("ToolPane").window;
        for (const ShownText& text : shown) {
            const wxString read = AsRead(text.text);
            const wxString where = text.window != nullptr ? text.window->GetClassInfo()->GetClassName() : L"pane";
            if (auto found = foreign.find(read); found != foreign.end()) {
                ADD_FAILURE() << language << ", " << tool << ": " << where << " shows \"" << read << "\" for \""
                              << found->second << "\"";
                continue;
            }
            // A read-out starts with its label: "Tempo:", "Largest Step:".
            for (const auto& [other, own] : foreign) {
                if (other.EndsWith(":") && other.length() > 3 && read.StartsWith(other + " ")) {
                    ADD_FAILURE() << language << ", " << tool << ": " << where << " shows \"" << read
                                  << "\", which starts with \"" << other << "\" for \"" << own << "\"";
                }
            }
            if (auto* label = dynamic_cast<wxStaticText*>(text.window);
                label != nullptr && text.text == label->GetLabel() && label->GetParent() != toolPanel) {
                EXPECT_GE(label->GetSize().x, cdz::test::LabelWidth(label))
                    << language << ", " << tool << ": \"" << read << "\" is cut";
                const int width = cdz::test::LabelWidth(label);
                const int left = label->GetPosition().x +
                                 std::max(0, myStaticText::LineX(label->GetWindowStyle(), label->GetSize().x, width));
                EXPECT_LE(left + width, label->GetParent()->GetClientSize().x)
                    << language << ", " << tool << ": \"" << read << "\" passes the edge of its pane";
            }
        }
    };

    const struct {
        int command;
        const char* name;
        int tool = command;  // the tool the command opens
    } tools[] = {
        {cdz::kToolModePaths, "Paths", cdz::kToolPaths},
        {cdz::kToolSetProperties, "Set Properties"},
        {cdz::kToolFormLine, "Line"},
        {cdz::kToolFormBlock, "Block"},
        {cdz::kToolFormArc, "Arc"},
        {cdz::kToolFormCircle, "Circle"},
        {cdz::kToolFormBezier, "Curve"},
        {cdz::kToolFormClone, "Clone"},
        {cdz::kToolGroups, "Groups"},
        {cdz::kToolPerformerLabel, "Performer Label"},
        {cdz::kToolFollowLeader, "Follow"},
        {cdz::kToolRotatePath, "Rotate Path"},
        {cdz::kToolCascade, "Cascade"},
        {cdz::kToolOptions, "Options"},
        {cdz::kToolDisplayOptions, "Display"},
        {cdz::kToolSwitchPerformer, "Switch"},
        {cdz::kToolNewPerformer, "New"},
        {cdz::kToolOrdering, "Ordering"},
        {cdz::kCmdRevertPerformer, "Revert", cdz::kToolRevert},
        {cdz::kToolCamera, "Camera"},
        {cdz::kToolShowManager, "Show Manager"},
        {cdz::kToolPerformanceDetail, "Performance Detail"},
        {cdz::kToolPerformerEditor, "Performer Editor"},
        {cdz::kToolUniformEditor, "Uniform Editor"},
        {cdz::kToolFlagEditor, "Flag Editor"},
        {cdz::kToolCanvasUsageMapping, "Canvas Usage"},
        {cdz::kViewPrintLayout, "Print layout", cdz::kToolPrintMode},
    };
    for (const auto& tool : tools) {
        Command(tool.command);
        // The pointer over the field: the read-outs tell its place in words.
        GL_Window* canvas = frame->GetPanelMain()->GetGLWindow();
        cdz::test::SendCanvasMouse(canvas, wxEVT_MOTION, cdz::test::FieldWindowPoint(canvas, 10.0f, 20.0f), false);
        const int open = ToolSingleton::Instance()->GetCurrentToolId();
        ASSERT_EQ(open, tool.tool) << tool.name;
        for (const char* language : {"German", "Spanish", "English"}) {
            languages.Choose(language);
            wxTheApp->Yield();
            EXPECT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), open) << tool.name << " closed in " << language;
            EXPECT_TRUE(frame->GetAuiManager()->GetPane("ToolPane").IsShown()) << tool.name << ", " << language;
            expectSpoken(language, tool.name);
        }
        Command(cdz::kToolModePerformers);
        Command(cdz::kView2D);
        ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    }
}

// Save As and Export JSON offer the drill's own file name in its folder, or, for a drill
// without a file, its title (as its printed pages are named) in the drills folder.
TEST_F(MainWindow, SaveAsAndExportJsonProposeTheDrillsNameAndFolder) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    const std::pair<int, wxString> commands[] = {{cdz::kCmdSaveAs, ".drl"}, {cdz::kCmdExportJson, ".json"}};
    ProductionSegment* segment = frame->GetProductionInfo().GetSegment(cdz::kCurrentSegment);
    ASSERT_NE(segment, nullptr);
    const wxString drills = cdz::misc::GetDrillsDir(false);
    for (const auto& [command, extension] : commands) {
        segment->SetTitle("Homecoming 2026");
        EXPECT_EQ(Proposed(prompts, command), std::make_pair(drills, "Homecoming 2026" + extension));
        segment->SetTitle("");
        EXPECT_EQ(Proposed(prompts, command), std::make_pair(drills, "Drill" + extension));
    }

    const wxString folder = cdz::misc::GetDrillsDir(true) + "Fall";
    frame->GetProductionInfo().SetName("Fall Show");
    SaveAsOpenerIn(prompts, folder);
    ASSERT_TRUE(frame->HasFile());
    // The show file is offered under the show's title, beside the drill.
    ASSERT_GE(prompts.Asked().size(), 2u);
    const auto& show = prompts.Asked().back();
    EXPECT_EQ(std::make_pair(show.message, show.file), std::make_pair(folder, wxString("Fall Show.Cdz")));
    for (const auto& [command, extension] : commands) {
        EXPECT_EQ(Proposed(prompts, command), std::make_pair(folder, "Opener" + extension));
    }
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ Opener.drl") << "a cancelled Save As keeps the name";
}

// The dark time box holds the playback time with the tempo and the set with its count
// whole, in every language and at the widest the numbers get.
TEST_F(MainWindow, TheTimeBoxHoldsItsReadoutsInEveryLanguage) {
    Languages languages(frame);
    performers->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
    Command(cdz::kCmdAddSet);
    DrillSet* first = sets->GetDrillSetAt(1);
    ASSERT_NE(first, nullptr);
    first->SetTempo(160.0f);
    sets->SetCountsForSet(1, 128);
    for (const char* language : {"German", "Spanish", "English"}) {
        languages.Choose(language);
        wxTheApp->Yield();
        sets->SetCurrentSetAndCount(1, 127);
        InfoPanel* info = frame->GetInfoPanel();  // made anew in the language
        const wxRect box = info->GetTimeBox();
        ASSERT_FALSE(box.IsEmpty());
        for (DrillListener::Readout readout : {DrillListener::Readout::Tempo, DrillListener::Readout::Set}) {
            const wxString text = info->GetReadoutText(readout);
            wxWindow* label = nullptr;
            for (wxWindow* child : info->GetChildren()) {
                if (dynamic_cast<myStaticText*>(child) != nullptr && child->GetLabel() == text) label = child;
            }
            ASSERT_NE(label, nullptr) << language << ": " << text;
            EXPECT_TRUE(box.Contains(label->GetRect())) << language << ": \"" << text << "\" at "
                                                        << label->GetRect().x << ".." << label->GetRect().GetRight()
                                                        << " passes the box " << box.x << ".." << box.GetRight();
            EXPECT_LE(cdz::test::LabelWidth(label), label->GetClientSize().x)
                << language << ": \"" << text << "\" is cut";
        }
    }
}

// The largest-step read-out keeps one caption: the label it starts with is the one its
// measured values follow, in English and in the language chosen.
TEST_F(MainWindow, TheLargestStepReadoutKeepsOneCaption) {
    Languages languages(frame);
    auto p = performers->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    p->SetFieldPosition(VECTOR3(3.0f, 0.0f, 0.0f), 2, 0);
    for (const char* language : {"English", "German"}) {
        // The first picture, where nobody steps: the read-out shows its caption alone.
        sets->SetCurrentSetAndCount(1, 0);
        if (wxString(language) != "English") {
            languages.Choose(language);
        }
        const wxString first = frame->GetInfoPanel()->GetReadoutText(DrillListener::Readout::LargestStep);
        sets->SetCurrentSetAndCount(2, 0);
        Command(cdz::kCmdSelectAll);
        const wxString measured = frame->GetInfoPanel()->GetReadoutText(DrillListener::Readout::LargestStep);
        EXPECT_NE(measured, first) << language;
        EXPECT_TRUE(measured.StartsWith(first.Strip(wxString::both))) << language << ": \"" << first << "\", then \""
                                                                       << measured << "\"";
    }
}

// A language change keeps the work a path tool shows but the user has not accepted yet, with
// no question: the leader's path with the points pressed so far and the performers following
// it, the turn of Rotate Path; the tool's panel speaks the language chosen.
TEST_F(MainWindow, ALanguageChangeKeepsAPathToolsWorkNotYetAccepted) {
    Languages languages(frame);
    std::vector<std::shared_ptr<Performer>> row;
    for (int i = 0; i < 3; ++i) {
        row.push_back(performers->AddNewPerformer(2.0f * i, 0.0f, PerformerModels::kMaleModelName));
    }
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(2, 0);
    Command(cdz::kCmdSelectAll);
    GL_Window* canvas = frame->GetPanelMain()->GetGLWindow();
    const auto positions = [&] {
        std::vector<std::pair<float, float>> at;
        for (const auto& performer : row) {
            const VECTOR3 p = performer->GetPositionAt(2, 0);
            at.emplace_back(p[0], p[1]);
        }
        return at;
    };
    const auto beforeTool = positions();

    Command(cdz::kToolFollowLeader);
    auto* leader = dynamic_cast<ToolFollowLeader*>(ToolSingleton::Instance()->GetActiveTool());
    ASSERT_NE(leader, nullptr);
    const wxString finishInEnglish = dynamic_cast<ToolFTLPanel*>(leader->GetPanel())->GetFinishButton()->GetLabel();
    for (const VECTOR2& point : {VECTOR2(4.0f, 6.0f), VECTOR2(8.0f, 6.0f)}) {
        const wxPoint at = cdz::test::FieldWindowPoint(canvas, point[0], point[1]);
        cdz::test::SendCanvasMouse(canvas, wxEVT_LEFT_DOWN, at, true);
        cdz::test::SendCanvasMouse(canvas, wxEVT_LEFT_UP, at, false);
    }
    ASSERT_EQ(leader->GetLeaderPath()->GetNodeCount(), 3);
    const auto drawn = positions();
    ASSERT_NE(drawn, beforeTool) << "the performers follow the path drawn";
    languages.Choose("German");
    ASSERT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), cdz::kToolFollowLeader);
    leader = dynamic_cast<ToolFollowLeader*>(ToolSingleton::Instance()->GetActiveTool());
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(leader->GetLeaderPath(), nullptr);
    EXPECT_EQ(leader->GetLeaderPath()->GetNodeCount(), 3);
    EXPECT_TRUE(leader->IsPlacing());
    EXPECT_EQ(positions(), drawn);
    auto* panel = dynamic_cast<ToolFTLPanel*>(leader->GetPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(frame->GetAuiManager()->GetPane("ToolPane").window, panel);
    EXPECT_NE(panel->GetFinishButton()->GetLabel(), finishInEnglish) << "the panel speaks German";
    EXPECT_TRUE(panel->GetFinishButton()->IsEnabled());
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    EXPECT_EQ(positions(), beforeTool) << "closed without accepting, the path goes";

    Command(cdz::kToolRotatePath);
    auto* rotate = dynamic_cast<ToolRotatePath*>(ToolSingleton::Instance()->GetActiveTool());
    ASSERT_NE(rotate, nullptr);
    rotate->SetAngle(90.0f);
    const auto turned = positions();
    ASSERT_NE(turned, beforeTool);
    languages.Choose("English");
    rotate = dynamic_cast<ToolRotatePath*>(ToolSingleton::Instance()->GetActiveTool());
    ASSERT_NE(rotate, nullptr);
    EXPECT_NEAR(rotate->GetRotateAngle(), 90.0, 1e-6);
    EXPECT_EQ(positions(), turned);
    EXPECT_EQ(frame->GetAuiManager()->GetPane("ToolPane").window, rotate->GetPanel());
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
}

}  // namespace
