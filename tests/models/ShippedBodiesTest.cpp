#include "foundation/BodyPart.h"
#include "foundation/GlobalSettings.h"
#include "models/CallyModel.h"
#include "models/CallySkinning.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/ModelSetInstance.h"
#include "support/gui/GLTestWindow.h"
#include "uniforms/Uniform.h"
#include "uniforms/UniformFile.h"

#include <GL/gl.h>
#include <cal3d/cal3d.h>
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The bodies installed with the program (the tests run in the program folder).
class ShippedBodies : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wxFileExists("data/Male01Top.cfg")) {
            GTEST_SKIP() << "no body models in the program folder";
        }
        GlobalSettings::Instance()->SetAnimationEnabled(true);
    }
    static float BoneHeight(CallyModel* model, const char* name) {
        const int id = model->GetCoreModel()->getCoreSkeleton()->getCoreBoneId(name);
        model->PoseSkeleton();
        return model->getCalModel()->getSkeleton()->getBone(id)->getTranslationAbsolute().z;
    }
};

TEST_F(ShippedBodies, BothBodiesAndTheMarkerLoadWithEveryPartRecorded) {
    ModelControl control;
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.NewModelInstance(PerformerModels::kFemaleModelName);
    control.LoadBodies();
    EXPECT_NE(control.GetMarkerCoreModel(), nullptr);
    for (const wxString& name : {PerformerModels::kMaleModelName, PerformerModels::kFemaleModelName}) {
        ModelGroup* group = control.GetModelGroup(name);
        ASSERT_TRUE(group && group->HasCoreModels()) << name;
        EXPECT_EQ(group->GetCoreModelBottom()->getCoreAnimationCount() >= 24, true) << name;
        EXPECT_GT(group->GetDefaultUniformId(), 0) << name;
        EXPECT_FALSE(group->GetLowerBodyAnimationTable().empty()) << name;
        for (const auto& part : group->GetParts()) {
            // A part sharing its thread with an earlier one (the left cymbal, the flag
            // down) is found through that part's mesh.
            if (part->_accessory != "No" && group->FindPartByName(part->_name) == part.get() &&
                std::find_if(group->GetParts().begin(), group->GetParts().end(), [&part](const auto& other) {
                    return other->_id == part->_id;
                })->get() == part.get()) {
                EXPECT_TRUE(part->_meshId >= 0 ||
                            group->GetCoreModelTop()->getCoreMeshId(std::string(part->_mesh.mb_str())) >= 0)
                    << name << " " << part->_name;
            }
            for (const AnimationEntry& entry : part->_animations) {
                EXPECT_GE(entry._animationId, 0) << name << " " << part->_name << " " << entry._name;
            }
        }
        ModelSetInstance* instance = group->GetInstance(0);
        ASSERT_NE(instance->GetTop(), nullptr);
        const int triangles = instance->GetTop()->GetTriangleCount() + instance->GetBottom()->GetTriangleCount();
        EXPECT_GT(triangles, 500) << name;
        EXPECT_LT(triangles, 6000) << name;
    }
}

// Marching forward at 132 beats a minute: each foot lands once every two counts
// of the clock, the left on the even counts, and is off the ground between.
TEST_F(ShippedBodies, MarchingFeetFollowTheCountClock) {
    ModelControl control;
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.LoadBodies();
    control.SetCurrentModel(PerformerModels::kMaleModelName, 0);
    const double tempo = 132.0;
    const double count = 60.0 / tempo;
    control.SetLowerBodyBlend(1610, 1.0f, 0.0f, 0.0f);
    control.SetAnimationTimeFactor(static_cast<float>(tempo / 120.0));
    control.SetAnimationTime(0.0f);
    control.UpdateModelAnimation(0.0, cdz::kBodyBoth);
    CallyModel* bottom = control.GetCurrentInstance()->GetBottom();
    // Sixteen samples a count over six counts.
    std::vector<float> left;
    std::vector<float> right;
    const int perCount = 16;
    for (int i = 0; i <= 6 * perCount; ++i) {
        if (i > 0) {
            control.UpdateModelAnimation(count / perCount, cdz::kBodyBoth);
        }
        left.push_back(BoneHeight(bottom, "foot.L"));
        right.push_back(BoneHeight(bottom, "foot.R"));
    }
    const float low = *std::min_element(left.begin(), left.end());
    const float high = *std::max_element(left.begin(), left.end());
    ASSERT_GT(high - low, 0.01f) << "the left foot does not lift";
    const float tolerance = (high - low) * 0.15f;
    for (int c = 0; c <= 6; ++c) {
        const int at = c * perCount;
        if (c % 2 == 0) {
            EXPECT_NEAR(left[at], low, tolerance) << "left foot at count " << c;
        } else {
            EXPECT_NEAR(right[at], *std::min_element(right.begin(), right.end()), tolerance)
                << "right foot at count " << c;
        }
    }
    // The same pose every two counts.
    for (int i = 0; i + 2 * perCount < static_cast<int>(left.size()); ++i) {
        EXPECT_NEAR(left[i], left[i + 2 * perCount], tolerance * 0.5f) << i;
    }
}

// The body itself (the first mesh of each half) is drawn with its back faces
// culled: every face must turn outwards, or the body shows holes.
TEST_F(ShippedBodies, TheBodyMeshesTurnEveryFaceOutwards) {
    ModelControl control;
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.NewModelInstance(PerformerModels::kFemaleModelName);
    control.LoadBodies();
    for (const wxString& name : {PerformerModels::kMaleModelName, PerformerModels::kFemaleModelName}) {
        ModelGroup* group = control.GetModelGroup(name);
        ASSERT_TRUE(group && group->HasCoreModels()) << name;
        for (CalCoreModel* core : {group->GetCoreModelTop(), group->GetCoreModelBottom()}) {
            CalCoreMesh* mesh = core->getCoreMesh(0);
            ASSERT_NE(mesh, nullptr) << name;
            // Corners welded by position: a face turned the wrong way walks an edge
            // in the same direction as its neighbour.
            std::map<std::array<long, 3>, int> corners;
            auto corner = [&corners](const CalVector& at) {
                const std::array<long, 3> key{std::lround(at.x * 1e5), std::lround(at.y * 1e5), std::lround(at.z * 1e5)};
                return corners.emplace(key, int(corners.size())).first->second;
            };
            std::map<std::pair<int, int>, int> edges;
            double volume = 0.0;
            for (int s = 0; s < mesh->getCoreSubmeshCount(); ++s) {
                CalCoreSubmesh* submesh = mesh->getCoreSubmesh(s);
                const auto& vertices = submesh->getVectorVertex();
                for (const CalCoreSubmesh::Face& face : submesh->getVectorFace()) {
                    const CalVector& a = vertices[face.vertexId[0]].position;
                    const CalVector& b = vertices[face.vertexId[1]].position;
                    const CalVector& c = vertices[face.vertexId[2]].position;
                    volume += (a * (b % c)) / 6.0;
                    const int ids[3] = {corner(a), corner(b), corner(c)};
                    for (int e = 0; e < 3; ++e) {
                        if (ids[e] != ids[(e + 1) % 3]) {
                            ++edges[{ids[e], ids[(e + 1) % 3]}];
                        }
                    }
                }
            }
            int doubled = 0;
            for (const auto& edge : edges) {
                doubled += edge.second > 1;
            }
            EXPECT_EQ(doubled, 0) << name << " " << core->getCoreMesh(0)->getName();
            EXPECT_GT(volume, 0.0) << name << " " << core->getCoreMesh(0)->getName();
        }
    }
}

// Every default uniform installed with the program reads as the editor's files
// do (no passed-over line, material or image), names only parts of its body, and
// loads a material for every region and every accessory it wears.
TEST_F(ShippedBodies, TheDefaultUniformsReadAndDressEveryRegionTheyName) {
    ModelControl control;
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.LoadBodies();
    for (const wxString& name : {PerformerModels::kMaleModelName, PerformerModels::kFemaleModelName}) {
        ModelGroup* group = control.GetModelGroup(name);
        ASSERT_TRUE(group && group->HasCoreModels()) << name;
        wxArrayString files;
        wxDir::GetAllFiles("Uniforms/" + name, &files, "*.uni", wxDIR_FILES);
        EXPECT_GE(files.size(), 5u) << name;
        for (const wxString& file : files) {
            Uniform read;
            UniformFile::Problems problems;
            ASSERT_TRUE(UniformFile::Read(file, read, UniformFile::Reading::Wearing, &problems)) << file;
            EXPECT_TRUE(problems.warnings.empty()) << file << ": " << problems.warnings.front();
            EXPECT_TRUE(wxFileExists(read.GetAssetFolder() + read.GetLogo())) << file;
            EXPECT_TRUE(wxFileExists(read.GetAssetFolder() + read.GetPreview())) << file;
            std::unique_ptr<Uniform> worn = group->LoadUniform(wxFileName(file));
            ASSERT_TRUE(worn) << file;
            EXPECT_GE(worn->GetRegions().size(), 9u) << file;
            for (const auto& [region, dress] : worn->GetRegions()) {
                EXPECT_GE(dress.GetMaterialId(), 0) << file << " " << region;
                EXPECT_TRUE(dress.GetTextureFile().FileExists()) << file << " " << region;
            }
            for (const wxString& mesh : worn->GetAccessories()) {
                const ModelPart* part = group->FindPartByMesh(mesh);
                ASSERT_NE(part, nullptr) << file << " " << mesh;
                EXPECT_TRUE(worn->HasMaterial(part->_id)) << file << " " << mesh;
            }
        }
    }
}

namespace {
// Where every bone of the body's skeleton stands now.
std::vector<float> SkeletonPose(CallyModel* model) {
    model->PoseSkeleton();
    std::vector<float> pose;
    for (CalBone* bone : model->getCalModel()->getSkeleton()->getVectorBone()) {
        const CalVector& at = bone->getTranslationAbsolute();
        const CalQuaternion& turn = bone->getRotationAbsolute();
        pose.insert(pose.end(), {at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w});
    }
    return pose;
}

// A male and a female body, loaded.
void LoadOneBodyOfEach(ModelControl& control) {
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.NewModelInstance(PerformerModels::kFemaleModelName);
    control.LoadBodies();
}
}  // namespace

// An update without time poses the skeleton again only after a change of what
// plays: after each change the body stands as a full update of its Cal3D model
// poses it, and with nothing changed it stays as it stands.
TEST_F(ShippedBodies, AnUpdateWithoutTimePosesTheBodyAfterEveryChangeOfWhatPlays) {
    ModelControl control;
    const wxString male = PerformerModels::kMaleModelName;
    const wxString female = PerformerModels::kFemaleModelName;
    LoadOneBodyOfEach(control);
    const struct {
        wxString model;
        const char* what;
        std::function<void(ModelControl&)> change;
    } changes[] = {
        {male, "a forward step's mix", [](ModelControl& c) { c.SetLowerBodyBlend(1612, 0.5f, 0.0f, 0.0f); }},
        {male, "the animations' time", [](ModelControl& c) { c.SetAnimationTime(0.37f); }},
        {male, "the playing pose", [](ModelControl& c) { c.SetUpperBodyPose(1711, 0.0f); }},
        {male, "other equipment", [](ModelControl& c) { c.SetEquipment("tenorDrums"); }},
        {male, "nothing carried", [](ModelControl& c) { c.SetEquipment("None"); }},
        {male, "a lower-body animation", [](ModelControl& c) { c.SetAnimationLower("Kneel", 0.0f); }},
        {male, "the marching cycles again", [](ModelControl& c) { c.SetLowerBodyBlend(1620, 0.8f, 0.0f, 0.0f); }},
        {female, "other equipment", [](ModelControl& c) { c.SetEquipment("Rifle"); }},
        {female, "a lower-body animation", [](ModelControl& c) { c.SetAnimationLower("Lunge", 0.0f); }},
    };
    for (const auto& [model, what, change] : changes) {
        control.SetCurrentModel(model, 0);
        control.UpdateModelAnimation(0.1, cdz::kBodyBoth);
        ModelSetInstance* instance = control.GetModelGroup(model)->GetInstance(0);
        ASSERT_TRUE(instance && instance->GetTop()) << model;
        CallyModel* top = instance->GetTop();
        CallyModel* bottom = instance->GetBottom();
        auto pose = [&] { return std::make_pair(SkeletonPose(top), SkeletonPose(bottom)); };
        const auto before = pose();
        control.UpdateModelAnimation(0.0, cdz::kBodyBoth);
        EXPECT_EQ(pose(), before) << model << ", nothing changed before " << what;
        change(control);
        control.UpdateModelAnimation(0.0, cdz::kBodyBoth);
        const auto posed = pose();
        EXPECT_NE(posed, before) << model << ": " << what;
        top->getCalModel()->update(0.0f);
        bottom->getCalModel()->update(0.0f);
        EXPECT_EQ(pose(), posed) << model << ": " << what;
    }
}

// Every body drawn asks again for what it plays, frame after frame. Two bodies get
// the same requests and the same time steps; the mixers of the second are taken before
// each request, so that nothing asked of them can pass as already there. They must
// stand bone for bone alike after every frame: whatever a request leaves alone
// changes nothing a body shows (a body stopped mid-march included).
TEST_F(ShippedBodies, RequestsForWhatAlreadyPlaysPoseTheBodyAsWhenTheyAreMadeInFull) {
    using Request = std::function<void(ModelControl&)>;
    const Request stand = [](ModelControl& c) { c.SetAnimationLower("", 0.0f); };
    const Request march = [](ModelControl& c) { c.SetLowerBodyBlend(1610, 0.5f, 0.25f, 0.0f); };
    const Request slide = [](ModelControl& c) { c.SetLowerBodyBlend(1620, 0.8f, 0.0f, 0.0f); };
    const Request turn = [](ModelControl& c) { c.SetLowerBodyBlend(1613, 0.5f, 0.0f, 330.0f); };
    const Request kneel = [](ModelControl& c) { c.SetAnimationLower("Kneel", 0.5f); };
    const Request stopFading = [](ModelControl& c) { c.SetAnimationLower("None", 0.5f); };
    const Request drums = [](ModelControl& c) { c.SetEquipment("tenorDrums"); };
    const Request play = [](ModelControl& c) { c.SetUpperBodyPose(1711, 0.0f); };
    const struct {
        const char* what;
        std::vector<std::vector<Request>> frames;  // the requests of each frame, in order
    } cases[] = {
        {"standing", {{stand}, {stand}, {stand}, {stand}}},
        {"stopped mid-march", {{march}, {march}, {stand}, {stand}, {stand}}},
        {"marching between stops", {{stand}, {march, stand}, {march}, {stand}, {march, stand}}},
        {"a mix without a fade, again", {{slide}, {slide}, {slide, slide}, {turn}, {turn}, {slide}}},
        {"a kneel, then standing", {{kneel}, {kneel, stand}, {stand}, {stopFading}, {stand}}},
        {"equipment and pose around the stand", {{drums, stand}, {drums, stand, play}, {stand}, {drums, stand}}},
        {"the playing pose asked again", {{drums, play}, {play}, {march, play}, {play}, {stand, play}, {drums, play}}},
    };
    const wxString male = PerformerModels::kMaleModelName;
    for (const auto& [what, frames] : cases) {
        ModelControl control;
        control.NewModelInstance(male);
        control.NewModelInstance(male);
        control.LoadBodies();
        ModelGroup* group = control.GetModelGroup(male);
        ASSERT_TRUE(group->GetInstance(1) && group->GetInstance(1)->GetTop()) << what;
        for (int body = 0; body < 2; ++body) {
            control.SetCurrentModel(male, body);
            control.SetAnimationTime(0.0f);
            control.UpdateModelAnimation(0.0, cdz::kBodyBoth);
        }
        int frameIndex = 0;
        for (const std::vector<Request>& requests : frames) {
            for (int body = 0; body < 2; ++body) {
                control.SetCurrentModel(male, body);
                ModelSetInstance* instance = group->GetInstance(body);
                for (const Request& request : requests) {
                    if (body == 1) {
                        instance->GetTop()->GetMixer();
                        instance->GetBottom()->GetMixer();
                    }
                    request(control);
                    control.UpdateModelAnimation(0.0, cdz::kBodyBoth);
                }
                control.UpdateModelAnimation(1.0 / 30.0, cdz::kBodyBoth);
            }
            ModelSetInstance* asked = group->GetInstance(0);
            ModelSetInstance* made = group->GetInstance(1);
            EXPECT_EQ(SkeletonPose(asked->GetBottom()), SkeletonPose(made->GetBottom())) << what << ", frame " << frameIndex;
            EXPECT_EQ(SkeletonPose(asked->GetTop()), SkeletonPose(made->GetTop())) << what << ", frame " << frameIndex;
            EXPECT_EQ(asked->_lowerAnimation, made->_lowerAnimation) << what << ", frame " << frameIndex;
            ++frameIndex;
        }
    }
}

// Bodies in one mixer state take the bones of the first of them posed. A body whose state
// differs from the one posed before it in one thing alone (the time, a weight, what plays)
// stands as its own mixer poses it; one in the same state stands as the first, bone for bone.
TEST_F(ShippedBodies, ABodyTakesTheBonesOfAnotherOnlyInTheSameMixerState) {
    using Request = std::function<void(ModelControl&)>;
    const Request march = [](ModelControl& c) {
        c.SetLowerBodyBlend(1610, 0.5f, 0.0f, 0.0f);
        c.SetAnimationTime(0.2f);
    };
    const struct {
        const char* what;
        Request second;
        bool alike;
    } cases[] = {
        {"the same state", march, true},
        {"another time", [&march](ModelControl& c) { march(c); c.SetAnimationTime(0.3f); }, false},
        {"another weight", [](ModelControl& c) { c.SetLowerBodyBlend(1610, 0.6f, 0.0f, 0.0f); c.SetAnimationTime(0.2f); }, false},
        {"another move", [](ModelControl& c) { c.SetLowerBodyBlend(1620, 0.5f, 0.0f, 0.0f); c.SetAnimationTime(0.2f); }, false},
        {"a kneel", [](ModelControl& c) { c.SetAnimationLower("Kneel", 0.0f); }, false},
    };
    const wxString male = PerformerModels::kMaleModelName;
    for (const auto& [what, second, alike] : cases) {
        ModelControl control;
        control.NewModelInstance(male);
        control.NewModelInstance(male);
        control.LoadBodies();
        ModelGroup* group = control.GetModelGroup(male);
        ASSERT_TRUE(group->GetInstance(1) && group->GetInstance(1)->GetBottom()) << what;
        const Request* requests[2] = {&march, &second};
        for (int body = 0; body < 2; ++body) {
            control.SetCurrentModel(male, body);
            (*requests[body])(control);
            control.UpdateModelAnimation(0.0, 15);
        }
        CallyModel* first = group->GetInstance(0)->GetBottom();
        CallyModel* taker = group->GetInstance(1)->GetBottom();
        const std::vector<float> firstPose = SkeletonPose(first);
        const std::vector<float> taken = SkeletonPose(taker);
        taker->getCalModel()->getMixer()->updateSkeleton();
        const std::vector<float> own = SkeletonPose(taker);
        EXPECT_EQ(taken, own) << what;
        EXPECT_EQ(taken == firstPose, alike) << what;
    }
}

// Bodies ask for their equipment again at every draw. A guard keeps the equipment pose
// she plays through those requests; a change of equipment plays its taking pose, "Set".
TEST_F(ShippedBodies, AGuardKeepsHerEquipmentPoseThroughTheDrawsAndTakesNewEquipmentWithItsSetPose) {
    ModelControl control;
    const wxString female = PerformerModels::kFemaleModelName;
    control.NewModelInstance(female);
    control.LoadBodies();
    ModelGroup* group = control.GetModelGroup(female);
    ModelSetInstance* instance = group->GetInstance(0);
    ASSERT_TRUE(instance && instance->GetTop());
    CallyModel* top = instance->GetTop();
    // She starts with the saber: the flag, then the saber again, are changes.
    for (const char* equipment : {"Flag", "Saber"}) {
        ModelPart* part = group->FindPartByName(equipment);
        ASSERT_NE(part, nullptr) << equipment;
        const AnimationEntry* set = part->FindAnimationByName("Set");
        AnimationEntry* spin = part->FindAnimationByName("Spin");
        ASSERT_TRUE(set && spin) << equipment;
        // The shipped spin turns once; equipment of a user's own may spin on and on.
        spin->_repeat = true;
        auto draw = [&] {  // as a performer asks at every draw
            control.SetCurrentModel(female, 0);
            control.SetEquipment(equipment);
            control.UpdateModelAnimation(1.0 / 30.0, cdz::kBodyBoth);
        };
        draw();
        EXPECT_EQ(top->GetCurrentAction(), set->_animationId) << "taking the " << equipment;
        control.SetEquipmentPose("Spin", 0.0f);
        for (int frame = 0; frame < 4; ++frame) {
            draw();
            EXPECT_EQ(top->GetCurrentAction(), spin->_animationId) << equipment << ", frame " << frame;
        }
        EXPECT_EQ(instance->GetEquipmentPose(), "Spin");
    }
}

// The far bodies are skinned here rather than by Cal3D's physique: every vertex and
// normal must come out bit for bit as the physique gives it, for every mesh either
// body wears or carries, standing, marching and turning.
TEST_F(ShippedBodies, SkinningGivesThePhysiquesVerticesAndNormalsBitForBit) {
    ModelControl control;
    const wxString male = PerformerModels::kMaleModelName;
    const wxString female = PerformerModels::kFemaleModelName;
    LoadOneBodyOfEach(control);
    const struct {
        wxString model;
        const char* equipment;
        std::function<void(ModelControl&)> pose;
    } cases[] = {
        {male, "tenorDrums", [](ModelControl& c) { c.SetAnimationLower("", 0.0f); }},
        {male, "trumpet", [](ModelControl& c) { c.SetLowerBodyBlend(1614, 0.4f, 0.0f, 300.0f); }},
        {female, "Rifle", [](ModelControl& c) { c.SetLowerBodyBlend(1620, 0.7f, 0.0f, 0.0f); }},
        {female, "Flag", [](ModelControl& c) { c.SetAnimationLower("Lunge", 0.0f); }},
    };
    int submeshes = 0;
    for (const auto& [model, equipment, pose] : cases) {
        control.SetCurrentModel(model, 0);
        control.SetEquipment(equipment);
        pose(control);
        control.UpdateModelAnimation(0.37, cdz::kBodyBoth);
        ModelSetInstance* instance = control.GetModelGroup(model)->GetInstance(0);
        ASSERT_TRUE(instance && instance->GetTop()) << model;
        for (CallyModel* half : {instance->GetTop(), instance->GetBottom()}) {
            half->PoseSkeleton();
            CalModel* cal = half->getCalModel();
            for (CalMesh* mesh : cal->getVectorMesh()) {
                for (int s = 0; s < mesh->getSubmeshCount(); ++s) {
                    CalSubmesh* submesh = mesh->getSubmesh(s);
                    const size_t floats = size_t(submesh->getVertexCount()) * 6;
                    std::vector<float> ours(floats, -1.0f);
                    std::vector<float> physique(floats, -2.0f);
                    ASSERT_TRUE(CallySkinning::SkinVerticesAndNormals(*cal, *submesh, ours.data())) << model;
                    cal->getPhysique()->calculateVerticesAndNormals(submesh, physique.data(), 0);
                    EXPECT_EQ(0, std::memcmp(ours.data(), physique.data(), floats * sizeof(float)))
                        << model << " " << equipment << ", a submesh of " << mesh->getCoreMesh()->getName();
                    ++submeshes;
                }
            }
        }
    }
    EXPECT_GE(submeshes, 20);
}

// Performers seen small are drawn with coarser copies of the body halves, hats,
// plumes, the uniform's parts and equipment: each copy has its mesh's regions in the same order (so
// uniforms, drum sets and flags colour it alike) with far fewer triangles, and
// every instance carries them, for the equipment it is given too.
TEST_F(ShippedBodies, FarCopiesMatchTheirMeshesRegionForRegionWithFewerTriangles) {
    int copies = 0;
    std::map<wxString, int> saving;  // triangles the far copy saves, by the mesh's path without "_mesh.xmf"
    for (const wxString& folder : {wxString("Male01"), wxString("Female")}) {
        wxArrayString files;
        wxDir::GetAllFiles("data/" + folder, &files, "*_far_mesh.xmf", wxDIR_FILES);
        // Two halves, five hats, ten plumes, six parts (collar, sashes, shoulder wings,
        // gauntlets); the male's 25 instruments and the left cymbal, the female's saber,
        // rifle and flag up and down.
        EXPECT_GE(files.size(), folder == "Male01" ? 49u : 27u) << folder;
        for (const wxString& far : files) {
            wxString stem;
            ASSERT_TRUE(far.EndsWith("_far_mesh.xmf", &stem));
            CalCoreMeshPtr coarse = CalLoader::loadCoreMesh(std::string(far.mb_str()));
            CalCoreMeshPtr full = CalLoader::loadCoreMesh(std::string((stem + "_mesh.xmf").mb_str()));
            ASSERT_TRUE(coarse && full) << far;
            ASSERT_EQ(coarse->getCoreSubmeshCount(), full->getCoreSubmeshCount()) << far;
            int coarseFaces = 0;
            int fullFaces = 0;
            for (int s = 0; s < full->getCoreSubmeshCount(); ++s) {
                EXPECT_EQ(coarse->getCoreSubmesh(s)->getCoreMaterialThreadId(),
                          full->getCoreSubmesh(s)->getCoreMaterialThreadId()) << far << " " << s;
                EXPECT_GT(coarse->getCoreSubmesh(s)->getFaceCount(), 0) << far << " " << s;
                coarseFaces += coarse->getCoreSubmesh(s)->getFaceCount();
                fullFaces += full->getCoreSubmesh(s)->getFaceCount();
            }
            EXPECT_LE(coarseFaces * 5, fullFaces * 3) << far;  // at most 60 % of the triangles
            saving[stem] = fullFaces - coarseFaces;
            ++copies;
        }
    }
    EXPECT_GE(copies, 76);

    ModelControl control;
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.NewModelInstance(PerformerModels::kFemaleModelName);
    control.LoadBodies();
    for (const wxString& name : {PerformerModels::kMaleModelName, PerformerModels::kFemaleModelName}) {
        ModelSetInstance* instance = control.GetModelGroup(name)->GetInstance(0);
        ASSERT_TRUE(instance && instance->GetTop()) << name;
        for (CallyModel* half : {instance->GetTop(), instance->GetBottom()}) {
            EXPECT_TRUE(half->HasFarBody()) << name;
            EXPECT_LT(half->GetTriangleCount(true) * 4, half->GetTriangleCount() * 3) << name;
        }
    }
    // Equipment is drawn far with its own far copy: what drawing far saves changes with
    // what is carried by exactly what the carried meshes' copies save.
    const wxString male = PerformerModels::kMaleModelName;
    const wxString female = PerformerModels::kFemaleModelName;
    const struct {
        wxString model;
        wxString name;
        std::vector<wxString> meshes;
    } carried[] = {{male, "trumpet", {"data/Male01/trumpet"}},
                   {male, "tenorDrums", {"data/Male01/tenorDrums"}},
                   {male, "sousaphone", {"data/Male01/sousaphone"}},
                   {male, "cymbal", {"data/Male01/cymbal", "data/Male01/cymbalLeft18"}},
                   {female, "Saber", {"data/Female/guardSaber"}},
                   {female, "Rifle", {"data/Female/guardRifle"}},
                   {female, "Flag", {"data/Female/guardFlag"}}};
    std::map<wxString, int> bodySaving;
    for (const auto& [model, name, meshes] : carried) {
        ModelGroup* group = control.GetModelGroup(model);
        group->SetCurrentInstance(0);
        group->SetEquipment(name);
        CallyModel* top = group->GetInstance(0)->GetTop();
        int copiesSaving = 0;
        for (const wxString& mesh : meshes) {
            ASSERT_EQ(saving.count(mesh), 1u) << mesh;
            copiesSaving += saving[mesh];
        }
        const int others = top->GetTriangleCount() - top->GetTriangleCount(true) - copiesSaving;
        EXPECT_EQ(others, bodySaving.emplace(model, others).first->second) << name;
    }
    // So is every accessory a default uniform puts on, with the same measure.
    for (const auto& [model, folder] : {std::pair(male, wxString("Male01")), std::pair(female, wxString("Female"))}) {
        ModelGroup* group = control.GetModelGroup(model);
        wxArrayString files;
        wxDir::GetAllFiles("Uniforms/" + model, &files, "*.uni", wxDIR_FILES);
        std::map<int, wxString> othersByUniform;
        for (const wxString& file : files) {
            std::unique_ptr<Uniform> loaded = group->LoadUniform(wxFileName(file));
            ASSERT_TRUE(loaded) << file;
            Uniform* uniform = group->GetUniform(loaded->GetName());
            if (uniform == nullptr) {
                uniform = group->AddActiveUniform(std::move(loaded));
            }
            ASSERT_NE(uniform, nullptr) << file;
            group->SetUniform(0, uniform);
            CallyModel* top = group->GetInstance(0)->GetTop();
            int copiesSaving = 0;
            for (const wxString& mesh : uniform->GetAccessories()) {
                wxString stem;
                ASSERT_TRUE(mesh.EndsWith("_mesh.xmf", &stem)) << file << " " << mesh;
                stem = "data/" + folder + "/" + stem;
                ASSERT_EQ(saving.count(stem), 1u) << file << " " << stem;
                copiesSaving += saving[stem];
            }
            const int others = top->GetTriangleCount() - top->GetTriangleCount(true) - copiesSaving;
            othersByUniform.emplace(others, file);
        }
        EXPECT_GE(files.size(), 5u) << model;
        EXPECT_EQ(othersByUniform.size(), 1u) << model << ": " << othersByUniform.rbegin()->second;
    }
}

namespace {
// What a body's attached meshes hold: per mesh its core mesh, per submesh its material and faces.
struct WornMesh {
    const CalCoreMesh* core;
    std::vector<int> materials;
    std::vector<std::vector<CalIndex>> faces;
    bool operator==(const WornMesh&) const = default;
};
std::vector<WornMesh> WornMeshes(CallyModel* model) {
    std::vector<WornMesh> worn;
    for (CalMesh* mesh : model->getCalModel()->getVectorMesh()) {
        WornMesh& entry = worn.emplace_back(WornMesh{mesh->getCoreMesh(), {}, {}});
        for (int s = 0; s < mesh->getSubmeshCount(); ++s) {
            CalSubmesh* submesh = mesh->getSubmesh(s);
            entry.materials.push_back(submesh->getCoreMaterialId());
            std::vector<CalIndex>& faces = entry.faces.emplace_back(size_t(submesh->getFaceCount()) * 3);
            submesh->getFaces(faces.data());
        }
    }
    return worn;
}
}  // namespace

// Accessories one body takes off are put on by the next body that wears them, and
// that body wears them as one given new meshes does, whichever uniform came before.
TEST_F(ShippedBodies, AccessoriesTakenOffDressTheNextBodyAsNewOnesWould) {
    ModelControl control;
    const wxString male = PerformerModels::kMaleModelName;
    for (int i = 0; i < 4; ++i) {
        control.NewModelInstance(male);
    }
    control.LoadBodies();
    ModelGroup* group = control.GetModelGroup(male);
    ASSERT_TRUE(group && group->HasCoreModels());
    // Installed uniforms, whether or not the user's uniforms folder has them.
    auto wear = [group](const char* name) {
        return group->AddActiveUniform(group->LoadUniform(wxFileName("Uniforms/" + group->GetName() + "/" + name + ".uni")));
    };
    Uniform* crimson = wear("Crimson");
    Uniform* cadenzia = wear("Cadenzia");
    ASSERT_TRUE(crimson && cadenzia);
    ASSERT_FALSE(crimson->GetAccessories().empty());
    for (int i = 0; i < 4; ++i) {
        group->SetUniform(i, cadenzia);
    }
    // Body 0 wears Crimson and goes back: its accessories are kept for others.
    group->SetUniform(0, crimson);
    CalModel* first = group->GetInstance(0)->GetTop()->getCalModel();
    const std::vector<CalMesh*> wearing = first->getVectorMesh();
    group->SetUniform(0, cadenzia);
    std::vector<CalMesh*> takenOff;
    for (CalMesh* mesh : wearing) {
        if (std::find(first->getVectorMesh().begin(), first->getVectorMesh().end(), mesh) == first->getVectorMesh().end()) {
            takenOff.push_back(mesh);
        }
    }
    EXPECT_EQ(takenOff.size(), crimson->GetAccessories().size());
    const std::vector<WornMesh> plain = WornMeshes(group->GetInstance(0)->GetTop());
    EXPECT_EQ(plain, WornMeshes(group->GetInstance(3)->GetTop()));
    // Body 1 puts on body 0's meshes, body 2 (none left) new ones: both the same.
    group->SetUniform(1, crimson);
    group->SetUniform(2, crimson);
    CalModel* second = group->GetInstance(1)->GetTop()->getCalModel();
    for (CalMesh* mesh : takenOff) {
        EXPECT_NE(std::find(second->getVectorMesh().begin(), second->getVectorMesh().end(), mesh),
                  second->getVectorMesh().end());
    }
    const std::vector<WornMesh> dressed = WornMeshes(group->GetInstance(2)->GetTop());
    EXPECT_GT(dressed.size(), plain.size());
    EXPECT_EQ(WornMeshes(group->GetInstance(1)->GetTop()), dressed);
    EXPECT_EQ(group->GetInstance(1)->GetTop()->GetTriangleCount(true), group->GetInstance(2)->GetTop()->GetTriangleCount(true));
    // And back: Cadenzia's meshes are reused the same way.
    group->SetUniform(1, cadenzia);
    EXPECT_EQ(WornMeshes(group->GetInstance(1)->GetTop()), plain);
}

namespace {
// The hats and plumes a body's upper half shows, by core mesh name ("plume@hat" for a plume
// seated on a hat).
std::set<std::string> HatsAndPlumesShown(const ModelGroup& group, CallyModel* top) {
    std::set<std::string> shown;
    for (CalMesh* mesh : top->getCalModel()->getVectorMesh()) {
        const std::string name = mesh->getCoreMesh()->getName();
        const ModelPart* part = group.FindPartByMesh(wxString::FromUTF8(name));
        if (name.find('@') != std::string::npos ||
            (part != nullptr && (part->_accessory == "Head" || part->_accessory == "Plume"))) {
            shown.insert(name);
        }
    }
    return shown;
}

// What the uniform shows of them: its hat, with its plume seated on it (no plume without a hat).
std::set<std::string> HatAndPlumeOf(const ModelGroup& group, const Uniform& uniform) {
    const ModelPart* hat = nullptr;
    const ModelPart* plume = nullptr;
    for (const wxString& mesh : uniform.GetAccessories()) {
        const ModelPart* part = group.FindPartByMesh(mesh);
        hat = part != nullptr && part->_accessory == "Head" ? part : hat;
        plume = part != nullptr && part->_accessory == "Plume" ? part : plume;
    }
    std::set<std::string> shown;
    if (hat != nullptr) {
        shown.insert(hat->_mesh.utf8_string());
        if (plume != nullptr) {
            shown.insert((plume->_mesh + "@" + hat->_mesh).utf8_string());
        }
    }
    return shown;
}

// Every uniform installed for the model, active in its group (the one of each name).
std::vector<Uniform*> InstalledUniforms(ModelGroup& group) {
    std::vector<Uniform*> uniforms;
    for (const char* name : {"Cadenzia", "Crimson", "Emerald", "Goldenrod", "Royal"}) {
        const int id = group.FindActiveUniformId(name);
        uniforms.push_back(id != -1 ? group.GetActiveUniform(id)
                                    : group.AddActiveUniform(group.LoadUniform(
                                          wxFileName("Uniforms/" + group.GetName() + "/" + name + ".uni"))));
    }
    return uniforms;
}
}  // namespace

// A body given another uniform at a count (by name, as playback gives it) puts it on when it
// is next taken: the uniform's hat with the uniform's plume seated on that hat and no other,
// on either model and after whichever uniform it wore, just as a body dressed at once.
TEST_F(ShippedBodies, ABodyGivenAUniformAtACountShowsItsPlumeOnItsHatWhenNextTaken) {
    ModelControl control;
    PerformerModels& models = control;
    const std::vector<wxString> bodies = {PerformerModels::kMaleModelName, PerformerModels::kFemaleModelName};
    for (const wxString& model : bodies) {
        control.NewModelInstance(model);
        control.NewModelInstance(model);
    }
    control.LoadBodies();
    for (const wxString& model : bodies) {
        ModelGroup* group = control.GetModelGroup(model);
        ASSERT_TRUE(group && group->HasCoreModels()) << model;
        const std::vector<Uniform*> uniforms = InstalledUniforms(*group);
        ASSERT_EQ(std::count(uniforms.begin(), uniforms.end(), nullptr), 0) << model;
        for (Uniform* before : uniforms) {
            for (Uniform* after : uniforms) {
                group->SetUniform(0, before);
                group->SetUniform(1, before);
                models.SetUniformByName(model, 0, after->GetName());
                group->SetUniform(1, after);
                const std::string what = (model + ": " + before->GetName() + " to " + after->GetName()).utf8_string();
                ModelSetInstance* changed = group->GetInstance(0);
                ModelSetInstance* dressed = group->GetInstance(1);
                EXPECT_EQ(changed->_uniformId, after->GetId()) << what;
                EXPECT_EQ(HatsAndPlumesShown(*group, changed->GetTop()), HatAndPlumeOf(*group, *after)) << what;
                EXPECT_EQ(WornMeshes(changed->GetTop()), WornMeshes(dressed->GetTop())) << what;
                EXPECT_EQ(WornMeshes(changed->GetBottom()), WornMeshes(dressed->GetBottom())) << what;
            }
        }
    }
}

// Whatever is done to a body between its change of uniform at a count and its taking (posed,
// given other equipment, changed again, a hat put on or taken off by hand), it then wears what
// a body given the uniform at once and then treated alike wears.
TEST_F(ShippedBodies, WhatIsDoneToABodyBeforeItPutsOnItsNewUniformIsDoneAsAfter) {
    ModelControl control;
    PerformerModels& models = control;
    const wxString male = PerformerModels::kMaleModelName;
    const wxString female = PerformerModels::kFemaleModelName;
    for (const wxString& model : {male, female}) {
        control.NewModelInstance(model);
        control.NewModelInstance(model);
    }
    control.LoadBodies();
    for (const wxString& model : {male, female}) {
        ModelGroup* group = control.GetModelGroup(model);
        ASSERT_TRUE(group && group->HasCoreModels()) << model;
        const std::vector<Uniform*> uniforms = InstalledUniforms(*group);
        ASSERT_EQ(std::count(uniforms.begin(), uniforms.end(), nullptr), 0) << model;
    }
    // Body 0 of the model is given its uniforms at a count (by name), body 1 at once.
    using Change = std::function<void(const char* uniform)>;
    using Between = std::function<void(ModelControl&, ModelGroup&, const Change&)>;
    auto part = [](ModelGroup& group, const char* mesh) { return group.FindPartByMesh(mesh); };
    const struct {
        const char* what;
        wxString model;
        Between between;
    } cases[] = {
        {"nothing", male, [](ModelControl&, ModelGroup&, const Change&) {}},
        {"posed and stepped", male,
         [](ModelControl& c, ModelGroup&, const Change&) {
             c.SetUpperBodyPose(3, 0.0f);
             c.SetLowerBodyBlend(1614, 0.4f, 0.0f, 0.0f);
             c.UpdateModelAnimation(0.4, cdz::kBodyBoth);
         }},
        {"given other equipment", male, [](ModelControl& c, ModelGroup&, const Change&) { c.SetEquipment("tenorDrums"); }},
        {"a guard given her flag and its pose", female,
         [](ModelControl& c, ModelGroup&, const Change&) {
             c.SetEquipment("Flag");
             c.SetEquipmentPose("Set", 0.0f);
         }},
        {"changed back", male, [](ModelControl&, ModelGroup&, const Change& change) { change("Cadenzia"); }},
        {"changed on", female, [](ModelControl&, ModelGroup&, const Change& change) { change("Royal"); }},
        {"a hat put on by hand", male,
         [part](ModelControl& c, ModelGroup& g, const Change&) { c.AttachPart(part(g, "Helmet_mesh.xmf")); }},
        {"its hat taken off by hand", male,
         [part](ModelControl& c, ModelGroup& g, const Change&) { c.DetachPart(part(g, "Busby_mesh.xmf")); }},
    };
    for (const auto& [what, model, between] : cases) {
        ModelGroup* group = control.GetModelGroup(model);
        for (int body : {0, 1}) {
            const Change change = [&, body](const char* uniform) {
                if (body == 0) {
                    models.SetUniformByName(model, body, uniform);
                } else {
                    group->SetUniform(body, group->GetUniform(uniform));
                }
                control.SetCurrentModel(model, body);
            };
            group->SetUniform(body, group->GetUniform("Cadenzia"));
            change("Crimson");
            between(control, *group, change);
        }
        ModelSetInstance* changed = group->GetInstance(0);
        ModelSetInstance* dressed = group->GetInstance(1);
        EXPECT_EQ(changed->_uniformId, dressed->_uniformId) << what;
        EXPECT_EQ(HatsAndPlumesShown(*group, changed->GetTop()), HatsAndPlumesShown(*group, dressed->GetTop())) << what;
        EXPECT_EQ(WornMeshes(changed->GetTop()), WornMeshes(dressed->GetTop())) << what;
        EXPECT_EQ(WornMeshes(changed->GetBottom()), WornMeshes(dressed->GetBottom())) << what;
    }
}

// Playback records its steps once for every body, and a body takes them when it is read.
// The same playback, run twice: once with every body updated at every step (the male by
// Cal3D's own update, the guard, playing an action that ends on the way, as the model
// control updates her), once with the steps recorded and the bodies read only now and
// then. At each reading both must stand bone for bone alike, through fades, restarts of
// the walk, changes of pose and of the mix, and the action's end.
TEST_F(ShippedBodies, ABodyReadAfterPlaybackStepsStandsAsOneUpdatedAtEveryStep) {
    const wxString male = PerformerModels::kMaleModelName;
    const wxString female = PerformerModels::kFemaleModelName;
    using Op = std::function<void(ModelControl&)>;
    const Op start = [&](ModelControl& c) {
        c.SetCurrentModel(male, 0);
        c.SetLowerBodyBlend(1610, 0.5f, 0.25f, 0.0f);
        c.SetAnimationTimeFactor(1.1f);
        c.SetAnimationTime(0.0f);
        c.SetCurrentModel(female, 0);
        c.SetEquipment("Flag");
        c.SetLowerBodyBlend(1620, 0.7f, 0.25f, 0.0f);
        c.SetEquipmentPose("Spin", 0.0f);
    };
    const Op restart = [&](ModelControl& c) {
        for (const wxString& model : {male, female}) {
            c.SetCurrentModel(model, 0);
            c.SetAnimationTimeFactor(1.0f);
            c.SetAnimationTime(0.5f);
            c.SetAnimationTimeFactor(0.9f);
        }
    };
    // As playback restarts the walk: the time first, so that the steps owed are not timed.
    const Op restartTimeFirst = [&](ModelControl& c) {
        for (const wxString& model : {male, female}) {
            c.SetCurrentModel(model, 0);
            c.SetAnimationTime(0.5f);
            c.SetAnimationTimeFactor(1.2f);
        }
    };
    const Op play = [&](ModelControl& c) {
        c.SetCurrentModel(male, 0);
        c.SetUpperBodyPose(1711, 0.0f);
    };
    const Op turn = [&](ModelControl& c) {
        c.SetCurrentModel(male, 0);
        c.SetLowerBodyBlend(1613, 0.3f, 0.25f, 330.0f);
    };
    // Each phase: what changes, the steps after it, and whether the bodies are read then.
    const struct {
        Op op;
        int steps;
        bool read;
    } phases[] = {{start, 40, true}, {restart, 30, false}, {restartTimeFirst, 20, false}, {play, 25, true},
                  {turn, 7, false},  {restartTimeFirst, 12, false}, {restart, 200, false}, {play, 3, true},
                  {turn, 60, true}};
    using Pose = std::vector<std::vector<float>>;
    auto run = [&](bool recorded) {
        ModelControl control;
        LoadOneBodyOfEach(control);
        ModelSetInstance* guard = control.GetModelGroup(female)->GetInstance(0);
        ModelSetInstance* man = control.GetModelGroup(male)->GetInstance(0);
        EXPECT_TRUE(guard && guard->GetTop() && man && man->GetTop());
        if (!guard || !guard->GetTop() || !man || !man->GetTop()) {
            return std::vector<Pose>();
        }
        std::vector<Pose> readings;
        int step = 0;
        for (const auto& phase : phases) {
            phase.op(control);
            for (int i = 0; i < phase.steps; ++i, ++step) {
                const double seconds = step % 3 == 0 ? 0.016 : 0.017;
                if (recorded) {
                    control.StepModelAnimations(seconds);
                } else {
                    man->GetTop()->getCalModel()->update(float(seconds));
                    man->GetBottom()->getCalModel()->update(float(seconds));
                    control.SetCurrentModel(female, 0);
                    control.UpdateModelAnimation(seconds, cdz::kBodyBoth);
                }
            }
            if (phase.read) {
                readings.push_back({SkeletonPose(man->GetTop()), SkeletonPose(man->GetBottom()),
                                    SkeletonPose(guard->GetTop()), SkeletonPose(guard->GetBottom())});
            }
        }
        EXPECT_TRUE(guard->_actions.empty()) << "the spin has ended";
        control.CatchUpModelAnimations();
        EXPECT_EQ(CallyModel::GetRecordedStepCount(), 0u);
        return readings;
    };
    const std::vector<Pose> updated = run(false);
    const std::vector<Pose> recorded = run(true);
    ASSERT_EQ(updated.size(), recorded.size());
    for (std::size_t r = 0; r < updated.size(); ++r) {
        const char* halves[] = {"his top", "his bottom", "her top", "her bottom"};
        for (std::size_t h = 0; h < 4; ++h) {
            EXPECT_EQ(updated[r][h], recorded[r][h]) << halves[h] << ", reading " << r;
        }
    }
}

// The first frame that draws far bodies in their textures makes each textured part's colours then,
// in the middle of the frame's batch, while bodies share their skinning and poses: that frame
// shows every body as the next frame does, each in its own pose.
TEST_F(ShippedBodies, FarBodiesFirstDrawnInTheirTexturesLookAsInTheNextFrame) {
    cdz::test::GLTestWindow window(300, 300);
    ASSERT_TRUE(window.IsReady());
    const wxString male = PerformerModels::kMaleModelName;
    ModelControl control;
    const float times[] = {0.0f, 0.4f, 0.0f, 0.25f};
    for (size_t i = 0; i < std::size(times); ++i) {
        control.NewModelInstance(male);
    }
    control.LoadBodies();
    for (size_t i = 0; i < std::size(times); ++i) {
        control.SetCurrentModel(male, int(i));
        control.SetLowerBodyBlend(1610, 0.0f, 0.0f, 0.0f);
        control.SetAnimationTime(times[i]);
        control.UpdateModelAnimation(0.0, 15);
    }
    CallyModel::SetFarBodyPixels(1e9f);
    // The bodies side by side, seen from the front.
    auto frame = [&] {
        glViewport(0, 0, 300, 300);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -0.3, 1.7, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        CallyModel::BeginFarBatch();
        for (size_t i = 0; i < std::size(times); ++i) {
            control.SetCurrentModel(male, int(i));
            glPushMatrix();
            glTranslatef(-0.75f + 0.5f * float(i), 0.0f, 0.0f);
            control.RenderCurrentModelTop(false);
            control.RenderCurrentModelBottom(false);
            glPopMatrix();
        }
        CallyModel::EndFarBatch();
        glFinish();
        std::vector<unsigned char> pixels(300 * 300 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 300, 300, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const std::vector<unsigned char> first = frame();
    const std::vector<unsigned char> next = frame();
    CallyModel::SetFarBodyPixels(CallyModel::kFarBodyPixels);
    EXPECT_TRUE(first == next);
    EXPECT_GT(std::count_if(next.begin(), next.end(), [](unsigned char value) { return value != 0; }), 1000);
}
