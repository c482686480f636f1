/*
 * Checks which context names the shared key settings accept as current, how a context's actions
 * are written as text, and that deleting the instance drops its state; the fixture deletes it
 * around each test so no selection carries over.
 */
#include "foundation/ModifierKeySettings.h"

#include <gtest/gtest.h>

class ModifierKeys : public ::testing::Test {
protected:
    void SetUp() override { ModifierKeySettings::DeleteInstance(); }
    void TearDown() override { ModifierKeySettings::DeleteInstance(); }
};

TEST_F(ModifierKeys, OnlyTheKnownContextBecomesCurrent) {
    ModifierKeySettings* keys = ModifierKeySettings::Instance();
    keys->SetCurrentContext("Arc Form", "3");
    EXPECT_EQ(keys->GetCurrentItem(), "");
    EXPECT_EQ(keys->GetCurrentContext(), "");

    keys->SetCurrentContext("Performer", "12");
    EXPECT_EQ(keys->GetCurrentItem(), "12");
    EXPECT_EQ(keys->GetCurrentContext(), "Performer");

    // A refused name leaves the earlier selection in place instead of clearing it.
    keys->SetCurrentContext("Line Form", "4");
    EXPECT_EQ(keys->GetCurrentItem(), "12");
}

TEST_F(ModifierKeys, TextFormListsActionsInAscendingOrderOfKeys) {
    ModifierKeyContext context;
    context.actions[4] = "Snap";
    context.actions[0] = "Move";
    context.actions[7] = "Odd";
    // Lines are numbered by position, not by key: keys 0, 4 and 7 become 0, 1 and 2. Key 7 has no
    // name, so its label stays empty.
    EXPECT_EQ(ModifierKeySettings::Instance()->FormatContext(context),
              "0: No Key: Move\n1: Shift Key: Snap\n2: : Odd\n");
}

TEST_F(ModifierKeys, DeletingForgetsTheInstance) {
    ModifierKeySettings::Instance()->SetCurrentContext("Performer", "5");
    ModifierKeySettings::DeleteInstance();
    EXPECT_EQ(ModifierKeySettings::Instance()->GetCurrentItem(), "");
}
