// A child saving a drum set or a flag over the one saved before is killed at
// random moments: after the next start the file is the old one or the new one
// and no temporary file stays.
#include "support/KillHarness.h"
#include "support/TestHome.h"
#include "support/gui/GLTestWindow.h"
#include "models/DrumSet.h"
#include "models/Flag.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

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

}  // namespace
