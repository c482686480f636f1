// The program keeps one Gui for the life of its one canvas, with the pictures
// and lists it made in that canvas's GL context. Every test here opens a window
// of its own, so the Gui is let go after each test with the window it drew in.
#include "view/GUI.h"

#include <gtest/gtest.h>

namespace {

class GuiPerTest : public ::testing::EmptyTestEventListener {
public:
    // Called once the test's fixture is gone.
    void OnTestEnd(const ::testing::TestInfo&) override { Gui::DeleteInstance(); }
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new GuiPerTest);
    return true;
}();

}  // namespace
