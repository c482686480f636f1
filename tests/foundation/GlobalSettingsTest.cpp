/*
 * Checks that the global settings survive saving and loading, in the present format, from older
 * class versions and from damaged files. Tests get a fresh home folder from GlobalSettingsFile,
 * work on the singleton, and call Reload to drop it and load a new one, so that what is checked
 * has been through the file. ChangeEverySetting and ExpectChangedSettings must be changed in step.
 * The raw text helpers let a test cut, patch or forge the file between a save and a load. The last
 * tests cover range checks, the choice of display settings by view, print orientation and grid
 * names in JSON.
 */
#include "foundation/GlobalSettings.h"
#include "CaseNames.h"
#include "FileText.h"

#include "LogCapture.h"
#include "TestHome.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/Misc.h"
#include "support/FakeWindowSide.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// This table and the short one below are indexed by the same grid name slot, so entry 10 is Back
// Hash here and BH there; a change of the slot order must be made in both.
const char* const kDefaultNames[] = {"Front Sideline", "Back Sideline", "Stage Right", "Stage Left",
                                     "Stage Front",    "Stage Back",    "Inside",      "Outside",
                                     "In Front",       "Behind",        "Back Hash",   "Front Hash"};
const char* const kDefaultShortNames[] = {"FS", "BS",  "St.R", "St.L", "St.F", "St.B",
                                          "In", "Out", "F",    "B",    "BH",   "FH"};

// Binary mode keeps the bytes as written, since the tests compare them and cut by offset. A
// missing file gives an empty string, not an error.
std::string ReadSettingsFile() {
    std::ifstream in(GlobalSettings::GetSettingsFilePath().fn_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the folder with its parents first, because some tests forge a file before any save has
// made it. An existing folder is no error, and old contents are dropped.
void WriteSettingsFile(const std::string& text) {
    wxFileName::Mkdir(cdz::misc::GetUserDataDir(false), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream out(GlobalSettings::GetSettingsFilePath().fn_str(), std::ios::binary | std::ios::trunc);
    out << text;
}

// Sets every setting away from its default.
void ChangeEverySetting(GlobalSettings& g) {
    for (int slot = 0; slot < GlobalSettings::kCameraViews; ++slot) {
        // The slot number goes into the coordinates so that swapped views are noticed. The
        // fractions are exact in binary, which makes plain equality a fair check.
        g.SetCameraView(CameraView(VECTOR3(slot, 2.5f, 30), VECTOR3(-1, slot * 0.25f, 0.5f)), slot);
    }
    g.SetAutoScroll(false);
    g.SetAnimationEnabled(false);
    g.SetFlagTexturesEnabled(false);
    g.SetPerformerTexturesEnabled(true);
    g.SetPropTexturesEnabled(false);
    g.SetColourAllPerformers(true);
    g.SetPrintColour(wxColour(12, 34, 56));
    g.SetMergeSubsetHalts(true);
    g.SetAllTextBlack(true);
    g.SetDotSheetFormat(3);
    g.SetDotSheetPerformers(1);
    g.SetShowRealNames(false);
    g.SetShowStepSize(false);
    g.SetColloquialStepSize(true);
    g.SetExpressiveStepSize(true);
    g.SetShowRehearsalMark(false);
    g.SetSceneryType(1);
    g.SetLastInstalledVersion("2.0.1");
    g.GetDisplaySettings(0).SetShowAllPaths(true);
    g.GetDisplaySettings(0).SetShowGrid(false);
    g.GetDisplaySettings(1).SetPerformerStyle(41);
    g.GetDisplaySettings(1).SetShowScenery(false);
    AdministrationSettings* admin = g.GetAdministrationSettings();
    admin->SetClosedProperly(false);
    admin->SetSendLogs(true);
    admin->SetAskToSendLogs(false);
    admin->SetOperative(true);
    // Called for its effect on the object, not for its result. ExpectChangedSettings calls
    // GetLogFileName(true) instead and compares the objects whole, so both calls must leave the
    // same state.
    admin->GetNextOlderLogFilePath();
    admin->SetLastOpenedDrill("/home/a/First.3dz");
    // The drill opened last is expected first in the recent list, so this one is at index 0.
    admin->SetLastOpenedDrill(wxString::FromUTF8("/home/a/Café Ensemble.3dz"));
    g.SetUseShortGridNames(true);
    g.SetStepfolioNextFormat(true);
    wxPrintData print;
    print.SetOrientation(wxPORTRAIT);
    print.SetPaperId(wxPAPER_A4);
    print.SetPaperSize(wxSize(210, 297));
    g.SetPrintData(print, false);
    // The -8 is raised to 0, so the saved file ends with the numbers 5 6 7 0.
    g.SetPrintMargins(wxPoint(5, 6), wxPoint(7, -8));
    g.SetAdjustLabelsOnForms(false);
    for (int i = 0; i < GlobalSettings::kGridNames; ++i) {
        g.SetGridName(i, false, wxString::Format("Line %d", i));
        g.SetGridName(i, true, wxString::Format("L%d", i));
    }
    // This name and the next replace ones given in the loop, so the loop in ExpectChangedSettings
    // has to leave them out.
    g.SetGridName(GlobalSettings::kFrontSideline, false, wxString::FromUTF8("Vordere Seitenlinie ü"));
    g.SetGridName(GlobalSettings::kBackHash, true, wxString::FromUTF8("后"));
    g.SetLabelColour(VECTOR4(0.5f, 0.25f, 1, 0.75f));
}

// The values ChangeEverySetting gives.
void ExpectChangedSettings(GlobalSettings& g) {
    for (int slot = 0; slot < GlobalSettings::kCameraViews; ++slot) {
        EXPECT_EQ(g.GetCameraView(slot), CameraView(VECTOR3(slot, 2.5f, 30), VECTOR3(-1, slot * 0.25f, 0.5f)));
    }
    EXPECT_FALSE(g.IsAutoScroll());
    EXPECT_FALSE(g.IsAnimationEnabled());
    EXPECT_FALSE(g.IsFlagTexturesEnabled());
    EXPECT_TRUE(g.IsPerformerTexturesEnabled());
    EXPECT_FALSE(g.IsPropTexturesEnabled());
    EXPECT_TRUE(g.IsColourAllPerformers());
    EXPECT_EQ(g.GetPrintColour(), wxColour(12, 34, 56));
    EXPECT_TRUE(g.IsMergeSubsetHalts());
    EXPECT_TRUE(g.IsAllTextBlack());
    EXPECT_EQ(g.GetDotSheetFormat(), 3);
    EXPECT_EQ(g.GetDotSheetPerformers(), 1);
    EXPECT_FALSE(g.IsShowRealNames());
    EXPECT_FALSE(g.IsShowStepSize());
    EXPECT_TRUE(g.IsColloquialStepSize());
    EXPECT_TRUE(g.IsExpressiveStepSize());
    EXPECT_FALSE(g.IsShowRehearsalMark());
    EXPECT_EQ(g.GetSceneryType(), 1);
    EXPECT_EQ(g.GetLastInstalledVersion(), "2.0.1");
    // Starts from a default object and makes the same changes, so the comparison also notices a
    // setting that changed when it should not.
    DisplaySettings view2d;
    view2d.SetShowAllPaths(true);
    view2d.SetShowGrid(false);
    DisplaySettings view3d;
    view3d.SetPerformerStyle(41);
    view3d.SetShowScenery(false);
    EXPECT_EQ(g.GetDisplaySettings(0), view2d);
    EXPECT_EQ(g.GetDisplaySettings(1), view3d);
    AdministrationSettings admin;
    admin.SetClosedProperly(false);
    admin.SetSendLogs(true);
    admin.SetAskToSendLogs(false);
    admin.SetOperative(true);
    admin.GetLogFileName(true);
    admin.SetLastOpenedDrill("/home/a/First.3dz");
    admin.SetLastOpenedDrill(wxString::FromUTF8("/home/a/Café Ensemble.3dz"));
    EXPECT_EQ(*g.GetAdministrationSettings(), admin);
    EXPECT_TRUE(g.IsUseShortGridNames());
    EXPECT_TRUE(g.IsStepfolioNextFormat());
    EXPECT_EQ(g.GetPrintData().GetOrientation(), wxPORTRAIT);
    EXPECT_EQ(g.GetPrintData().GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(g.GetPrintData().GetPaperSize(), wxSize(210, 297));
    EXPECT_EQ(g.GetPrintMarginTopLeft(), wxPoint(5, 6));
    EXPECT_EQ(g.GetPrintMarginBottomRight(), wxPoint(7, 0)) << "no negative margin";
    EXPECT_FALSE(g.IsAdjustLabelsOnForms());
    EXPECT_EQ(g.GetGridName(GlobalSettings::kFrontSideline, false), wxString::FromUTF8("Vordere Seitenlinie ü"));
    EXPECT_EQ(g.GetGridName(GlobalSettings::kBackHash, true), wxString::FromUTF8("后"));
    // Starts at 1 because slot 0 has a long name of its own; its short name is checked after the
    // loop.
    for (int i = 1; i < GlobalSettings::kGridNames; ++i) {
        EXPECT_EQ(g.GetGridName(i, false), wxString::Format("Line %d", i));
        if (i != GlobalSettings::kBackHash) {
            EXPECT_EQ(g.GetGridName(i, true), wxString::Format("L%d", i));
        }
    }
    EXPECT_EQ(g.GetGridName(0, true), "L0");
    EXPECT_EQ(g.GetLabelColour(), VECTOR4(0.5f, 0.25f, 1, 0.75f));
}

}  // namespace

// Gives each test an empty home. Without ForgetCdzDocumentsDir and DeleteInstance a test would go
// on with the folder and the values of the one before it, and TearDown does the same for the tests
// that follow.
class GlobalSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        cdz::misc::ForgetCdzDocumentsDir();
        GlobalSettings::DeleteInstance();
    }
    void TearDown() override {
        GlobalSettings::DeleteInstance();
        cdz::misc::ForgetCdzDocumentsDir();
    }
    // A new object, loaded from the file now on disk.
    GlobalSettings& Reload() {
        // Ends the life of the current object, so references and pointers taken from it must not
        // be used again. Unsaved changes are lost: deleting must not write the file, or it would
        // overwrite the text a test has just put there.
        GlobalSettings::DeleteInstance();
        return *GlobalSettings::Instance();
    }
};

TEST_F(GlobalSettingsFile, MissingFileGivesTheDefaultsSilently) {
    cdz::test::LogCapture log;
    GlobalSettings& g = *GlobalSettings::Instance();
    EXPECT_EQ(log.Count(wxLOG_Error) + log.Count(wxLOG_Warning), 0);
    EXPECT_EQ(g.GetCameraView(0), CameraView(VECTOR3(0, -0.1f, 21), VECTOR3(0, 0, 0)));
    EXPECT_TRUE(g.IsAutoScroll() && g.IsAnimationEnabled() && g.IsFlagTexturesEnabled() &&
                g.IsPerformerTexturesEnabled() && g.IsPropTexturesEnabled());
    EXPECT_FALSE(g.IsColourAllPerformers());
    EXPECT_EQ(g.GetPrintColour(), *wxBLACK);
    EXPECT_FALSE(g.IsMergeSubsetHalts() || g.IsAllTextBlack() || g.IsColloquialStepSize() || g.IsExpressiveStepSize() ||
                 g.IsUseShortGridNames() || g.IsStepfolioNextFormat());
    EXPECT_EQ(g.GetDotSheetFormat(), 1);
    EXPECT_EQ(g.GetDotSheetPerformers(), 0);
    EXPECT_TRUE(g.IsShowRealNames() && g.IsShowStepSize() && g.IsShowRehearsalMark() && g.IsAdjustLabelsOnForms());
    EXPECT_EQ(g.GetSceneryType(), 2);
    EXPECT_EQ(g.GetLastInstalledVersion(), "");
    EXPECT_EQ(g.GetDisplaySettings(0).GetPerformerStyle(), 42);
    EXPECT_EQ(g.GetDisplaySettings(1).GetPerformerStyle(), 40);
    EXPECT_EQ(*g.GetAdministrationSettings(), AdministrationSettings());
    EXPECT_EQ(g.GetPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(g.GetPrintData().GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(g.GetPrintData().GetPaperSize(), wxSize(216, 279));
    for (int i = 0; i < GlobalSettings::kGridNames; ++i) {
        EXPECT_EQ(g.GetGridName(i, false), kDefaultNames[i]);
        EXPECT_EQ(g.GetGridName(i, true), kDefaultShortNames[i]);
    }
    EXPECT_EQ(g.GetLabelColour(), VECTOR4(0.2f, 0.2f, 0.2f, 1));
    // Loading alone must not create the file; that is left to Save.
    EXPECT_FALSE(wxFileExists(GlobalSettings::GetSettingsFilePath()));
}

TEST_F(GlobalSettingsFile, SaveCreatesTheFolderAndRoundTripsEveryField) {
    EXPECT_FALSE(wxDirExists(cdz::misc::GetUserDataDir(false)));
    ChangeEverySetting(*GlobalSettings::Instance());
    GlobalSettings::Instance()->Save();
    const std::string first = ReadSettingsFile();
    // A position of 0 means that the text begins this way: class version 19, then the count of 5
    // camera views. A new class version changes this check and each replacement of " 0 19 " below.
    EXPECT_EQ(first.rfind("22 serialization::archive 18 0 19 5 ", 0), 0u) << first;

    GlobalSettings& loaded = Reload();
    ExpectChangedSettings(loaded);
    loaded.Save();
    // Saving what was just loaded must give the same bytes, which also catches a value that
    // changes a little with each round.
    EXPECT_EQ(ReadSettingsFile(), first);
    // The save must leave no hidden file behind in the folder.
    EXPECT_TRUE(cdz::test::HiddenFilesBelow(std::string(cdz::misc::GetUserDataDir(false).fn_str())).empty());

    // The version before kept no margins: its file reads with margins of 10 mm.
    std::string before = first.substr(0, first.rfind(" 5 6 7 0"));
    before.replace(before.find(" 0 19 "), 6, " 0 18 ");
    WriteSettingsFile(before + "\n");
    cdz::test::LogCapture log;
    GlobalSettings& old = Reload();
    EXPECT_EQ(log.Count(wxLOG_Error), 0);
    EXPECT_EQ(old.GetPrintData().GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(old.GetPrintMarginTopLeft(), wxPoint(10, 10));
    EXPECT_EQ(old.GetPrintMarginBottomRight(), wxPoint(10, 10));
}

namespace {

// A settings file of an older class version, written as that version did.
std::string OldSettingsFile(unsigned int version) {
    // Strings are written with their length in front, as in "4 blue". The camera part is a count
    // of 5, two preambles of two zeros each, and then 1 to 6 for each view.
    std::string text = "22 serialization::archive 18 0 " + std::to_string(version);
    text += " 5 0 0 0 0 1 2 3 4 5 6 1 2 3 4 5 6 1 2 3 4 5 6 1 2 3 4 5 6 1 2 3 4 5 6";
    text += " 0";  // animation
    if (version <= 2)
        text += " 1";  // the flag dropped after version 2
    text += " 0 0 1";  // performer, flag and prop textures
    // Three records of display settings. The first carries performer style 41 and the second 42,
    // which tells slot 0 from slot 1 after loading.
    text += " 3 0 4 41 41 0 1 1 1 1 1 1 1 0 1 42 40 1 1 1 1 1 1 1 1 0 1 42 40 1 1 1 1 1 1 1 1 0 1";
    text += " 1 4 blue";  // colour all, print colour
    if (version >= 4)
        text += " 1";  // scenery type
    if (version >= 5)
        text += " 0 0 5 1.9.9";
    if (version >= 6)
        text += " 0 3 1 0 0 3 1 0 0 1 0 8 /d/x.3dz";
    // These versions store ten names and not twelve: the long ones, then the short ones, then the
    // flag. With i below 10 the length 2 is right for each name.
    if (version >= 7) {
        for (int i = 0; i < 10; ++i) text += " 2 N" + std::to_string(i);
        for (int i = 0; i < 10; ++i) text += " 2 S" + std::to_string(i);
        text += " 1";  // use short grid names
    }
    if (version >= 8)
        text += " 0 0 0.5 0.5 0.5 1";
    return text + "\n";
}

}  // namespace

// The parameter is the class version to forge, and the file fixture still gives each version a
// home of its own.
class GlobalSettingsOldVersion : public GlobalSettingsFile, public ::testing::WithParamInterface<unsigned int> {};

TEST_P(GlobalSettingsOldVersion, ReadsTheFieldsOfItsVersionAndKeepsTheOtherDefaults) {
    const unsigned int version = GetParam();
    WriteSettingsFile(OldSettingsFile(version));
    cdz::test::LogCapture log;
    GlobalSettings& g = *GlobalSettings::Instance();
    EXPECT_EQ(log.Count(wxLOG_Error), 0);

    EXPECT_EQ(g.GetCameraView(4), CameraView(VECTOR3(1, 2, 3), VECTOR3(4, 5, 6)));
    EXPECT_FALSE(g.IsAnimationEnabled());
    EXPECT_FALSE(g.IsPerformerTexturesEnabled());
    EXPECT_FALSE(g.IsFlagTexturesEnabled());
    EXPECT_TRUE(g.IsPropTexturesEnabled());
    EXPECT_EQ(g.GetDisplaySettings(0).GetPerformerStyle(), 41);
    EXPECT_EQ(g.GetDisplaySettings(1).GetPerformerStyle(), 42);
    EXPECT_TRUE(g.IsColourAllPerformers());
    EXPECT_EQ(g.GetPrintColour(), *wxBLUE);
    // The conditions here repeat those of OldSettingsFile: from the version that introduced a
    // field its stored value is expected, before that the default.
    EXPECT_EQ(g.GetSceneryType(), version >= 4 ? 1 : 2);
    EXPECT_EQ(g.GetLastInstalledVersion(), version >= 5 ? "1.9.9" : "");

    AdministrationSettings* admin = g.GetAdministrationSettings();
    EXPECT_EQ(admin->IsSendLogs(), version >= 6);
    EXPECT_EQ(admin->GetLogNumber(), version >= 6 ? 3 : 1);
    EXPECT_EQ(admin->GetRecentDrill(0), version >= 6 ? "/d/x.3dz" : "");

    if (version >= 7) {
        // Maps the place in the old file to the present slot. Slots 4 and 5, Stage Front and Stage
        // Back, have no place in it and are checked further down for their defaults.
        const int order[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(g.GetGridName(order[i], false), wxString::Format("N%d", i));
        }
        // The stage-left short form was stored in the back-sideline's place.
        EXPECT_EQ(g.GetGridName(GlobalSettings::kBackSideline, true), "S3");
        // Place 1 gives S1 to the back sideline and place 3 then writes S3 over it, so Stage Left
        // is not set and keeps its default. From place 4 on the short names go to their own slots
        // again.
        EXPECT_EQ(g.GetGridName(GlobalSettings::kStageLeft, true), "St.L");
        EXPECT_EQ(g.GetGridName(GlobalSettings::kInside, true), "S4");
        EXPECT_TRUE(g.IsUseShortGridNames());
    } else {
        for (int i = 0; i < GlobalSettings::kGridNames; ++i) {
            EXPECT_EQ(g.GetGridName(i, false), kDefaultNames[i]);
            EXPECT_EQ(g.GetGridName(i, true), kDefaultShortNames[i]);
        }
        EXPECT_FALSE(g.IsUseShortGridNames());
    }
    EXPECT_EQ(g.GetGridName(GlobalSettings::kStageFront, false), "Stage Front");
    EXPECT_EQ(g.GetGridName(GlobalSettings::kStageBack, true), "St.B");
    EXPECT_EQ(g.GetLabelColour(), version >= 8 ? VECTOR4(0.5f, 0.5f, 0.5f, 1) : VECTOR4(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(g.GetPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_TRUE(g.IsAutoScroll());
    EXPECT_EQ(g.GetDotSheetFormat(), 1);
}

// Version 2 still has the dropped flag and lacks the scenery type, 6 reaches the administration
// settings but has no names, and 8 has the names and the label colour.
INSTANTIATE_TEST_SUITE_P(Versions, GlobalSettingsOldVersion, ::testing::Values(2u, 6u, 8u),
                         ::testing::PrintToStringParamName());

TEST_F(GlobalSettingsFile, TruncatedFileKeepsTheFieldsReadAndLogsOneError) {
    ChangeEverySetting(*GlobalSettings::Instance());
    GlobalSettings::Instance()->Save();
    const std::string full = ReadSettingsFile();

    // Cut inside the first reference-line name: everything before it was read.
    WriteSettingsFile(full.substr(0, full.find("Vordere") + 4));
    {
        cdz::test::LogCapture log;
        GlobalSettings& g = Reload();
        EXPECT_EQ(log.Count(wxLOG_Error), 1);
        EXPECT_TRUE(log.Contains("Cannot load GlobalSettings Config file"));
        EXPECT_FALSE(g.IsAnimationEnabled());
        EXPECT_EQ(g.GetDisplaySettings(1).GetPerformerStyle(), 41);
        EXPECT_EQ(g.GetAdministrationSettings()->GetRecentDrill(0), wxString::FromUTF8("/home/a/Café Ensemble.3dz"));
        EXPECT_EQ(g.GetGridName(GlobalSettings::kFrontSideline, false), "Front Sideline");
        EXPECT_EQ(g.GetLabelColour(), VECTOR4(0.2f, 0.2f, 0.2f, 1));
        // The changed format 3 stood behind the cut and is lost. The name that was cut falls back
        // to its whole default, not to the four letters still in the file.
        EXPECT_EQ(g.GetDotSheetFormat(), 1);
        // Writes a whole file again from the values read and the defaults, so the next load finds
        // nothing to report.
        g.Save();
    }
    cdz::test::LogCapture log;
    Reload();
    EXPECT_EQ(log.Count(wxLOG_Error), 0);
    // 14 is the length stored in front of the default name.
    EXPECT_NE(ReadSettingsFile().find("14 Front Sideline"), std::string::npos);
}

// Where a file is cut, the field being read and every field after it keep their
// defaults, and the next save writes them so.
TEST_F(GlobalSettingsFile, FieldsFromTheCutOnKeepTheirDefaults) {
    // Used only up to the save, as the first Reload deletes the object behind this reference.
    GlobalSettings& saved = *GlobalSettings::Instance();
    saved.SetAnimationEnabled(false);
    saved.SetPerformerTexturesEnabled(false);
    saved.SetFlagTexturesEnabled(false);
    saved.SetPropTexturesEnabled(false);
    saved.Save();
    const std::string full = ReadSettingsFile();
    // The header (five words), the camera views (a count, two preambles and 30
    // numbers), then the four flags: where each one's digit stands.
    std::vector<size_t> flags;
    size_t at = 0;
    // Words 0 to 4 are the header, 5 is the count, 6 to 9 are the preambles and 10 to 39 the
    // numbers, so the flags are words 40 to 43. A field saved ahead of them would move these
    // numbers.
    for (int word = 0; word <= 43; ++word) {
        at = full.find_first_not_of(' ', at);
        if (word >= 40) flags.push_back(at);
        at = full.find(' ', at);
    }
    // All four flags were saved as 0, so a layout that has moved is likely to stop the test here,
    // before offsets are taken from the wrong words.
    for (size_t flag : flags) ASSERT_EQ(full.substr(flag - 1, 3), " 0 ");
    // Every cut from before the first flag to after the last, with or without the space after a digit.
    for (size_t cut = flags.front() - 1; cut <= flags.back() + 2; ++cut) {
        WriteSettingsFile(full.substr(0, cut));
        cdz::test::LogCapture log;
        GlobalSettings& g = Reload();
        EXPECT_EQ(log.Count(wxLOG_Error), 1) << cut;
        const bool values[] = {g.IsAnimationEnabled(), g.IsPerformerTexturesEnabled(), g.IsFlagTexturesEnabled(),
                               g.IsPropTexturesEnabled()};
        for (size_t k = 0; k < flags.size(); ++k) {
            // A cut keeps the digit only if it is greater than the digit's offset. With the first
            // digit at offset a, a cut of a + 1 ends right after it: that flag counts as read and
            // is false, though no blank follows, while the other three keep their default of true.
            EXPECT_EQ(values[k], cut <= flags[k]) << "flag " << k << ", file cut after: " << full.substr(cut - 4, 4);
        }
    }
    // The defaults are what the next save keeps.
    WriteSettingsFile(full.substr(0, flags[1]));
    Reload().Save();
    EXPECT_FALSE(Reload().IsAnimationEnabled());
    EXPECT_TRUE(Reload().IsPerformerTexturesEnabled());

    // Cut inside a text: the text keeps its default, the number before it was read.
    Reload().SetLastInstalledVersion("2.0.1");
    GlobalSettings::Instance()->SetSceneryType(1);
    GlobalSettings::Instance()->Save();
    const std::string text = ReadSettingsFile();
    // Leaves 2.0 of 2.0.1. A text shorter than its stored length must not be taken in part.
    WriteSettingsFile(text.substr(0, text.find("2.0.1") + 3));
    cdz::test::LogCapture log;
    GlobalSettings& g = Reload();
    EXPECT_EQ(log.Count(wxLOG_Error), 1);
    EXPECT_EQ(g.GetSceneryType(), 1);
    EXPECT_EQ(g.GetLastInstalledVersion(), "");
}

TEST_F(GlobalSettingsFile, EveryCutOfTheFileLoadsWithOneError) {
    ChangeEverySetting(*GlobalSettings::Instance());
    GlobalSettings::Instance()->Save();
    const std::string full = ReadSettingsFile();
    ASSERT_EQ(full.back(), '\n');
    // The longest cut drops the newline and the last digit; without the newline alone, each field
    // would still be complete. Length 0 is an empty file, which counts as an error where a missing
    // file is silent.
    for (size_t length = 0; length + 2 <= full.size(); ++length) {
        WriteSettingsFile(full.substr(0, length));
        cdz::test::LogCapture log;
        Reload();
        // ASSERT stops at the first bad cut instead of reporting each one after it.
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << "cut at " << length << ": " << full.substr(0, length);
    }
}

TEST_F(GlobalSettingsFile, ForeignOrNewerFilesLeaveTheDefaults) {
    // These values differ from the defaults, so it would be seen if any of them were taken from
    // the file of the newer class.
    GlobalSettings::Instance()->SetAnimationEnabled(false);
    GlobalSettings::Instance()->GetAdministrationSettings()->SetSendLogs(true);
    GlobalSettings::Instance()->Save();
    std::string newerClass = ReadSettingsFile();
    newerClass.replace(newerClass.find(" 0 19 "), 6, " 0 20 ");
    // The picture header contains zero bytes, so its length of 16 must be given or the string
    // would end at the first. Of the two forged archives, one names a higher archive version in
    // its header, and the other holds a record that does not fit the settings.
    const std::string foreign[] = {
        "",
        "hello world\n",
        "{\"gridNames\": {\"inside\": \"In\"}}\n",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        "22 serialization::archive 20 0 18 5 0 0 0 0 1 2 3 4 5 6\n",
        "22 serialization::archive 18 0 4 42 40 1 1 1 1 1 1 1 1 0 1\n",
        newerClass,
    };
    for (const std::string& text : foreign) {
        WriteSettingsFile(text);
        cdz::test::LogCapture log;
        GlobalSettings& g = Reload();
        EXPECT_EQ(log.Count(wxLOG_Error), 1) << text;
        EXPECT_TRUE(g.IsAnimationEnabled()) << text;
        EXPECT_FALSE(g.GetAdministrationSettings()->IsSendLogs()) << text;
        EXPECT_EQ(g.GetCameraView(0), CameraView()) << text;
    }
}

TEST_F(GlobalSettingsFile, FailedSaveLogsAndKeepsTheSavedFile) {
    // From this save on, 1 is on disk and the 2 set below is only in memory, so the value reloaded
    // after the failed save tells which one survived.
    GlobalSettings::Instance()->SetSceneryType(1);
    GlobalSettings::Instance()->Save();
    const std::string saved = ReadSettingsFile();
    // The settings cannot be written whole: no file may grow beyond a few bytes.
    GlobalSettings::Instance()->SetSceneryType(2);
    {
        rlimit kept {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
        // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored the write fails with an error that Save can report.
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = kept;
        // Only the soft limit is lowered, so the old one can be set again. 16 bytes do not even
        // hold the archive's signature.
        small.rlim_cur = 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        cdz::test::LogCapture log;
        GlobalSettings::Instance()->Save();
        ::setrlimit(RLIMIT_FSIZE, &kept);
        // The limit and the signal handling are put back before the checks, since later steps in
        // this process write files again.
        std::signal(SIGXFSZ, signal);
        EXPECT_EQ(log.Count(wxLOG_Error), 1);
        EXPECT_TRUE(log.Contains(("could not write '" + GlobalSettings::GetSettingsFilePath() + "'").utf8_string()));
    }
    EXPECT_EQ(ReadSettingsFile(), saved);
    // A failed write must clear up after itself too.
    EXPECT_TRUE(cdz::test::HiddenFilesBelow(std::string(cdz::misc::GetUserDataDir(false).fn_str())).empty());
    EXPECT_EQ(Reload().GetSceneryType(), 1);

    // No user data folder can be made where a file stands.
    cdz::test::FreshHome();
    // An empty file now stands where the folder belongs, so the folder cannot be made and the save
    // must stop with a message.
    wxFFile blocker(cdz::misc::GetUserDataDir(false), "w");
    blocker.Close();
    cdz::test::LogCapture log;
    Reload().Save();
    EXPECT_TRUE(log.Contains("GlobalSettings::Save: cannot create the folder"));
}

// A settings file kept elsewhere and linked in was replaced by a plain file, the kept one left
// old; a link that leads nowhere is refused and nothing is written.
TEST_F(GlobalSettingsFile, ASettingsFileLinkedInIsSavedWhereTheLinkLeads) {
    GlobalSettings::Instance()->SetSceneryType(1);
    GlobalSettings::Instance()->Save();
    const std::string path(GlobalSettings::GetSettingsFilePath().fn_str());
    const std::string kept = cdz::test::CurrentHome() + "/kept.cfg";
    ASSERT_EQ(std::rename(path.c_str(), kept.c_str()), 0);
    ASSERT_EQ(::symlink(kept.c_str(), path.c_str()), 0);
    GlobalSettings::Instance()->SetSceneryType(2);
    GlobalSettings::Instance()->Save();
    // is_symlink looks at the path itself and does not follow it, so this tells the link from a
    // plain file written in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(Reload().GetSceneryType(), 2);

    // The link now leads nowhere. The save must neither make the missing target again nor put a
    // file in place of the link.
    std::remove(kept.c_str());
    cdz::test::LogCapture log;
    Reload().Save();
    EXPECT_TRUE(log.Contains("which does not exist"));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_FALSE(std::filesystem::exists(kept));
}

// expectedIndex is the slot whose display settings must be in use; 2 stands for neither of the two
// slots.
struct ViewModeCase {
    int viewMode;
    int expectedIndex;
};

// GoogleTest finds this by argument-dependent lookup when it prints a case. The name generator
// below builds on the same text, and test names must be unique, so the text has to differ from
// case to case.
void PrintTo(const ViewModeCase& c, std::ostream* os) { *os << "view " << c.viewMode; }

class CurrentDisplaySettings : public GlobalSettingsFile, public ::testing::WithParamInterface<ViewModeCase> {};

TEST_P(CurrentDisplaySettings, FollowTheViewShown) {
    const ViewModeCase c = GetParam();
    GlobalSettings& g = *GlobalSettings::Instance();
    // The view is passed to nothing: its existence alone makes the settings see it, so it must
    // live until the checks are over.
    cdz::test::FakeFieldView view;
    view.viewMode = c.viewMode;
    DisplaySettings* expected = c.expectedIndex == 2 ? nullptr : &g.GetDisplaySettings(c.expectedIndex);
    if (expected != nullptr) {
        EXPECT_EQ(&g.GetCurrentDisplaySettings(), expected);
    } else {
        // Pointers are compared and not values, because settings that merely look the same could
        // still be one of the two slots.
        EXPECT_NE(&g.GetCurrentDisplaySettings(), &g.GetDisplaySettings(0));
        EXPECT_NE(&g.GetCurrentDisplaySettings(), &g.GetDisplaySettings(1));
        EXPECT_EQ(g.GetCurrentDisplaySettings().GetPerformerStyle(), 42);
    }
}

// 0: no main panel yet.
INSTANTIATE_TEST_SUITE_P(Modes, CurrentDisplaySettings,
                         ::testing::Values(ViewModeCase{0, 0}, ViewModeCase{702, 0}, ViewModeCase{703, 0},
                                           ViewModeCase{701, 1}, ViewModeCase{700, 2}),
                         [](const auto& info) { return cdz::test::TestNameOf(::testing::PrintToString(info.param)); });

TEST_F(GlobalSettingsFile, AccessorsRefuseOutOfRangeValues) {
    GlobalSettings& g = *GlobalSettings::Instance();
    // An index outside the two slots gives slot 0 instead of failing, so a caller gets no sign of
    // a wrong index.
    EXPECT_EQ(&g.GetDisplaySettings(2), &g.GetDisplaySettings(0));
    EXPECT_EQ(&g.GetDisplaySettings(-1), &g.GetDisplaySettings(0));
    EXPECT_EQ(&g.GetCurrentDisplaySettings(), &g.GetDisplaySettings(0));  // no main frame

    g.SetSceneryType(1);
    // 0 and 3 are ignored without a result to tell so, and the 1 set before stays.
    g.SetSceneryType(0);
    g.SetSceneryType(3);
    EXPECT_EQ(g.GetSceneryType(), 1);

    const CameraView view(VECTOR3(1, 2, 3), VECTOR3(4, 5, 6));
    EXPECT_TRUE(g.SetCameraView(view, 4));
    // There are five slots, 0 to 4. Writing outside them returns false, while reading outside them
    // gives the default view.
    EXPECT_FALSE(g.SetCameraView(view, 5));
    EXPECT_FALSE(g.SetCameraView(view, -1));
    EXPECT_EQ(g.GetCameraView(4), view);
    EXPECT_EQ(g.GetCameraView(5), CameraView(VECTOR3(0, -0.1f, 21), VECTOR3(0, 0, 0)));

    g.SetLastInstalledVersion("2.0.2");
    EXPECT_FALSE(g.IsNewVersion("2.0.2"));
    EXPECT_TRUE(g.IsNewVersion("2.0.3"));
    // The text must match exactly: a trailing blank, a letter in front or a change of case already
    // counts as a new version.
    EXPECT_TRUE(g.IsNewVersion("2.0.2 ") && g.IsNewVersion("V2.0.2"));
    g.SetLastInstalledVersion("Beta");
    EXPECT_TRUE(g.IsNewVersion("beta"));
}

TEST_F(GlobalSettingsFile, PrintSetupKeepsOrTakesTheOrientation) {
    GlobalSettings& g = *GlobalSettings::Instance();
    wxPrintData portraitA4;
    portraitA4.SetOrientation(wxPORTRAIT);
    portraitA4.SetPaperId(wxPAPER_A4);
    // True keeps the orientation now set and takes the paper from the new data; the false further
    // down takes the orientation as well.
    g.SetPrintData(portraitA4, true);
    EXPECT_EQ(g.GetPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(g.GetPrintData().GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(g.GetPortraitPrintData().GetOrientation(), wxPORTRAIT);
    // Asked again because GetPortraitPrintData must hand out portrait data without turning the
    // stored data.
    EXPECT_EQ(g.GetPrintData().GetOrientation(), wxLANDSCAPE);
    g.SetPrintData(portraitA4, false);
    EXPECT_EQ(g.GetPrintData().GetOrientation(), wxPORTRAIT);
}

TEST_F(GlobalSettingsFile, GridNamesThroughJson) {
    GlobalSettings& g = *GlobalSettings::Instance();
    ChangeEverySetting(g);
    JsonValue root = JsonValue::object();
    root["other"] = 1;
    g.EmitGridNamesJson(root);
    // Twelve slots with a long and a short name each make 24 keys.
    ASSERT_EQ(root["gridNames"].size(), 24u);
    EXPECT_EQ(root["gridNames"]["shortBackHash"], "后");
    // The keys keep the order in which they were written and are not sorted, so the front
    // sideline, slot 0, comes first.
    EXPECT_EQ(root["gridNames"].begin().key(), "sidelineFront");

    g.ResetGridNames();
    EXPECT_EQ(g.GetGridName(GlobalSettings::kFrontSideline, false), "Front Sideline");
    g.ConvertGridNamesJson(root["gridNames"]);
    // The full check shows that the names came back and that resetting and reading them left the
    // other settings alone.
    ExpectChangedSettings(g);

    JsonValue withoutNames = JsonValue::object();
    // Indexing a missing key of a non-const object inserts a null, so the call gets a null value.
    // Each name then becomes the text "null" and not its default.
    g.ConvertGridNamesJson(withoutNames["gridNames"]);
    for (int i = 0; i < GlobalSettings::kGridNames; ++i) {
        EXPECT_EQ(g.GetGridName(i, false), "null");
        EXPECT_EQ(g.GetGridName(i, true), "null");
    }
}
