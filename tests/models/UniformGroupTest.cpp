/*
 * Writes small uniform files to disk and checks how ModelGroup and ModelControl turn them into
 * materials on the bodies. A .uni file first yields a profile, a name with its file and regions; a
 * uniform with an id and loaded materials comes from it when GetUniform asks for it or when the
 * bodies are loaded. The uniform's id doubles as the Cal3D material set id, which lets the tests
 * follow a colour from the file to the mesh. The files must exist before a group is built, because
 * its constructor reads the profiles; files written later need LoadUniformProfiles.
 */
#include "CalFixture.h"
#include "support/LogCapture.h"
#include "foundation/Misc.h"
#include "models/CallyModel.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "uniforms/Uniform.h"

#include <cal3d/cal3d.h>
#include <gtest/gtest.h>
#include <wx/filename.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Binary mode keeps the bytes as they are on disk, so searches for "\n" match exactly. A file that
// can't be opened gives an empty text.
std::string ReadText(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// The fixture's bodies with uniforms of the male model written into the user's
// uniforms folder: each a .uni file with one material for the upper body
// (thread 0) and one for the lower body (thread 4000).
class UniformGroup : public ::testing::Test {
protected:
    void SetUp() override {
        // GetPath is asked for the closing separator, because the tests append file names straight
        // to this text.
        folder = wxFileName::DirName(cdz::misc::GetUniformsDir(true) + PerformerModels::kMaleModelName)
                     .GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
        std::filesystem::create_directories(folder.utf8_string());
    }
    // Removes the folder with all it holds, so profiles of one test can't be numbered against
    // those of the next.
    void TearDown() override { std::filesystem::remove_all(folder.utf8_string()); }

    // The stem names both the .uni file and the folder of its materials. The name line is written
    // verbatim, so a test controls its blanks; extra goes right before the region lines and must
    // therefore end with its own newline.
    void WriteUniform(const std::string& stem, const std::string& nameLine, int red, int green, int blue,
                      const std::string& extra = "") {
        const std::string base = folder.utf8_string();
        std::filesystem::create_directories(base + stem);
        cdz::test::CalFixture::Write(base + stem + ".uni", "#\n# Cadenzia Uniform File (.Uni)\n#\n\nDirectory = " +
                                                               stem + "/\n\n" + nameLine + "\n\n" + extra +
                                                               "0\t=\tBody_material.xrf\n4000\t=\tLegs_material.xrf\n");
        // Both halves get the same colour, so one colour check serves for thread 0 and thread 4000
        // alike.
        for (const char* material : {"Body_material.xrf", "Legs_material.xrf"}) {
            cdz::test::CalFixture::Write(base + stem + "/" + material,
                                         cdz::test::CalFixture::Material(red, green, blue));
        }
    }

    // The core material the instance's first mesh of the upper body now wears.
    static int WornMaterial(ModelGroup* group, int index) {
        // The result is an id within the upper body's core model, so compare it with ids for
        // thread 0, not with those of the lower body.
        return group->GetInstance(index)->GetTop()->getCalModel()->getMesh(0)->getSubmesh(0)->getCoreMaterialId();
    }

    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it covers
    // the whole life of the folder.
    cdz::test::CalFixture fixture;
    wxString folder;
};

// Three files claim the name Blue: the first keeps it, the next two become Blue(1) and Blue(2),
// and the new names are written back to their files while the group is constructed.
TEST_F(UniformGroup, ProfilesOfOneNameAreNumberedAndTheirFilesRenamed) {
    WriteUniform("A", "Name = Blue", 0, 0, 200);
    WriteUniform("B", "Name =Blue", 0, 0, 200);
    WriteUniform("C", "Name = Blue", 0, 0, 200, "Creator = Name = Blue Band\n");
    WriteUniform("D", "Name = Red", 200, 0, 0);
    // This name is absent from the expected list below: a file ending in .UNI isn't taken as a
    // profile.
    cdz::test::CalFixture::Write(folder.utf8_string() + "notes.UNI", "Directory = D/\nName = Ignored\n");
    ModelGroup group(PerformerModels::kMaleModelName);
    EXPECT_EQ(group.GetUniformProfileNames(), (std::vector<wxString>{"Blue", "Blue(1)", "Blue(2)", "Red"}));
    // The first holder of a name is left alone, so no bracket may follow Blue in its file.
    EXPECT_EQ(ReadText(folder + "A.uni").find("Name = Blue("), std::string::npos);
    // The second file had no blank after "="; the new line has it.
    EXPECT_NE(ReadText(folder + "B.uni").find("\nName = Blue(1)\n"), std::string::npos);
    // A plain replacement: the creator line that holds the old name line changes too.
    EXPECT_NE(ReadText(folder + "C.uni").find("Creator = Name = Blue(2) Band"), std::string::npos);
    // Read again, the names stay as they now are.
    group.LoadUniformProfiles();
    EXPECT_EQ(group.GetUniformProfileNames(), (std::vector<wxString>{"Blue", "Blue(1)", "Blue(2)", "Red"}));
    ASSERT_NE(group.GetUniformProfile("Red"), nullptr);
    EXPECT_EQ(group.GetUniformProfile("Red")->GetFileNameText(), "D.uni");
    // One region for each material line, 0 and 4000.
    EXPECT_EQ(group.GetUniformProfile("Red")->GetRegions().size(), 2u);
    // Profile names are matched with their case.
    EXPECT_EQ(group.GetUniformProfile("red"), nullptr);
}

// A renamed profile's file is replaced as every saved file is: the user's own file
// named as a writer's temporary stays, a linked file stays linked and keeps its mode.
TEST_F(UniformGroup, RenamingAProfileFileKeepsTheUsersFilesLinksAndMode) {
    namespace fs = std::filesystem;
    WriteUniform("A", "Name = Blue", 0, 0, 200);
    WriteUniform("B", "Name = Blue", 0, 0, 200);
    const std::string base = folder.utf8_string();
    // The real file lies one level above the uniforms folder, so the profile scan meets it through
    // the link alone and TearDown doesn't remove it.
    const std::string kept = base + "../kept B.uni";
    fs::rename(base + "B.uni", kept);
    // With the common umask 022 a newly made file would get 0644, so 0640 shows whether the mode
    // was carried over.
    ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
    fs::create_symlink(kept, base + "B.uni");
    cdz::test::CalFixture::Write(base + "B.uni.renaming", "the user's");
    ModelGroup group(PerformerModels::kMaleModelName);
    EXPECT_EQ(group.GetUniformProfileNames(), (std::vector<wxString>{"Blue", "Blue(1)"}));
    EXPECT_TRUE(fs::is_symlink(base + "B.uni"));
    // Read at the link's target, which proves that the new name went through the link to the real
    // file.
    EXPECT_NE(ReadText(wxString::FromUTF8(kept)).find("\nName = Blue(1)\n"), std::string::npos);
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0640));
    EXPECT_EQ(ReadText(folder + "B.uni.renaming"), "the user's");
    // Outside the folder that TearDown clears, so it has to go here.
    fs::remove(kept);
}

// GetUniform loads a profile's file on the first request; after that the lookups by name, file
// name and id must all lead to the same object.
TEST_F(UniformGroup, AProfileBecomesActiveOnFirstUseWithItsMaterialSet) {
    WriteUniform("Blue", "Name = Blue", 0, 0, 200);
    ModelControl control;
    ModelGroup* male = control.GetModelGroup(PerformerModels::kMaleModelName);
    // Asking for the group is enough to have its core models here, with no call of LoadBodies. The
    // material checks below need them.
    ASSERT_TRUE(male && male->HasCoreModels());
    const int defaultId = male->GetDefaultUniformId();
    ASSERT_GT(defaultId, 0);
    // The profile is known by now, but knowing it doesn't make it active.
    EXPECT_FALSE(male->IsUniformActive("Blue"));

    Uniform* blue = male->GetUniform("Blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_NE(blue->GetId(), defaultId);
    EXPECT_TRUE(male->IsUniformActive("Blue"));
    EXPECT_TRUE(male->IsUniformFileActive("Blue.uni"));
    EXPECT_EQ(male->GetUniform("Blue"), blue);
    EXPECT_EQ(male->GetUniformByDirectory("Blue.uni"), blue);
    EXPECT_EQ(male->GetActiveUniform(blue->GetId()), blue);
    EXPECT_EQ(male->FindActiveUniformId("Blue"), blue->GetId());
    EXPECT_EQ(male->GetUniformByDirectory("Green.uni"), nullptr);
    EXPECT_EQ(male->GetUniform("Green"), nullptr);
    // Both halves' threads are bound in the uniform's material set, to blue materials.
    for (auto [core, thread] : {std::pair{male->GetCoreModelTop(), 0}, std::pair{male->GetCoreModelBottom(), 4000}}) {
        // The set id passed to Cal3D is the uniform's own id. An unbound thread gives a negative
        // id, so the test stops before using it to fetch a material.
        const int material = core->getCoreMaterialId(thread, blue->GetId());
        ASSERT_GE(material, 0) << thread;
        EXPECT_EQ(material, blue->GetRegionMaterialId(thread));
        EXPECT_EQ(core->getCoreMaterial(material)->getDiffuseColor().blue, 200);
    }
    // Loading the same file again gives a second uniform with a new id.
    std::unique_ptr<Uniform> again = male->LoadUniform(blue->GetFileName());
    ASSERT_TRUE(again);
    // Ids grow with each load and aren't shared, even between uniforms from one file.
    EXPECT_GT(again->GetId(), blue->GetId());
    // The group takes over ownership of the uniform and hands back a plain pointer to it.
    EXPECT_EQ(male->AddActiveUniform(std::move(again))->GetName(), "Blue");
    // Two active uniforms are now called Blue; the search by name still gives the earlier one.
    EXPECT_EQ(male->FindActiveUniformId("Blue"), blue->GetId());
}

TEST_F(UniformGroup, InstancesWearTheirUniformByNameBeforeAndAfterTheBodiesLoad) {
    WriteUniform("Blue", "Name = Blue", 0, 0, 200, "Accessory = trumpet_mesh.xmf\n");
    ModelControl control;
    // Another name for the same object, through which the uniforms are set by model name and
    // instance index.
    PerformerModels& models = control;
    const wxString male = PerformerModels::kMaleModelName;
    EXPECT_EQ(control.NewModelInstance(male), 0);
    EXPECT_EQ(control.NewModelInstance(male), 1);
    EXPECT_EQ(control.NewModelInstance(male), 2);
    // No bodies exist yet, so the name has to be remembered until LoadBodies can resolve it.
    // Instance 1 is left without a name on purpose.
    models.SetUniformByName(male, 0, "Blue");
    models.SetUniformByName(male, 2, "Nowhere");
    {
        // The unknown name is reported while the bodies load, so the capture spans just that call.
        cdz::test::LogCapture log;
        control.LoadBodies();
        EXPECT_TRUE(log.Contains("ModelGroup::SetUniformByName: Uniform Nowhere doesn't exist for Male"));
    }
    ModelGroup* group = control.GetModelGroup(male);
    // Nothing in this test called GetUniform: loading the bodies made Blue active because instance
    // 0 had asked for it.
    const int blue = group->FindActiveUniformId("Blue");
    ASSERT_GT(blue, 0);
    EXPECT_EQ(group->GetInstance(0)->_uniformId, blue);
    EXPECT_EQ(WornMaterial(group, 0), group->GetCoreModelTop()->getCoreMaterialId(0, blue));
    // Without a name, or with one no profile has, the default uniform.
    EXPECT_EQ(group->GetInstance(1)->_uniformId, group->GetDefaultUniformId());
    EXPECT_EQ(group->GetInstance(2)->_uniformId, group->GetDefaultUniformId());
    EXPECT_EQ(WornMaterial(group, 1), group->GetCoreModelTop()->getCoreMaterialId(0, group->GetDefaultUniformId()));

    // Changed at a count after the bodies are there.
    models.SetUniformByName(male, 1, "Blue");
    EXPECT_EQ(group->GetInstance(1)->_uniformId, blue);
    // Wearers of one uniform share its core material instead of having a copy each.
    EXPECT_EQ(WornMaterial(group, 1), WornMaterial(group, 0));
    EXPECT_EQ(group->GetInstance(1)->GetBottom()->getCalModel()->getMesh(0)->getSubmesh(0)->getCoreMaterialId(),
              group->GetCoreModelBottom()->getCoreMaterialId(4000, blue));
    // The group itself finds only active uniforms.
    WriteUniform("Late", "Name = Late", 10, 200, 10);
    // Makes Late a known profile, yet still not an active uniform, which is the state the next
    // call needs.
    group->LoadUniformProfiles();
    {
        cdz::test::LogCapture log;
        group->SetUniformByName(1, "Late");
        EXPECT_TRUE(log.Contains("ModelGroup::SetUniformByName: Uniform Late doesn't exist for Male"));
    }
    // A failed change keeps what the instance wore; it doesn't fall back to the default as an
    // unknown name does at loading.
    EXPECT_EQ(group->GetInstance(1)->_uniformId, blue);
    EXPECT_FALSE(group->IsUniformActive("Late"));
}

TEST_F(UniformGroup, DeletingAUniformUnloadsItsMaterialsAndItsWearersGoBackToTheDefault) {
    WriteUniform("Blue", "Name = Blue", 0, 0, 200);
    ModelControl control;
    ModelGroup* group = control.GetModelGroup(PerformerModels::kMaleModelName);
    ASSERT_TRUE(group && group->HasCoreModels());
    group->NewModelSetInstance();
    Uniform* blue = group->GetUniform("Blue");
    ASSERT_NE(blue, nullptr);
    // The ids are copied out before the deletion, since the group owns the uniform and the pointer
    // mustn't be used afterwards.
    const int id = blue->GetId();
    const int top = blue->GetRegionMaterialId(0);
    const int bottom = blue->GetRegionMaterialId(4000);
    group->SetUniform(0, blue);
    EXPECT_EQ(WornMaterial(group, 0), top);

    EXPECT_TRUE(group->DeleteUniform(id));
    // The material slots are emptied in both core models, so the old ids now give null.
    EXPECT_EQ(group->GetCoreModelTop()->getCoreMaterial(top), nullptr);
    EXPECT_EQ(group->GetCoreModelBottom()->getCoreMaterial(bottom), nullptr);
    EXPECT_FALSE(group->IsUniformActive("Blue"));
    EXPECT_EQ(group->GetInstance(0)->_uniformId, group->GetDefaultUniformId());
    EXPECT_EQ(WornMaterial(group, 0), group->GetCoreModelTop()->getCoreMaterialId(0, group->GetDefaultUniformId()));
    {
        cdz::test::LogCapture log;
        // Deleting the same id twice is refused and logged.
        EXPECT_FALSE(group->DeleteUniform(id));
        EXPECT_TRUE(log.Contains("ModelGroup::DeleteUniform: Uniform with id"));
    }
    // Loaded again it gets a new id.
    ASSERT_NE(group->GetUniform("Blue"), nullptr);
    // The profile survives the deletion, so the name can be loaded again. The id isn't reused, and
    // a stale one can't hit the new uniform.
    EXPECT_GT(group->GetUniform("Blue")->GetId(), id);
}

TEST_F(UniformGroup, AFileOfCommentsOnlyIsNoUniform) {
    // Covers a comment at the line start, a blank line and an indented comment.
    cdz::test::CalFixture::Write(folder.utf8_string() + "Empty.uni", "# nothing\n\n   # here\n");
    ModelGroup group(PerformerModels::kMaleModelName);
    EXPECT_EQ(group.LoadUniform(wxFileName(folder + "Empty.uni")), nullptr);
    // A missing file gives null just as one without content does.
    EXPECT_EQ(group.LoadUniform(wxFileName(folder + "Missing.uni")), nullptr);
}

// The lookup is static and needs no files, hence no fixture. MaterialShoes differs from
// materialShoes by its first letter alone and gives -1 instead of 100.
TEST(UniformMaterialSlots, TheTableIsExactAndCaseSensitive) {
    const std::pair<const char*, int> cases[] = {{"materialArmLeft", 0},    {"materialHead", 3},
                                                 {"materialHat", 6},        {"materialSash", 9},
                                                 {"materialShoes", 100},    {"materialLegRight", 102},
                                                 {"MaterialShoes", -1},     {"materialPlume", -1},
                                                 {"", -1}};
    for (const auto& [name, slot] : cases) {
        EXPECT_EQ(ModelGroup::GetMaterialSlot(name), slot) << name;
    }
}
