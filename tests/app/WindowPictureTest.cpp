// The whole main window at 1600 x 1000 with a small drill open, compared with a
// reference picture in tests/data/window. llvmpipe and the fonts draw alike on
// every machine; the tolerance only absorbs rounding. CDZ_REGENERATE_WINDOW_PICTURE=1
// (scripts/regenerate-window-picture.sh) writes the reference instead: look at it
// before committing it.
#include "app/DrillFrame.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "OwnDisplay.h"
#include "ScreenCapture.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "tools/ToolSingleton.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kTolerance = 24;          // per channel
constexpr double kMaxDifferent = 0.002;  // share of pixels allowed beyond it

wxString ReferencePath() { return wxString::FromUTF8(cdz::test::TestDataDir()) + "/window/MainWindow-1600x1000.png"; }

void Settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

wxImage Capture(wxWindow* window) { return cdz::test::CaptureScreen(window->GetScreenRect()); }

}  // namespace

// Other tests' windows share the test display and may lie over this one: the
// picture is taken in a child process of this program on a display of its own.
TEST(WindowPicture, WholeWindowWithASmallDrillMatchesTheReference) {
    if (!cdz::test::IsOwnDisplayChild("CDZ_WINDOW_PICTURE_CHILD")) {
        EXPECT_EQ(cdz::test::RunOnOwnDisplay("CDZ_WINDOW_PICTURE_CHILD", "WindowPicture.WholeWindowWithASmallDrillMatchesTheReference"), 0)
            << "see the child's output above";
        return;
    }
    DrillFrame* frame = cdz::test::OpenStartupFrame(wxSize(kWidth, kHeight), cdz::test::kFreshTools);
    frame->SetTitle("Cadenzia ~ Opener.drl");

    // A small drill: a block of twelve performers, three sets, the second set current.
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            performers->AddNewPerformer(-12.0f + column * 8.0f, -8.0f + row * 8.0f, PerformerModels::kMaleModelName);
        }
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    for (int id : {300, 300}) {
        wxCommandEvent add(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(add);
    }
    sets->SetCurrentSetAndCount(2, 0);
    frame->SetViewMode(702, true);
    frame->SetToolMode(1101);
    frame->UpdateWindowUI();
    frame->GetPanelMain()->UpdateView();
    Settle(60);
    frame->GetPanelMain()->GetGLWindow()->Refresh(false);
    frame->Update();
    Settle(60);

    ASSERT_EQ(frame->GetSize(), wxSize(kWidth, kHeight));
    const wxImage shot = Capture(frame);
    if (std::getenv("CDZ_REGENERATE_WINDOW_PICTURE") != nullptr) {
        wxFileName::Mkdir(wxFileName(ReferencePath()).GetPath(), 0777, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(shot.SaveFile(ReferencePath(), wxBITMAP_TYPE_PNG));
    }
    wxImage reference;
    ASSERT_TRUE(reference.LoadFile(ReferencePath(), wxBITMAP_TYPE_PNG)) << ReferencePath();
    ASSERT_EQ(reference.GetSize(), shot.GetSize());

    // The differing pixels are marked red on a copy kept in the test's home.
    wxImage difference = shot.Copy();
    long different = 0;
    const long total = long(kWidth) * kHeight;
    const unsigned char* a = shot.GetData();
    const unsigned char* b = reference.GetData();
    for (long i = 0; i < total; ++i) {
        const int d = std::max({std::abs(a[3 * i] - b[3 * i]), std::abs(a[3 * i + 1] - b[3 * i + 1]),
                                std::abs(a[3 * i + 2] - b[3 * i + 2])});
        if (d > kTolerance) {
            ++different;
            difference.GetData()[3 * i] = 255;
            difference.GetData()[3 * i + 1] = 0;
            difference.GetData()[3 * i + 2] = 0;
        }
    }
    const wxString kept = wxString(cdz::test::CurrentHome()) + "/window-difference.png";
    if (different > total * kMaxDifferent) {
        difference.SaveFile(kept, wxBITMAP_TYPE_PNG);
    }
    EXPECT_LE(different, long(total * kMaxDifferent)) << "differences marked in " << kept;

    performers->Reset();
    frame->Destroy();
    wxTheApp->Yield();
    GlobalSettings::DeleteInstance();
}
