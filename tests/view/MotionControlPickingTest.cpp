/*
 * Draws a path of three moves in GL selection mode and checks the names found at chosen field
 * points. DrawPaths and DrawPathsForSubset number the same moves differently, so each has its own
 * test on the one list the fixture builds.
 */
#include "motion/MotionControl.h"
#include "support/gui/GLTestWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using cdz::test::GLTestWindow;

std::shared_ptr<MotionObject> PickingMove(float x0, float y0, float x1, float y1, int subset, bool subhold) {
    auto move = MotionObject::CreateMO(MotionObject::MO_BEZIER);
    move->SetBeginPosition(VECTOR3(x0, y0, 0.0f));
    move->SetEndPosition(VECTOR3(x1, y1, 0.0f));
    move->SetCounts(4);
    move->SetSubset(subset);
    move->SetSubhold(subhold);
    return move;
}

// Travel along x, a hold at (4, 0), then travel up to (4, 4).
class MotionControlPicking : public ::testing::Test {
protected:
    void SetUp() override {
        _window = std::make_unique<GLTestWindow>(300, 300);
        ASSERT_TRUE(_window->IsReady());
        _control.GetMoveList() = {PickingMove(0, 0, 4, 0, 0, false), PickingMove(4, 0, 4, 0, 0, true),
                                  PickingMove(4, 0, 4, 4, 1, false)};
        // Three moves of 4 counts each make up the 12 counts of the set.
        _control.CalculatePercentOfSet(12);
    }

    // The first name below the control's slot of every hit at a field point.
    std::vector<GLuint> MovesPickedAt(float x, float y, const std::function<void()>& draw) {
        // The projection shows -1..5 on both axes, so 300 pixels give 50 per unit. The point (2,
        // 0) becomes column 150 and row 300 - 50 = 250, since window rows run downwards while
        // field y runs up.
        const int wx = static_cast<int>((x + 1.0f) / 6.0f * _window->GetWidth());
        const int wy = static_cast<int>(_window->GetHeight() - (y + 1.0f) / 6.0f * _window->GetHeight());
        const auto hits = _window->Pick(
            wx, wy, [] { glOrtho(-1.0, 5.0, -1.0, 5.0, -1.0, 1.0); }, draw);
        std::vector<GLuint> moves;
        for (const auto& names : hits) {
            if (!names.empty()) {
                moves.push_back(names[0]);
            }
        }
        return moves;
    }

    std::unique_ptr<GLTestWindow> _window;
    MotionControl _control;
};

TEST_F(MotionControlPicking, DrawnMovesAreNumberedWithoutTheHolds) {
    const auto draw = [&] { _control.DrawPaths(GL_SELECT, false); };
    EXPECT_EQ(MovesPickedAt(2.0f, 0.0f, draw), (std::vector<GLuint>{0}));
    // The upward move is third in the list but gets name 1, because the hold before it takes no
    // number.
    EXPECT_EQ(MovesPickedAt(4.0f, 2.0f, draw), (std::vector<GLuint>{1}));
}

TEST_F(MotionControlPicking, SubsetDrawingNamesMovesByTheirIndex) {
    const auto draw = [&] { _control.DrawPathsForSubset(1, GL_SELECT, false); };
    // Here the name is the place in the whole move list, so the same move is 2 although it is the
    // only one in subset 1.
    EXPECT_EQ(MovesPickedAt(4.0f, 2.0f, draw), (std::vector<GLuint>{2}));
    EXPECT_TRUE(MovesPickedAt(2.0f, 0.0f, draw).empty());
}

}  // namespace
