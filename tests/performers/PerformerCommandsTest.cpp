/*
 * Runs performer list commands (select all, show all, copy and paste of positions) and checks what
 * they leave behind in the selection, the read-outs, the undo stack and the forms. Ten performers
 * stand in a row over three sets, the second of which has two subsets. Copying and pasting are
 * separate calls, so the list has to cope with performers deleted in between.
 */
#include "forms/FormLine.h"
#include "undo/UAHide.h"
#include "undo/UndoSingleton.h"

#include "PerformerTestSupport.h"

class PerformerCommands : public PerformerFixture {
protected:
    void SetUp() override {
        PerformerFixture::SetUp();
        Build({{8}, {8, 8}, {8}});
        for (int i = 0; i < 10; ++i) performers.push_back(Add(float(i), 0.0f));
    }
    // Returns the newest record. At least one must exist, since an empty stack would ask for index
    // -1.
    UndoAction* LastUndo() {
        UndoSingleton* undo = UndoSingleton::Instance();
        return undo->GetUndoAction(undo->GetUndoCount() - 1);
    }
    std::vector<std::shared_ptr<Performer>> performers;
};

TEST_F(PerformerCommands, SelectAllSkipsHiddenPerformersAndShowsTheCount) {
    performers[2]->SetShown(false);
    performers[7]->SetShown(false);
    std::vector<wxString> readouts;
    struct Listener : DrillListener {
        std::vector<wxString>* texts;
        void OnReadoutChanged(Readout readout, const wxString& text) override {
            if (readout == Readout::SelectedCount) texts->push_back(text);
        }
    } listener;
    listener.texts = &readouts;
    // The listener is a local whose address is registered, so it must be removed before the test
    // ends.
    DrillListener::Add(&listener);
    list->SelectAllPerformers();
    DrillListener::Remove(&listener);
    EXPECT_EQ(list->GetSelection(false)->GetCount(), 8);
    // Stops the test here if nothing was shown, as back() on an empty vector is undefined.
    ASSERT_FALSE(readouts.empty());
    EXPECT_EQ(readouts.back(), "# Selected: 8");
}

TEST_F(PerformerCommands, ShowAllShowsTheHiddenAndRecordsThemEvenWhenNone) {
    performers[3]->SetShown(false);
    // The list keeps its own flag beside each performer's state; the test sets it by hand so that
    // clearing it can be observed.
    list->SetHasHiddenPerformers(true);
    list->ShowAllPerformers();
    EXPECT_TRUE(performers[3]->IsDisplayed());
    EXPECT_FALSE(list->HasHiddenPerformers());
    auto* record = dynamic_cast<UAHide*>(LastUndo());
    // The cast gives null for any other kind of record, so the test stops before using it.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetNames(), std::vector<std::string>{performers[3]->GetName()});
    // Undone, the performer is hidden again.
    UndoSingleton::Instance()->Undo();
    EXPECT_FALSE(performers[3]->IsDisplayed());
    UndoSingleton::Instance()->Redo();
    EXPECT_TRUE(performers[3]->IsDisplayed());

    const int before = UndoSingleton::Instance()->GetUndoCount();
    // Nobody is hidden now, but the command still adds a record, one with no names.
    list->ShowAllPerformers();
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), before + 1);
    EXPECT_TRUE(dynamic_cast<UAHide*>(LastUndo())->GetNames().empty());
}

TEST_F(PerformerCommands, PasteMovesToTheSubsetTakesPerformersOffFormsAndSkipsTheDeleted) {
    // Performers 1 and 2 get copied positions from set 1; 2 stands on a form at set 2, subset 1.
    std::unique_ptr<PerformerGroup> all(list->CreateAllPerformersGroup(1, 0));
    list->AddSubsetForGroup(2, 1, 8, all.get());
    PerformerGroup copied("copy", false, false);
    performers[0]->SetFieldPosition(VECTOR3(5, 6, 0), 1, 0);
    performers[1]->SetFieldPosition(VECTOR3(7, 8, 0), 1, 0);
    // Gives the label a length of its own at set 1, to show that pasting carries labels as well as
    // positions.
    performers[1]->SetLabelVector(VECTOR2(0, 1), 2.5f, 1, 0);
    copied.Add(performers[0]);
    copied.Add(performers[1]);
    // Copied now and deleted before the paste, so the copied data will name a performer the list
    // no longer has.
    copied.Add(performers[9]);
    list->CopyPerformerPositions(&copied, 1, 0);

    auto line = std::make_shared<FormLine>();
    line->SetName("Form 0 Set 2 Subset 1");
    line->SetEndPoint(VECTOR2(0, 10), 0);
    line->SetEndPoint(VECTOR2(4, 10), 1);
    line->Initialize(true);
    line->SetDotCount(2);
    dls->GetDrillSetAt(2)->GetSubset(1)->GetForms().push_back(line);
    // The link has two sides, the dot's performer here and the performer's form name next. Pasting
    // a free position must at least clear the dot.
    ASSERT_TRUE(line->PlacePerformerAt(performers[1]->GetName(), 0));
    ASSERT_TRUE(performers[1]->SetFormW("Form 0 Set 2 Subset 1"));

    const std::string deleted = performers[9]->GetName();
    list->DeletePerformerByName(wxString::FromUTF8(deleted));
    // Capture has to start before the paste to catch its message about the deleted performer.
    cdz::test::LogCapture log;
    list->PastePerformerPositions(2, 1);

    EXPECT_TRUE(log.Contains("PLS::PastePerformerPositions - performer doesn't exist: " + deleted));
    int subset = -1;
    EXPECT_EQ(dls->GetCurrentSet(&subset), 2);
    EXPECT_EQ(subset, 1);
    // The first subset of set 2 takes 8 counts, so subset 1 starts at count 8.
    EXPECT_EQ(dls->GetCurrentCount(), 8);
    ExpectPoint(performers[0]->GetPositionAt(2, 1), VECTOR3(5, 6, 0));
    ExpectPoint(performers[1]->GetPositionAt(2, 1), VECTOR3(7, 8, 0));
    EXPECT_FLOAT_EQ(performers[1]->GetLabelLength(2, 1), 2.5f);
    // -1 means that no dot holds the performer: the paste took it off the line.
    EXPECT_EQ(line->GetDotIndexOfPerformer(performers[1]->GetName()), -1);
}
