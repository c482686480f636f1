// A child saving a canvas over the one saved before is killed at points spread over the save:
// after the next start the file is the old one or the new one and no temporary
// file stays.
#include "view/GUI.h"

#include "foundation/Misc.h"
#include "support/KillHarness.h"
#include "support/ScriptedPrompts.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>

namespace {

TEST(CanvasSaveKill, AKilledCanvasSaveLeavesTheOldFileOrTheNewOne) {
    cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    Gui::DeleteInstance();
    cdz::test::ScriptedPrompts::Install();
    wxLogNull quiet;
    const std::string root(cdz::misc::GetCanvasesDir(true).fn_str());
    const std::string path = root + "Practice Field.cnv";
    Gui* gui = Gui::Instance();
    // A long text makes the write last long enough to be cut short.
    const auto dress = [&](char fill, float width) {
        gui->GetFieldSettings().SetFloorTextureName(wxString(size_t{1} << 20, fill));
        gui->SetFieldSize(width, 50.0f);
    };
    cdz::test::RunKillsOfSaveOver(
        "canvas save", root, [&] { dress('a', 100.0f); }, [&] { dress('b', 120.0f); },
        [&] { return gui->SaveField(path); }, 30);
    cdz::test::ScriptedPrompts::Uninstall();
    Gui::DeleteInstance();
}

}  // namespace
