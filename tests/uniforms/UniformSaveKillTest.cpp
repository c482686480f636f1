// A child saving a uniform over the one saved before is killed at points
// spread over the save: after the next start the model folder holds the old uniform or the
// new one, every file of it, and no temporary file.
#include "foundation/Misc.h"
#include "support/KillHarness.h"
#include "support/TestHome.h"
#include "uniforms/ModelPart.h"
#include "uniforms/Uniform.h"
#include "uniforms/UniformFile.h"

#include <cal3d/cal3d.h>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A noisy picture: it packs badly, so that copying it takes a while.
void WriteNoise(const wxString& path, unsigned seed) {
    std::mt19937 random(seed);
    wxImage image(384, 384);
    unsigned char* data = image.GetData();
    for (int i = 0; i < 384 * 384 * 3; ++i) {
        data[i] = static_cast<unsigned char>(random());
    }
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

TEST(UniformSaveKill, AKilledSaveLeavesTheOldUniformOrTheNewOneAndNoTemporary) {
    const std::string home = cdz::test::FreshHome();
    // Where uniforms are saved: the folder the start tidies.
    const std::string root(cdz::misc::GetUniformsDir(true).fn_str());
    const wxString sources = wxString::FromUTF8(home) + "/sources/";
    ASSERT_TRUE(wxFileName::Mkdir(sources, 0777, wxPATH_MKDIR_FULL));
    constexpr int kParts = 6;
    std::vector<ModelPart> parts;
    for (int i = 0; i < kParts; ++i) {
        ModelPart part{wxString::Format("Part%d", i)};
        part._id = i < 3 ? 10 + i : 4010 + i;
        part._accessory = "No";
        parts.push_back(part);
        for (const char* age : {"old", "new"}) {
            WriteNoise(sources + wxString::Format("%s%d.png", age, i), static_cast<unsigned>(i * 7 + age[0]));
            WriteNoise(sources + wxString::Format("%s%dcut.png", age, i), static_cast<unsigned>(i * 11 + age[0]));
        }
    }
    auto top = std::make_unique<CalCoreModel>("top");
    top->setCoreSkeleton(new CalCoreSkeleton());
    auto bottom = std::make_unique<CalCoreModel>("bottom");
    bottom->setCoreSkeleton(new CalCoreSkeleton());
    Uniform uniform;
    uniform.SetName("Blue");
    uniform.SetCreator("Ann");
    std::vector<UniformFile::DressedRegion> regions;
    for (const ModelPart& part : parts) {
        CalCoreModel* core = part._id >= 4000 ? bottom.get() : top.get();
        auto* material = new CalCoreMaterial;
        material->reserve(2);
        material->setMap(0, CalCoreMaterial::Map{"cloth.png", nullptr});
        material->setMap(1, CalCoreMaterial::Map{"cut.png", nullptr});
        const int id = core->addCoreMaterial(material);
        uniform.SetRegionMaterial(part._id, "", id, true);
        regions.push_back({&part, material});
    }
    const std::string models = root + "Male";
    // The uniform as it stands in the editor: old pictures and colours, or new ones.
    const auto dress = [&](const char* age, unsigned char red) {
        for (int i = 0; i < kParts; ++i) {
            UniformRegion& region = uniform.GetRegion(parts[static_cast<size_t>(i)]._id);
            region.SetTextureFile(wxFileName(sources + wxString::Format("%s%d.png", age, i)));
            region.SetShapeFile(wxFileName(sources + wxString::Format("%s%dcut.png", age, i)));
            regions[static_cast<size_t>(i)].material->setDiffuseColor({red, 20, 30, 255});
        }
    };
    const auto save = [&](const std::string& preview) {
        return UniformFile::Write(models, "Blue.uni", "Male", uniform, {}, regions, [&](const wxString& path) {
            std::ofstream(path.fn_str().data(), std::ios::binary) << preview;
            return true;
        });
    };
    cdz::test::WriteFolder(root, {});
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(models), 0777, wxPATH_MKDIR_FULL));
    dress("old", 100);
    ASSERT_TRUE(save(std::string(50000, 'o')));
    const cdz::test::FolderState before = cdz::test::ReadFolder(root);
    dress("new", 200);
    const std::string newPreview(60000, 'n');
    // The state after: the new save over the old one.
    cdz::test::WriteFolder(root, before);
    ASSERT_TRUE(save(newPreview));
    const cdz::test::FolderState after = cdz::test::ReadFolder(root);
    ASSERT_EQ(after.at("Male/Blue/Preview.jpg"), newPreview);
    cdz::test::RunKills(
        "uniform save", root, before, after, [&] { return save(newPreview); }, 30);
}

}  // namespace
