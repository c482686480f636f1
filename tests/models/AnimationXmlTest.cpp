/*
 * Loads small hand-written animation files through ModelGroup::LoadAnimationXML and checks both
 * the result and what reaches the log, since bad input shows in either.
 */
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "models/ModelGroup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string WriteAnimationFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(cdz::test::CurrentHome()) / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned for loading.
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace

TEST(AnimationXml, AFadeInThatIsNoNumberIsReportedAndKeepsTheDefault) {
    const std::string path = WriteAnimationFile(
        "fadein.xml",
        "<?xml version=\"1.0\"?><EQUIPMENT>"
        "<ANIMATION NAME=\"Set\"><ANIMATION_FILENAME>a.xaf</ANIMATION_FILENAME><FADEIN>slow</FADEIN></ANIMATION>"
        "<ANIMATION NAME=\"Spin\"><ANIMATION_FILENAME>b.xaf</ANIMATION_FILENAME><FADEIN>0.75</FADEIN></ANIMATION>"
        "</EQUIPMENT>\n");
    cdz::test::LogCapture log;
    auto entries = ModelGroup::LoadAnimationXML(path, "EQUIPMENT");
    ASSERT_TRUE(entries);
    // Stops the test here on a wrong count, as the lines below index both entries.
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_FLOAT_EQ((*entries)[0]._fadeIn, 0.5f);
    // 0.75 differs from the 0.5 that "slow" falls back to, so this proves the value was read and
    // the bad entry before it spoiled nothing.
    EXPECT_FLOAT_EQ((*entries)[1]._fadeIn, 0.75f);
    EXPECT_EQ(log.Count(wxLOG_Warning), 1) << log.Lines(wxLOG_Warning);
    EXPECT_TRUE(
        log.Contains("ModelGroup::LoadAnimationXML FADEIN value present in xml but couldn't be converted to "
                     "double. FADEIN=slow"));
}

TEST(AnimationXml, ADamagedFileGivesNothingWithoutTheParsersComplaints) {
    // The text ends inside the ANIMATION start tag, so it is not well-formed XML.
    const std::string path = WriteAnimationFile("damaged.xml", "<?xml version=\"1.0\"?><EQUIPMENT><ANIMATION");
    cdz::test::LogCapture log;
    EXPECT_FALSE(ModelGroup::LoadAnimationXML(path, "EQUIPMENT"));
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Lines(wxLOG_Error);
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Lines(wxLOG_Warning);
}
