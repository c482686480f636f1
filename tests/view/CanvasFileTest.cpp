#include "view/GUI.h"

#include "support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

// A canvas file's root is the renderer; a drill file writes the same record as
// the field settings themselves: both give the same bytes.
TEST(CanvasRecord, TheRendererWritesItsFieldSettingsByteForByte) {
    Gui* gui = Gui::Instance();
    gui->GetFieldSettings().SetFieldType(FieldSettings::kCustom, false);
    gui->GetFieldSettings().SetBorderWidth(3);
    EXPECT_EQ(cdz::test::ArchiveOf(*gui), cdz::test::ArchiveOf(gui->GetFieldSettings()));
    Gui::DeleteInstance();
}
