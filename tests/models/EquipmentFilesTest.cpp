/*
 * Tests how drum sets and flags are stored as zip files and listed by their two libraries. The
 * tests build archives from in-memory members, write them to a scratch folder or a library folder,
 * then load them directly or through the singletons. They cover byte-exact round trips, refusal of
 * damaged files, repeated listing and the shipped defaults. Files meant for a library must be on
 * disk before the first Instance() call of the test, because the library lists its folder when it
 * is created; the fixture deletes both singletons afterwards so that the next test starts afresh.
 */
#include "support/TestHome.h"
#include "support/gui/GLTestWindow.h"
#include "foundation/Misc.h"
#include "support/LogCapture.h"
#include "support/ZipBytes.h"
#include "models/DrumSet.h"
#include "models/DrumSetSingleton.h"
#include "models/Flag.h"
#include "models/FlagSingleton.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using cdz::test::Zip;
using cdz::test::ZipMembers;

// Reads the file unchanged, without line end translation. A file that cannot be opened gives an
// empty string, so two missing files would compare equal; the round trip tests assert each save
// before comparing.
std::string ReadBytes(const wxString& path) {
    std::ifstream in(path.ToStdString(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The top left quarter takes the same three values in another order, which makes a flipped image
// or swapped channels visible. Picture(100, 40, 10, 20, 200) is (10, 20, 200) with a 50 x 20
// corner of (200, 10, 20).
wxImage Picture(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    image.SetRGB(wxRect(0, 0, width / 2, height / 2), blue, red, green);
    return image;
}

// Replaces whatever the file held, and closes it before returning, so a loader can open it at
// once.
void WriteBytes(const wxString& path, const std::string& bytes) {
    std::ofstream(path.ToStdString(), std::ios::binary) << bytes;
}

// A well-formed material used for drums, flags and poles alike. It names Shape.png, yet a drum
// archive without that picture still counts as good in the tests below.
const char* const kMaterial =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MATERIAL VERSION=\"1000\" NUMMAPS=\"2\">\n"
    "  <AMBIENT>10 20 30 255</AMBIENT>\n  <DIFFUSE>200 30 40 128</DIFFUSE>\n  <SPECULAR>1 2 3 4</SPECULAR>\n"
    "  <SHININESS>12.500000</SHININESS>\n  <MAP>Texture.png</MAP>\n  <MAP_ALPHA>Shape.png</MAP_ALPHA>\n</MATERIAL>\n";

// Gives each test an empty home with the two library folders, a scratch folder, and a current
// OpenGL context.
class EquipmentFiles : public ::testing::Test {
protected:
    // The home is replaced before the folders are asked for, so the paths belong to this test. The
    // context is made current here because OpenGL calls in a test body need one.
    void SetUp() override {
        cdz::test::FreshHome();
        _window = std::make_unique<cdz::test::GLTestWindow>(64, 64);
        _window->MakeCurrent();
        wxFileName::Mkdir(cdz::misc::GetFlagsDir(false), 0777, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(cdz::misc::GetDrumsDir(false), 0777, wxPATH_MKDIR_FULL);
        // Kept apart from the two library folders, so a file written here is loaded only when a
        // test names it.
        _scratch = wxString::FromUTF8(cdz::test::CurrentHome()) + "/scratch/";
        wxFileName::Mkdir(_scratch, 0777, wxPATH_MKDIR_FULL);
    }
    // The singletons go first, while the window and its context still exist for anything they
    // release. Deleting them also makes the next test's Instance() build a new library from its
    // own folders.
    void TearDown() override {
        FlagSingleton::DeleteInstance();
        DrumSetSingleton::DeleteInstance();
        _window.reset();
    }

    std::unique_ptr<cdz::test::GLTestWindow> _window;
    wxString _scratch;
    // As a member it lasts through SetUp, the test and TearDown; a local in SetUp would end with
    // that function.
    wxLogNull _quiet;
};

TEST_F(EquipmentFiles, DrumSetSavedLoadedAndSavedAgainGivesTheSameBytes) {
    DrumSet first;
    first.SetName("Test Blue");
    first.SetCreator("Tester");
    // The four pictures differ in size and colour, so drums stored under each other's names would
    // be noticed.
    first.SetTexture(Picture(100, 40, 10, 20, 200), "Snare");
    first.SetTexture(Picture(64, 64, 200, 20, 10), "Tenor");
    first.SetTexture(Picture(32, 80, 20, 200, 10), "Bass");
    first.SetTexture(Picture(16, 16, 250, 250, 0), "Cymbals");
    first.SetBanner(Picture(512, 256, 1, 2, 3));
    const wxString one = _scratch + "one.drum";
    ASSERT_TRUE(first.WriteDrumSetFile(one));
    EXPECT_EQ(first.GetFileName().GetFullPath(), one);
    // The picture given was 100 wide, so what the drum holds is a scaled copy and not the
    // original.
    EXPECT_EQ(first.GetDrum("Snare")->GetTexture().GetWidth(), 512);

    DrumSet second;
    second.LoadDrumSet(wxFileName(one), true);
    EXPECT_TRUE(second.IsProfileRead());
    EXPECT_EQ(second.GetName(), "Test Blue");
    EXPECT_EQ(second.GetCreator(), "Tester");
    // A number and a name lead to the same drum object: 1813 is the bass. 1803 and 1818 belong to
    // no drum of the set and give null, so callers must check.
    EXPECT_EQ(second.GetDrum(1813), second.GetDrum("Bass"));
    EXPECT_EQ(second.GetDrum(1803), nullptr);
    EXPECT_EQ(second.GetDrum(1818), nullptr);
    const wxString two = _scratch + "two.drum";
    ASSERT_TRUE(second.WriteDrumSetFile(two));
    // Equal bytes mean two things: loading lost nothing that saving writes, and the archive holds
    // nothing that varies from one save to the next, such as the time.
    EXPECT_EQ(ReadBytes(one), ReadBytes(two));
}

TEST_F(EquipmentFiles, FlagSavedLoadedAndSavedAgainGivesTheSameBytes) {
    Flag first;
    first.SetName("Flag1");
    first.SetCreator("Tester");
    first.SetTexture(Picture(300, 200, 200, 30, 40));
    first.SetShape(Picture(128, 128, 255, 0, 0));
    const wxString bannerFile = _scratch + "banner.png";
    // The banner goes in by way of a file, unlike the texture and shape. It is 100 x 50 there and
    // is expected back as 512 x 256.
    ASSERT_TRUE(Picture(100, 50, 9, 9, 9).SaveFile(bannerFile, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(first.LoadBanner(wxFileName(bannerFile)));
    // Different factors for x and y, so that exchanging them in the file would fail the checks
    // below.
    first.SetScale(0.5f, 2.0f);
    first.SetColourOverlay(true);
    first.SetFlagColour(wxColour(12, 34, 56));
    first.SetFlagAlpha(128);
    first.SetPoleColour(wxColour(7, 8, 9));
    const wxString one = _scratch + "one.flag";
    ASSERT_TRUE(first.WriteFlagFile(wxFileName(one)));

    Flag second;
    ASSERT_TRUE(second.LoadFlag(wxFileName(one), true));
    EXPECT_EQ(second.GetName(), "Flag1");
    float x = 0, y = 0;
    second.GetScale(x, y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_TRUE(second.IsColourOverlay());
    EXPECT_EQ(second.GetFlagColour(), wxColour(12, 34, 56));
    EXPECT_EQ(second.GetFlagAlpha(), 128);
    EXPECT_EQ(second.GetPoleColour(), wxColour(7, 8, 9));
    EXPECT_EQ(second.GetBanner().GetSize(), wxSize(512, 256));
    const wxString two = _scratch + "two.flag";
    ASSERT_TRUE(second.WriteFlagFile(wxFileName(two)));
    EXPECT_EQ(ReadBytes(one), ReadBytes(two));
}

// A flag with a texture but no shape cannot be saved, and the failed attempt must not touch a file
// already at that path.
TEST_F(EquipmentFiles, FlagWithoutShapeIsNotSavedAndTheOlderFileSurvives) {
    const wxString path = _scratch + "kept.flag";
    WriteBytes(path, "older content");
    Flag flag;
    flag.SetName("Broken");
    flag.SetTexture(Picture(8, 8, 1, 2, 3));
    EXPECT_FALSE(flag.WriteFlagFile(wxFileName(path)));
    EXPECT_EQ(ReadBytes(path), "older content");
    // Counts the entries in the scratch folder: one means that the failed save left no partial or
    // temporary file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(_scratch.ToStdString()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(EquipmentFiles, FlagScaleOfAFileIsCheckedAndOverlayReadAsWritten) {
    struct Case {
        const char* scale;
        float expected;
    };
    // Zero and negative scales are replaced by 1, text that is not a number leaves the flag's
    // present scale, and a positive number is taken as it is.
    for (const Case& c : {Case{"0", 1.0f}, Case{"-2", 1.0f}, Case{"abc", 0.25f}, Case{"1.5", 1.5f}}) {
        Flag flag;
        // Starting from 0.25 separates the two outcomes for bad values: 1 means replaced, 0.25
        // means left alone.
        flag.SetScale(0.25f, 0.25f);
        const std::string profile = std::string("<?xml version=\"1.0\"?>\n<FLAG NAME=\"F\"><SCALEX>") + c.scale +
                                    "</SCALEX><COLOUR_OVERLAY>no</COLOUR_OVERLAY></FLAG>\n";
        const wxString path = _scratch + "scale.flag";
        WriteBytes(path, Zip({{"Flag.flg", profile}}));
        ASSERT_TRUE(flag.LoadProfile(wxFileName(path)));
        float x = 0, y = 0;
        flag.GetScale(x, y);
        EXPECT_FLOAT_EQ(x, c.expected) << c.scale;
        // The word "no" does not switch the overlay off; the good profiles here write 0 for that.
        EXPECT_TRUE(flag.IsColourOverlay());
    }
}

// Damaged files of both kinds: each is refused (not listed), logged, kept on
// disk, and never crashes a load.
struct EquipmentDamage {
    const char* label;
    // Either "flag" or "drum". It names the file on disk and also selects which library and which
    // class the test uses.
    const char* extension;
    ZipMembers members;
    const char* raw;  // when set, the file's bytes instead of a zip of the members
};

// Complete and well formed, so a case that uses it is refused for something else: the place of the
// profile in the archive, or the members around it.
std::string GoodFlagProfile() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLAG NAME=\"Damaged\" CREATOR=\"x\">\n"
           "  <SCALEX>1.000000</SCALEX>\n  <SCALEY>1.000000</SCALEY>\n"
           "  <COLOUR_OVERLAY>0</COLOUR_OVERLAY>\n</FLAG>\n";
}

// Zipped alone this is enough for a drum set to be listed, as the library tests below show. A case
// using it is therefore refused for its other contents or its path.
std::string GoodDrumProfile() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DRUMSET NAME=\"Damaged\" CREATOR=\"x\"/>\n";
}

class EquipmentDamaged : public EquipmentFiles, public ::testing::WithParamInterface<EquipmentDamage> {};

// Puts one damaged file into its library folder and tries it both ways: by listing the folder and
// by loading the file directly. Afterwards the file must hold the same bytes as before.
TEST_P(EquipmentDamaged, IsRefusedKeptAndNeverCrashes) {
    const EquipmentDamage& d = GetParam();
    const bool flag = std::string(d.extension) == "flag";
    const wxString folder = flag ? cdz::misc::GetFlagsDir(true) : cdz::misc::GetDrumsDir(true);
    const wxString path = folder + "Damaged." + d.extension;
    const std::string bytes = d.raw != nullptr ? std::string(d.raw) : Zip(d.members);
    // Written before Instance() is called below; a library created earlier would not have met the
    // file, and a count of 0 would prove nothing.
    WriteBytes(path, bytes);

    if (flag) {
        EXPECT_EQ(FlagSingleton::Instance()->GetFlagCount(), 0) << d.label;
        // A separate object is loaded from the path, so the direct load is checked independently
        // of the listing.
        Flag loaded;
        loaded.LoadFlag(wxFileName(path), true);
        EXPECT_FALSE(loaded.IsProfileRead()) << d.label;
    } else {
        EXPECT_EQ(DrumSetSingleton::Instance()->GetDrumSetCount(), 0) << d.label;
        DrumSet loaded;
        loaded.LoadDrumSet(wxFileName(path), true);
        EXPECT_FALSE(loaded.IsProfileRead()) << d.label;
    }
    EXPECT_EQ(ReadBytes(path), bytes) << d.label;
}

// Entries with raw text leave the members empty; the others pass nullptr so that a zip is built.
// One picture is a std::string with an explicit length, because it contains zero bytes and a plain
// literal would end at the first.
const EquipmentDamage kDamages[] = {
    {"flag not a zip", "flag", {}, "this is not an archive"},
    {"flag without profile", "flag", {{"Flag.xrf", kMaterial}, {"Texture.png", "x"}}, nullptr},
    {"flag profile of another root", "flag", {{"Flag.flg", "<?xml version=\"1.0\"?><DRUMSET NAME=\"Damaged\"/>"}}, nullptr},
    {"flag profile not XML", "flag", {{"Flag.flg", "<FLAG NAME=\"Damaged\""}}, nullptr},
    {"flag profile outside the folder", "flag", {{"../Flag.flg", GoodFlagProfile()}}, nullptr},
    {"flag material of another shape", "flag",
     {{"Flag.flg", "<?xml version=\"1.0\"?><SHAPE/>"}, {"Flag.xrf", "<FLAG/>"}, {"Texture.png", "not a png"}}, nullptr},
    {"flag images that do not decode", "flag",
     {{"Flag.flg", "<?xml version=\"1.0\"?><FLAG2/>"}, {"Flag.xrf", kMaterial}, {"Texture.png", "\x89PNG\r\n\x1a\nbad"},
      {"Shape.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xff\xff\xff\xff\xff\xff\xff\x08\x06\0\0\0\0\0\0", 32)}},
     nullptr},
    {"drum set not a zip", "drum", {}, "PK\x03\x04 truncated"},
    {"drum set without profile", "drum", {{"Snare.zip", "not a zip"}}, nullptr},
    {"drum set profile of another root", "drum", {{"DrumSet.drm", "<?xml version=\"1.0\"?><FLAG NAME=\"Damaged\"/>"}}, nullptr},
    {"drum set profile outside the folder", "drum", {{"/etc/DrumSet.drm", GoodDrumProfile()}}, nullptr},
    {"drum set with a damaged drum", "drum",
     {{"DrumSet.drm", "<DRUMSET"}, {"Snare.zip", Zip({{"Drum.xrf", "<MATERIAL>"}, {"Texture.png", "\x89PNG"}})},
      {"Banner.png", "junk"}},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Files, EquipmentDamaged, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<EquipmentDamage>& info) {
                             // Test names may hold only letters, digits and underscores, so "flag
                             // not a zip" becomes flag_not_a_zip. Labels must still differ after
                             // this change, since names within a suite have to be unique.
                             std::string name = info.param.label;
                             for (char& c : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST_F(EquipmentFiles, LibrariesListGoodFilesAndFallBackToTheFirstWithoutTheDefault) {
    WriteBytes(cdz::misc::GetFlagsDir(true) + "b.flag",
               Zip({{"Flag.flg", "<?xml version=\"1.0\"?><FLAG NAME=\"Second\"/>"}}));
    // Identical in form to b.flag except for its extension in capitals. The count of 1 below shows
    // that the extension is matched by case, so this one is not listed.
    WriteBytes(cdz::misc::GetFlagsDir(true) + "c.FLAG", Zip({{"Flag.flg", "<?xml version=\"1.0\"?><FLAG NAME=\"Upper\"/>"}}));
    FlagSingleton* flags = FlagSingleton::Instance();
    ASSERT_EQ(flags->GetFlagCount(), 1);
    // There is no flag with the default's name in this folder, so the first listed flag stands in.
    // Once the list is empty the default is null.
    EXPECT_EQ(flags->GetDefaultFlag()->GetName(), "Second");
    EXPECT_EQ(flags->GetFlagAt(-1), nullptr);
    EXPECT_EQ(flags->GetFlagAt(1), nullptr);
    flags->RemoveFlag("Second");
    EXPECT_TRUE(flags->IsEmpty());
    EXPECT_EQ(flags->GetDefaultFlag(), nullptr);

    WriteBytes(cdz::misc::GetDrumsDir(true) + "x.drum", Zip({{"DrumSet.drm", GoodDrumProfile()}}));
    DrumSetSingleton* drums = DrumSetSingleton::Instance();
    ASSERT_EQ(drums->GetDrumSetCount(), 1);
    EXPECT_EQ(drums->GetDefaultDrumSet()->GetName(), "Damaged");
    // The fallback applies only to the default: asking for an absent set by name gives null and
    // not the first one.
    EXPECT_EQ(drums->GetDrumSetByName("Tarn Blue"), nullptr);
}

// The drum editor reads the folder again after every save: a drum set already
// listed stays listed once, even one whose drums do not load.
TEST_F(EquipmentFiles, ReadingTheDrumsFolderAgainListsEachFileOnce) {
    WriteBytes(cdz::misc::GetDrumsDir(true) + "good.drum", Zip({{"DrumSet.drm", GoodDrumProfile()}}));
    // The empty Snare.zip does not keep this set off the list, so listing depends on the profile
    // and not on the drums loading.
    WriteBytes(cdz::misc::GetDrumsDir(true) + "worn.drum",
               Zip({{"DrumSet.drm", "<?xml version=\"1.0\"?><DRUMSET NAME=\"Worn\"/>"}, {"Snare.zip", ""}}));
    DrumSetSingleton* drums = DrumSetSingleton::Instance();
    ASSERT_EQ(drums->GetDrumSetCount(), 2);
    // Read twice more on purpose: appending without looking for known files would raise the count
    // from 2 to 4 and then 6.
    drums->LoadDrumSetProfiles();
    drums->LoadDrumSetProfiles();
    EXPECT_EQ(drums->GetDrumSetCount(), 2);
    EXPECT_NE(drums->GetDrumSetByName("Worn"), nullptr);
    EXPECT_NE(drums->GetDrumSetByName("Damaged"), nullptr);
}

}  // namespace

namespace {

// The drum sets and flags a new installation copies into the user's folders.
TEST_F(EquipmentFiles, ShippedDefaultsAreListedAndLoadForEditing) {
    const std::filesystem::path program = cdz::test::ProgramDir();
    // Copies both folders before either library is created. The home is new, so no target exists
    // yet; copy_file would throw if one did.
    for (const auto& [from, to] : {std::pair{program / "Flags", cdz::misc::GetFlagsDir(false).ToStdString()},
                                   std::pair{program / "Drums", cdz::misc::GetDrumsDir(false).ToStdString()}}) {
        for (const auto& file : std::filesystem::directory_iterator(from)) {
            std::filesystem::copy_file(file.path(), std::filesystem::path(to) / file.path().filename());
        }
    }
    FlagSingleton* flags = FlagSingleton::Instance();
    EXPECT_GE(flags->GetFlagCount(), 4);
    ASSERT_NE(flags->GetDefaultFlag(), nullptr);
    EXPECT_EQ(flags->GetDefaultFlag()->GetName(), "Flag1");
    for (int k = 0; k < flags->GetFlagCount(); ++k) {
        Flag flag;
        // Each listed file is loaded into a fresh flag, so the check covers the pictures as well
        // as the profile that got it listed. The assertion ends the test at the first file that
        // fails.
        ASSERT_TRUE(flag.LoadFlag(flags->GetFlagAt(k)->GetFileName(), true)) << k;
        EXPECT_TRUE(flag.GetTexture().IsOk() && flag.GetShape().IsOk() && flag.GetBanner().IsOk()) << k;
    }
    DrumSetSingleton* drums = DrumSetSingleton::Instance();
    EXPECT_GE(drums->GetDrumSetCount(), 3);
    ASSERT_NE(drums->GetDefaultDrumSet(), nullptr);
    EXPECT_EQ(drums->GetDefaultDrumSet()->GetName(), "Tarn Blue");
    // Our own files read without a warning or an error in the log.
    for (int k = 0; k < drums->GetDrumSetCount(); ++k) {
        // A new capture for each set, so the counts and the lines printed on failure belong to
        // that set alone.
        cdz::test::LogCapture log;
        DrumSet shipped;
        ASSERT_TRUE(shipped.LoadDrumSet(drums->GetDrumSetAt(k)->GetFileName(), true)) << k;
        EXPECT_EQ(log.Count(wxLOG_Warning) + log.Count(wxLOG_Error), 0)
            << drums->GetDrumSetAt(k)->GetName() << "\n" << log.Lines(wxLOG_Warning) << log.Lines(wxLOG_Error);
        shipped.Unload();
    }
    DrumSet set;
    set.LoadDrumSet(drums->GetDefaultDrumSet()->GetFileName(), true);
    for (const char* type : {"Snare", "Tenor", "Bass", "Cymbals"}) {
        // 128 and not the 512 seen after SetTexture: loading keeps the size stored in the file.
        EXPECT_EQ(set.GetDrum(type)->GetTexture().GetWidth(), 128) << type;
    }
    EXPECT_EQ(set.GetBanner().GetSize(), wxSize(512, 256));
}

}  // namespace

namespace {

// A good drum's own archive, and one good drum set or flag with one member spoiled.
std::string PngBytes() {
    // Encodes a small picture in memory, so the cases need no image file. The string is sized from
    // the stream first, because CopyTo fills a buffer that must already be large enough.
    wxMemoryOutputStream out;
    Picture(8, 8, 10, 20, 30).SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The smallest archive the loader takes as a drum: a material and a texture that decodes.
std::string GoodDrum() { return Zip({{"Drum.xrf", kMaterial}, {"Texture.png", PngBytes()}}); }

// Flips bytes in the middle of the first member's compressed data: its checksum no longer holds.
std::string Garbled(std::string zip) {
    // A zip entry's header is 30 bytes plus the name, so with Drum.xrf (8) and no extra field the
    // data starts at 38, and bytes 40 to 59 lie inside it. The size check covers shorter input.
    // The argument is a copy, so the caller's good drum stays intact.
    for (size_t i = 40; i < 60 && i < zip.size(); ++i) zip[i] = static_cast<char>(zip[i] ^ 0x5a);
    return zip;
}

std::string RandomBytes(size_t size) {
    std::string bytes(size, '\0');
    unsigned value = 12345;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The arithmetic
    // is unsigned, where overflow wraps by definition, and the shift takes the better mixed upper
    // bits. Each call restarts the sequence: 600 bytes are the beginning of the 900.
    for (char& c : bytes) c = static_cast<char>((value = value * 1103515245u + 12345u) >> 16);
    return bytes;
}

// A drum set's members were not checked: one whose Snare.zip was cut in half, garbled or
// random bytes loaded as a set, and a flag holding only its XML loaded as a flag. Each is
// refused whole now and the item keeps what it held.
TEST_F(EquipmentFiles, DamagedDrumsAndFlagsAreRefusedWholeAndChangeNothing) {
    // One good drum serves every case that needs an intact one, so the damaged member is the
    // difference.
    const std::string drum = GoodDrum();
    const std::string good = GoodFlagProfile();
    struct Case {
        const char* what;
        bool flag;
        ZipMembers members;
    };
    // Several drum cases also hold a good Tenor.zip. In the garbled one it comes before the bad
    // snare, so a loader that applied drums as it met them would have changed the tenor before
    // failing.
    const std::vector<Case> cases{
        {"a snare cut in half", false,
         {{"DrumSet.drm", GoodDrumProfile()}, {"Snare.zip", drum.substr(0, drum.size() / 2)}, {"Tenor.zip", drum}}},
        {"a garbled snare", false, {{"DrumSet.drm", GoodDrumProfile()}, {"Tenor.zip", drum}, {"Snare.zip", Garbled(drum)}}},
        {"drums of random bytes", false,
         {{"DrumSet.drm", GoodDrumProfile()}, {"Snare.zip", RandomBytes(600)}, {"Bass.zip", RandomBytes(900)}}},
        {"a drum without its material", false,
         {{"DrumSet.drm", GoodDrumProfile()}, {"Snare.zip", Zip({{"Texture.png", PngBytes()}})}}},
        {"a drum whose texture does not decode", false,
         {{"DrumSet.drm", GoodDrumProfile()}, {"Snare.zip", Zip({{"Drum.xrf", kMaterial}, {"Texture.png", "\x89PNG junk"}})}}},
        {"a drum set without its profile", false, {{"Snare.zip", drum}}},
        {"a flag holding only its XML", true, {{"Flag.flg", good}, {"Flag.xrf", kMaterial}, {"Pole.xrf", kMaterial}}},
        {"a flag whose texture does not decode", true,
         {{"Flag.flg", good}, {"Flag.xrf", kMaterial}, {"Texture.png", RandomBytes(300)}, {"Shape.png", PngBytes()}}},
        {"a flag without its shape", true, {{"Flag.flg", good}, {"Flag.xrf", kMaterial}, {"Texture.png", PngBytes()}}},
    };
    // The whole file is good with the same members unspoiled: only the damage refuses it.
    {
        // Loads undamaged files first. Without this, the refusals below could come from a flaw in
        // the shared members and still look right.
        const wxString path = _scratch + "good.drum";
        WriteBytes(path, Zip({{"DrumSet.drm", GoodDrumProfile()}, {"Snare.zip", drum}, {"Tenor.zip", drum}}));
        DrumSet loaded;
        EXPECT_TRUE(loaded.LoadDrumSet(wxFileName(path), true));
        // PngBytes makes a picture 8 wide, and that width shows that the texture came from this
        // archive.
        EXPECT_EQ(loaded.GetDrum("Snare")->GetTexture().GetWidth(), 8);
        const wxString flag = _scratch + "good.flag";
        WriteBytes(flag, Zip({{"Flag.flg", good}, {"Flag.xrf", kMaterial}, {"Pole.xrf", kMaterial},
                              {"Texture.png", PngBytes()}, {"Shape.png", PngBytes()}}));
        Flag read;
        EXPECT_TRUE(read.LoadFlag(wxFileName(flag), true));
    }
    for (const Case& c : cases) {
        // Adds the case's description to any failure inside the loop, where the line alone would
        // not tell which case it was.
        SCOPED_TRACE(c.what);
        const wxString path = _scratch + (c.flag ? "damaged.flag" : "damaged.drum");
        WriteBytes(path, Zip(c.members));
        if (c.flag) {
            Flag flag;
            // The profiles say "Damaged", so finding "Kept" after the refusal shows that the name
            // was not taken from the file.
            flag.SetName("Kept");
            EXPECT_FALSE(flag.LoadFlag(wxFileName(path), true));
            EXPECT_EQ(flag.GetName(), "Kept");
            EXPECT_FALSE(flag.IsProfileRead());
            EXPECT_FALSE(flag.GetTexture().IsOk());
        } else {
            DrumSet set;
            set.SetName("Kept");
            EXPECT_FALSE(set.LoadDrumSet(wxFileName(path), true));
            EXPECT_EQ(set.GetName(), "Kept");
            EXPECT_FALSE(set.IsLoaded());
            EXPECT_FALSE(set.IsProfileRead());
            // Looks at all four drums, not just the damaged one, since a good drum from a refused
            // file must not stay behind either. The drum objects exist before any load, so GetDrum
            // can be followed directly for these names.
            for (const char* type : {"Snare", "Tenor", "Bass", "Cymbals"}) {
                EXPECT_EQ(set.GetDrum(type)->GetCoreMaterial(), nullptr) << type;
                EXPECT_FALSE(set.GetDrum(type)->GetTexture().IsOk()) << type;
            }
        }
    }
}

}  // namespace
