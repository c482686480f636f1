/*
 * Draws equipment entries in a GL window and reads pixels back to check their place, size, colour
 * and transparency. The fixture opens the window first, because entries need a current GL context
 * for their textures and display lists. A test gives an entry its size and picture, compiles its
 * list and draws it in green on black; with 200 pixels per unit, the point (x, y) lands on pixel
 * (100 + 200x, 100 + 200y). Other tests cover refused files, the release of GL names and the
 * loading of a picture at its first drawing.
 */
#include "support/gui/GLTestWindow.h"
#include "support/LogCapture.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <memory>
#include <utility>
#include <vector>

// One equipment entry drawn in a real GL window: field units -0.5..0.5 fill 200 pixels.
class EquipmentPicture : public ::testing::Test {
protected:
    void SetUp() override {
        _window = std::make_unique<cdz::test::GLTestWindow>(200, 200);
        ASSERT_TRUE(_window->IsReady());
        // Every file the test writes goes into a folder of its own, removed afterwards.
        const wxString unique = wxFileName::CreateTempFileName("equipment");
        // CreateTempFileName leaves an empty file behind to reserve the name; it has to go before
        // a folder can take that name.
        wxRemoveFile(unique);
        ASSERT_TRUE(wxFileName::Mkdir(unique));
        // Set only once the folder exists, so TearDown has nothing to remove when an earlier step
        // failed.
        _folder = unique;
    }
    void TearDown() override {
        if (!_folder.empty()) {
            wxFileName::Rmdir(_folder, wxPATH_RMDIR_RECURSIVE);
        }
    }
    wxString TempPath(const wxString& name) const { return wxFileName(_folder, name).GetFullPath(); }
    // A picture whose top half is opaque and bottom half transparent.
    wxString WriteHalfPicture(bool withAlpha) const {
        // A new wxImage is black. Green seen in a drawing therefore comes from the current colour,
        // not from the picture's own pixels.
        wxImage image(16, 16);
        if (withAlpha) {
            image.InitAlpha();
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    image.SetAlpha(x, y, y < 8 ? 255 : 0);
        }
        const wxString path = TempPath(withAlpha ? "half-alpha.png" : "half.png");
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }
    // GL counts rows from the bottom, so a larger y is higher up in the window.
    static bool Green(int x, int y) {
        unsigned char pixel[3];
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
        return pixel[1] > 200 && pixel[0] < 50;
    }
    // Blending lets transparent parts keep the black background, and the colour is set before the
    // call because the list draws in the current one. glFinish completes the drawing before pixels
    // are read.
    static void DrawGreen(unsigned int list) {
        glViewport(0, 0, 200, 200);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        glCallList(list);
        glFinish();
    }
    // Entries local to a test are destroyed before the fixture, so the context is still there when
    // they give back their GL names.
    std::unique_ptr<cdz::test::GLTestWindow> _window;
    wxString _folder;
};

TEST_F(EquipmentPicture, EachEntryOwnsItsTextureAndList) {
    EquipmentTexture first, second;
    EXPECT_NE(first.GetTexture(), 0u);
    EXPECT_NE(first.GetList(), 0u);
    EXPECT_NE(first.GetTexture(), second.GetTexture());
    EXPECT_NE(first.GetList(), second.GetList());
    // The list exists as soon as the entry does, before CreateDisplayList has been called.
    EXPECT_TRUE(glIsList(first.GetList()));
}

TEST_F(EquipmentPicture, TheScaledPictureHangsBelowTheOriginInTheCurrentColour) {
    EquipmentTexture entry;
    // The scale is set first and applies to the sizes after it: 0.2 * 2 = 0.4 units, or 80 pixels.
    entry.SetScale(2.0f);
    entry.SetWidth(0.2f);
    entry.SetHeight(0.2f);
    ASSERT_TRUE(entry.LoadImage(WriteHalfPicture(true)));
    EXPECT_EQ(entry.GetBitmap().GetWidth(), 16);
    entry.CreateDisplayList();
    DrawGreen(entry.GetList());
    // 0.4 by 0.4 units: pixels 60..140 across, 100 down to 20; the picture's top half is opaque.
    EXPECT_TRUE(Green(100, 90));
    // This point and the next lie near the left and right edges, so they check the width. The
    // opaque half covers rows 60 to 100, the transparent half rows 20 to 60.
    EXPECT_TRUE(Green(65, 75));
    EXPECT_TRUE(Green(135, 65));
    EXPECT_FALSE(Green(100, 40));   // the transparent half
    EXPECT_FALSE(Green(100, 110));  // above the origin
    EXPECT_FALSE(Green(50, 90));    // beside the picture
    // Whatever is drawn after the list finds texturing switched off and the environment mode at
    // GL_MODULATE, which is also GL's default.
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(EquipmentPicture, APictureWithoutAlphaIsDrawnWhole) {
    EquipmentTexture entry;
    entry.SetWidth(0.4f);
    entry.SetHeight(0.4f);
    ASSERT_TRUE(entry.LoadImage(WriteHalfPicture(false)));
    entry.CreateDisplayList();
    DrawGreen(entry.GetList());
    EXPECT_TRUE(Green(100, 90));
    // The same pixel stays black when the picture has a transparent lower half.
    EXPECT_TRUE(Green(100, 40));
}

TEST_F(EquipmentPicture, AMissingOrForeignFileIsRefusedAndLeavesTheEntryAsItWas) {
    EquipmentTexture entry;
    // Has to exist before the load whose message it is to catch.
    cdz::test::LogCapture log;
    EXPECT_FALSE(entry.LoadImage("/nonexistent/Flag.png"));
    EXPECT_TRUE(log.Contains("EquipmentTexture::LoadImage could not load /nonexistent/Flag.png"));
    const wxString foreign = TempPath("foreign.png");
    {
        // The inner block closes the file, so its text is written out before LoadImage opens it.
        wxFile file(foreign, wxFile::write);
        file.Write(wxString("not a picture"));
    }
    EXPECT_FALSE(entry.LoadImage(foreign));
    EXPECT_FALSE(entry.GetBitmap().IsOk());
    EXPECT_FALSE(entry.GetImage().IsOk());
}

TEST_F(EquipmentPicture, ClearingTheListGivesItsTexturesAndListsBack) {
    Gui* gui = Gui::Instance();
    auto entry = std::make_unique<EquipmentTexture>();
    ASSERT_TRUE(entry->LoadImage(WriteHalfPicture(true)));
    entry->CreateDisplayList();
    // The names are copied now because the entry is moved into the Gui below and can no longer be
    // asked.
    const GLuint texture = entry->GetTexture();
    const GLuint list = entry->GetList();
    ASSERT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(glIsList(list));
    gui->AddEquipmentTexture(std::move(entry));
    gui->ClearEquipmentTextures();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsList(list));
    // Done while the window is still open, so that the Gui goes while its GL context is current.
    Gui::DeleteInstance();
}

// The installed list (read from the program folder) loads the picture each record names.
TEST_F(EquipmentPicture, TheInstalledListLoadsThePictureOfEachRecord) {
    Gui::DeleteInstance();
    Gui* gui = Gui::Instance();
    gui->CreateEquipmentTextures();
    const EquipmentTexture* snare = gui->GetEquipmentTexture(1801);
    ASSERT_NE(snare, nullptr);
    // Read when first drawn: start-up decodes none of the list's pictures.
    EXPECT_FALSE(snare->GetBitmap().IsOk());
    // Drawn in black on white, hanging below the origin: 0.4 by 0.3 units, 80 by 60 pixels.
    glViewport(0, 0, 200, 200);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gui->DrawEquipment(1801);
    glFinish();
    EXPECT_TRUE(snare->GetBitmap().IsOk());
    std::vector<unsigned char> pixels(200 * 200 * 3);
    // Rows come without padding, as the index (y * 200 + x) * 3 below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 200, 200, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    int inside = 0, outside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Red alone is enough to tell the black drawing from the white background.
            const bool dark = pixels[(y * 200 + x) * 3] < 100;
            // 0.4 units centred on pixel 100 give columns 60 to 139; 0.3 units down from row 100
            // give rows 40 to 99.
            const bool within = x >= 60 && x < 140 && y >= 40 && y < 100;
            (within ? inside : outside) += dark ? 1 : 0;
        }
    }
    // The box holds 80 * 60 = 4800 pixels. More than 200 dark ones prove that something was drawn
    // without fixing its exact look, while a single dark pixel outside fails the test.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    Gui::DeleteInstance();
}
