// The tool dispatcher driven through the main frame's commands: every tool opens
// in the pane "ToolPane" and the one before it is closed, deleted and gone from
// the docking manager, with the mouse and its form released.
#include "tools/ToolSingleton.h"
#include "view/CommandIds.h"
#include "foundation/Ids.h"

#include "app/DrillFrame.h"
#include "forms/FormLine.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "LogCapture.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/SetCountRange.h"
#include "app/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "view/Tool.h"
#include "tools/ToolForm.h"
#include "tools/PlugSetDisplay.h"
#include "widgets/ToolPanel.h"
#include "tools/ToolPanelEditor.h"
#include "widgets/myStaticText.h"
#include "tools/ToolWelcome.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>
#include <wx/weakref.h>

namespace {

class ToolDispatch : public ::testing::Test {
protected:
    // The singletons and the docking manager are fetched after the frame is open, and the pointers
    // are used for the rest of the test.
    void SetUp() override {
        frame = cdz::test::OpenStartupFrame(wxSize(1280, 800), cdz::test::kFreshTools);
        tools = ToolSingleton::Instance();
        aui = frame->GetAuiManager();
        sets = DrillSetListSingleton::GetInstance();
        performers = PerformerListSingleton::GetInstance();
    }
    void TearDown() override {
        // The performer list and the settings are shared by the whole process, so they are emptied
        // here to keep one test's state out of the next.
        performers->Reset();
        cdz::test::CloseStartupFrame(frame);
        GlobalSettings::DeleteInstance();
    }

    void Command(int id, wxEventType type = wxEVT_MENU) { cdz::test::SendFrameCommand(frame, id, type); }
    // Two sets, the second current, and two selected performers: every guarded command opens.
    void PrepareSelection() {
        // Two performers are needed because the menu item for switching is disabled for one. The
        // second set is made current because Follow the Leader and Rotate Path refuse to open at
        // set 1, subset 0.
        auto a = performers->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
        auto b = performers->AddNewPerformer(5.0f, 2.0f, PerformerModels::kMaleModelName);
        Command(cdz::kCmdAddSet);
        sets->SetCurrentSetAndCount(2, 0);
        performers->SelectPerformer(a->GetName(), true);
        // The false keeps the performer selected just before; with true the earlier selection
        // would not be kept. The assertion below confirms that both are selected.
        performers->SelectPerformer(b->GetName(), false);
        ASSERT_EQ(performers->GetSelection(false)->GetCount(), 2);
    }
    // Counts by name because wxAuiManager::GetPane returns the first match, which would hide an
    // old tool pane left behind next to the new one. Hidden panes are counted as well.
    int PaneCount(const wxString& name) {
        int count = 0;
        const wxAuiPaneInfoArray& panes = aui->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i) count += panes[i].name == name ? 1 : 0;
        return count;
    }

    // The fixture deletes none of these objects itself; the frame is closed through the test
    // support function in TearDown.
    DrillFrame* frame = nullptr;
    ToolSingleton* tools = nullptr;
    wxAuiManager* aui = nullptr;
    DrillSetListSingleton* sets = nullptr;
    PerformerListSingleton* performers = nullptr;
};

// One command with the tool, pane caption and mode that must follow from it. Command and tool id
// are separate because they can differ: command 1009 opens tool 822.
struct OpenCase {
    int command;
    int tool;
    const char* caption;
    int modeAfter;  // 0: unchanged
};
// GoogleTest finds this function when it prints a case, so a failure trace reads "1009 -> 822" and
// not a dump of bytes.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.command << " -> " << c.tool; }

// The order matters, since the test walks the table in one session and each tool has to close the
// one before it. The six form tools end in mode 1102 and Paths in 1103; the others leave the mode
// as it was.
const OpenCase kOpenCases[] = {
    {99, 99, "Render to Video", 0},         {311, 311, "New Performers", 0},
    {802, 802, "Groups", 0},                {804, 804, "Set Properties", 0},
    {805, 805, "Canvas Editor", 0},         {806, 806, "Camera", 0},
    {808, 808, "Show Manager", 0},          {809, 809, "Ordering", 0},
    {810, 810, "Curve Tool", 1102},         {811, 811, "Line Tool", 1102},
    {812, 812, "Circle Tool", 1102},        {813, 813, "Block Tool", 1102},
    {814, 814, "Arc Tool", 1102},           {815, 815, "Clone Tool", 1102},
    {820, 820, "Performance Detail", 0},    {821, 821, "Performer Label", 0},
    {1009, 822, "Revert To...", 0},         {823, 823, "Create & Edit Props", 0},
    {824, 824, "Switch Performers", 0},     {825, 825, "Performer Editor", 0},
    {830, 830, "Follow the Leader", 0},     {831, 831, "Rotate Path", 0},
    {832, 832, "Cascade Stepoff/Halt", 0},  {839, 839, "Canvas Usage Mapping", 0},
    {850, 850, "Uniform Editor", 0},        {851, 851, "Flag Editor", 0},
    {852, 852, "Drum Editor", 0},           {860, 860, "Options", 0},
    {861, 861, "Display Options", 0},       {1103, 1103, "Paths", 1103},
};

TEST_F(ToolDispatch, EveryToolCommandOpensItsToolAndClosesThePreviousOne) {
    PrepareSelection();
    ASSERT_TRUE(tools->IsCurrentTool(899));
    EXPECT_TRUE(aui->GetPane("Welcome").IsShown());
    ToolWelcome* welcome = dynamic_cast<ToolWelcome*>(tools->GetActiveTool());
    ASSERT_NE(welcome, nullptr);
    // Baseline taken while the welcome pane is shown. That pane stays with the manager when
    // hidden, so an open tool must give exactly one pane more than this.
    const size_t panes = aui->GetAllPanes().size();

    // The weak reference turns null when the window is destroyed. It also starts as null, so the
    // check in the loop passes for the first tool, which has no predecessor in the table.
    wxWeakRef<ToolPanel> previousPanel;
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(testing::PrintToString(c));
        // Resets the mode before each command, so that the 1102 left by a form tool is not
        // mistaken for the mode of the next one.
        tools->SetToolMode(1101);
        Command(c.command);
        ASSERT_TRUE(tools->IsCurrentTool(c.tool));
        Tool* tool = tools->GetActiveTool();
        ASSERT_NE(tool, nullptr);
        ASSERT_NE(tool->GetPanel(), nullptr);
        EXPECT_TRUE(previousPanel == nullptr) << "the previous tool's panel is destroyed";
        // From the second round on, the press at the end of the previous round has given that
        // panel the mouse, so this checks that closing released it.
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        const wxAuiPaneInfo& pane = aui->GetPane(tool->GetPanel());
        ASSERT_TRUE(pane.IsOk());
        EXPECT_EQ(pane.name, "ToolPane");
        EXPECT_EQ(pane.caption, c.caption);
        EXPECT_TRUE(pane.IsShown());
        EXPECT_TRUE(pane.HasCloseButton());
        EXPECT_EQ(PaneCount("ToolPane"), 1);
        EXPECT_FALSE(aui->GetPane("Welcome").IsShown());
        EXPECT_EQ(aui->GetAllPanes().size(), panes + 1) << "one tool pane, the old one detached";
        if (c.modeAfter != 0) {
            EXPECT_EQ(tools->GetToolMode(), c.modeAfter);
        } else {
            EXPECT_EQ(tools->GetToolMode(), cdz::kToolModePerformers);
        }
        // A press on the panel takes the mouse for drag scrolling; the switch must give it back.
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetEventObject(tool->GetPanel());
        tool->GetPanel()->GetEventHandler()->ProcessEvent(press);
        // Confirms that the press really started a drag; otherwise the capture check in the next
        // round would prove nothing.
        EXPECT_TRUE(tool->GetPanel()->IsDragging());
        previousPanel = tool->GetPanel();
    }

    // Back to the default tool: the welcome tool is the same object and its pane shows again.
    tools->SetToolMode(1101);
    // The mode was set back first because the table ends with the Paths tool, and in path mode the
    // default tool is Paths and not the welcome tool.
    ASSERT_TRUE(tools->SetTool(cdz::kToolDefault));
    EXPECT_TRUE(previousPanel == nullptr);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_EQ(tools->GetActiveTool(), welcome);
    EXPECT_TRUE(aui->GetPane("Welcome").IsShown());
    EXPECT_EQ(PaneCount("ToolPane"), 0);
    EXPECT_EQ(aui->GetAllPanes().size(), panes);
}

// Without a selection the three commands are refused. With one performer selected at the first
// set, 830 and 831 are still refused because there is no earlier position to come from.
TEST_F(ToolDispatch, GuardedCommandsNeedASelectionAndAPlaceToComeFrom) {
    auto a = performers->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
    for (int command : {830, 831, 824}) {
        Command(command);
        EXPECT_TRUE(tools->IsCurrentTool(899)) << command << " without a selection";
    }
    performers->SelectPerformer(a->GetName(), true);
    for (int command : {830, 831}) {
        Command(command);
        EXPECT_TRUE(tools->IsCurrentTool(899)) << command << " at set 1, subset 0";
    }
    // Runs the update handlers that enable and disable menu items; without this call the items
    // could still show an earlier state.
    frame->UpdateWindowUI();
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(cdz::kToolFollowLeader)->IsEnabled());
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(cdz::kToolSwitchPerformer)->IsEnabled())
        << "one performer cannot switch";
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(cdz::kCmdRevertPerformer)->IsEnabled());
    // The menu item is disabled for one performer, but the command sent directly still opens the
    // tool, so the stricter rule lives in the menu update alone.
    Command(cdz::kToolSwitchPerformer);
    EXPECT_TRUE(tools->IsCurrentTool(824)) << "the handler itself needs only a selection";
}

// Covers two ways a form tool holds a form: one being placed by the user, and an existing one
// handed over through TakeForm.
TEST_F(ToolDispatch, FormToolsStartPlacingAndLetGoOfTheirFormWhenClosed) {
    Command(cdz::kToolFormArc);
    auto* arc = dynamic_cast<ToolForm*>(tools->GetActiveTool());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->IsPlacing());
    EXPECT_TRUE(tools->ToolHasMouseCapture());

    // Leaving form mode while placing drops the form; form mode itself keeps it.
    Command(cdz::kToolModeForms);
    EXPECT_TRUE(arc->IsPlacing());
    Command(cdz::kToolModePerformers);
    EXPECT_FALSE(arc->IsPlacing());
    EXPECT_FALSE(tools->ToolHasMouseCapture());

    auto line = std::make_shared<FormLine>();
    line->SetName("Form 0 Set 1 Subset 0");
    line->SetEditMode(false);  // forms reach their tool in edit mode; the tools let go of any other
    // The number of owners is measured and not assumed to be 1, so the checks below compare
    // against whatever the form starts with.
    const long alone = line.use_count();
    tools->TakeForm(811, line);
    ASSERT_TRUE(tools->IsCurrentTool(811));
    EXPECT_EQ(line.use_count(), alone + 1) << "the line tool holds the form";
    // The name does not match the held form, so the tool keeps it and the count stays at one more
    // than the baseline.
    tools->ReleaseForm(811, "Another form");
    EXPECT_EQ(line.use_count(), alone + 1);
    Command(cdz::kToolCamera);
    EXPECT_EQ(line.use_count(), alone) << "closing the tool let go of the form";
}

// A tool whose panel refuses to close.
class StubbornPanel : public ToolPanel {
public:
    explicit StubbornPanel(wxWindow* parent) : ToolPanel(parent, true) {
        // A bound close handler that does not skip the event replaces the default handling, so it
        // has to either veto or destroy the panel itself.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            if (refuse) {
                event.Veto();
            } else {
                Destroy();
            }
        });
    }
    // Starts as true and has to be turned off before the test ends, since the frame cannot close
    // while this panel refuses.
    bool refuse = true;
};
struct StubbornTool : Tool {
    ToolPanel* CreatePanel(wxWindow* parent) override {
        // The panel is stored as well as returned, which lets the test reach it later through the
        // tool's GetPanel().
        _panel = new StubbornPanel(parent);
        return _panel;
    }
};

// A refused close must leave everything as it was: the same tool object, its id, and its pane
// still shown, with no second tool pane beside it.
TEST_F(ToolDispatch, APanelThatRefusesToCloseKeepsItsToolAndTheFrameOpen) {
    // Replaces the maker for tool 806, so the ordinary camera command opens the stubborn tool.
    tools->SetToolMaker(806, [] { return std::make_unique<StubbornTool>(); });
    Command(cdz::kToolCamera);
    ASSERT_TRUE(tools->IsCurrentTool(806));
    Tool* stubborn = tools->GetActiveTool();
    // Capturing starts just before the switch, so the message found below comes from the refused
    // close.
    cdz::test::LogCapture log;
    EXPECT_FALSE(tools->SetTool(cdz::kToolDisplayOptions));
    EXPECT_TRUE(log.Contains("ToolSingleton::SetTool: Closing old tool failed. 806"));
    EXPECT_EQ(tools->GetActiveTool(), stubborn);
    EXPECT_TRUE(tools->IsCurrentTool(806));
    EXPECT_TRUE(aui->GetPane(stubborn->GetPanel()).IsShown());
    EXPECT_EQ(PaneCount("ToolPane"), 1);

    // The frame will not close over it; once the panel gives in, the switch goes through.
    frame->Close(false);
    // Close(false) lets handlers veto, so the refusal of the panel also keeps the application from
    // shutting down.
    EXPECT_FALSE(DrillFrame::IsShutDown());
    static_cast<StubbornPanel*>(stubborn->GetPanel())->refuse = false;
    EXPECT_TRUE(tools->SetTool(cdz::kToolDisplayOptions));
    EXPECT_TRUE(tools->IsCurrentTool(861));
    // Passing nullptr takes the replacement away, so later tests that open tool 806 do not get the
    // stubborn one.
    tools->SetToolMaker(806, nullptr);
}

// The default tool depends on two things: 700 in the print layout, 1103 in path mode and 899
// otherwise, as far as the views and modes used here go.
TEST_F(ToolDispatch, DefaultToolFollowsTheViewAndTheMode) {
    Command(cdz::kToolCamera);
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    EXPECT_TRUE(tools->IsCurrentTool(700)) << "the print layout opens its tool";
    const wxAuiPaneInfo& print = aui->GetPane("ToolPane");
    // The print tool's pane cannot be closed by the user, as it belongs to the layout.
    EXPECT_FALSE(print.HasCloseButton());
    Tool* printTool = tools->GetActiveTool();
    EXPECT_TRUE(tools->SetTool(cdz::kToolDefault));
    // Comparing the pointers shows that the open tool was kept; comparing ids would also pass if
    // it had been closed and built again.
    EXPECT_EQ(tools->GetActiveTool(), printTool) << "the default tool of the print layout is already open";

    frame->SetViewMode(cdz::kView2D, true);
    EXPECT_TRUE(tools->IsCurrentTool(899));
    Command(cdz::kToolModePaths);
    EXPECT_TRUE(tools->IsCurrentTool(1103));
    EXPECT_TRUE(tools->SetTool(cdz::kToolDefault));
    EXPECT_TRUE(tools->IsCurrentTool(1103)) << "in path mode the default is the paths tool";
    Command(cdz::kToolModePerformers);
    EXPECT_TRUE(tools->IsCurrentTool(899)) << "leaving path mode closes the paths tool";
    EXPECT_TRUE(aui->GetPane("Welcome").IsShown());

    // Another tool is left alone by a mode change.
    Command(cdz::kToolCamera);
    // Setting the mode directly does not open the Paths tool as the command does. Going to 1103
    // and back therefore leaves the camera open, since leaving path mode closes the Paths tool and
    // no other.
    tools->SetToolMode(1103);
    tools->SetToolMode(1101);
    EXPECT_TRUE(tools->IsCurrentTool(806));
}

TEST_F(ToolDispatch, ReselectingAToolRefreshesItAndRestoresItsMode) {
    // Stands in for three real tools and counts refreshes, so that the effect of choosing an open
    // tool again can be measured.
    struct Counting : Tool {
        ToolPanel* CreatePanel(wxWindow* parent) override {
            _panel = new ToolPanel(parent, true);
            return _panel;
        }
        void UpdateToolDisplay() override { ++refreshes; }
        int refreshes = 0;
    };
    for (int id : {cdz::kToolFormBlock, cdz::kToolFollowLeader, cdz::kToolCamera}) {
        tools->SetToolMaker(id, [] { return std::make_unique<Counting>(); });
    }
    struct Case {
        int id, modeAfterReselect;
    };
    // Opening and reselecting can give different modes. Tool 813 goes to 1102 both times, 830
    // stays in 1101 on opening but goes to 1103 when chosen again, and 806 stays in 1101
    // throughout.
    for (const Case& c : {Case{813, 1102}, Case{830, 1103}, Case{806, 1101}}) {
        tools->SetToolMode(1101);
        ASSERT_TRUE(tools->SetTool(c.id));
        const int opened = tools->GetToolMode();
        EXPECT_EQ(opened, c.id == 813 ? 1102 : 1101) << "only form tools change the mode on opening";
        // Puts the mode back so that the reselect has something to restore.
        tools->SetToolMode(1101);
        auto* tool = static_cast<Counting*>(tools->GetActiveTool());
        cdz::test::LogCapture log;
        EXPECT_TRUE(tools->SetTool(c.id));
        EXPECT_EQ(tools->GetActiveTool(), tool);
        // The count covers both calls, so a value of 1 means that opening did not refresh the tool
        // and choosing it again did so once.
        EXPECT_EQ(tool->refreshes, 1) << c.id;
        EXPECT_EQ(tools->GetToolMode(), c.modeAfterReselect) << c.id;
        EXPECT_TRUE(log.Contains("ToolSingleton::SetTool: New tool is same as old tool."));
        tools->SetToolMaker(c.id, nullptr);
    }
    tools->SetToolMode(1101);
    cdz::test::LogCapture log;
    EXPECT_TRUE(tools->SetTool(cdz::kToolWelcome));
    EXPECT_TRUE(tools->SetTool(cdz::kToolWelcome)) << "choosing the welcome tool again changes nothing";
    // An unknown id is refused before the open tool is touched: the welcome tool is still current
    // afterwards.
    EXPECT_FALSE(tools->SetTool(4242)) << "an id outside the table";
    EXPECT_TRUE(tools->IsCurrentTool(899));
}

// The accepted modes run from 1100 to 1148 with both ends included. The values just outside, 1099
// and 1149, leave the mode at 1101.
TEST_F(ToolDispatch, ModesOutsideTheRangeAreRefusedAndPicksReachTheToolWithoutItsId) {
    struct Picking : Tool {
        ToolPanel* CreatePanel(wxWindow* parent) override {
            _panel = new ToolPanel(parent, true);
            return _panel;
        }
        void ClearPick() override { ++clears; }
        int clears = 0;
    };
    for (int mode : {1099, 1149}) {
        tools->SetToolMode(mode);
        EXPECT_EQ(tools->GetToolMode(), cdz::kToolModePerformers) << mode;
    }
    for (int mode : {1100, 1148}) {
        tools->SetToolMode(mode);
        EXPECT_EQ(tools->GetToolMode(), mode);
    }
    tools->SetToolMode(1101);

    tools->SetToolMaker(839, [] { return std::make_unique<Picking>(); });
    Command(cdz::kToolCanvasUsageMapping);
    auto* tool = static_cast<Picking*>(tools->GetActiveTool());
    // The first name is the tool's own id. The dispatcher keeps the full list 839, 4, 7, while the
    // tool receives 4 and 7.
    const int names[] = {839, 4, 7};
    tools->SetPickedNames(3, names);
    EXPECT_EQ(tools->GetPickedNames(), (std::vector<int>{839, 4, 7}));
    EXPECT_EQ(tool->GetPickedNames(), (std::vector<int>{4, 7}));
    // With a count of 1 just the tool's id is passed, so nothing remains for the tool and its list
    // becomes empty.
    tools->SetPickedNames(1, names);
    EXPECT_TRUE(tool->GetPickedNames().empty());
    // The count is read here because setting the names may already have cleared a pick; the check
    // then looks for exactly one more call.
    const int cleared = tool->clears;
    tools->ClearPickedNames();
    EXPECT_EQ(tool->clears, cleared + 1);
    EXPECT_TRUE(tools->GetPickedNames().empty());
    tools->SetToolMaker(839, nullptr);
}

TEST_F(ToolDispatch, ClosingTheToolPaneGoesBackToTheDefaultTool) {
    Command(cdz::kToolModePaths);
    ASSERT_TRUE(tools->IsCurrentTool(1103));
    // Builds the event that the docking manager sends when the user presses a pane's close button.
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    close.SetManager(aui);
    close.SetPane(&aui->GetPane("ToolPane"));
    aui->ProcessEvent(close);
    // The veto stops the manager from closing the pane on its own. The dispatcher removes it while
    // switching to the default tool, so the pane and the tool stay in step.
    EXPECT_TRUE(close.GetVeto()) << "the pane itself is not closed by the manager";
    EXPECT_TRUE(tools->IsCurrentTool(899));
    EXPECT_EQ(tools->GetToolMode(), cdz::kToolModePerformers) << "the paths tool closed in path mode leaves path mode";
    EXPECT_EQ(PaneCount("ToolPane"), 0);
}

TEST_F(ToolDispatch, PostedSwitchHappensAfterTheRunningHandler) {
    Command(cdz::kToolCamera);
    // The id 0 leads to the default tool. The switch is queued, so a handler belonging to the
    // current tool can ask for it without having its own panel destroyed while it still runs.
    tools->PostSetTool(0);
    EXPECT_TRUE(tools->IsCurrentTool(806));
    // Delivers the queued events, which in a running program the event loop would do.
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(tools->IsCurrentTool(899));
}

// A panel that asks for a switch while it is being closed is refused, and the first switch completes.
TEST_F(ToolDispatch, ASwitchDuringASwitchIsRefused) {
    // Starts as true so that a final false proves two things: the nested call was made, and it was
    // refused.
    bool nested = true;
    struct Reentrant : Tool {
        explicit Reentrant(bool* result) : _result(result) {}
        ToolPanel* CreatePanel(wxWindow* parent) override {
            _panel = new ToolPanel(parent, true);
            // The handler runs while the dispatcher is closing this panel, which is the moment
            // when a second switch could disturb the first.
            _panel->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
                EXPECT_FALSE(ToolSingleton::Instance()->IsToolActive()) << "no tool is active during a switch";
                *_result = ToolSingleton::Instance()->SetTool(cdz::kToolCamera);
                // Skipping lets the default close handling go on, so the panel is destroyed and
                // the outer switch can finish.
                event.Skip();
            });
            return _panel;
        }
        // Points to a local variable of the test, so the tool must be closed before the test
        // returns; the switch to tool 839 does that.
        bool* _result;
    };
    tools->SetToolMaker(861, [&nested] { return std::make_unique<Reentrant>(&nested); });
    Command(cdz::kToolDisplayOptions);
    EXPECT_TRUE(tools->SetTool(cdz::kToolCanvasUsageMapping));
    EXPECT_FALSE(nested);
    EXPECT_TRUE(tools->IsCurrentTool(839));
    // The maker holds a reference to a local variable, so it must not stay registered after this
    // test.
    tools->SetToolMaker(861, nullptr);
}

}  // namespace

namespace {

TEST_F(ToolDispatch, SetRangeRowsNameTheToolRangesEnds) {
    // A fresh drill has one set, so three more give four, and set 4 then gets two subsets.
    for (int i = 0; i < 3; ++i) Command(cdz::kCmdAddSet);
    ASSERT_TRUE(frame->InsertSubset(4, -1, 2));
    ASSERT_TRUE(frame->InsertSubset(4, -1, 4));
    auto* panel = new ToolPanel(frame, true);
    panel->CreateSection0("Range");
    PlugSetDisplay rows(panel, panel->GetSectionSizer(0), true, true, false);
    panel->AddSectionsToSizer();
    // Until the first UpdateDisplay the row shows placeholder text and no position from the range.
    EXPECT_EQ(rows.GetFromValue()->GetLabel(), "Set: x  Subet: y");
    EXPECT_EQ(rows.GetPreviousButton(), nullptr);

    SetCountRange& range = frame->GetPanelTimeline()->GetPlaybackRange();
    // Subset 0 is the set itself and is not named, giving "Set 1". Subset 2 of set 4 is named by
    // letter, giving "Set 4 Subset B".
    range.SetStart(SetCountPosition(1, 0, 0));
    range.SetEnd(SetCountPosition(4, 2, 4));
    rows.UpdateDisplay();
    EXPECT_EQ(rows.GetFromValue()->GetLabel(), "Set 1");
    EXPECT_EQ(rows.GetUntilValue()->GetLabel(), "Set 4 Subset B");
    // The drill has no set 9 and so no subset 3 of it. The set number is still shown, but the
    // subset part is left out.
    range.SetEnd(SetCountPosition(9, 3, 0));
    rows.UpdateDisplay();
    EXPECT_EQ(rows.GetUntilValue()->GetLabel(), "Set 9") << "a subset that is gone is not named";
    panel->Destroy();
}

// An editor's panel keeps its own undo stack: the frame's Undo never reaches the drill's.
class EditorPanel : public ToolPanelEditor {
public:
    explicit EditorPanel(wxWindow* parent) : ToolPanelEditor(parent) {}
    void UpdateToolDisplay() override { ++refreshes; }
    // Lets the test see that a command reached this panel, since undo and redo on an empty stack
    // leave no other trace.
    int refreshes = 0;
};
struct EditorTool : Tool {
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new EditorPanel(parent);
        return _panel;
    }
};

TEST_F(ToolDispatch, AnEditorTakesOverUndoAndRedo) {
    // Puts a step on the drill's undo stack, so an Undo that went there by mistake would change
    // the count compared below.
    Command(cdz::kCmdAddSet);
    ASSERT_TRUE(UndoSingleton::Instance()->CanUndo());
    const int steps = UndoSingleton::Instance()->GetUndoCount();
    tools->SetToolMaker(805, [] { return std::make_unique<EditorTool>(); });
    Command(cdz::kToolCanvasEditor);
    auto* panel = static_cast<EditorPanel*>(tools->GetActiveTool()->GetPanel());
    EXPECT_TRUE(tools->GetActiveTool()->HandlesUndo());
    EXPECT_FALSE(tools->GetActiveTool()->CanUndo());
    // The menu state is refreshed first. The Undo item must then follow the editor's empty stack
    // although the drill has a step to undo.
    frame->UpdateWindowUI();
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(cdz::kCmdUndo)->IsEnabled()) << "the editor's stack is empty";
    Command(cdz::kCmdUndo);
    Command(cdz::kCmdRedo);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), steps) << "the drill's stack is untouched";
    // Undo and Redo refresh the panel once each, even with nothing on its stack, and opening the
    // tool adds no refresh of its own.
    EXPECT_EQ(panel->refreshes, 2);
    EXPECT_NE(panel->GetUndoStack(), UndoSingleton::Instance());
    tools->SetToolMaker(805, nullptr);
}

}  // namespace
