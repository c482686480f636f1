// A child saving a drum set or a flag over the one saved before is killed at
// points spread over the save: after the next start the file is the old one or the new one
// and no temporary file stays.
#include "FileText.h"
#include "support/KillHarness.h"
#include "support/TestHome.h"
#include "support/gui/GLTestWindow.h"
#include "models/DrumSet.h"
#include "models/Flag.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

// A noisy picture: it packs badly, so that writing it takes a while.
wxImage Noise(int size, unsigned seed) {
    std::mt19937 random(seed);
    wxImage image(size, size);
    unsigned char* data = image.GetData();
    for (int i = 0; i < size * size * 3; ++i) {
        data[i] = static_cast<unsigned char>(random());
    }
    return image;
}

class EquipmentSaveKill : public ::testing::Test {
protected:
    void SetUp() override {
        _home = cdz::test::FreshHome();
        _window = std::make_unique<cdz::test::GLTestWindow>(64, 64);
        _window->MakeCurrent();
    }
    void TearDown() override { _window.reset(); }

    std::string _home;
    std::unique_ptr<cdz::test::GLTestWindow> _window;
    wxLogNull _quiet;
};

TEST_F(EquipmentSaveKill, AKilledDrumSetSaveLeavesTheOldFileOrTheNewOne) {
    const std::string root = _home + "/drums/";
    const wxFileName file(wxString::FromUTF8(root), "Tarn Blue.drum");
    DrumSet drums;
    drums.SetName("Tarn Blue");
    const auto dress = [&](unsigned seed) {
        unsigned next = seed;
        for (const char* type : {"Snare", "Tenor", "Bass", "Cymbals"}) {
            drums.SetTexture(Noise(256, ++next), type);
        }
        drums.SetBanner(Noise(128, ++next));
    };
    cdz::test::RunKillsOfSaveOver(
        "drum set save", root, [&] { dress(1); }, [&] { dress(100); }, [&] { return drums.WriteDrumSetFile(file); },
        30);
}

TEST_F(EquipmentSaveKill, AKilledFlagSaveLeavesTheOldFileOrTheNewOne) {
    const std::string root = _home + "/flags/";
    const wxFileName file(wxString::FromUTF8(root), "Flag1.flag");
    Flag flag;
    flag.SetName("Flag1");
    const wxString banner = wxString::FromUTF8(_home) + "/banner.png";
    ASSERT_TRUE(Noise(128, 7).SaveFile(banner, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(flag.LoadBanner(wxFileName(banner)));
    const auto dress = [&](unsigned seed) {
        flag.SetTexture(Noise(384, seed));
        flag.SetShape(Noise(256, seed + 1));
    };
    cdz::test::RunKillsOfSaveOver(
        "flag save", root, [&] { dress(1); }, [&] { dress(100); }, [&] { return flag.WriteFlagFile(file); }, 30);
}

// Equipment kept in a synced folder and linked in is saved where the link leads and
// stays linked; a link that leads nowhere is refused and nothing is written.
TEST_F(EquipmentSaveKill, ASaveThroughALinkWritesTheLinkedFileAndKeepsTheLink) {
    namespace fs = std::filesystem;
    const std::string root = _home + "/drums/";
    const std::string synced = _home + "/synced/";
    fs::create_directories(root);
    fs::create_directories(synced);
    cdz::test::WriteAll(synced + "Tarn.drum", "old");
    fs::create_symlink("../synced/Tarn.drum", root + "Tarn.drum");
    DrumSet drums;
    drums.SetName("Tarn");
    drums.SetTexture(Noise(16, 1), "Snare");
    drums.SetBanner(Noise(16, 2));
    const wxFileName file(wxString::FromUTF8(root), "Tarn.drum");
    ASSERT_TRUE(drums.WriteDrumSetFile(file));
    EXPECT_TRUE(fs::is_symlink(root + "Tarn.drum"));
    EXPECT_EQ(cdz::test::ReadAll(synced + "Tarn.drum").rfind("PK", 0), 0u);
    EXPECT_TRUE(cdz::test::HiddenFilesBelow(root).empty());
    EXPECT_TRUE(cdz::test::HiddenFilesBelow(synced).empty());

    fs::remove(synced + "Tarn.drum");
    EXPECT_FALSE(drums.WriteDrumSetFile(file));
    EXPECT_TRUE(fs::is_symlink(root + "Tarn.drum"));
    EXPECT_TRUE(fs::is_empty(synced));
}

}  // namespace
