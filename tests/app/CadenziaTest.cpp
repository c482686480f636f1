#include "app/Cadenzia.h"

#include <gtest/gtest.h>

// A second application object beside the test's own; the test's one is
// put back afterwards.
class CadenziaObject : public ::testing::Test {
protected:
    void SetUp() override { _testApp = wxAppConsole::GetInstance(); }
    void TearDown() override { wxAppConsole::SetInstance(_testApp); }

    wxAppConsole* _testApp = nullptr;
};

TEST_F(CadenziaObject, VersionTextPadsTheRevision) {
    Cadenzia app;
    EXPECT_EQ(app.GetVersionString(), "");
    app.SetVersion();
    EXPECT_EQ(app.GetVersionString(), "2.0.02");
    EXPECT_EQ(app.GetMajorVersion(), 2);
    EXPECT_EQ(app.GetMinorVersion(), 0);
    EXPECT_EQ(app.GetRevision(), 2);
}

TEST_F(CadenziaObject, BuildSwitchesAreOnOnlyWhenExactlyTrue) {
    Cadenzia app;
    EXPECT_FALSE(app.IsFeatureEnabled("ENABLE_CASCADE_TOOL"));
    EXPECT_EQ(app.GetConfigValue("ENABLE_CASCADE_TOOL"), "false");
    EXPECT_FALSE(app.GetConfigValue("TR_API_URL").empty());
    EXPECT_EQ(app.GetConfigValue("NO_SUCH_SWITCH"), "");
    EXPECT_FALSE(app.IsFeatureEnabled("NO_SUCH_SWITCH"));
    EXPECT_FALSE(app.IsChineseLocale());
}
