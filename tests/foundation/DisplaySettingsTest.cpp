/*
 * Checks the display settings through their text archive. Two helpers turn settings into archive
 * text and back, and the tests compare the result with a fresh object, with one changed in every
 * value, and with records of versions 0 to 5. Versions up to 4 must load, each adding one flag to
 * the last, while version 5 must be refused.
 */
#include "foundation/DisplaySettings.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The inner scope ends the archive before the text is taken from the stream.
std::string DisplaySettingsArchive(const DisplaySettings& settings) {
    std::ostringstream out;
    {
        cdz::files::TextOArchive oa(out);
        oa << settings;
    }
    return out.str();
}

// Reads into the caller's object, so fields the record does not hold keep their earlier values.
void ReadDisplaySettings(const std::string& text, DisplaySettings& settings) {
    std::istringstream in(text);
    cdz::files::CheckedTextIArchive ia(in);
    ia >> settings;
}

// Every value away from its default.
DisplaySettings AllChangedDisplaySettings() {
    DisplaySettings s;
    s.SetPerformerStyle(41);
    s.SetCanvasTextureType(41);
    s.SetCanvasTexturesEnabled(false);
    s.SetShowGrid(false);
    s.SetShowGroups(false);
    s.SetShowLabels(false);
    s.SetShowForms(false);
    s.SetShowPathsFrom(false);
    s.SetShowPathsTo(false);
    // This flag is off by default, unlike the other flags, so changing it means turning it on.
    s.SetShowAllPaths(true);
    s.SetShowPathColours(false);
    s.SetShowScenery(false);
    return s;
}

}  // namespace

TEST(DisplaySettings, FreshObjectHasTheDefaults) {
    DisplaySettings s;
    EXPECT_EQ(s.GetPerformerStyle(), 42);
    EXPECT_EQ(s.GetCanvasTextureType(), 40);
    EXPECT_FALSE(s.IsShowAllPaths());
    EXPECT_TRUE(s.IsCanvasTexturesEnabled() && s.IsShowGrid() && s.IsShowGroups() && s.IsShowLabels() &&
                s.IsShowForms() && s.IsShowPathsFrom() && s.IsShowPathsTo() && s.IsShowPathColours() &&
                s.IsShowScenery());
}

TEST(DisplaySettings, RoundTripRestoresAllTwelveValues) {
    const DisplaySettings changed = AllChangedDisplaySettings();
    const std::string archive = DisplaySettingsArchive(changed);
    DisplaySettings loaded;
    ReadDisplaySettings(archive, loaded);
    EXPECT_EQ(loaded, changed);
    // Compares the archived text as well, so the check does not rest on the equality operator
    // alone.
    EXPECT_EQ(DisplaySettingsArchive(loaded), archive);
}

class DisplaySettingsOldVersion : public ::testing::TestWithParam<unsigned int> {};

// An older record lacks the later flags: they keep the values held before the read.
TEST_P(DisplaySettingsOldVersion, ReadsOnlyTheFieldsOfItsVersion) {
    const unsigned int version = GetParam();
    // Style 41, paper, grid off, groups on, labels off, forms on, paths from off, paths to on,
    // then canvas textures off, scenery off, all paths on, path colours off.
    std::string text = "22 serialization::archive 18 0 " + std::to_string(version) + " 41 41 0 1 0 1 0 1";
    // One flag for each version after 0, in the order they are read. Version 2 appends the first
    // two, so textures and scenery go off while all paths and path colours keep their defaults.
    const char* later[] = {" 0", " 0", " 1", " 0"};
    for (unsigned int i = 0; i < version; ++i) text += later[i];

    DisplaySettings s;
    ReadDisplaySettings(text, s);
    EXPECT_EQ(s.GetPerformerStyle(), 41);
    EXPECT_EQ(s.GetCanvasTextureType(), 41);
    EXPECT_FALSE(s.IsShowGrid());
    EXPECT_TRUE(s.IsShowGroups());
    EXPECT_FALSE(s.IsShowLabels());
    EXPECT_TRUE(s.IsShowForms());
    EXPECT_FALSE(s.IsShowPathsFrom());
    EXPECT_TRUE(s.IsShowPathsTo());
    EXPECT_EQ(s.IsCanvasTexturesEnabled(), version < 1);
    EXPECT_EQ(s.IsShowScenery(), version < 2);
    // The comparison is reversed here because the default is off and the record turns it on.
    EXPECT_EQ(s.IsShowAllPaths(), version >= 3);
    EXPECT_EQ(s.IsShowPathColours(), version < 4);
}

INSTANTIATE_TEST_SUITE_P(Versions, DisplaySettingsOldVersion, ::testing::Values(0u, 1u, 2u, 3u, 4u),
                         ::testing::PrintToStringParamName());

TEST(DisplaySettings, NewerRecordIsRefusedBeforeAnyField) {
    DisplaySettings s;
    EXPECT_THROW(ReadDisplaySettings("22 serialization::archive 18 0 5 41 41 0 0 0 0 0 0 0 0 1 0 7", s),
                 boost::archive::archive_exception);
    // The record holds 41 for style and texture, so equality with the defaults shows that neither
    // was taken over before the exception.
    EXPECT_EQ(s, DisplaySettings());
}
