/*
 * Replays mouse gestures against the performer list. Click hands over the hit names, which the
 * list stores and acts on; DragTo then moves what those stored hits name, and EndMouseInput
 * forgets them, so a drag without stored hits moves nothing. Modifier keys, the mouse button and
 * the tool hand-over come from fakes that a test sets before the call they should influence.
 * Positions change during the drag, whereas its undo step comes from a move that the holder of the
 * gesture opens and commits.
 */
#include "performers/PerformerTestSupport.h"
#include "support/FakeWindowSide.h"
#include "support/LogCapture.h"
#include "foundation/Ids.h"
#include "foundation/ModifierKeySettings.h"
#include "undo/UAChangePath.h"
#include "undo/UndoSingleton.h"

#include <wx/defs.h>

#include <vector>

// Clicks, drags and hovering handed to the performer list as the field view's picking gives them.
class PerformerMouse : public PerformerFixture {
protected:
    void SetUp() override {
        PerformerFixture::SetUp();
        Build({{8}, {8}});
        for (int i = 0; i < 3; ++i) {
            performers.push_back(Add(float(i), 0.0f));
        }
        dls->SetCurrentSetAndCount(1, 0);
        // Done last, so that nothing recorded while building the drill counts: the tests expect
        // the undo history to start at zero.
        UndoSingleton::DeleteInstance();
    }
    void TearDown() override {
        UndoSingleton::DeleteInstance();
        PerformerFixture::TearDown();
    }
    // In {200, 1} the second number is the index of the performer hit. The result tells whether a
    // drag may follow.
    bool Click(std::vector<int> names) { return list->ProcessMouseHits(int(names.size()), names.data()); }
    // A drag step to the field point, with the point as the list's current mouse point.
    void DragTo(float x, float y) {
        list->SetSelectRectEnd(VECTOR3(x, y, 0));
        list->MouseInput(x, y);
    }
    bool Selected(int i) const { return performers[i]->IsSelected(); }

    cdz::test::FakeFieldView view;
    cdz::test::FakeToolHandOver tools;
    std::vector<std::shared_ptr<Performer>> performers;
};

TEST_F(PerformerMouse, APlainClickSelectsOneAndADragMovesTheWholeSelection) {
    Click({200, 0});
    EXPECT_TRUE(Selected(0));
    EXPECT_FALSE(Selected(1));
    view.modifiers = wxMOD_CONTROL;
    Click({200, 1});
    EXPECT_TRUE(Selected(0) && Selected(1));
    view.modifiers = 0;
    // A click on a selected performer keeps the selection, so the drag moves both. The list
    // only says a drag may follow: whoever holds the gesture records the move.
    EXPECT_TRUE(Click({200, 1}));
    EXPECT_TRUE(Selected(0) && Selected(1));
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 0);
    // Performer 1 was the one clicked, at (1, 0). The pointer takes it to (1.5, 2), and the same
    // offset (0.5, 2) is applied to performer 0; performer 2 is not selected and stays.
    DragTo(1.5f, 2.0f);
    ExpectPoint(performers[1]->GetPosition(), VECTOR3(1.5f, 2, 0));
    ExpectPoint(performers[0]->GetPosition(), VECTOR3(0.5f, 2, 0));
    ExpectPoint(performers[2]->GetPosition(), VECTOR3(2, 0, 0));
    ExpectPoint(performers[0]->GetPositionAt(1, 0), VECTOR3(0.5f, 2, 0));
    list->EndMouseInput();
    EXPECT_TRUE(list->GetMouseHits().empty());
}

TEST_F(PerformerMouse, ACtrlClickOnASelectedPerformerDeselectsItAndStartsNoDrag) {
    Click({200, 0});
    view.modifiers = wxMOD_CONTROL;
    Click({200, 0});
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(list->GetMouseHits().empty());
    cdz::test::LogCapture log;
    // The deselecting click left no hits behind, so the drag has nothing to move and just logs.
    DragTo(3, 3);
    ExpectPoint(performers[0]->GetPosition(), VECTOR3(0, 0, 0));
    EXPECT_TRUE(log.Contains("PLS::MouseInput selectionNames is empty."));
}

TEST_F(PerformerMouse, NothingHappensInsideASubset) {
    // Count 3 lies inside the 8-count subset, not at its start, so the hit is dropped altogether.
    dls->SetCurrentSetAndCount(1, 3);
    Click({200, 0});
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(list->GetMouseHits().empty());
}

TEST_F(PerformerMouse, DraggingTheRotateCentreMovesTheSelectionUnlessCtrlIsHeld) {
    list->SelectPerformer(performers[0]->GetName(), true);
    list->SelectPerformer(performers[2]->GetName(), false);
    list->UpdateSelectionBounds(true, true);
    ASSERT_EQ(list->GetRotateWidget().GetCentre(), VECTOR2(1, 0));
    Click({902, 903});
    view.modifiers = wxMOD_CONTROL;
    // With Ctrl held the centre alone goes to (1, 1). Without it the same gesture carries on from
    // there: the step to (1, 2) is one unit up, so the performers move by (0, 1), not by (0, 2).
    DragTo(1, 1);
    EXPECT_EQ(list->GetRotateWidget().GetCentre(), VECTOR2(1, 1));
    ExpectPoint(performers[0]->GetPosition(), VECTOR3(0, 0, 0));
    view.modifiers = 0;
    DragTo(1, 2);
    ExpectPoint(performers[0]->GetPosition(), VECTOR3(0, 1, 0));
    ExpectPoint(performers[2]->GetPosition(), VECTOR3(2, 1, 0));
    // The turning handle pulled to the right of the centre (1, 2): a quarter turn anticlockwise.
    Click({902, 904});
    DragTo(3, 2);
    // Performer 0 lies at (-1, -1) from the centre; a quarter turn makes that (1, -1), hence (2,
    // 1). Performer 2 goes from (1, -1) to (1, 1), hence (2, 3).
    ExpectPoint(performers[0]->GetPosition(), VECTOR3(2, 1, 0));
    ExpectPoint(performers[2]->GetPosition(), VECTOR3(2, 3, 0));
    EXPECT_NEAR(list->GetRotateWidget().GetAngle(), 90.0, 1e-4);
}

TEST_F(PerformerMouse, AScaleDragThatReturnsToItsStartRestoresThePositions) {
    list->SelectPerformer(performers[0]->GetName(), true);
    list->SelectPerformer(performers[2]->GetName(), false);
    list->UpdateSelectionBounds(true, true);
    cdz::test::RecordingDrillListener readouts;
    Click({909, 905});
    EXPECT_EQ(readouts.readouts[DrillListener::Readout::Scale], "x: 100%  y: 100%");
    // The box spans x from 0 to 2. Pulling its right side to 4 doubles it about the left side, so
    // 2 becomes 4 and 0 stays. Back at 2 the positions must be exactly equal, which errors added
    // up from step to step could prevent.
    DragTo(4, 0);
    ExpectPoint(performers[2]->GetPosition(), VECTOR3(4, 0, 0));
    ExpectPoint(performers[0]->GetPosition(), VECTOR3(0, 0, 0));
    DragTo(2, 0);
    EXPECT_EQ(performers[2]->GetPosition(), VECTOR3(2, 0, 0));
    EXPECT_EQ(performers[0]->GetPosition(), VECTOR3(0, 0, 0));
    list->EndMouseInput();
}

TEST_F(PerformerMouse, AClickedPathOpensThePathsToolOrIsLeftWithAWarning) {
    performers[1]->SetFieldPosition(VECTOR3(1, 2, 0), 2, 0);
    tools.refuseTools = true;
    cdz::test::LogCapture log;
    // A refused tool must leave no trace in the undo history; the path change is recorded once the
    // tool has opened.
    EXPECT_FALSE(Click({320, 1, 0}));
    EXPECT_TRUE(log.Contains("PLS::ProcessMouseHits:Next_Path - Opening PathMode tool failed."));
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 0);
    tools.refuseTools = false;
    Click({320, 1, 0});
    EXPECT_EQ(tools.currentTool, cdz::kToolPaths);
    EXPECT_EQ(tools.pathsPerformer, performers[1]->GetName());
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 1);
    EXPECT_NE(dynamic_cast<UAChangePath*>(UndoSingleton::Instance()->GetUndoAction(0)), nullptr);
}

// A move opened for a drag is on the undo list only once committed, and then once, whole:
// its undo puts back the positions of the moment it was opened.
TEST_F(PerformerMouse, AnOpenedMoveIsRecordedOnlyByItsCommit) {
    EXPECT_EQ(list->BeginSelectionMove(), nullptr);
    EXPECT_TRUE(Click({200, 0}));
    std::unique_ptr<EditRecorder::OpenMove> move = list->BeginSelectionMove();
    ASSERT_NE(move, nullptr);
    DragTo(3, 1);
    ExpectPoint(performers[0]->GetPosition(), VECTOR3(3, 1, 0));
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 0);
    move->Commit();
    move->Commit();
    list->EndMouseInput();
    ASSERT_EQ(UndoSingleton::Instance()->GetUndoCount(), 1);
    EXPECT_EQ(UndoSingleton::Instance()->GetLatestActionType(), "UAMovePerformer");
    UndoSingleton::Instance()->Undo();
    EXPECT_EQ(performers[0]->GetPositionAt(1, 0), VECTOR3(0, 0, 0));
    // Dropped without a commit, a move leaves nothing behind.
    list->BeginSelectionMove().reset();
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 0);
}

TEST_F(PerformerMouse, HoveringWithShiftAndTheButtonPaintsASelection) {
    list->MouseOver(2, std::vector<int>{200, 2}.data());
    EXPECT_FALSE(Selected(2));
    EXPECT_EQ(ModifierKeySettings::Instance()->GetCurrentItem(), performers[2]->GetName());
    view.modifiers = wxMOD_SHIFT;
    view.leftButtonDown = true;
    // Each hover with Shift and the button down adds the performer beneath to the selection; plain
    // hovering merely made it the current item.
    list->MouseOver(2, std::vector<int>{200, 2}.data());
    list->MouseOver(2, std::vector<int>{200, 0}.data());
    EXPECT_TRUE(Selected(2) && Selected(0));
    list->MouseOver(4, std::vector<int>{1081, 1, 3, 0}.data());
    EXPECT_EQ(list->GetSelectedGroup(), std::make_pair(1, 3));
    list->ClearHoverGroups();
    EXPECT_EQ(list->GetSelectedGroup(), std::make_pair(-1, -1));
}
