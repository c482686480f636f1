/*
 * Saves a uniform with its material and image files, reads it back, and checks the bytes written
 * and the messages given for damaged input. The fixture holds two core models, top and bottom; a
 * region keeps the id of its material in one of them, and Save pairs the two for
 * UniformFile::Write. Loading takes two steps: Read fills the uniform from its text and the
 * material files, then LoadMaterials puts the materials into core models and their ids into the
 * regions. Each test works in a folder of its own.
 */
#include "archive/ArchiveLimits.h"
#include "support/TestHome.h"
#include "UniformTestFiles.h"
#include "uniforms/ModelPart.h"
#include "uniforms/MaterialFile.h"
#include "uniforms/Uniform.h"
#include "uniforms/UniformFile.h"

#include <cal3d/cal3d.h>
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace {

using cdz::test::ReadBytes;
using cdz::test::Snapshot;
using cdz::test::WriteBytes;

// Writes a small image in one colour; a different red for each file makes the bytes differ, so a
// mixed-up copy is noticed. Saving fails unless the PNG handler of wxWidgets has been registered.
void WriteImage(const wxString& path, unsigned char red) {
    wxImage image(4, 4);
    image.SetRGB(wxRect(0, 0, 4, 4), red, 20, 30);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

// Cal3D loads materials only into a core model with a skeleton.
std::unique_ptr<CalCoreModel> MakeCore(const char* name) {
    auto core = std::make_unique<CalCoreModel>(name);
    core->setCoreSkeleton(new CalCoreSkeleton());
    return core;
}

// Builds a material with one map per name, the texture first and the shape second. The red value
// goes into two of the colours, so the written files of two materials differ.
CalCoreMaterial* MakeMaterial(unsigned char red, std::vector<std::string> maps, float shininess) {
    auto* material = new CalCoreMaterial;
    material->setAmbientColor({red, 2, 3, 255});
    material->setDiffuseColor({red, 20, 30, 255});
    material->setSpecularColor({60, 60, 60, 128});
    material->setShininess(shininess);
    // Creates the map slots; without them setMap would refuse the index.
    material->reserve(static_cast<int>(maps.size()));
    for (size_t i = 0; i < maps.size(); ++i) {
        material->setMap(static_cast<int>(i), CalCoreMaterial::Map{maps[i], nullptr});
    }
    return material;
}

// A model folder in the test home with a uniform Blue saved in it: the shirt
// with texture and shape, the left leg with a texture only.
class UniformFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Static because each test gets a new fixture object: the folders become uniforms1,
        // uniforms2 and so on.
        static int count = 0;
        _root = wxString::FromUTF8(cdz::test::CurrentHome()) + wxString::Format("/uniforms%d/", ++count);
        _models = _root + "Male";
        ASSERT_TRUE(wxFileName::Mkdir(_root + "source", 0777, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(_models, 0777, wxPATH_MKDIR_FULL));
        WriteImage(_root + "source/cloth.png", 200);
        WriteImage(_root + "source/cut.png", 100);
        WriteImage(_root + "source/trousers.png", 50);
        _shirt._id = 5;
        _shirt._accessory = "No";
        _leg._id = 4001;
        _leg._accessory = "No";
        _top = MakeCore("top");
        _bottom = MakeCore("bottom");
        // Each material is the first in its own core model, so both ids are 0, and a region's
        // material is found only together with the right model.
        const int shirt = _top->addCoreMaterial(MakeMaterial(200, {"cloth.png", "cut.png"}, 25.5f));
        const int leg = _bottom->addCoreMaterial(MakeMaterial(50, {"x/trousers.png"}, 0.0f));
        _uniform.SetName("Blue");
        _uniform.SetCreator("Ann");
        _uniform.SetPreview("Preview.jpg");
        _uniform.SetRegionMaterial(_shirt._id, "", shirt, true);
        // Points at the source image; saving copies it under the name of the part, so cloth.png
        // becomes ShirtFront.png and the shape cut.png becomes ShirtFrontAlpha.png.
        _uniform.GetRegion(_shirt._id).SetTextureFile(wxFileName(_root + "source/cloth.png"));
        _uniform.GetRegion(_shirt._id).SetShapeFile(wxFileName(_root + "source/cut.png"));
        _uniform.SetRegionMaterial(_leg._id, "", leg, true);
        _uniform.GetRegion(_leg._id).SetTextureFile(wxFileName(_root + "source/trousers.png"));
    }
    void TearDown() override { wxFileName::Rmdir(_root, wxPATH_RMDIR_RECURSIVE); }

    // Writes the uniform with both parts into the model folder. The material ids in the uniform
    // must belong to the two core models given here, since they are looked up in them.
    bool Save(const Uniform& uniform, const wxString& fileName, CalCoreModel* top, CalCoreModel* bottom) {
        std::vector<UniformFile::DressedRegion> regions;
        for (const ModelPart* part : {&_shirt, &_leg}) {
            // Region ids from 4000 up belong to the bottom model: 5 goes to the top, 4001 to the
            // bottom.
            CalCoreModel* core = part->_id >= 4000 ? bottom : top;
            regions.push_back({part, core->getCoreMaterial(uniform.GetRegionMaterialId(part->_id))});
        }
        return UniformFile::Write(_models.utf8_string(), fileName, "Male", uniform, uniform.GetAccessories(),
                                  regions);
    }
    wxString UniFile() const { return _models + "/Blue.uni"; }
    wxString Assets() const { return _models + "/Blue/"; }

    wxString _root;
    wxString _models;
    ModelPart _shirt{"ShirtFront"};
    ModelPart _leg{"LegLeft"};
    std::unique_ptr<CalCoreModel> _top;
    std::unique_ptr<CalCoreModel> _bottom;
    Uniform _uniform;
};

TEST_F(UniformFiles, SavedLoadedAndSavedAgainGivesTheSameBytes) {
    _uniform.AddAccessory("Shako_mesh.xmf");
    ASSERT_TRUE(Save(_uniform, "Blue.uni", _top.get(), _bottom.get()));
    const auto first = Snapshot(_models);
    // The folder follows the file name, Blue.uni giving Blue/, and Banner.jpg is written although
    // the fixture sets no logo. The regions appear as their id, a tab, an equals sign and the
    // material file.
    EXPECT_EQ(ReadBytes(UniFile()),
              "#\n# Cadenzia Uniform File (.Uni)\n#\n# model: Male\n# Blue\n\n\nDirectory = Blue/\n\nName = Blue\n\n"
              "Creator = Ann\n\n #Logo image must be in Uniforms/*Uniform Type*/*Uniform Name*/\nLogo = Banner.jpg\n\n"
              " #Preview image must be in Uniforms/*Uniform Type*/*Uniform Nam*/\nPreview = Preview.jpg\n\n"
              "Accessory = Shako_mesh.xmf\n\n\n #ShirtFront material\n5\t=\tShirtFront_material.xrf\n\n"
              " #LegLeft material\n4001\t=\tLegLeft_material.xrf\n\n\n\n#");
    EXPECT_EQ(ReadBytes(Assets() + "ShirtFront_material.xrf"),
              "<MATERIAL VERSION=\"1000\" NUMMAPS=\"2\">\n <AMBIENT>200 2 3 255</AMBIENT>\n"
              " <DIFFUSE>200 20 30 255</DIFFUSE>\n <SPECULAR>60 60 60 128</SPECULAR>\n <SHININESS>25.5</SHININESS>\n"
              " <MAP>ShirtFront.png</MAP>\n <MAP>ShirtFrontAlpha.png</MAP>\n</MATERIAL>\n");
    // One map: no shape image; a map from a subfolder lands in the asset folder itself.
    EXPECT_NE(ReadBytes(Assets() + "LegLeft_material.xrf").find(" <SHININESS>0</SHININESS>\n <MAP>LegLeft.png</MAP>\n</MATERIAL>"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(Assets() + "ShirtFrontAlpha.png"), ReadBytes(_root + "source/cut.png"));
    EXPECT_EQ(ReadBytes(Assets() + "LegLeft.png"), ReadBytes(_root + "source/trousers.png"));
    EXPECT_FALSE(wxFileExists(Assets() + "LegLeftAlpha.png"));

    Uniform loaded;
    // Must be set before LoadMaterials, which files the materials under this id.
    loaded.SetId(1);
    UniformFile::Problems problems;
    ASSERT_TRUE(UniformFile::Read(UniFile(), loaded, UniformFile::Reading::Wearing, &problems)) << problems.error;
    EXPECT_TRUE(problems.warnings.empty());
    EXPECT_EQ(loaded.GetName(), "Blue");
    EXPECT_EQ(loaded.GetCreator(), "Ann");
    EXPECT_EQ(loaded.GetDirectory(), "Blue/");
    EXPECT_EQ(loaded.GetFileNameText(), "Blue.uni");
    EXPECT_EQ(loaded.GetLogo(), "Banner.jpg");
    EXPECT_EQ(loaded.GetAccessories(), std::vector<wxString>{"Shako_mesh.xmf"});
    EXPECT_EQ(loaded.FindRegionByMaterialName("ShirtFront_material.xrf"), 5);
    EXPECT_TRUE(loaded.GetRegion(5).GetTextureFile().SameAs(wxFileName(Assets() + "ShirtFront.png")));
    EXPECT_TRUE(loaded.GetRegion(5).GetShapeFile().SameAs(wxFileName(Assets() + "ShirtFrontAlpha.png")));

    // New core models without materials, so whatever is found in them was loaded from the saved
    // files.
    auto top = MakeCore("top2");
    auto bottom = MakeCore("bottom2");
    ASSERT_TRUE(UniformFile::LoadMaterials(loaded, top.get(), bottom.get()));
    // Cal3D finds a material by thread and set: the region id is the thread, and the uniform's id,
    // 1 here, is the set.
    EXPECT_EQ(top->getCoreMaterialId(5, 1), loaded.GetRegionMaterialId(5));
    EXPECT_EQ(bottom->getCoreMaterialId(4001, 1), loaded.GetRegionMaterialId(4001));
    EXPECT_TRUE(loaded.IsDefaultMaterial(4001));
    // The loaded regions take their images from the asset folder itself, so this save reads and
    // writes the same files; equal snapshots show that none is lost or emptied.
    ASSERT_TRUE(Save(loaded, "Blue.uni", top.get(), bottom.get()));
    EXPECT_EQ(Snapshot(_models), first);
}

TEST_F(UniformFiles, NameAlreadyTakenSavesBesideIt) {
    ASSERT_TRUE(Save(_uniform, "Blue.uni", _top.get(), _bottom.get()));
    const std::string original = ReadBytes(UniFile());
    // Gives a bare file name, not a path: Blue.uni is taken, so the number in brackets starts at
    // 1. Once that file is saved too, the same call gives 2.
    const wxString second = UniformFile::FreeFileName(_models, "Blue");
    EXPECT_EQ(second, "Blue(1).uni");
    ASSERT_TRUE(Save(_uniform, second, _top.get(), _bottom.get()));
    EXPECT_EQ(ReadBytes(UniFile()), original);
    Uniform copy;
    ASSERT_TRUE(UniformFile::Read(_models + "/Blue(1).uni", copy, UniformFile::Reading::Profile));
    // The asset folder takes the number of the file name, which keeps the two uniforms' images
    // apart, while the name shown inside stays Blue.
    EXPECT_EQ(copy.GetDirectory(), "Blue(1)/");
    EXPECT_EQ(copy.GetName(), "Blue");
    EXPECT_TRUE(wxFileExists(_models + "/Blue(1)/ShirtFront_material.xrf"));
    EXPECT_EQ(UniformFile::FreeFileName(_models, "Blue"), "Blue(2).uni");
}

// A damaged uniform: the reading says what is wrong, and on failure the
// uniform the caller had stays as it was.
struct DamageCase {
    const char* what;
    // Gets the path of the uniform file and that of its asset folder, the latter ending in a
    // slash.
    std::function<void(const wxString& uni, const wxString& assets)> damage;
    // Whether Read still succeeds; the fault is then reported as a warning instead of an error.
    bool readable;
    const char* message;
};

TEST_F(UniformFiles, DamagedFilesGiveAClearMessage) {
    // Changes the first occurrence only. The assertion catches a case whose text is no longer in
    // the written file, which would otherwise test an undamaged uniform.
    auto replace = [](const wxString& path, const std::string& from, const std::string& to) {
        std::string text = ReadBytes(path);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        WriteBytes(path, text);
    };
    // A malformed line, a bad or missing folder, or a missing or oversized uniform file makes the
    // reading fail. An unknown key, or trouble with a material or an image, leaves the uniform
    // readable.
    const std::vector<DamageCase> cases{
        {"a key line without =", [&](const wxString& uni, const wxString&) { replace(uni, "Name = Blue", "Name Blue"); },
         false, "has no \"=\""},
        {"a folder outside", [&](const wxString& uni, const wxString&) { replace(uni, "= Blue/", "= ../../x/"); }, false,
         "outside its own folder"},
        {"no file", [&](const wxString& uni, const wxString&) { wxRemoveFile(uni); }, false, "Failed to open"},
        {"an empty file", [&](const wxString& uni, const wxString&) { WriteBytes(uni, ""); }, false,
         "names no folder"},
        {"a file cut before its folder",
         [&](const wxString& uni, const wxString&) { WriteBytes(uni, "#\n# Cadenzia Uni"); }, false,
         "names no folder"},
        {"an unknown key", [&](const wxString& uni, const wxString&) { replace(uni, "Creator", "Creater"); }, true,
         "unknown key 'Creater'"},
        {"a missing material", [&](const wxString&, const wxString& assets) { wxRemoveFile(assets + "LegLeft_material.xrf"); },
         true, "LegLeft_material.xrf' of region 4001 is missing"},
        {"a material outside",
         [&](const wxString& uni, const wxString&) { replace(uni, "LegLeft_material.xrf", "../../LegLeft_material.xrf"); },
         true, "outside its folder"},
        {"a material that is no XML", [&](const wxString&, const wxString& assets) { WriteBytes(assets + "LegLeft_material.xrf", "PK\x03\x04 junk"); },
         true, "is not a Cal3D material"},
        // Every uniform file is read when the editor opens: a huge one took gigabytes and seconds.
        {"a file larger than any uniform file",
         [&](const wxString& uni, const wxString&) {
             // Grows the file to one byte over the limit, 1048577 against 1048576, so the case
             // tests the exact edge; both numbers appear in the message.
             std::filesystem::resize_file(uni.utf8_string(), cdz::files::FileLimits::kMostUniformFileBytes + 1);
         },
         false, "is refused: the file is 1048577 bytes long, where a uniform file is at most 1048576 bytes"},
        {"a missing image", [&](const wxString&, const wxString& assets) { wxRemoveFile(assets + "ShirtFrontAlpha.png"); },
         true, "ShirtFrontAlpha.png' named by the material file 'ShirtFront_material.xrf' is missing"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from a complete new save, so the damage of one case does not carry over
        // into the next.
        wxFileName::Rmdir(_models, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(_models, 0777));
        ASSERT_TRUE(Save(_uniform, "Blue.uni", _top.get(), _bottom.get()));
        c.damage(UniFile(), Assets());
        // Filled with values the file does not hold; after a failed reading they must still be
        // there, and after a good one the name must be Blue.
        Uniform kept;
        kept.SetName("Kept");
        kept.SetRegionMaterial(3, "Head_material.xrf", 2, true);
        UniformFile::Problems problems;
        wxLogNull quiet;
        EXPECT_EQ(UniformFile::Read(UniFile(), kept, UniformFile::Reading::Profile, &problems), c.readable);
        // Joins the error and the warnings, so the expected text may be in either; the readable
        // flag checks which kind it was.
        wxString all = problems.error;
        for (const wxString& warning : problems.warnings) {
            all += "\n" + warning;
        }
        EXPECT_NE(all.Find(wxString::FromUTF8(c.message)), wxNOT_FOUND) << all;
        if (!c.readable) {
            EXPECT_EQ(kept.GetName(), "Kept");
            EXPECT_EQ(kept.GetRegionMaterialId(3), 2);
        } else {
            EXPECT_EQ(kept.GetName(), "Blue");
        }
    }
}

TEST_F(UniformFiles, ReaderTakesBlanksCrLfAndEmptyValues) {
    // Mixes line ends of two characters, an empty value, and blanks instead of tabs around the
    // equals sign. Name comes twice, and the second must not replace the first.
    WriteBytes(UniFile(), "Directory = Blue/\r\nName = Blue\r\nCreator =\r\nEditable = false\r\n"
                          "Accessory = Busby_mesh.xmf\r\n4001 = LegLeft_material.xrf\r\nName = Last");
    ASSERT_TRUE(wxFileName::Mkdir(Assets(), 0777));
    WriteBytes(Assets() + "LegLeft_material.xrf", "<MATERIAL NUMMAPS=\"1\"><MAP>LegLeft.png</MAP></MATERIAL>");
    Uniform profile;
    // Set beforehand to show that an empty value in the file clears the old one instead of being
    // skipped.
    profile.SetCreator("someone");
    ASSERT_TRUE(UniformFile::Read(UniFile(), profile, UniformFile::Reading::Profile));
    EXPECT_EQ(profile.GetName(), "Blue");  // the last line has no line end
    EXPECT_EQ(profile.GetCreator(), "");
    // The file says false and lists an accessory, but reading a profile leaves both out; the
    // reading for wearing below takes them.
    EXPECT_TRUE(profile.IsEditable());
    EXPECT_TRUE(profile.GetAccessories().empty());
    EXPECT_EQ(profile.GetRegionMaterialId(4001), 0);
    // The image name comes from the material file, although LegLeft.png itself does not exist; a
    // missing image does not make the reading fail.
    EXPECT_EQ(profile.GetRegion(4001).GetTextureFile().GetFullName(), "LegLeft.png");
    Uniform worn;
    ASSERT_TRUE(UniformFile::Read(UniFile(), worn, UniformFile::Reading::Wearing));
    EXPECT_FALSE(worn.IsEditable());
    EXPECT_EQ(worn.GetAccessories(), std::vector<wxString>{"Busby_mesh.xmf"});
}

}  // namespace
