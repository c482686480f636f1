#include "documents/DrillDocument.h"

#include "DrillBuilder.h"
#include "FreshListsTest.h"
#include "LogCapture.h"
#include "TestHome.h"

#include "motion/CEUniformChange.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// Model groups that know some uniforms, each in a folder of its own name, and
// remember which folders a drill load asked them for.
class UniformModels : public PerformerModels {
public:
    // Constructor and destructor put this object in place and take it out again, so no pointer to
    // a destroyed fixture member stays behind.
    UniformModels() { PerformerModels::Set(this); }
    ~UniformModels() override { PerformerModels::Set(nullptr); }
    wxString GetUniformFolder(const wxString& model, const wxString& uniform) override {
        // An empty string means that the pair has no folder, because either the model or the
        // uniform is missing.
        return HasModel(model) && known.count(uniform) ? "uni_" + uniform : wxString();
    }
    UniformLoad LoadUniformByDirectory(const wxString& model, const wxString& folder) override {
        // Recorded before the model is looked up, so a request for an absent group shows up too.
        loaded.emplace_back(model, folder);
        return HasModel(model) ? UniformLoad::Loaded : UniformLoad::NoGroup;
    }
    std::set<wxString> known = {"Cadenzia", "Parade"};
    std::vector<std::pair<wxString, wxString>> loaded;
};

class UniformsInUseTest : public cdz::test::FreshListsTest {
protected:
    UniformModels models;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST_F(UniformsInUseTest, ListedOncePerModelAndFolderOrderedByModel) {
    // Performers alternate Male and Female; all wear Cadenzia and change to Parade once.
    cdz::test::BuildDrill(2, 3);
    // This name is not in known, so it has no folder and adds no pair to the expected list.
    PerformerListSingleton::GetPerformerList()[0]->SetUniform("Unknown");
    auto used = PerformerListSingleton::GetInstance()->FindAllUsedUniforms();
    // The pairs hold the folder first but are ordered by model: uni_Parade for Female comes before
    // uni_Cadenzia for Male, which plain pair order would turn round.
    EXPECT_EQ(
        Pairs(used->begin(), used->end()),
        (Pairs{
            {"uni_Cadenzia", "Female"}, {"uni_Parade", "Female"}, {"uni_Cadenzia", "Male"}, {"uni_Parade", "Male"}}));
}

TEST_F(UniformsInUseTest, DrillLoadAsksEachModelGroupForItsUniforms) {
    cdz::test::BuildDrill(1, 2);
    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document(production, timeline);
    const wxString path = wxString::FromUTF8(cdz::test::CurrentHome() + "/uniforms.drl");
    wxString error;
    ASSERT_TRUE(document.WriteFile(path, error));

    // The folders are settled when the file is written: the first file still yields its four
    // requests below although known is empty by then.
    models.known.clear();
    ASSERT_TRUE(document.WriteFile(path + "2", error));
    long code = 0;
    ASSERT_TRUE(document.ReadFile(path, error, code));
    EXPECT_EQ(
        models.loaded,
        (std::vector<std::pair<wxString, wxString>>{
            {"Female", "uni_Cadenzia"}, {"Female", "uni_Parade"}, {"Male", "uni_Cadenzia"}, {"Male", "uni_Parade"}}));
    // Uniforms no group knows are left out: the block holds no entry.
    models.loaded.clear();
    ASSERT_TRUE(document.ReadFile(path + "2", error, code));
    EXPECT_TRUE(models.loaded.empty());
}

}  // namespace
