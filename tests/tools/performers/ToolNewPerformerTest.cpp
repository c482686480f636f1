/*
 * Checks how performers join the drill, mostly through the new-performers panel: an instrument is
 * picked in the tree, an amount entered and Add clicked, and one test loads an ensemble from a
 * JSON file. The tests then follow the new performers through their labels, body models, places in
 * both sets and rows in the staging area. Adding is not recorded on the undo stack but does mark
 * the drill as changed, and several tests depend on that. The panel's tree is built from the
 * fixture's equipment, so the names passed to Add() are the texts shown there.
 */
#include "PerformerToolFrame.h"
#include "ManualClock.h"
#include "view/CommandIds.h"
#include "foundation/Ids.h"

#include "widgets/CdzTextCtrl.h"

#include "forms/BullPen.h"
#include "forms/Dot.h"
#include "forms/FormLine.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "view/Camera.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "tools/performers/ToolNPPanel.h"
#include "tools/performers/ToolNewPerformer.h"
#include "view/CameraGlide.h"

#include <wx/filename.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <fstream>

namespace {

class NewPerformersTool : public cdz::test::PerformerToolFrame {
protected:
    void SetUp() override {
        PerformerToolFrame::SetUp();
        // Baritone is listed twice with the same id on purpose: the tree test expects a single
        // leaf for it.
        UseEquipment({{1901, "Trumpet", "Brass", "Trumpets"},
                      {1902, "Mellophone", "Brass", "Horns"},
                      {1903, "Baritone", "Brass", "Horns"},
                      {1903, "Baritone", "Brass", "Horns"},
                      {2001, "Flag", "Guard", "Equipment"},
                      {2030, "Rifle", "Guard", "Equipment"},
                      {1812, "bass22", "Percussion", "Bass"},
                      {1813, "bass24", "Percussion", "Bass"}});
        // Adds a second set, so that tests can check places in a later set too. It exists before
        // any performer is added.
        Sets()->AddNewSet(16, -1, false, true);
        _panel = Open<ToolNPPanel>(311);
        ASSERT_NE(_panel, nullptr);
    }
    // Walks the tree with a stack of items still to visit and returns the first whose text matches
    // exactly, so "Trumpet" does not stop at its branch "Trumpets". The root is never a match. An
    // unknown text gives an invalid id.
    wxTreeItemId Item(const wxString& text) {
        std::vector<wxTreeItemId> pending{_panel->GetTree()->GetRootItem()};
        while (!pending.empty()) {
            wxTreeItemId item = pending.back();
            pending.pop_back();
            if (item != _panel->GetTree()->GetRootItem() && _panel->GetTree()->GetItemText(item) == text) return item;
            wxTreeItemIdValue cookie;
            for (auto c = _panel->GetTree()->GetFirstChild(item, cookie); c.IsOk();
                 c = _panel->GetTree()->GetNextChild(item, cookie)) {
                pending.push_back(c);
            }
        }
        return {};
    }
    // The leaf is selected first because Add stays disabled until an instrument is picked. The new
    // performers end up selected, which is what SelectedTags() reads afterwards. A failed ASSERT
    // leaves only this helper, not the calling test.
    void Add(const wxString& type, int amount) {
        _panel->GetTree()->SelectItem(Item(type));
        _panel->GetAmount()->SetValue(amount);
        ASSERT_TRUE(_panel->GetAddButton()->IsEnabled());
        Click(_panel->GetAddButton());
    }
    std::vector<std::string> SelectedTags() {
        std::vector<std::string> tags;
        PerformerGroup* selection = List()->GetSelection(true);
        for (int i = 0; i < selection->GetCount(); ++i) tags.push_back(selection->GetPerformerAt(i)->GetTag());
        return tags;
    }
    ToolNPPanel* _panel = nullptr;
};

TEST_F(NewPerformersTool, TheTreeListsCategoriesSubcategoriesAndOneLeafPerName) {
    wxTreeCtrl* tree = _panel->GetTree();
    // The false argument counts direct children only; with true, subcategories and instruments
    // would be included.
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), false), 3u) << "Brass, Guard and Percussion";
    EXPECT_EQ(tree->GetChildrenCount(Item("Horns"), false), 2u) << "Mellophone and one Baritone";
    EXPECT_FALSE(_panel->GetAddButton()->IsEnabled());
    tree->SelectItem(Item("Trumpet"));
    EXPECT_TRUE(_panel->GetAddButton()->IsEnabled());
    // "Horns" is a branch and not an instrument, so selecting it must disable the button that the
    // leaf had enabled.
    tree->SelectItem(Item("Horns"));
    EXPECT_FALSE(_panel->GetAddButton()->IsEnabled());
}

TEST_F(NewPerformersTool, AddNumbersTagsAfterThoseWhoPlayAlreadyAndSelectsTheNewOnes) {
    Add("Trumpet", 3);
    // Moves away from the start so that the jump back to set 1, count 0 made by the next Add can
    // be seen.
    Sets()->SetCurrentSetAndCount(2, 4);
    Add("Trumpet", 5);
    EXPECT_EQ(List()->GetPerformerCount(), 8);
    // Three trumpets already hold T1 to T3, so the five new ones continue with T4 and end at T8.
    EXPECT_EQ(SelectedTags(), (std::vector<std::string>{"T4", "T5", "T6", "T7", "T8"}));
    // Performers 4 and 8 are the first and the last of the second batch.
    for (const char* name : {"4", "8"}) {
        auto performer = List()->GetPerformerByName(name);
        EXPECT_EQ(performer->GetInstrument(), "Trumpet");
        EXPECT_EQ(performer->GetModelName(), PerformerModels::kMaleModelName);
        EXPECT_EQ(performer->GetSetDataCount(), 2) << "a place in every set";
    }
    EXPECT_EQ(Sets()->GetCurrentSet(), 1);
    EXPECT_EQ(Sets()->GetCurrentCount(), 0);
    EXPECT_EQ(Stack()->GetUndoCount(), 0) << "adding is not recorded";
    EXPECT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModePerformers);

    // Flags use the letter G and so begin at 1 despite the eight trumpets. The first of them is
    // performer 9, the next free number.
    Add("Flag", 2);
    EXPECT_EQ(SelectedTags(), (std::vector<std::string>{"G1", "G2"}));
    EXPECT_EQ(List()->GetPerformerByName("9")->GetModelName(), PerformerModels::kFemaleModelName);
}

// Guard equipment starts at 2000: performers added with that id get the guard's body.
TEST_F(NewPerformersTool, EquipmentOf2000GivesTheGuardsBody) {
    UseEquipment({{1999, "Bell", "Band", "Other"}, {2000, "Pole", "Guard", "Equipment"}});
    for (int id : {1999, 2000}) {
        // Called directly, since the open panel's tree was built from the fixture's equipment.
        // Numbers follow the order of the calls: performer 1 gets id 1999, just below the limit,
        // and performer 2 gets 2000.
        ToolNewPerformer::AddPerformers(*Gui::Instance()->GetEquipmentTexture(id), 1);
    }
    EXPECT_EQ(List()->GetPerformerByName("1")->GetModelName(), PerformerModels::kMaleModelName);
    EXPECT_EQ(List()->GetPerformerByName("2")->GetModelName(), PerformerModels::kFemaleModelName);
}

TEST_F(NewPerformersTool, EachAddWaitsInARowOfItsOwnInTheStagingAreaInEverySet) {
    Add("Trumpet", 3);
    Add("Flag", 2);
    const BullPen* pen = FieldView::Get().GetBullPen();
    ASSERT_NE(pen, nullptr);
    std::vector<std::vector<wxString>> rows;
    // Each form in the staging area is one row, and its dots give the performers in order.
    for (const auto& form : pen->GetForms()) {
        rows.emplace_back();
        for (const std::unique_ptr<Dot>& dot : form->GetDotList()) rows.back().push_back(dot->GetPerformerName());
    }
    EXPECT_EQ(rows, (std::vector<std::vector<wxString>>{{"1", "2", "3"}, {"4", "5"}}));
    // The rows lie one behind the other, and every performer keeps its spot in the later set.
    const float row0 = List()->GetPerformerByName("1")->GetPositionAt(1, 0)[1];
    const float row1 = List()->GetPerformerByName("4")->GetPositionAt(1, 0)[1];
    // Index 1 is the y coordinate, so the later row lies one spacing further along positive y.
    EXPECT_NEAR(row1 - row0, BullPen::kRowSpacing, 1e-4);
    for (const char* name : {"1", "3", "5"}) {
        auto performer = List()->GetPerformerByName(name);
        EXPECT_EQ(performer->GetPositionAt(2, 0), performer->GetPositionAt(1, 0)) << name;
    }
}

// A row drawn out of the staging area onto a line closes up the area; undoing the line puts
// the row back where it waited, and redo takes it away again.
TEST_F(NewPerformersTool, UndoingALineDrawnFromAStagingRowGivesTheRowBack) {
    Add("Trumpet", 3);
    Add("Flag", 2);
    BullPen* pen = FieldView::Get().GetBullPen();
    ASSERT_NE(pen, nullptr);
    using Rows = std::vector<std::vector<std::string>>;
    const Rows staged{{"1", "2", "3"}, {"4", "5"}};
    ASSERT_EQ(pen->GetRowNames(), staged);
    // Reads all five places at the start of set 1, so one comparison covers the row that moves and
    // the row that stays.
    auto spots = [] {
        std::vector<VECTOR3> at;
        for (const char* name : {"1", "2", "3", "4", "5"}) at.push_back(List()->GetPerformerByName(name)->GetPositionAt(1, 0));
        return at;
    };
    // Places and bytes are both recorded before the line is drawn; they are what undo has to
    // restore.
    const std::vector<VECTOR3> waiting = spots();
    const std::string before = Bytes();

    Select({"1", "2", "3"});
    // The line tool is started through its menu command, after the row has been selected, so the
    // drag below draws a line for those three performers.
    wxCommandEvent line(wxEVT_MENU, cdz::kToolFormLine);
    _frame->GetEventHandler()->ProcessEvent(line);
    Press(-10.0f, 0.0f);
    DragTo(-5.0f, 0.0f);
    DragTo(0.0f, 0.0f);
    Release(0.0f, 0.0f);
    ASSERT_EQ(pen->GetRowNames(), (Rows{{"4", "5"}})) << "the row left the staging area";
    std::string form;
    ASSERT_FALSE(List()->GetPerformerByName("1")->IsInBullPen(form));
    const std::string drawn = Bytes();
    // Drawing may record more than one step, so the number is kept for the redo loop.
    const int steps = Stack()->GetUndoCount();
    ASSERT_GT(steps, 0);

    while (Stack()->GetUndoCount() > 0) Stack()->Undo();
    // Undoing down to an empty stack does not remove the performers, because adding them was never
    // recorded. It stops exactly at the staged state.
    EXPECT_EQ(pen->GetRowNames(), staged);
    EXPECT_TRUE(List()->GetPerformerByName("2")->IsInBullPen(form)) << form;
    EXPECT_EQ(spots(), waiting);
    EXPECT_EQ(Bytes(), before);

    for (int i = 0; i < steps; ++i) Stack()->Redo();
    EXPECT_EQ(pen->GetRowNames(), (Rows{{"4", "5"}}));
    EXPECT_EQ(Bytes(), drawn);
}

// Seen from above after an add, the whole field and the staging rows are on the canvas;
// the overhead preset (F5) then centres the field again after the user panned away.
TEST_F(NewPerformersTool, TheFieldAndTheNewRowsStayInViewAndTheOverheadPresetCentresTheField) {
    GL_Window* canvas = _frame->GetPanelMain()->GetGLWindow();
    // Draws first so that the conversion to window coordinates uses the camera as it is now. A
    // point on the right or bottom edge, equal to the width or height, already counts as outside.
    auto onCanvas = [canvas](float x, float y) {
        canvas->display();
        const wxPoint at = cdz::test::FieldWindowPoint(canvas, x, y);
        const wxSize size = canvas->GetClientSize();
        return at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y;
    };
    Add("Trumpet", 12);
    // The second row is much longer than the first. The rows hold performers 1 to 12 and 13 to
    // 112, and the names checked below are the ends of each.
    Add("Trumpet", 100);
    const FieldSettings& field = FieldView::Get().GetFieldSettings();
    const float hx = field.GetHalfWidth();
    const float hy = field.GetHalfDepth();
    for (const VECTOR2 corner : {VECTOR2(-hx, -hy), VECTOR2(hx, -hy), VECTOR2(-hx, hy), VECTOR2(hx, hy)}) {
        EXPECT_TRUE(onCanvas(corner[0], corner[1])) << corner[0] << ", " << corner[1];
    }
    for (const char* name : {"1", "12", "13", "112"}) {
        const VECTOR3 at = List()->GetPerformerByName(name)->GetPosition();
        EXPECT_TRUE(onCanvas(at[0], at[1])) << "performer " << name;
    }

    Camera* camera = Gui::Instance()->GetCamera();
    // Drag() works from the last mouse position, so that is set to 0, 0 first and the pan is
    // exactly 500, -300.
    camera->SetLastMouse(0, 0);
    camera->Drag(500, -300);
    {
        // The camera glides to the preset on the program's clock.
        cdz::test::ManualClock clock;
        cdz::test::SendFrameCommand(_frame, 70);
        // The first draw lets the glide begin at the clock's present time. Only then is the clock
        // moved past the duration, so the next draws show the camera at its goal without any real
        // waiting.
        canvas->display();
        clock.Advance(CameraGlide::kDurationMs + 1);
        canvas->display();
        canvas->display();
    }
    const wxPoint centre = cdz::test::FieldWindowPoint(canvas, 0.0f, 0.0f);
    const wxSize size = canvas->GetClientSize();
    // Two pixels of tolerance allow for rounding in the projection and in halving the window size.
    EXPECT_NEAR(centre.x, size.x / 2, 2);
    EXPECT_NEAR(centre.y, size.y / 2, 2);
    for (const VECTOR2 corner : {VECTOR2(-hx, -hy), VECTOR2(hx, hy)}) {
        EXPECT_TRUE(onCanvas(corner[0], corner[1])) << "the whole field after F5";
    }
}

TEST_F(NewPerformersTool, AddTakesTheAmountTheBoxShowsWithoutEnterOrPause) {
    _panel->GetTree()->SelectItem(Item("Trumpet"));
    CdzTextCtrl* amount = _panel->GetAmount()->GetTextCtrl();
    // Typed and straight to Add: no Enter, no pause.
    amount->SetValue("12");
    Click(_panel->GetAddButton());
    EXPECT_EQ(List()->GetPerformerCount(), 12);
    amount->SetValue("320");
    Click(_panel->GetAddButton());
    EXPECT_EQ(amount->GetValue(), "100") << "the box shows the cap it uses";
    // 320 is cut to 100, and 12 + 100 makes 112. The rejected "7x" below then repeats the last
    // amount, giving 212.
    EXPECT_EQ(List()->GetPerformerCount(), 112);
    amount->SetValue("7x");
    Click(_panel->GetAddButton());
    EXPECT_EQ(amount->GetValue(), "100") << "text that is no number gives way to the amount used";
    EXPECT_EQ(List()->GetPerformerCount(), 212);
}

TEST_F(NewPerformersTool, AddingToASavedDrillMarksItChangedAndClosingAsksToSave) {
    Add("Trumpet", 2);
    const wxString drills = cdz::misc::GetDrillsDir(true);
    wxFileName::Mkdir(drills, 0777, wxPATH_MKDIR_FULL);
    // Answers are queued in the order the dialogs appear: the drill's file, the message, then the
    // show's file. Another order would give a dialog the wrong answer.
    _prompts->AnswerFile(drills + "Opener.drl");
    _prompts->AnswerMessage(wxOK);  // "Please also choose a filename for the Show file"
    _prompts->AnswerFile(drills + "Fall.Cdz");
    wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
    _frame->GetEventHandler()->ProcessEvent(save);
    _frame->UpdateTitle();
    // The later checks mean something only if the drill starts out saved, so the test stops here
    // when it does not.
    ASSERT_FALSE(_frame->HasUnsavedChanges());
    ASSERT_FALSE(_frame->GetTitle().EndsWith(" *"));

    Add("Trumpet", 3);
    EXPECT_TRUE(_frame->HasUnsavedChanges());
    _frame->UpdateTitle();
    EXPECT_TRUE(_frame->GetTitle().EndsWith(" *")) << _frame->GetTitle();
    Stack()->Undo();
    EXPECT_FALSE(Stack()->IsSaved()) << "no undo brings back the drill as saved";

    // Saving has already asked questions, so closing is measured against the count at this point.
    const size_t asked = _prompts->Asked().size();
    _prompts->AnswerMessage(wxCANCEL);
    // Cancelling the question must keep the window open, which Close() reports as false. The frame
    // is still needed for the rest of the test.
    EXPECT_FALSE(_frame->Close());
    ASSERT_EQ(_prompts->Asked().size(), asked + 1);
    EXPECT_TRUE(_prompts->Asked().back().message.StartsWith("Warning: Some changes have not been saved,"));
}

}  // namespace

namespace {

TEST_F(NewPerformersTool, AnEnsembleMakesOneGroupPerInstrumentMusiciansFirstAndKeepsTheSelection) {
    const std::string path = std::string(getenv("HOME")) + "/ensemble.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the panel reads it. The guard comes first and the Baritone between two Trumpets, so
    // keeping the file's order would fail the test.
    std::ofstream(path) << R"({"performers": [
        {"type": "guard", "id": "1", "name": "Gia", "tag": "G1", "instrument": "Flag", "chair": "1st", "marker": "O"},
        {"type": "musician", "id": "2", "name": "Tom", "tag": "T1", "instrument": "Trumpet", "chair": "2nd", "marker": "X3"},
        {"type": "musician", "id": "3", "name": "Bea", "tag": "B1", "instrument": "Baritone", "chair": "1st", "marker": "X3"},
        {"type": "musician", "id": "4", "name": "Tim", "tag": "T2", "instrument": "Trumpet", "chair": "3rd", "marker": "X3"}]})";
    // Clears the selection beforehand; the check for null at the end then shows that loading,
    // unlike Add, selects nobody.
    Select({});
    _prompts->AnswerFile(path);
    Click(_panel->GetLoadButton());
    ASSERT_EQ(List()->GetPerformerCount(), 4);
    // Musicians by instrument in ascending order, then the guard.
    const char* expected[][3] = {{"1", "Bea", "Baritone"}, {"2", "Tom", "Trumpet"}, {"3", "Tim", "Trumpet"},
                                 {"4", "Gia", "Flag"}};
    // Numbers come from the sorted order and not from the ids in the file: Bea has id 3 but
    // becomes performer 1. Tom stays ahead of Tim, as in the file, because both play Trumpet.
    for (const auto& [number, name, instrument] : expected) {
        auto performer = List()->GetPerformerByName(number);
        EXPECT_EQ(performer->GetDisplayName(), name) << number;
        EXPECT_EQ(performer->GetInstrument(), instrument) << number;
    }
    // Performer 3 is Tim, so this shows that the other details move along with the name when the
    // order changes.
    EXPECT_EQ(List()->GetPerformerByName("3")->GetChair(), "3rd");
    EXPECT_EQ(List()->GetPerformerByName("4")->GetModelName(), PerformerModels::kFemaleModelName);
    EXPECT_EQ(List()->GetSelection(false), nullptr) << "the selection stays as it was";

    _prompts->AnswerFile("");
    Click(_panel->GetLoadButton());
    EXPECT_EQ(List()->GetPerformerCount(), 4) << "a cancelled dialog adds nobody";
}

// Instruments that share label letters (bass drums of each size, guard equipment) share
// one numbering, and a label the user gave is never given again.
TEST_F(NewPerformersTool, InstrumentsSharingLabelLettersNeverRepeatALabel) {
    Add("Bass 22", 1);
    // The first bass drum took D1, so the other size goes on with D2 and D3.
    Add("Bass 24", 2);
    EXPECT_EQ(SelectedTags(), (std::vector<std::string>{"D2", "D3"}));
    Add("Flag", 2);
    // Performers 1 to 3 are the bass drums, so 4 is the first flag, and its label changes from G1
    // to G7. The rifles continue after the highest G in use, with G8 and G9, and do not fill the
    // gap from G3 to G6.
    List()->GetPerformerByName("4")->SetTag("G7");
    Add("Rifle", 2);
    EXPECT_EQ(SelectedTags(), (std::vector<std::string>{"G8", "G9"}));
    Add("Trumpet", 1);
    EXPECT_EQ(SelectedTags(), std::vector<std::string>{"T1"}) << "other letters keep their own numbers";
}

}  // namespace
