#include "ViewToolFrame.h"
#include "documents/PropFile.h"
#include "performers/PerformerGroup.h"
#include "props/Prop.h"
#include "props/PropMulti.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySpinCtrlFloat.h"
#include "tools/view/ToolPrPanel.h"
#include "widgets/wxSkinButton.h"
#include "view/CommandIds.h"
#include "foundation/Ids.h"

#include <wx/clrpicker.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>

#include <fstream>
#include <sstream>

namespace {

constexpr int kPropsTool = 823;

class PropsTool : public cdz::test::ViewToolFrame {
protected:
    void SetUp() override {
        ViewToolFrame::SetUp();
        wxFileName::Mkdir(cdz::misc::GetPropsDir(false), 0777, wxPATH_MKDIR_FULL);
    }
    ToolPrPanel* OpenProps() { return Open<ToolPrPanel>(kPropsTool); }
    static wxString PropPath(const wxString& name) { return cdz::misc::GetPropsDir(true) + name; }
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
    static void SpinTo(mySpinCtrlFloat* spin, float value) {
        spin->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetEventObject(spin);
        spin->GetEventHandler()->ProcessEvent(event);
    }
    // New props, each made with the New button; the last one is selected.
    void NewProps(ToolPrPanel* panel, int count) {
        for (int i = 0; i < count; ++i) Click(panel->GetButton(ToolPrPanel::kIdNew));
    }
    // Undo and redo as the user gives them: the frame's commands, after which the panel is refreshed.
    void FrameUndo() const {
        wxCommandEvent undo(wxEVT_MENU, cdz::kCmdUndo);
        _frame->GetEventHandler()->ProcessEvent(undo);
    }
    void FrameRedo() const {
        wxCommandEvent redo(wxEVT_MENU, cdz::kCmdRedo);
        _frame->GetEventHandler()->ProcessEvent(redo);
    }
    void ExpectFrameUndoRedo(const std::string& before, int steps = 1) const {
        const std::string after = Bytes();
        ASSERT_NE(after, before) << "the edit changed nothing";
        for (int i = 0; i < steps; ++i) FrameUndo();
        const std::string undone = Bytes();
        EXPECT_TRUE(undone == before) << "undo: " << FirstDifference(undone, before);
        for (int i = 0; i < steps; ++i) FrameRedo();
        const std::string redone = Bytes();
        EXPECT_TRUE(redone == after) << "redo: " << FirstDifference(redone, after);
    }
    static Prop* SingleOf(const std::string& name) {
        std::shared_ptr<Performer> performer = List()->GetPerformerByName(name);
        return performer ? dynamic_cast<Prop*>(performer->GetProp()) : nullptr;
    }
};

// New makes a selected prop performer at the origin; its label, size, colour and
// model are edited through the panel, each an undo step that gives back the drill.
TEST_F(PropsTool, NewPropsAreShapedThroughThePanelWithUndo) {
    ToolPrPanel* panel = OpenProps();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetButton(ToolPrPanel::kIdReplace)->IsEnabled());
    EXPECT_TRUE(panel->GetButton(ToolPrPanel::kIdNew)->IsEnabled());
    EXPECT_FLOAT_EQ(panel->GetSpin(ToolPrPanel::kIdWidth)->GetValue(), 0.0f);

    std::string before = Bytes();
    NewProps(panel, 1);
    ASSERT_EQ(panel->GetSelectedProps()->GetCount(), 1);
    const std::string name = panel->GetCurrentPerformerName();
    ASSERT_NE(SingleOf(name), nullptr);
    EXPECT_EQ(panel->GetPropsList()->GetCount(), 1u);
    EXPECT_EQ(panel->GetPropsList()->GetSelection(), 0);
    EXPECT_FLOAT_EQ(panel->GetSpin(ToolPrPanel::kIdWidth)->GetValue(), 0.375f * 20.0f);
    FrameUndo();
    EXPECT_TRUE(Bytes() == before) << FirstDifference(Bytes(), before);
    EXPECT_FALSE(panel->GetButton(ToolPrPanel::kIdReplace)->IsEnabled());
    FrameRedo();
    std::string made;
    for (const auto& performer : List()->GetPerformerList()) {
        if (performer->GetProp() != nullptr) made = performer->GetName();
    }
    ASSERT_NE(SingleOf(made), nullptr);
    List()->SelectPerformer(made, true);
    panel->UpdateToolDisplay();

    // Three width steps are one undo step; a height step is another.
    before = Bytes();
    const int steps = Stack()->GetUndoCount();
    for (float width : {10.0f, 11.0f, 12.0f}) SpinTo(panel->GetSpin(ToolPrPanel::kIdWidth), width);
    SpinTo(panel->GetSpin(ToolPrPanel::kIdHeight), 6.0f);
    EXPECT_EQ(Stack()->GetUndoCount(), steps + 2);
    EXPECT_FLOAT_EQ(SingleOf(made)->GetSize()[0], 0.6f);
    EXPECT_FLOAT_EQ(SingleOf(made)->GetSize()[2], 0.3f);
    ExpectFrameUndoRedo(before, 2);

    // A pit instrument takes its size; Timpani33 is as large as Timpani29.
    before = Bytes();
    Choose(panel->GetTypeChoice(), Prop::kModel);
    const int timpani = panel->GetModelChoice()->FindString("Timpani33");
    ASSERT_NE(timpani, wxNOT_FOUND);
    Choose(panel->GetModelChoice(), timpani);
    EXPECT_EQ(SingleOf(made)->GetPropType(), Prop::kModel);
    EXPECT_EQ(SingleOf(made)->GetModelName(), "Timpani33");
    EXPECT_FLOAT_EQ(SingleOf(made)->GetSize()[0], 0.125f);
    EXPECT_FALSE(panel->GetFaceRow(0)._checkFace->GetCheckBox()->IsEnabled());
    ExpectFrameUndoRedo(before, 2);

    before = Bytes();
    wxColourPickerCtrl* picker = panel->GetColourPicker();
    wxColourPickerEvent colour(picker, picker->GetId(), wxColour(255, 0, 51));
    picker->GetEventHandler()->ProcessEvent(colour);
    EXPECT_FLOAT_EQ(SingleOf(made)->GetColor()[2], 0.2f);
    Check(panel->GetStandingBox()->GetCheckBox(), false);
    EXPECT_FALSE(SingleOf(made)->IsStandable());
    ExpectFrameUndoRedo(before, 2);
}

// Combine merges the selected props into the current one and deletes the others;
// Delete removes a prop performer. Both come back with one undo step each.
TEST_F(PropsTool, CombineAndDeleteAreUndone) {
    ToolPrPanel* panel = OpenProps();
    ASSERT_NE(panel, nullptr);
    NewProps(panel, 2);
    const std::string second = panel->GetCurrentPerformerName();
    std::string first;
    for (const auto& performer : List()->GetPerformerList()) {
        if (performer->GetProp() != nullptr && performer->GetName() != second) first = performer->GetName();
    }
    ASSERT_FALSE(first.empty());
    List()->GetPerformerByName(first)->SetFieldPosition(VECTOR3(2.0f, 0.0f, 0.0f), 1, 0);
    Sets()->SetCurrentSetAndCount(1, 0);
    List()->SelectPerformer(first, false);
    panel->UpdateToolDisplay();
    ASSERT_EQ(panel->GetSelectedProps()->GetCount(), 2);
    EXPECT_TRUE(panel->GetButton(ToolPrPanel::kIdCombine)->IsEnabled());

    const std::string before = Bytes();
    const int performers = List()->GetPerformerCount();
    _prompts->AnswerMessage(wxCANCEL);
    Click(panel->GetButton(ToolPrPanel::kIdCombine));
    EXPECT_EQ(List()->GetPerformerCount(), performers);
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolPrPanel::kIdCombine));
    EXPECT_EQ(List()->GetPerformerCount(), performers - 1);
    std::shared_ptr<Performer> kept = List()->GetPerformerByName(second);
    ASSERT_TRUE(kept && kept->GetProp() && kept->GetProp()->IsMulti());
    auto* merged = static_cast<PropMulti*>(kept->GetProp());
    ASSERT_EQ(merged->GetPropCount(), 2);
    EXPECT_NEAR(merged->GetProp(1)->GetPosition()[0], 2.0f, 1e-4f);
    ExpectFrameUndoRedo(before);

    // Edit Combined: Delete takes the current part, with undo; then the whole prop.
    Click(panel->GetButton(ToolPrPanel::kIdEditCombined));
    ASSERT_TRUE(panel->IsMultiMode());
    EXPECT_TRUE(ToolSingleton::Instance()->GetActiveTool()->IsEditingCanvas());
    const std::string whole = Bytes();
    Click(panel->GetButton(ToolPrPanel::kIdDelete));
    EXPECT_EQ(static_cast<PropMulti*>(List()->GetPerformerByName(second)->GetProp())->GetPropCount(), 1);
    ExpectFrameUndoRedo(whole);
    const std::string onePart = Bytes();
    Click(panel->GetButton(ToolPrPanel::kIdDelete));
    EXPECT_FALSE(List()->GetPerformerByName(second));
    EXPECT_FALSE(panel->IsMultiMode());
    ExpectFrameUndoRedo(onePart);
}

// A prop saved and loaded again writes the same bytes; a damaged prop file is
// refused with a message and the prop stays as it was.
TEST_F(PropsTool, PropFilesRoundTripAndDamagedOnesAreRefused) {
    ToolPrPanel* panel = OpenProps();
    ASSERT_NE(panel, nullptr);
    NewProps(panel, 1);
    SpinTo(panel->GetSpin(ToolPrPanel::kIdDepth), 4.0f);
    Choose(panel->GetTypeChoice(), Prop::kCutout);
    const wxString saved = PropPath("box.prp");
    _prompts->AnswerFile(saved);
    Click(panel->GetButton(ToolPrPanel::kIdSave));
    const std::string bytes = Read(saved);
    ASSERT_FALSE(bytes.empty());

    // Loaded onto another new prop, then saved again: the same file.
    NewProps(panel, 1);
    const std::string second = panel->GetCurrentPerformerName();
    const std::string before = Bytes();
    _prompts->AnswerFile(saved);
    Click(panel->GetButton(ToolPrPanel::kIdReplace));
    EXPECT_EQ(SingleOf(second)->GetPropType(), Prop::kCutout);
    const wxString again = PropPath("again.prp");
    _prompts->AnswerFile(again);
    Click(panel->GetButton(ToolPrPanel::kIdSave));
    EXPECT_TRUE(Read(again) == bytes);
    ExpectFrameUndoRedo(before);

    const std::string kept = Bytes();
    for (const std::string& damage : {bytes.substr(0, bytes.size() / 2), std::string("22 serialization::archive 20 0 4 Nope"),
                                      std::string("garbage")}) {
        const wxString broken = PropPath("broken.prp");
        Write(broken, damage);
        const size_t asked = _prompts->Asked().size();
        _prompts->AnswerMessage(wxOK);
        _prompts->AnswerFile(broken);
        Click(panel->GetButton(ToolPrPanel::kIdLoad));
        EXPECT_EQ(_prompts->Asked().size(), asked + 2);  // the file, then the message
        EXPECT_TRUE(Bytes() == kept);
    }
}

// Face pictures: a good one shows on the face, with undo; one that does not decode
// or is far too large is refused with a message and the face stays as it was.
TEST_F(PropsTool, FacePicturesLoadOrAreRefused) {
    ToolPrPanel* panel = OpenProps();
    ASSERT_NE(panel, nullptr);
    NewProps(panel, 1);
    const std::string name = panel->GetCurrentPerformerName();
    wxImage good(16, 16);
    good.SetRGB(wxRect(0, 0, 16, 16), 0, 200, 0);
    ASSERT_TRUE(good.SaveFile(PropPath("face.png"), wxBITMAP_TYPE_PNG));
    const std::string before = Bytes();
    _prompts->AnswerFile(PropPath("face.png"));
    Click(panel->GetFaceRow(2)._buttonLoadImage);
    EXPECT_TRUE(SingleOf(name)->GetFace(2).show);
    EXPECT_EQ(panel->GetFaceRow(2)._fileName->GetLabel(), "face.png");
    ExpectFrameUndoRedo(before);

    std::string huge = "\x89PNG\r\n\x1a\n";
    huge += std::string("\0\0\0\x0dIHDR", 8);
    huge += std::string("\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x02\x00\x00\x00", 13);
    Write(PropPath("huge.png"), huge);
    Write(PropPath("noise.png"), "no picture here");
    const std::string kept = Bytes();
    for (const char* bad : {"huge.png", "noise.png"}) {
        const size_t asked = _prompts->Asked().size();
        _prompts->AnswerMessage(wxOK);
        _prompts->AnswerFile(PropPath(bad));
        Click(panel->GetFaceRow(0)._buttonLoadImage);
        EXPECT_EQ(_prompts->Asked().size(), asked + 2) << bad;  // the file, then the message
        EXPECT_TRUE(Bytes() == kept) << bad;
    }
}

// On the field: a click on a prop selects its performer through the ordinary
// picking; in Edit Combined mode a drag of a part moves it in the carrier's frame.
TEST_F(PropsTool, PropsArePickedAndPartsDraggedOnTheCanvas) {
    _frame->SetViewMode(cdz::kView2D, false);
    ToolPrPanel* panel = OpenProps();
    ASSERT_NE(panel, nullptr);
    NewProps(panel, 1);
    const std::string name = panel->GetCurrentPerformerName();
    SpinTo(panel->GetSpin(ToolPrPanel::kIdWidth), 20.0f);
    SpinTo(panel->GetSpin(ToolPrPanel::kIdDepth), 20.0f);
    List()->ClearSelection();
    panel->UpdateToolDisplay();
    Paint();
    Press(0.0f, 0.0f);
    Release(0.0f, 0.0f);
    PerformerGroup* selection = List()->GetSelection(false);
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->Contains(name));

    panel->UpdateToolDisplay();
    _prompts->AnswerMessage(wxOK);
    Click(panel->GetButton(ToolPrPanel::kIdCombine));
    Click(panel->GetButton(ToolPrPanel::kIdEditCombined));
    ASSERT_TRUE(panel->IsMultiMode());
    Paint();
    const std::string before = Bytes();
    const int steps = Stack()->GetUndoCount();
    Press(0.2f, 0.2f);
    DragTo(1.2f, 0.7f);
    Release(1.2f, 0.7f);
    Paint();
    auto* merged = static_cast<PropMulti*>(List()->GetPerformerByName(name)->GetProp());
    EXPECT_EQ(Stack()->GetUndoCount(), steps + 1);
    // The part goes where the mouse is, in the carrier's frame (the carrier stands at the origin).
    EXPECT_NEAR(merged->GetProp(0)->GetPosition()[0], 1.2f, 0.05f);
    EXPECT_NEAR(merged->GetProp(0)->GetPosition()[1], 0.7f, 0.05f);
    FrameUndo();
    EXPECT_TRUE(Bytes() == before) << FirstDifference(Bytes(), before);
}

// The selected props are drawn by the tool alone: the performer list leaves them
// out while they are selected and takes them back once they are not or the tool
// closes; a click on one still reaches it through the ordinary picking.
TEST_F(PropsTool, SelectedPropsAreLeftOutOfThePerformerListWhileTheToolDrawsThem) {
    _frame->SetViewMode(cdz::kView2D, false);
    ToolPrPanel* panel = OpenProps();
    ASSERT_NE(panel, nullptr);
    NewProps(panel, 1);
    const std::string name = panel->GetCurrentPerformerName();
    std::shared_ptr<Performer> prop = List()->GetPerformerByName(name);
    ASSERT_TRUE(prop);
    SpinTo(panel->GetSpin(ToolPrPanel::kIdWidth), 20.0f);
    SpinTo(panel->GetSpin(ToolPrPanel::kIdDepth), 20.0f);
    EXPECT_FALSE(prop->IsDisplayed());

    List()->ClearSelection();
    panel->UpdateToolDisplay();
    EXPECT_TRUE(prop->IsDisplayed());
    Paint();
    auto click = [&] {
        Press(0.0f, 0.0f);
        Release(0.0f, 0.0f);
        PerformerGroup* selection = List()->GetSelection(false);
        return selection != nullptr && selection->Contains(name);
    };
    EXPECT_TRUE(click());
    EXPECT_FALSE(prop->IsDisplayed());
    EXPECT_EQ(panel->GetCurrentPerformerName(), name);
    // Left out of the list, the selected prop is still hit: the click does not clear it.
    Paint();
    EXPECT_TRUE(click());
    EXPECT_FALSE(prop->IsDisplayed());

    ToolSingleton::Instance()->SetTool(cdz::kToolWelcome);
    EXPECT_TRUE(prop->IsDisplayed());
}

}  // namespace
