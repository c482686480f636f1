#include "ViewToolFrame.h"
#include "foundation/FieldSettings.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySpinCtrl.h"
#include "tools/view/ToolCEPanel.h"
#include "view/CommandIds.h"

#include <wx/clrpicker.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/spinctrl.h>

#include <fstream>
#include <sstream>

namespace {

constexpr int kCanvasEditorTool = 805;

class CanvasEditorTool : public cdz::test::ViewToolFrame {
protected:
    ToolCEPanel* OpenEditor() { return Open<ToolCEPanel>(kCanvasEditorTool); }
    static Gui* TheGui() { return Gui::Instance(); }
    static const FieldSettings& Field() { return TheGui()->GetFieldSettings(); }
    static wxString Home(const wxString& name) { return cdz::misc::GetCanvasesDir(true) + name; }
    static std::string Read(const wxString& path) {
        std::ifstream in(path.fn_str(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void Write(const wxString& path, const std::string& bytes) {
        std::ofstream out(path.fn_str(), std::ios::binary);
        out << bytes;
    }
    // The canvas as its file would hold it.
    static std::string CanvasBytes() {
        const wxString path = cdz::misc::GetCanvasesDir(true) + "probe-canvas.bytes";
        const wxString name = TheGui()->GetCanvasName();
        TheGui()->SaveField(path.utf8_string());
        TheGui()->SetCanvasName(name);
        const std::string bytes = Read(path);
        wxRemoveFile(path);
        return bytes;
    }
    static void Spin(mySpinCtrl* spin, int value) {
        spin->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetEventObject(spin);
        event.SetInt(value);
        spin->GetEventHandler()->ProcessEvent(event);
    }
    static void Pick(mySkinRadioButton* radio) {
        radio->GetRadioButton()->SetValue(true);
        wxCommandEvent pick(wxEVT_RADIOBUTTON, radio->GetRadioButton()->GetId());
        pick.SetEventObject(radio->GetRadioButton());
        pick.SetInt(1);
        radio->GetRadioButton()->GetEventHandler()->ProcessEvent(pick);
    }
    void SetUp() override {
        ViewToolFrame::SetUp();
        wxFileName::Mkdir(cdz::misc::GetCanvasesDir(false), 0777, wxPATH_MKDIR_FULL);
    }
};

// Presets and sizes go on the editor's own stack: undo gives back the canvas
// byte for byte and the drill's stack is never touched.
TEST_F(CanvasEditorTool, PresetsAndSizesUndoOnTheEditorsOwnStack) {
    ToolCEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(_frame->GetPanelMain()->GetViewMode(), cdz::kViewEditor2D);
    const int drillSteps = Stack()->GetUndoCount();
    const std::string before = CanvasBytes();
    EXPECT_EQ(panel->GetPresetChoice()->GetSelection(), 0);

    Choose(panel->GetPresetChoice(), 1);
    EXPECT_EQ(Field().GetFieldType(), FieldSettings::kHighSchoolFootball);
    const std::string highSchool = CanvasBytes();
    // The width made custom: no preset shown, numbering usable, no hash alignments.
    Spin(panel->GetSpin(ToolCEPanel::kIdWidthFeet), 300);
    EXPECT_EQ(Field().GetFieldType(), FieldSettings::kCustom);
    EXPECT_NEAR(Field().GetHalfWidth() * 20.0f, 300.0f, 1e-3f);
    EXPECT_EQ(panel->GetPresetChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(panel->GetNumberingTypeChoice()->IsEnabled());
    EXPECT_EQ(panel->GetAlignChoice(1)->GetCount(), 4u);
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), 2);
    EXPECT_EQ(Stack()->GetUndoCount(), drillSteps);

    Tool* tool = ToolSingleton::Instance()->GetActiveTool();
    ASSERT_TRUE(tool->HandlesUndo());
    tool->Undo();
    EXPECT_TRUE(CanvasBytes() == highSchool);
    EXPECT_EQ(panel->GetSpin(ToolCEPanel::kIdWidthFeet)->GetValue(), 360);
    tool->Undo();
    EXPECT_TRUE(CanvasBytes() == before);
    EXPECT_EQ(panel->GetPresetChoice()->GetSelection(), 0);
    EXPECT_FALSE(panel->GetNumberingTypeChoice()->IsEnabled());
    tool->Redo();
    EXPECT_TRUE(CanvasBytes() == highSchool);
    EXPECT_EQ(Stack()->GetUndoCount(), drillSteps);
}

// The canvas is the drill's: an edit to it, or a step of the editor's stack, leaves the
// drill unsaved, so that the title shows it and Quit asks first.
TEST_F(CanvasEditorTool, AnEditedCanvasLeavesTheDrillUnsaved) {
    ASSERT_FALSE(_frame->HasUnsavedChanges());
    ToolCEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    const int drillSteps = Stack()->GetUndoCount();
    Spin(panel->GetSpin(ToolCEPanel::kIdWidthFeet), 300);
    EXPECT_TRUE(_frame->HasUnsavedChanges());
    _frame->UpdateTitle();
    EXPECT_TRUE(_frame->GetTitle().EndsWith(" *")) << _frame->GetTitle();
    EXPECT_EQ(Stack()->GetUndoCount(), drillSteps);

    Stack()->SetSaved(true);  // as a save leaves it
    ToolSingleton::Instance()->GetActiveTool()->Undo();
    EXPECT_NEAR(Field().GetHalfWidth() * 20.0f, 360.0f, 1e-3f);
    EXPECT_TRUE(_frame->HasUnsavedChanges());

    _prompts->AnswerMessage(wxCANCEL);
    wxCommandEvent quit(wxEVT_MENU, cdz::kCmdExit);
    _frame->GetEventHandler()->ProcessEvent(quit);
    EXPECT_FALSE(DrillFrame::IsShutDown());
    ASSERT_FALSE(_prompts->Asked().empty());
    EXPECT_TRUE(_prompts->Asked().back().message.StartsWith("Warning: Some changes have not been saved,"));
}

// Colours, grid distances and minor divisions are each one undoable step; a
// number of divisions reaches the canvas only while "By # of Divisions" is chosen.
TEST_F(CanvasEditorTool, ColoursAndGridAreUndoableSteps) {
    ToolCEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    const std::string before = CanvasBytes();
    wxColourPickerCtrl* canvas = panel->GetPicker(ToolCEPanel::kCanvas);
    canvas->SetColour(wxColour(10, 20, 30));
    wxColourPickerEvent colour(canvas, canvas->GetId(), wxColour(10, 20, 30));
    canvas->GetEventHandler()->ProcessEvent(colour);
    EXPECT_EQ(TheGui()->GetColour(409), wxColour(10, 20, 30));

    Spin(panel->GetSpin(ToolCEPanel::kIdMajorWidthDivisions), 12);
    EXPECT_FLOAT_EQ(Field().GetMajorDistance(0), 7.5f);
    Pick(panel->GetByDivisionsRadio(0));
    EXPECT_TRUE(panel->GetSpin(ToolCEPanel::kIdMajorWidthDivisions)->IsEnabled());
    EXPECT_FALSE(panel->GetSpin(ToolCEPanel::kIdMajorWidthFeet)->IsEnabled());
    Spin(panel->GetSpin(ToolCEPanel::kIdMajorWidthDivisions), 12);
    EXPECT_FLOAT_EQ(Field().GetMajorDistance(0), 30.0f);
    EXPECT_EQ(panel->GetSpin(ToolCEPanel::kIdMajorWidthFeet)->GetValue(), 30);
    Spin(panel->GetSpin(ToolCEPanel::kIdMinorDepth), 2);
    EXPECT_EQ(Field().GetDivisions(1), 2);
    Tool* tool = ToolSingleton::Instance()->GetActiveTool();
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), 3);
    for (int i = 0; i < 3; ++i) tool->Undo();
    EXPECT_TRUE(CanvasBytes() == before);
}

// A canvas saved and loaded again writes the same bytes; a damaged canvas file
// is refused with a message and the canvas stays as it was.
TEST_F(CanvasEditorTool, CanvasFilesRoundTripAndDamagedOnesAreRefused) {
    ToolCEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    Spin(panel->GetSpin(ToolCEPanel::kIdDepthFeet), 120);
    Choose(panel->GetNumberingTypeChoice(), 1);
    Spin(panel->GetSpin(ToolCEPanel::kIdNumberingStart), 5);
    const wxString first = Home("first.cnv");
    _prompts->AnswerFile(first);
    Click(panel->GetButton(ToolCEPanel::kSaveCanvas));
    ASSERT_TRUE(wxFileExists(first));
    EXPECT_TRUE(panel->GetUndoStack()->IsSaved());
    const std::string saved = Read(first);

    Choose(panel->GetPresetChoice(), 0);  // asks nothing: the edits were saved
    EXPECT_EQ(Field().GetFieldType(), FieldSettings::kCollegeFootball);
    _prompts->AnswerFile(first);
    Click(panel->GetButton(ToolCEPanel::kLoadCanvas));
    EXPECT_EQ(Field().GetFieldType(), FieldSettings::kCustom);
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), 0);
    EXPECT_EQ(panel->GetSpin(ToolCEPanel::kIdDepthFeet)->GetValue(), 120);
    const wxString second = Home("second.cnv");
    _prompts->AnswerFile(second);
    Click(panel->GetButton(ToolCEPanel::kSaveCanvas));
    EXPECT_TRUE(Read(second) == saved);

    const std::string kept = CanvasBytes();
    for (const std::string& damage : {saved.substr(0, saved.size() / 2), std::string("22 serialization::archive 20 0 0 10 x"),
                                      std::string("not a canvas at all")}) {
        const wxString broken = Home("broken.cnv");
        Write(broken, damage);
        const size_t asked = _prompts->Asked().size();
        _prompts->AnswerMessage(wxOK);
        _prompts->AnswerFile(broken);
        Click(panel->GetButton(ToolCEPanel::kLoadCanvas));
        EXPECT_EQ(_prompts->Asked().size(), asked + 2);  // the file, then the message
        EXPECT_TRUE(CanvasBytes() == kept);
    }
}

// Floor pictures that do not decode or are far too large are refused with a
// message; the floor the canvas had stays.
TEST_F(CanvasEditorTool, BadFloorPicturesAreRefusedAndTheFloorStays) {
    ToolCEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    wxImage good(64, 32);
    good.SetRGB(wxRect(0, 0, 64, 32), 200, 100, 50);
    const wxString goodPath = Home("floor.png");
    ASSERT_TRUE(good.SaveFile(goodPath, wxBITMAP_TYPE_PNG));
    _prompts->AnswerFile(goodPath);
    Click(panel->GetButton(ToolCEPanel::kLoadImage));
    EXPECT_TRUE(Field().IsUseFloorTexture());
    EXPECT_EQ(panel->GetImageName()->GetLabel(), "floor.png");
    EXPECT_TRUE(panel->GetImageMapBox()->GetValue());
    const std::string kept = CanvasBytes();

    // A PNG header that claims 20000 x 20000 pixels, and a file that is no picture.
    std::string huge = "\x89PNG\r\n\x1a\n";
    huge += std::string("\0\0\0\x0dIHDR", 8);
    huge += std::string("\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x02\x00\x00\x00", 13);
    Write(Home("huge.png"), huge);
    Write(Home("noise.png"), "this is not a picture");
    for (const char* name : {"huge.png", "noise.png"}) {
        SCOPED_TRACE(name);
        const size_t asked = _prompts->Asked().size();
        _prompts->AnswerMessage(wxOK);
        _prompts->AnswerFile(Home(name));
        Click(panel->GetButton(ToolCEPanel::kLoadImage));
        ASSERT_EQ(_prompts->Asked().size(), asked + 2);  // the file, then the message
        EXPECT_TRUE(CanvasBytes() == kept);
        EXPECT_EQ(panel->GetImageName()->GetLabel(), "floor.png");
    }
    EXPECT_TRUE(_prompts->Asked().back().message.Contains("could not be read"));
    EXPECT_TRUE(_prompts->Asked()[_prompts->Asked().size() - 3].message.Contains("20000 x 20000"));
}

// Numbering shows one side at a time; it is not part of the editor's undo history.
TEST_F(CanvasEditorTool, NumberingEditsTheSideShown) {
    ToolCEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    Spin(panel->GetSpin(ToolCEPanel::kIdWidthFeet), 200);
    const int steps = panel->GetUndoStack()->GetUndoCount();
    // "Front" shows side 1: centred letters, without the number rows.
    EXPECT_EQ(panel->GetNumberingTypeChoice()->GetSelection(), 0);
    EXPECT_TRUE(panel->GetCenteredBox()->GetValue());
    EXPECT_FALSE(panel->AreNumberRowsShown());
    Pick(panel->GetSideRadio(0));
    EXPECT_EQ(panel->GetNumberingTypeChoice()->GetSelection(), 1);
    EXPECT_FALSE(panel->GetCenteredBox()->GetValue());
    EXPECT_TRUE(panel->AreNumberRowsShown());
    Spin(panel->GetSpin(ToolCEPanel::kIdNumberingIncrement), 5);
    EXPECT_EQ(Field().GetNumbering().GetSide(0)->GetIncrement(), 5);
    Choose(panel->GetNumberingTypeChoice(), 0);
    EXPECT_EQ(Field().GetNumbering().GetSide(0)->GetType(), 0);
    EXPECT_FALSE(panel->AreNumberRowsShown());
    EXPECT_EQ(panel->GetUndoStack()->GetUndoCount(), steps);
}

// Closing the editor over an edited canvas file asks first: Cancel keeps the
// editor open, No closes it and unties the canvas from its file.
TEST_F(CanvasEditorTool, ClosingAsksAboutAnEditedCanvasFile) {
    ToolCEPanel* panel = OpenEditor();
    ASSERT_NE(panel, nullptr);
    Spin(panel->GetSpin(ToolCEPanel::kIdWidthFeet), 250);
    _prompts->AnswerFile(Home("edited.cnv"));
    Click(panel->GetButton(ToolCEPanel::kSaveCanvas));
    Spin(panel->GetSpin(ToolCEPanel::kIdMinorWidth), 3);
    EXPECT_TRUE(panel->HasUnsavedCanvas());

    _prompts->AnswerMessage(wxCANCEL);
    EXPECT_FALSE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
    EXPECT_EQ(ToolSingleton::Instance()->GetActiveTool()->GetPanel(), panel);
    _prompts->AnswerMessage(wxNO);
    EXPECT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
    EXPECT_EQ(TheGui()->GetCanvasName(), "NONE");
    EXPECT_EQ(_frame->GetPanelMain()->GetViewMode(), cdz::kView2D);
}

}  // namespace
