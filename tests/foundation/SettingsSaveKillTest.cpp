// A child saving the settings over the ones saved before is killed at points
// spread over the save: after the next start the file is the old one or the new one and no
// temporary file stays.
#include "foundation/GlobalSettings.h"

#include "foundation/Misc.h"
#include "support/KillHarness.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>

namespace {

TEST(SettingsSaveKill, AKilledSettingsSaveLeavesTheOldFileOrTheNewOne) {
    cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    GlobalSettings::DeleteInstance();
    wxLogNull quiet;
    const std::string root(cdz::misc::GetUserDataDir(true).fn_str());
    GlobalSettings& settings = *GlobalSettings::Instance();
    // A long text makes the write last long enough to be cut short.
    const auto dress = [&](char fill, int scenery) {
        settings.SetLastInstalledVersion(wxString(size_t{1} << 20, fill));
        settings.SetSceneryType(scenery);
    };
    cdz::test::RunKillsOfSaveOver(
        "settings save", root, [&] { dress('a', 1); }, [&] { dress('b', 2); },
        [&] {
            settings.Save();
            return true;
        },
        30);
    GlobalSettings::DeleteInstance();
}

}  // namespace
