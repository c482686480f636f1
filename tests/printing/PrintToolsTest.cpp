// The print layout's tools as a user works them: the print-mode panel's page views
// (each change undoable), the dot-sheet tool's page and formats, the render tool.
#include "app/DrillFrame.h"
#include "app/InfoPanel.h"
#include "foundation/DrillListener.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "printing/DrillPanel.h"
#include "printing/HighlightTextCtrl.h"
#include "printing/PrintoutDotSheet.h"
#include "printing/ToolPrintDotSheet.h"
#include "printing/ToolPrintMode.h"
#include "printing/ToolPrintTxtCtrl.h"
#include "printing/ToolRender.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "app/PanelMain.h"
#include "tools/ToolSingleton.h"
#include "widgets/mySkinSliderHorz.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/Camera.h"
#include "view/CommandIds.h"
#include "view/GUI.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"

#include "DrillFileBytes.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

class PrintTools : public ::testing::Test {
protected:
    void SetUp() override {
        frame = cdz::test::OpenStartupFrame(wxSize(1280, 800), cdz::test::kFreshTools | cdz::test::kFreshPerformers);
        sets = DrillSetListSingleton::GetInstance();
        tools = ToolSingleton::Instance();
        while (sets->GetNumberOfSets() < 3) sets->AddNewSet(8, -1, true, true);
        sets->SplitSubsetAt(2, 4);
        PerformerListSingleton::GetInstance()->AddNewPerformer(0, 0, PerformerModels::kMaleModelName)->SetTag("A1");
        sets->SetCurrentSetAndSubset(1, 0, 0);
    }
    void TearDown() override {
        cdz::test::CloseStartupFrame(frame);
        GlobalSettings::DeleteInstance();
    }
    DrillSet* Current() { return sets->GetDrillSetAt(sets->GetCurrentSet()); }
    void Press(ToolPMPanel* panel, void (ToolPMPanel::*handler)(wxCommandEvent&)) {
        wxCommandEvent event(wxEVT_BUTTON);
        (panel->*handler)(event);
    }
    DrillFrame* frame = nullptr;
    DrillSetListSingleton* sets = nullptr;
    ToolSingleton* tools = nullptr;
};

TEST_F(PrintTools, PrintModePanelPlacesPageViewsAndEveryChangeUndoes) {
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    ASSERT_EQ(tools->GetCurrentToolId(), cdz::kViewPrintLayout);
    auto* panel = dynamic_cast<ToolPMPanel*>(tools->GetActiveTool()->GetPanel());
    ASSERT_NE(panel, nullptr);
    // The whole drill is selected: 4 pages.
    EXPECT_EQ(panel->GetPageRangeText(), "1 - 4");
    EXPECT_FALSE(panel->IsPasteEnabled());

    UndoSingleton* undo = UndoSingleton::Instance();
    // Fit to Page gives the page back to the paper: the whole field, centred, on any paper.
    DrillPanel* page = frame->GetPanelMain()->GetDrillPanel();
    Current()->SetPageZoom(0.2, 0.2);
    page->SetDrillSet(-1);
    EXPECT_FALSE(page->IsPageFittedToPaper());
    Press(panel, &ToolPMPanel::OnButtonFitToPage);
    EXPECT_TRUE(page->IsPageFittedToPaper());
    undo->Undo();
    EXPECT_DOUBLE_EQ(Current()->GetPageZoom().first, 0.2);

    // Set all page views: every page takes this one's view; one undo puts them all back.
    Current()->SetPageZoom(0.3, 0.3);
    Current()->SetPageTranslation(VECTOR2(11, 12));
    const int shown = sets->GetDrillSetAt(2)->GetCurrentSubset();
    Press(panel, &ToolPMPanel::OnButtonSetAllPageViews);
    EXPECT_DOUBLE_EQ(sets->GetSubset(2, 1)->GetAuxPair().first, 0.3);
    EXPECT_DOUBLE_EQ(sets->GetSubset(3, 0)->GetAuxPair().first, 0.3);
    EXPECT_EQ(sets->GetDrillSetAt(2)->GetCurrentSubset(), shown);  // the sets keep the subset they showed
    undo->Undo();
    EXPECT_DOUBLE_EQ(sets->GetSubset(3, 0)->GetAuxPair().first, 0.1);

    // Lock, then copy this view and paste it on page 3.
    const bool locked = sets->GetSubset(1, 0)->IsPageViewLocked();
    Press(panel, &ToolPMPanel::OnCheckLockPageView);
    EXPECT_EQ(sets->GetSubset(1, 0)->IsPageViewLocked(), !locked);
    undo->Undo();
    EXPECT_EQ(sets->GetSubset(1, 0)->IsPageViewLocked(), locked);
    Press(panel, &ToolPMPanel::OnButtonCopyView);
    EXPECT_TRUE(panel->IsPasteEnabled());
    sets->SetCurrentSetAndSubset(2, 1, 0);
    Press(panel, &ToolPMPanel::OnButtonPasteView);
    EXPECT_DOUBLE_EQ(sets->GetSubset(2, 1)->GetAuxPair().first, 0.3);
    undo->Undo();
    EXPECT_DOUBLE_EQ(sets->GetSubset(2, 1)->GetAuxPair().first, 0.1);
}

TEST_F(PrintTools, DotSheetToolShowsItsPagesInPlaceOfTheDrillPage) {
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    ASSERT_TRUE(tools->SetTool(842));
    auto* panel = dynamic_cast<ToolPDSPanel*>(tools->GetActiveTool()->GetPanel());
    ASSERT_NE(panel, nullptr);
    DrillPanel* page = frame->GetPanelMain()->GetDrillPanel();
    EXPECT_EQ(page->GetEventHandler(), panel->GetPageHandler());
    EXPECT_EQ(panel->GetCurrentPage(), 1);
    // Halves print at 9 points and quarters too; single performer goes back to 12.
    panel->SetFormat(2);
    EXPECT_EQ(panel->GetFontSize(), 9);
    panel->SetFormat(0);
    EXPECT_EQ(panel->GetFontSize(), 12);
    panel->ShowPage(7);
    EXPECT_EQ(panel->GetCurrentPage(), panel->GetLastPage());
    // The confirmation counts the performers to print.
    EXPECT_NE(panel->ConfirmationText(false).Find("ALL 1 Performer"), wxNOT_FOUND);
    // The page drawn by the handler is the dot sheet.
    wxBitmap bitmap(600, 800, 24);
    {
        wxMemoryDC dc(bitmap);
        panel->GetPageHandler()->DrawPage(dc, wxSize(600, 800));
    }
    ASSERT_TRUE(tools->SetTool(cdz::kViewPrintLayout));
    EXPECT_EQ(page->GetEventHandler(), page);
}

TEST_F(PrintTools, RenderToolSizesTheCanvasAndSetsViewPointsButRendersNothing) {
    ASSERT_TRUE(tools->SetTool(cdz::kToolRender));
    auto* panel = dynamic_cast<ToolRenderPanel*>(tools->GetActiveTool()->GetPanel());
    ASSERT_NE(panel, nullptr);
    GL_Window* canvas = frame->GetPanelMain()->GetGLWindow();
    const wxSize before = canvas->GetClientSize();
    panel->ApplyCaptureSize(1005);
    EXPECT_EQ(canvas->GetClientSize(), wxSize(1280, 720));
    panel->ApplyCaptureSize(1002);  // the current frame keeps its size
    EXPECT_EQ(canvas->GetClientSize(), wxSize(1280, 720));
    panel->ChooseViewPoint(1008);
    EXPECT_EQ(frame->GetPanelMain()->GetViewMode(), cdz::kView2D);
    panel->ChooseViewPoint(1011);
    EXPECT_EQ(frame->GetPanelMain()->GetViewMode(), cdz::kView3D);
    panel->ChooseCaptureRange(1000);
    EXPECT_EQ(panel->GetCaptureRange().GetEnd().set, 3);
    wxCommandEvent render(wxEVT_BUTTON);
    panel->OnButtonRender(render);
    EXPECT_EQ(panel->GetFileName(), "Best_Drill_Ever");
    EXPECT_EQ(ToolRenderPanel::ShortenedLocation("/home/me/Documents/Show/Renders/"), "/.../Renders");
    EXPECT_EQ(ToolRenderPanel::ShortenedLocation("/Renders/"), "/Renders/");
    ASSERT_TRUE(tools->SetTool(cdz::kToolDefault));
    EXPECT_EQ(canvas->GetClientSize(), before);  // closing gives the canvas its size back
}

TEST_F(PrintTools, RenderLocationIsChosenThroughThePromptServiceAndCancelKeepsIt) {
    ASSERT_TRUE(tools->SetTool(cdz::kToolRender));
    auto* panel = dynamic_cast<ToolRenderPanel*>(tools->GetActiveTool()->GetPanel());
    ASSERT_NE(panel, nullptr);
    const wxString start = panel->GetLocation();
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    prompts.AnswerFile("/home/me/Documents/Show/Renders");
    prompts.AnswerFile(wxString());  // cancel
    wxCommandEvent change(wxEVT_BUTTON);
    panel->OnButtonChange(change);
    EXPECT_EQ(panel->GetLocation(), "/home/me/Documents/Show/Renders");
    EXPECT_EQ(panel->GetLocationLabel(), "/.../Renders");
    panel->OnButtonChange(change);
    EXPECT_EQ(panel->GetLocation(), "/home/me/Documents/Show/Renders");
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[0].caption, "Choose input directory");
    EXPECT_EQ(prompts.Asked()[0].message, start);  // the dialog opens at the current location
    EXPECT_EQ(prompts.Asked()[1].message, "/home/me/Documents/Show/Renders");
    cdz::test::ScriptedPrompts::Uninstall();
    ASSERT_TRUE(tools->SetTool(cdz::kToolDefault));
}

TEST_F(PrintTools, TypingInTheNotesIsOneUndoStepPerRunAndPage) {
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    HighlightTextCtrl* notes = frame->GetPanelMain()->GetDrillPanel()->GetNotesEditor();
    UndoSingleton* undo = UndoSingleton::Instance();
    const int before = undo->GetUndoCount();
    // SetValue sends the text event a keystroke sends.
    for (const char* typed : {"H", "Ho", "Horns"}) notes->SetValue(typed);
    EXPECT_EQ(sets->GetSubset(1, 0)->GetNotes(), "Horns");
    EXPECT_EQ(undo->GetUndoCount(), before + 1);
    // Leaving the editor ends the run; the next keystroke starts a step of its own.
    wxFocusEvent left(wxEVT_KILL_FOCUS, notes->GetId());
    left.SetEventObject(notes);
    notes->GetEventHandler()->ProcessEvent(left);
    notes->SetValue("Horns up");
    EXPECT_EQ(undo->GetUndoCount(), before + 2);
    // Another page: another step.
    sets->SetCurrentSetAndSubset(2, 1, 0);
    notes->SetValue("Flags");
    notes->SetValue("Flags out");
    EXPECT_EQ(undo->GetUndoCount(), before + 3);

    undo->Undo();
    EXPECT_EQ(sets->GetSubset(2, 1)->GetNotes(), "");
    undo->Undo();
    EXPECT_EQ(sets->GetSubset(1, 0)->GetNotes(), "Horns");
    undo->Undo();
    EXPECT_EQ(sets->GetSubset(1, 0)->GetNotes(), "");
    undo->Redo();
    EXPECT_EQ(sets->GetSubset(1, 0)->GetNotes(), "Horns");
    // Typing after an undo is a new step, not part of the undone one.
    sets->SetCurrentSetAndSubset(1, 0, 0);
    notes->SetValue("Horns down");
    EXPECT_EQ(undo->GetUndoCount(), before + 2);
    EXPECT_FALSE(undo->CanRedo());
    undo->Undo();
    EXPECT_EQ(sets->GetSubset(1, 0)->GetNotes(), "Horns");
}

TEST_F(PrintTools, ResetColoursGivesThePrintGreysBackAndKeepsTheOutline) {
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    auto* panel = dynamic_cast<ToolPMPanel*>(tools->GetActiveTool()->GetPanel());
    ASSERT_NE(panel, nullptr);
    Gui* gui = Gui::Instance();
    EXPECT_EQ(gui->GetOutlineThickness(), 12);
    auto* slider = dynamic_cast<mySkinSliderHorz*>(panel->FindWindowByName("slider", panel));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 11);
    // The slider's position is the thickness less one.
    slider->SetValue(15);
    wxCommandEvent moved(wxEVT_SLIDER);
    panel->OnSliderOutlineThickness(moved);
    EXPECT_EQ(gui->GetOutlineThickness(), 16);

    for (int id : {411, 412, 413, 425}) gui->SetColour(id, *wxRED);
    Press(panel, &ToolPMPanel::OnButtonResetColors);
    EXPECT_EQ(gui->GetColour(411), wxColour(110, 110, 110));
    EXPECT_EQ(gui->GetColour(412), wxColour(140, 140, 140));
    EXPECT_EQ(gui->GetColour(413), wxColour(170, 170, 170));
    EXPECT_EQ(gui->GetColour(425), wxColour(140, 140, 140));
    EXPECT_EQ(gui->GetOutlineThickness(), 16);
    EXPECT_EQ(slider->GetValue(), 15);
    gui->SetOutlineThickness(12);
}

// A click on a performer on the page selects it as a click on the field does.
TEST_F(PrintTools, ClickingAPerformerOnThePageSelectsIt) {
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    DrillPanel* page = frame->GetPanelMain()->GetDrillPanel();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    ASSERT_EQ(PerformerListSingleton::GetPerformerList().size(), 1u);
    std::shared_ptr<Performer> performer = PerformerListSingleton::GetPerformerList()[0];
    performers->ClearSelection();
    ASSERT_FALSE(performer->IsSelected());
    const VECTOR3 at = performer->GetPosition();
    const wxPoint point = page->FieldToScreenPoint(at[0], at[1]);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.SetPosition(point);
        click.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_TRUE(performer->IsSelected());
}

// A press on a performer's label takes the label, not the performer standing under it: the
// label follows the mouse with the label tool, the labels of a selection move together, and
// undo gives the drill's bytes back.
TEST_F(PrintTools, DraggingALabelOnThePageMovesItAndUndoes) {
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    DrillPanel* page = frame->GetPanelMain()->GetDrillPanel();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    UndoSingleton* undo = UndoSingleton::Instance();
    std::shared_ptr<Performer> labelled = PerformerListSingleton::GetPerformerList()[0];  // at (0, 0)
    // Long enough to be drawn where it points: 0.8 below its performer, on top of another.
    labelled->SetLabelVector(VECTOR2(0, 1), 80, 1, 0);
    std::shared_ptr<Performer> under = performers->AddNewPerformer(0, 0, PerformerModels::kMaleModelName);
    under->SetTag("U1");
    under->SetFieldPosition(VECTOR3(0, -0.8f, 0), 1, 0);
    std::shared_ptr<Performer> partner = performers->AddNewPerformer(0, 0, PerformerModels::kMaleModelName);
    partner->SetTag("P1");
    partner->SetFieldPosition(VECTOR3(6, 0, 0), 1, 0);
    partner->SetLabelVector(VECTOR2(1, 0), 60, 1, 0);
    sets->SetCurrentSetAndSubset(1, 0, 0);
    performers->ClearSelection();
    const std::string before = cdz::test::DrillFileBytes();
    const int steps = undo->GetUndoCount();

    auto drag = [page](VECTOR2 from, VECTOR2 to) {
        const wxPoint a = page->FieldToScreenPoint(from[0], from[1]);
        const wxPoint b = page->FieldToScreenPoint(to[0], to[1]);
        for (auto [type, at] : {std::pair{wxEVT_LEFT_DOWN, a}, std::pair{wxEVT_MOTION, b}, std::pair{wxEVT_LEFT_UP, b}}) {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.SetLeftDown(type != wxEVT_LEFT_UP);
            event.SetEventObject(page);
            page->GetEventHandler()->ProcessEvent(event);
        }
    };
    auto labelPoint = [](const Performer& performer) {
        const VECTOR3 at = performer.GetPosition();
        const VECTOR2 v = performer.GetLabelVector(1, 0);
        return VECTOR2(at[0] - v[0] / 100, at[1] - v[1] / 100);
    };
    // One field unit is some 40 pixels on this page: a pixel's rounding is well inside 0.05.
    const float pixel = 0.05f;

    drag(VECTOR2(0, -0.8f), VECTOR2(1, -1.3f));
    EXPECT_EQ(tools->GetCurrentToolId(), cdz::kToolPerformerLabel);
    EXPECT_FALSE(under->IsSelected());
    EXPECT_FALSE(labelled->IsSelected());
    EXPECT_NEAR(labelPoint(*labelled)[0], 1.0f, pixel);
    EXPECT_NEAR(labelPoint(*labelled)[1], -1.3f, pixel);
    EXPECT_NEAR(labelPoint(*partner)[0], 5.4f, 1e-5f);  // not selected: stays
    EXPECT_EQ(undo->GetUndoCount(), steps + 1);

    // Both selected: dragging one label moves the other by as much.
    performers->SelectPerformer(labelled->GetName(), true);
    performers->SelectPerformer(partner->GetName(), false);
    drag(VECTOR2(1, -1.3f), VECTOR2(1, -2.3f));
    EXPECT_NEAR(labelPoint(*labelled)[1], -2.3f, pixel);
    EXPECT_NEAR(labelPoint(*partner)[0], 5.4f, pixel);
    EXPECT_NEAR(labelPoint(*partner)[1], -1.0f, pixel);
    EXPECT_TRUE(labelled->IsSelected() && partner->IsSelected());
    EXPECT_EQ(undo->GetUndoCount(), steps + 2);

    undo->Undo();
    undo->Undo();
    performers->ClearSelection();
    EXPECT_EQ(cdz::test::DrillFileBytes(), before);
}

// The largest-step read-out follows the selection made on the page: a performer's own,
// then everyone's again once a click beside them all empties the selection.
TEST_F(PrintTools, TheLargestStepFollowsTheSelectionMadeOnThePage) {
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    DrillPanel* page = frame->GetPanelMain()->GetDrillPanel();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    std::shared_ptr<Performer> stander = PerformerListSingleton::GetPerformerList()[0];
    std::shared_ptr<Performer> walker = performers->AddNewPerformer(4, 0, PerformerModels::kMaleModelName);
    walker->SetFieldPosition(VECTOR3(8, 0, 0), 2, 0);  // 4 units over set 1's 8 counts
    sets->SetCurrentSetAndCount(2, 0);
    auto click = [page](float x, float y) {
        const wxPoint point = page->FieldToScreenPoint(x, y);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(point);
            event.SetEventObject(page);
            page->GetEventHandler()->ProcessEvent(event);
        }
    };
    auto largestStep = [this] { return frame->GetInfoPanel()->GetReadoutText(DrillListener::Readout::LargestStep); };
    EXPECT_EQ(largestStep(), "Largest Step: 3.00 to 5");
    click(0, 0);
    ASSERT_TRUE(stander->IsSelected());
    EXPECT_EQ(largestStep(), "Largest Step: Halt");
    click(4, 3);
    ASSERT_EQ(performers->GetSelection(false), nullptr);
    EXPECT_EQ(largestStep(), "Largest Step: 3.00 to 5");
}

// The information pane counts what the page selects: a click on a performer, a rubber band,
// and a press beside everyone (which a new text box's press also is) that clears the selection.
TEST_F(PrintTools, TheSelectedCountFollowsTheSelectionMadeOnThePage) {
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    DrillPanel* page = frame->GetPanelMain()->GetDrillPanel();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    performers->AddNewPerformer(4, 0, PerformerModels::kMaleModelName)->SetFieldPosition(VECTOR3(8, 0, 0), 1, 0);
    auto mouse = [page](wxEventType type, float x, float y) {
        wxMouseEvent event(type);
        event.SetPosition(page->FieldToScreenPoint(x, y));
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
    };
    auto selected = [this] { return frame->GetInfoPanel()->GetReadoutText(DrillListener::Readout::SelectedCount); };
    performers->SelectAllPerformers();
    ASSERT_EQ(selected(), "# Selected: 2");

    struct Gesture {
        const char* what;
        float fromX, fromY, toX, toY;
        int count;
    };
    const Gesture gestures[] = {
        {"a press beside everyone", 4, 3, 4, 3, 0},
        {"a click on a performer", 0, 0, 0, 0, 1},
        {"a band around both", -4, -3, 12, 3, 2},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.what);
        mouse(wxEVT_LEFT_DOWN, g.fromX, g.fromY);
        mouse(wxEVT_MOTION, g.toX, g.toY);
        mouse(wxEVT_LEFT_UP, g.toX, g.toY);
        const PerformerGroup* selection = performers->GetSelection(false);
        ASSERT_EQ(selection ? int(selection->GetCount()) : 0, g.count);
        EXPECT_EQ(selected(), wxString::Format("# Selected: %d", g.count));
    }

    // A new text box's press on the page clears the selection too, and says so.
    performers->SelectAllPerformers();
    ASSERT_TRUE(tools->SetTool(cdz::kToolPrintTxtCtrl));
    auto* tool = dynamic_cast<ToolPrintTxtCtrl*>(tools->GetActiveTool());
    ASSERT_NE(tool, nullptr);
    tool->SetPlacing(true);
    mouse(wxEVT_LEFT_DOWN, 4, 3);
    mouse(wxEVT_MOTION, 6, 5);
    mouse(wxEVT_LEFT_UP, 6, 5);
    ASSERT_EQ(sets->GetSubset(1, 0)->GetTextCtrlList().size(), 1u);
    EXPECT_EQ(selected(), "# Selected: 0");
}

// Undoing a new text box takes the box off the page and its editor with it; the editor
// stays hidden through later clicks and Confirm, and a redo brings the box back.
TEST_F(PrintTools, UndoingANewTextBoxHidesItsEditor) {
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    ASSERT_TRUE(tools->SetTool(840));
    auto* tool = dynamic_cast<ToolPrintTxtCtrl*>(tools->GetActiveTool());
    ASSERT_NE(tool, nullptr);
    DrillPanel* page = frame->GetPanelMain()->GetDrillPanel();
    auto mouse = [page](wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
    };
    auto command = [this](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    };
    tool->SetPlacing(true);
    mouse(wxEVT_LEFT_DOWN, 120, 140);
    mouse(wxEVT_MOTION, 260, 200);
    mouse(wxEVT_LEFT_UP, 260, 200);
    Subset* subset = sets->GetSubset(1, 0);
    ASSERT_EQ(subset->GetTextCtrlList().size(), 1u);
    wxTextCtrl* editor = page->GetTextBoxEditor(subset->GetTextCtrlList()[0]);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsShown());

    command(cdz::kCmdUndo);
    EXPECT_TRUE(subset->GetTextCtrlList().empty());
    EXPECT_FALSE(editor->IsShown());
    mouse(wxEVT_LEFT_DOWN, 400, 300);
    mouse(wxEVT_LEFT_UP, 400, 300);
    auto* panel = dynamic_cast<ToolPTPanel*>(tool->GetPanel());
    ASSERT_NE(panel, nullptr);
    wxCommandEvent confirm(wxEVT_BUTTON, ToolPTPanel::ID_CONFIRM);
    panel->OnButtonConfirmUserText(confirm);
    EXPECT_FALSE(editor->IsShown());

    command(cdz::kCmdRedo);
    ASSERT_EQ(subset->GetTextCtrlList().size(), 1u);
    EXPECT_EQ(page->GetTextBoxEditor(subset->GetTextCtrlList()[0]), editor);
    EXPECT_FALSE(editor->IsShown());
}

// "2D Whole Canvas" fits the whole field and one major grid distance each side into the
// frame: on the 360 x 160 ft field with 7.5 ft grid lines, an 800 x 600 frame shows 375 ft
// across, 0.046875 tens of feet a pixel.
TEST_F(PrintTools, TwoDWholeCanvasShowsTheWholeField) {
    ASSERT_TRUE(tools->SetTool(cdz::kToolRender));
    auto* panel = dynamic_cast<ToolRenderPanel*>(tools->GetActiveTool()->GetPanel());
    ASSERT_NE(panel, nullptr);
    auto click = [panel](int id) {
        wxWindow* radio = panel->FindWindow(id);
        ASSERT_NE(radio, nullptr);
        const wxPoint centre(radio->GetSize().x / 2, radio->GetSize().y / 2);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(centre);
            event.SetEventObject(radio);
            radio->GetEventHandler()->ProcessEvent(event);
        }
    };
    const FieldSettings& field = FieldView::Get().GetFieldSettings();
    ASSERT_FLOAT_EQ(field.GetHalfWidth() * 20.0f, 360.0f);
    ASSERT_FLOAT_EQ(field.GetMajorDistance(0), 7.5f);
    click(1004);
    ASSERT_EQ(frame->GetPanelMain()->GetGLWindow()->GetClientSize(), wxSize(800, 600));
    click(1008);
    EXPECT_EQ(frame->GetPanelMain()->GetViewMode(), cdz::kView2D);
    const float zoom = Gui::Instance()->GetCamera()->GetOrthoZoom();
    EXPECT_NEAR(zoom, 0.046875f, 1e-6f);
    // The frame holds the field's width (in tens of feet) with its margins.
    EXPECT_GE(800 * zoom, field.GetHalfWidth() * 2.0f);
    EXPECT_GE(600 * zoom, field.GetHalfDepth() * 2.0f);
}

}  // namespace
