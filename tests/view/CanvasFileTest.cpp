/*
 * Tests how the renderer saves its field settings to a canvas file and loads them back, and also
 * how floor pictures are sized and character markers named. The canvas tests share a fixture that
 * renews the renderer, scripts the answers to dialogs and makes a folder to work in. The usual
 * path is to build a custom canvas, save it, switch to the college field and load the file.
 * Archives of the settings taken before and after then show whether the stored record came back
 * unchanged.
 */
#include "view/GUI.h"

#include "foundation/Misc.h"
#include "support/ArchiveRoundTrip.h"
#include "support/FileText.h"
#include "support/ScriptedPrompts.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <fstream>
#include <sstream>
#include <string>

using cdz::test::ArchiveOf;
using cdz::test::ScriptedPrompts;

namespace {

// Binary mode keeps line ends as they are on disk, so the result can be compared byte for byte
// with an archive. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The renderer is one per process: each test starts from a new one, with a
// custom canvas it can tell apart from the defaults.
class CanvasFile : public ::testing::Test {
protected:
    void SetUp() override {
        Gui::DeleteInstance();
        _gui = Gui::Instance();
        _prompts = &ScriptedPrompts::Install();
        // Ends in a slash because the tests append bare file names to it.
        _dir = wxString::FromUTF8(cdz::test::CurrentHome()) + "/canvas-test/";
        wxFileName::Mkdir(_dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    void TearDown() override {
        ScriptedPrompts::Uninstall();
        Gui::DeleteInstance();
    }

    // Several tests switch to the college field after this, so a custom type seen later can only
    // have come from a file.
    void MakeCustom() {
        _gui->SetFieldType(FieldSettings::kCustom, false);
        _gui->SetFieldSize(300.0f, 150.0f);
        _gui->SerGridDivisionsBetweenMajorLines(2, FieldSettings::kAxisDepth);
        _gui->SetColour(413, wxColour(1, 2, 3));
    }

    Gui* _gui = nullptr;
    ScriptedPrompts* _prompts = nullptr;
    wxString _dir;
};

// A drill file writes the same record as the field settings themselves: both give the same bytes.
TEST_F(CanvasFile, TheRendererWritesItsFieldSettingsByteForByte) {
    MakeCustom();
    EXPECT_EQ(ArchiveOf(*_gui), ArchiveOf(_gui->GetFieldSettings()));
}

TEST_F(CanvasFile, SavedCanvasLoadsBackUnchangedAndIsNamed) {
    MakeCustom();
    // Taken before the save, so it can serve as the reference for both the reloaded settings and
    // the raw file.
    const std::string saved = ArchiveOf(_gui->GetFieldSettings());
    ASSERT_TRUE(_gui->SaveField((_dir + "mine.cnv").utf8_string()));
    EXPECT_EQ(_gui->GetCanvasName(), _dir + "mine.cnv");
    EXPECT_TRUE(cdz::test::HiddenFilesBelow(_dir.utf8_string()).empty());

    // Without this switch a load that did nothing would still pass the comparison below.
    _gui->SetFieldType(FieldSettings::kCollegeFootball, true);
    ASSERT_TRUE(_gui->LoadField(_dir + "mine.cnv", nullptr));
    EXPECT_EQ(ArchiveOf(_gui->GetFieldSettings()), saved);
    EXPECT_EQ(_gui->GetCanvasName(), _dir + "mine.cnv");
    // The file is the bare archive with nothing added, and loading has not rewritten it.
    EXPECT_EQ(ReadFile(_dir + "mine.cnv"), saved);
    EXPECT_TRUE(_prompts->Asked().empty());
}

TEST_F(CanvasFile, AMovedCanvasIsFoundInTheCanvasesFolderWithoutAsking) {
    MakeCustom();
    const wxString canvases = cdz::misc::GetCanvasesDir(true);
    wxFileName::Mkdir(canvases, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(_gui->SaveField((canvases + "moved.cnv").utf8_string()));
    _gui->SetFieldType(FieldSettings::kCollegeFootball, true);

    // Only the last part of this path matches the file saved above, so the loader has to split it
    // at the backslashes and look for moved.cnv in the canvases folder.
    ASSERT_TRUE(_gui->LoadField("C:\\Old\\Place\\moved.cnv", nullptr));
    EXPECT_EQ(_gui->GetFieldType(), FieldSettings::kCustom);
    EXPECT_TRUE(_prompts->Asked().empty());

    // Nowhere to be found and the user declines to look: nothing changes but the name.
    _prompts->AnswerMessage(wxNO);
    EXPECT_FALSE(_gui->LoadField(_dir + "gone.cnv", nullptr));
    EXPECT_EQ(_gui->GetCanvasName(), "NONE");
    // Still custom from the load of moved.cnv; the failed load did not fall back to another field.
    EXPECT_EQ(_gui->GetFieldType(), FieldSettings::kCustom);
}

TEST_F(CanvasFile, DamagedOrForeignFilesAreReportedAndLeaveTheFieldAsItWas) {
    MakeCustom();
    ASSERT_TRUE(_gui->SaveField((_dir + "good.cnv").utf8_string()));
    const std::string good = ReadFile(_dir + "good.cnv");
    std::string zeroDistance = good;
    // 34 is the length of the text searched for: 3 characters for the 2 and its spaces, two
    // numbers of 15 each and the space between them. If the archive's number format changes, find
    // gives npos and replace throws std::out_of_range, so the two must change together.
    zeroDistance.replace(zeroDistance.find(" 2 7.500000000e+00 7.500000000e+00"), 34, " 2 0 0");
    struct Case {
        const char* name;
        std::string text;
    };
    // The cases are a file that stops after two thirds of its bytes (600 of 900, say), one that
    // starts like a zip archive, and one that is complete but has zeros in place of two 7.5
    // values.
    for (const Case& c : {Case{"cut.cnv", good.substr(0, good.size() * 2 / 3)}, Case{"foreign.cnv", "PK\3\4 a zip"},
                          Case{"zero.cnv", zeroDistance}}) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the load opens the file.
        std::ofstream((_dir + c.name).fn_str(), std::ios::binary) << c.text;
        _gui->SetFieldType(FieldSettings::kCollegeFootball, true);
        // The name must survive a file that cannot be read, whereas a file that is not found sets
        // it to NONE.
        _gui->SetCanvasName("kept");
        // The cut file is valid up to where it stops, so a loader that filled the live settings
        // while reading would leave custom values behind. Comparing with this copy shows them.
        const std::string before = ArchiveOf(_gui->GetFieldSettings());
        _prompts->AnswerMessage(wxOK);
        EXPECT_FALSE(_gui->LoadField(_dir + c.name, nullptr)) << c.name;
        // Ends the test here if nothing was asked, since calling back() on an empty list is
        // undefined.
        ASSERT_FALSE(_prompts->Asked().empty());
        EXPECT_NE(_prompts->Asked().back().message.Find("Error code"), wxNOT_FOUND) << c.name;
        EXPECT_NE(_prompts->Asked().back().message.Find(c.name), wxNOT_FOUND) << c.name;
        EXPECT_EQ(ArchiveOf(_gui->GetFieldSettings()), before) << c.name;
        EXPECT_EQ(_gui->GetCanvasName(), "kept");
    }
}

// The extension check is case-sensitive: x.CNV becomes x.CNV.cnv, while y.cnv is kept. An empty
// answer from the dialog makes the save return false.
TEST_F(CanvasFile, SaveAsAddsTheExtensionUnlessItIsExactlyCnv) {
    _prompts->AnswerFile(_dir + "x.CNV");
    ASSERT_TRUE(_gui->SaveFieldAs(nullptr));
    EXPECT_TRUE(wxFileExists(_dir + "x.CNV.cnv"));
    _prompts->AnswerFile(_dir + "y.cnv");
    ASSERT_TRUE(_gui->SaveFieldAs(nullptr));
    EXPECT_TRUE(wxFileExists(_dir + "y.cnv"));
    _prompts->AnswerFile(wxString());
    EXPECT_FALSE(_gui->SaveFieldAs(nullptr));
}

TEST_F(CanvasFile, AFloorPictureIsLoadedWithTheCanvasOrLookedFor) {
    // wxWidgets starts with only its BMP handler, so without this call the PNG below could not be
    // written.
    wxInitAllImageHandlers();
    wxImage picture(300, 200);
    picture.SetRGB(wxRect(0, 0, 300, 200), 200, 30, 30);
    ASSERT_TRUE(picture.SaveFile(_dir + "floor.png", wxBITMAP_TYPE_PNG));
    MakeCustom();
    // The picture of 300 x 200 goes into a texture of 512 x 256, so it covers 300/512 = 0.586 of
    // the width and 200/256 = 0.781 of the height.
    ASSERT_TRUE(_gui->LoadFloorTexture(_dir + "floor.png"));
    _gui->GetFieldSettings().SetUseFloorTexture(true);
    EXPECT_FLOAT_EQ(_gui->GetFieldSettings().GetFloorTexExtentS(), 300.0f / 512.0f);
    EXPECT_FLOAT_EQ(_gui->GetFieldSettings().GetFloorTexExtentT(), 200.0f / 256.0f);
    ASSERT_TRUE(_gui->SaveField((_dir + "floor.cnv").utf8_string()));

    // A new renderer holds no bitmap, so the one checked below must have been read from disk. The
    // old pointer is dead after this call and has to be fetched again.
    Gui::DeleteInstance();
    _gui = Gui::Instance();
    ASSERT_TRUE(_gui->LoadField(_dir + "floor.cnv", nullptr));
    EXPECT_TRUE(_gui->GetFloorBitmap().IsOk());
    // The bitmap keeps the picture's own width, not the 512 of its texture.
    EXPECT_EQ(_gui->GetFloorBitmap().GetWidth(), 300);

    // The picture gone: the user is asked to find it and declines; the flag stays without a picture.
    ASSERT_TRUE(wxRemoveFile(_dir + "floor.png"));
    Gui::DeleteInstance();
    _gui = Gui::Instance();
    _prompts->AnswerMessage(wxNO);
    // A lost picture does not fail the load, unlike a lost canvas file.
    ASSERT_TRUE(_gui->LoadField(_dir + "floor.cnv", nullptr));
    EXPECT_TRUE(_gui->GetFieldSettings().IsUseFloorTexture());
    EXPECT_FALSE(_gui->GetFloorBitmap().IsOk());
    ASSERT_EQ(_prompts->Asked().size(), 1u);
    EXPECT_NE(_prompts->Asked()[0].message.Find("floor.png"), wxNOT_FOUND);
}

// s and t are the shares of the resulting texture that the picture covers.
struct SizeCase {
    int width, height, newWidth, newHeight;
    float s, t;
};
class TextureSizing : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TextureSizing, PicturesGrowToPowersOfTwoOrShrinkToTheLargestTexture) {
    const SizeCase c = GetParam();
    wxImage image(c.width, c.height);
    VECTOR2 extent;
    Gui::SizeImageForGL(image, extent);
    EXPECT_EQ(image.GetWidth(), c.newWidth);
    EXPECT_EQ(image.GetHeight(), c.newHeight);
    EXPECT_FLOAT_EQ(extent[0], c.s);
    EXPECT_FLOAT_EQ(extent[1], c.t);
}

// A side grows to the next power of two, and 1 grows to 2. Once either side exceeds 2048, both
// become 2048 and the picture fills the texture: 2049 x 10 gives 2048 x 2048 with extents of 1.
INSTANTIATE_TEST_SUITE_P(Sizes, TextureSizing,
                         ::testing::Values(SizeCase{300, 200, 512, 256, 0.5859375f, 0.78125f},
                                           SizeCase{256, 256, 256, 256, 1, 1}, SizeCase{1, 1, 2, 2, 0.5f, 0.5f},
                                           SizeCase{2048, 2048, 2048, 2048, 1, 1}, SizeCase{2049, 10, 2048, 2048, 1, 1},
                                           SizeCase{4000, 1000, 2048, 2048, 1, 1}));

// Only the first character counts, so "zebra" gives zz.png. Lower-case letters are doubled, which
// keeps a and A apart even where file names ignore case. Characters without a name of their own,
// such as the space, share ast.png.
TEST(CharacterMarkers, NamesFollowTheCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"a", "aa.png"},  {"A", "A.png"},   {"7", "7.png"},   {"-", "-.png"},   {"+", "+.png"},
        {" ", "ast.png"}, {"]", "ast.png"}, {"&", "and.png"}, {")", "rbr.png"}, {"zebra", "zz.png"}};
    for (const auto& [text, name] : cases) {
        EXPECT_EQ(Gui::GetCharacterMarkerName(text), name) << text;
    }
}
