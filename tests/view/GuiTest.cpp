/*
 * Checks the field renderer singleton: its lifetime, its equipment and colour lookups, its role as
 * the model's field view and its loading of overlay textures. Most of this needs no canvas; a
 * frame or an OpenGL window is made only where a test uses one. Because the singleton outlives a
 * test, each test deletes it at the end.
 */
#include "view/EquipmentTexture.h"
#include "view/GUI.h"
#include "app/DrillFrame.h"
#include "app/PanelMain.h"

#include "support/TestHome.h"
#include "support/gui/GLTestWindow.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <memory>
#include <utility>

// The renderer is one per process: each test starts from a new one.
class FieldRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        Gui::DeleteInstance();
        _gui = Gui::Instance();
    }
    void TearDown() override { Gui::DeleteInstance(); }

    // Ownership of the entry passes to the renderer. Entries are kept as they come, with repeated
    // ids and names allowed, and the order of the calls decides which one a lookup finds.
    void AddEntry(int id, const char* name) {
        auto entry = std::make_unique<EquipmentTexture>();
        entry->SetId(id);
        entry->SetName(name);
        _gui->AddEquipmentTexture(std::move(entry));
    }

    Gui* _gui = nullptr;
};

TEST_F(FieldRenderer, InstanceIsOneObjectUntilDeleted) {
    EXPECT_EQ(Gui::Instance(), _gui);
    EXPECT_NE(_gui->GetSelection(), nullptr);
    EXPECT_EQ(_gui->GetSelectionType(), 1150);
    // Without a canvas the camera is a detached one, never null.
    ASSERT_NE(_gui->GetCamera(), nullptr);
    EXPECT_EQ(_gui->GetCamera()->GetMode(), 702);
}

TEST_F(FieldRenderer, EquipmentLookupsFindTheFirstEntryAndSplitByModel) {
    AddEntry(1801, "Snare");
    AddEntry(2000, "Pole");
    AddEntry(2001, "Flag");
    AddEntry(1801, "Second Snare");
    AddEntry(1802, "Flag");

    EXPECT_EQ(_gui->GetEquipmentName(1801), "Snare");
    // "Flag" was added as 2001 before 1802, so the earlier entry wins, not the lower id.
    EXPECT_EQ(_gui->GetEquipmentId("Flag"), 2001);
    // Failed lookups do not throw: a name comes back as "None", an id as 0 and a texture as null.
    EXPECT_EQ(_gui->GetEquipmentName(42), "None");
    EXPECT_EQ(_gui->GetEquipmentId("flag"), 0);  // names compare exactly
    EXPECT_EQ(_gui->GetEquipmentTexture(7), nullptr);

    const auto male = _gui->GetEquipmentList(PerformerModels::kMaleModelName);
    const auto female = _gui->GetEquipmentList(PerformerModels::kFemaleModelName);
    // The lists hold 3 and 1 of the five entries, so at least one entry belongs to neither model.
    EXPECT_EQ(male.size(), 3u);
    ASSERT_EQ(female.size(), 1u);
    EXPECT_EQ(female.front()->GetName(), "Flag");
    EXPECT_TRUE(_gui->GetEquipmentList("Somebody").empty());

    _gui->ClearEquipmentTextures();
    EXPECT_EQ(_gui->GetEquipmentName(1801), "None");
}

TEST_F(FieldRenderer, ColourIdsOutsideTheTableGiveAnInvalidColour) {
    for (int id : {405, 400, 410, 414, 0}) {
        EXPECT_FALSE(_gui->GetColour(id).IsOk()) << id;
    }
}

// The renderer is the model's field view while it exists, and tells the view
// mode of the main panel; while rendering (99), the camera's mode decides.
TEST(FieldRendererAsFieldView, ReportsThePanelsViewModeAndTheCamerasWhileRendering) {
    Gui* gui = Gui::Instance();
    EXPECT_EQ(&FieldView::Get(), gui);
    EXPECT_EQ(FieldView::Get().GetViewMode(), 0) << "no frame yet";

    auto* frame = new DrillFrame;
    struct Case {
        int viewMode, cameraMode, expected;
    };
    for (const Case& c : {Case{702, 702, 702}, Case{701, 702, 701}, Case{700, 702, 700}, Case{99, 701, 701},
                          Case{99, 702, 702}, Case{99, 700, 700}}) {
        frame->GetPanelMain()->SetViewMode(c.viewMode);
        // The camera's mode is set last because SetViewMode can change it as well; the other way
        // round the case's own value could be lost.
        gui->GetCamera()->SetMode(c.cameraMode);
        EXPECT_EQ(FieldView::Get().GetViewMode(), c.expected) << c.viewMode << " " << c.cameraMode;
    }
    delete frame;
    // The frame is gone by now, yet the renderer must still give a usable camera.
    gui->GetCamera()->SetMode(702);

    Gui::DeleteInstance();
    EXPECT_EQ(FieldView::Get().GetViewMode(), 0) << "the default view is back once the renderer goes";
}

// The diffuse overlays load each on its own: one missing picture leaves the others.
TEST(FieldTextures, AMissingGrassOverlayLeavesThePaperOverlayLoaded) {
    cdz::test::GLTestWindow window(64, 64);
    ASSERT_TRUE(window.IsReady());
    // The working directory belongs to the whole process, so it is noted here and put back once
    // the textures are loaded.
    const wxString programDir = wxGetCwd();
    const wxString dir = wxString::FromUTF8(cdz::test::CurrentHome()) + "/overlays";
    wxFileName::Mkdir(dir + "/bitmaps/Grass", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // Only the paper overlay is copied, so the grass overlay is missing from the directory the
    // renderer loads from.
    ASSERT_TRUE(wxCopyFile(wxString::FromUTF8(cdz::test::ProgramDir()) + "/bitmaps/Grass/DiffuseFieldPaper.tga",
                           dir + "/bitmaps/Grass/DiffuseFieldPaper.tga"));
    Gui::DeleteInstance();
    Gui* gui = Gui::Instance();
    ASSERT_TRUE(wxSetWorkingDirectory(dir));
    {
        // Silences the log message about the missing picture, only until the end of this block.
        wxLogNull quiet;
        gui->CreateGrassTextures();
    }
    wxSetWorkingDirectory(programDir);
    // Texture 27 stays 0 because its picture is missing, while 28 is loaded.
    EXPECT_EQ(gui->GetFieldTexture(27), 0u);
    EXPECT_NE(gui->GetFieldTexture(28), 0u);
    // glIsTexture needs the window's context, and holds only for a name that has been bound, so it
    // proves more than a nonzero number does.
    EXPECT_TRUE(glIsTexture(gui->GetFieldTexture(28)));
    Gui::DeleteInstance();
}
