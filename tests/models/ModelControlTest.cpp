/*
 * Drives ModelControl on the small set of model files that CalFixture provides, from recording
 * performers to posing, equipping and colouring them. NewModelInstance records a performer,
 * LoadBodies then gives the recorded instances their top and bottom CallyModel, and tests read the
 * result back through the cal3d objects behind these. Log output is checked with LogCapture, which
 * has to exist before the call whose messages count. Tests with missing or damaged files change
 * them after the CalFixture is made and before the ModelControl is.
 */
#include "CalFixture.h"
#include "support/LogCapture.h"
#include "foundation/BodyPart.h"
#include "foundation/GlobalSettings.h"
#include "models/CallyModel.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"

#include <cal3d/cal3d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// The core animations the lower body's mixer now cycles with a weight above 0.
std::set<int> CyclingAnimations(CallyModel* model) {
    // The mixer gives a blend its new weight during an update, so one is needed before the weights
    // are read; the step is tiny so that the animations hardly move.
    model->update(0.0001);
    std::set<int> ids;
    CalCoreModel* core = model->GetCoreModel();
    for (CalAnimationCycle* cycle : model->getCalModel()->getMixer()->getAnimationCycle()) {
        // A cycle can still be in the mixer's list with no weight left, and then it adds nothing
        // to the pose.
        if (cycle->getWeight() <= 0.0f) {
            continue;
        }
        // A cycle knows its core animation but not the id, so the id is found by comparing
        // pointers with the core model's list.
        for (int id = 0; id < core->getCoreAnimationCount(); ++id) {
            if (core->getCoreAnimation(id) == cycle->getCoreAnimation()) {
                ids.insert(id);
            }
        }
    }
    return ids;
}

// Height of bone 1, the foot, in model space. The skeleton is posed first, so that the bone
// reflects the animation's present time.
float FootHeight(CallyModel* model) {
    model->PoseSkeleton();
    return model->getCalModel()->getSkeleton()->getBone(1)->getTranslationAbsolute().z;
}

// The member order matters: fixture is built before control and destroyed after it, so the model
// files are in place for as long as control lives.
class ModelControlFixture : public ::testing::Test {
protected:
    cdz::test::CalFixture fixture;
    ModelControl control;
};

TEST_F(ModelControlFixture, InstancesAreRecordsUntilTheBodiesLoad) {
    // Indices count up within each group: the males get 0 and 1, the first female starts at 0
    // again, and Robot becomes male number 2.
    EXPECT_EQ(control.NewModelInstance(PerformerModels::kMaleModelName), 0);
    EXPECT_EQ(control.NewModelInstance(PerformerModels::kMaleModelName), 1);
    EXPECT_EQ(control.NewModelInstance(PerformerModels::kFemaleModelName), 0);
    // An unknown model takes the first group built.
    EXPECT_EQ(control.NewModelInstance("Robot"), 2);
    EXPECT_FALSE(control.AreBodiesLoaded());
    EXPECT_FALSE(control.CanRenderCurrentModel());
    VECTOR3 bottomRoot;
    VECTOR3 topRoot;
    EXPECT_FALSE(control.GetRootBones(bottomRoot, topRoot)) << "no body yet";

    control.LoadBodies();
    ModelGroup* male = control.GetModelGroup(PerformerModels::kMaleModelName);
    ModelGroup* female = control.GetModelGroup(PerformerModels::kFemaleModelName);
    ASSERT_TRUE(male && female && male->HasCoreModels() && female->HasCoreModels());
    // Two males asked for by name and the Robot that joined their group.
    EXPECT_EQ(male->GetInstanceCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(male->GetInstance(i)->GetTop(), nullptr);
        EXPECT_EQ(male->GetInstance(i)->GetEquipmentName(), "trumpet");
        // The trumpet's mesh is attached beside the body.
        EXPECT_NE(male->GetInstance(i)->GetTop()->getCalModel()->getMesh(male->FindPartByName("trumpet")->_meshId),
                  nullptr);
    }
    // Every instance wears the default uniform: its material set binds the body's thread.
    ASSERT_GT(male->GetDefaultUniformId(), 0);
    EXPECT_EQ(male->GetInstance(0)->_uniformId, male->GetDefaultUniformId());
    // Cal3d answers -1 for a thread or set it does not know, so 0 or more proves that the uniform
    // has a material for thread 0.
    EXPECT_GE(male->GetCoreModelTop()->getCoreMaterialId(0, male->GetDefaultUniformId()), 0);
    EXPECT_EQ(female->GetInstance(0)->GetEquipmentName(), "Saber");
    EXPECT_EQ(female->GetInstance(0)->GetLowerAnimationName(), "None");
    control.SetCurrentModel(PerformerModels::kFemaleModelName, 0);
    EXPECT_TRUE(control.CanRenderCurrentModel());
    // The halves' root bones as posed, at the models' scale.
    ASSERT_TRUE(control.GetRootBones(bottomRoot, topRoot));
    for (const auto& [root, core] : {std::pair{bottomRoot, female->GetCoreModelBottom()},
                                     std::pair{topRoot, female->GetCoreModelTop()}}) {
        // A root bone has no parent, so its resting translation can be compared directly with the
        // posed position.
        const CalVector& rest = core->getCoreSkeleton()->getCoreBone(0)->getTranslation();
        EXPECT_NEAR(root[0], rest.x, 1e-6f);
        EXPECT_NEAR(root[1], rest.y, 1e-6f);
        EXPECT_NEAR(root[2], rest.z, 1e-6f);
    }
}

TEST_F(ModelControlFixture, PartsThreadsAndAnimationsAreRecorded) {
    // LoadBodies is not called here: the group has its core models already, and the parts and
    // animations are looked up in those.
    ModelGroup* male = control.GetModelGroup(PerformerModels::kMaleModelName);
    ASSERT_TRUE(male && male->HasCoreModels());
    ModelPart* trumpet = male->FindPartByName("trumpet");
    ModelPart* saber = male->FindPartByMesh("saber_mesh.xmf");
    ASSERT_TRUE(trumpet && saber);
    EXPECT_EQ(trumpet->_id, 1801);
    EXPECT_EQ(trumpet->_meshId, male->GetCoreModelTop()->getCoreMeshId("trumpet_mesh.xmf"));
    EXPECT_EQ(trumpet->_submeshId, 0);
    EXPECT_EQ(male->GetEquipmentPartName(), "trumpet");
    ASSERT_EQ(saber->_animations.size(), 1u);
    EXPECT_TRUE(saber->_animations[0]._repeat);
    EXPECT_EQ(saber->_animations[0]._animationId, male->GetCoreModelTop()->getCoreAnimationId("saberSet.xaf"));
    // Lower-body animation files are relative to the data folder, not to LowerBody.
    const auto& lower = male->GetLowerBodyAnimationTable();
    // Checked first because at() throws on a missing key.
    ASSERT_EQ(lower.count("Kneel"), 1u);
    // The motion types tested below use animations 0 to 23, so a named animation gets an id from
    // 24 up.
    EXPECT_GE(lower.at("Kneel")._animationId, 24);
    EXPECT_FLOAT_EQ(lower.at("Kneel")._fadeIn, 0.25f);
}

TEST_F(ModelControlFixture, MotionTypesBlendTheCyclesOfTheirSlots) {
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.LoadBodies();
    CallyModel* bottom = control.GetCurrentInstance()->GetBottom();
    struct Case {
        int type;
        std::set<int> slots;
    };
    // Neighbouring types share the slot where they meet: 1610 blends 1 and 2, 1611 goes on with 2
    // and 3. Type 1619 lies between two known ranges and cycles nothing.
    const Case cases[] = {
        {0, {0}},
        {1610, {1, 2}},
        {1611, {2, 3}},
        {1612, {4, 5}},
        {1613, {1, 9, 6}},
        {1614, {9, 10, 6, 7}},
        {1615, {10, 11, 7, 8}},
        {1616, {1, 12, 6}},
        {1617, {12, 13, 6, 7}},
        {1618, {13, 14, 7, 8}},
        {1619, {}},
        {1620, {1, 15}},
        {1621, {15, 16}},
        {1622, {16, 17}},
        {1623, {1, 18, 15}},
        {1624, {18, 19, 15, 16}},
        {1625, {19, 20, 16, 17}},
        {1626, {1, 21, 15}},
        {1627, {21, 22, 15, 16}},
        {1628, {22, 23, 16, 17}},
    };
    // All four weights are above 0, since a slot with weight 0 would be skipped by
    // CyclingAnimations and be missing from the set.
    const float weights[4] = {0.25f, 0.25f, 0.25f, 0.25f};
    for (const Case& c : cases) {
        // The same body runs through the whole table, so each step also checks that the slots of
        // the type before have stopped. The delay of 0 lets the weights change within the one
        // short update.
        bottom->setMotionBlend(weights, c.type, 0.0f);
        EXPECT_EQ(CyclingAnimations(bottom), c.slots) << c.type;
        EXPECT_EQ(bottom->GetLastBlendType(), c.type);
    }
}

TEST(ModelControlWeights, AngleSectorsScaleOnePair) {
    struct Case {
        int type;
        float blend, angle;
        float w[4];
    };
    // Each pair starts as 1 - blend and blend, and the angle's distance from the sector's edge,
    // over 45 degrees, scales one pair. For 1616 at 30 degrees the first pair is 0.5 * 30 / 45 =
    // 0.3333; at 60 the second pair shrinks instead, by (90 - 60) / 45. For 1613 at 350 degrees it
    // is (360 - 350) / 45 = 0.2222, and at 315 both are full. Types 1620 and 100 ignore the angle
    // and leave the second pair at 0.
    const Case cases[] = {
        {1616, 0.5f, 30.0f, {0.3333f, 0.3333f, 0.5f, 0.5f}}, {1616, 0.5f, 60.0f, {0.5f, 0.5f, 0.3333f, 0.3333f}},
        {1613, 1.0f, 315.0f, {0.0f, 1.0f, 0.0f, 1.0f}},      {1613, 1.0f, 350.0f, {0.0f, 0.2222f, 0.0f, 1.0f}},
        {1620, 0.25f, 77.0f, {0.75f, 0.25f, 0.0f, 0.0f}},    {100, 0.25f, 200.0f, {0.75f, 0.25f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        float w[4];
        ModelControl::ComputeLowerBodyWeights(c.type, c.blend, c.angle, w);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(w[i], c.w[i], 1e-4f) << c.type << " " << c.angle << " w" << i;
        }
    }
}

TEST_F(ModelControlFixture, MarchingFeetRiseAndFallOncePerTwoCountsOfTheClock) {
    GlobalSettings::Instance()->SetAnimationEnabled(true);
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.LoadBodies();
    control.SetCurrentModel(PerformerModels::kMaleModelName, 0);
    // Forward march at 144 beats a minute: playback's time factor is tempo / 120.
    const double tempo = 144.0;
    // One count lasts 60 / 144 = 0.4167 seconds. Times the factor 144 / 120 = 1.2 that is 0.5
    // seconds of animation, so the cycle is at its middle on odd counts and back at its start on
    // even ones.
    const double count = 60.0 / tempo;
    // Type 1610 mixes slots 1 and 2; a blend of 0 puts the whole weight on slot 1, whose lift is
    // measured below.
    control.SetLowerBodyBlend(1610, 0.0f, 0.0f, 0.0f);
    control.SetAnimationTimeFactor(static_cast<float>(tempo / 120.0));
    control.SetAnimationTime(0.0f);
    // A step of no length brings the blend into force before the resting height is taken.
    control.UpdateModelAnimation(0.0, cdz::kBodyBoth);
    CallyModel* bottom = control.GetCurrentInstance()->GetBottom();
    const float rest = FootHeight(bottom);
    // Frames of uneven length, as a real clock gives them; sampled at every count.
    const double frames[] = {0.013, 0.021, 0.017, 0.009};
    double clock = 0.0;
    int frame = 0;
    for (int c = 1; c <= 6; ++c) {
        // The margin of 1e-9 absorbs rounding in the summed clock, which could otherwise ask for
        // one more, vanishingly small step.
        while (clock + 1e-9 < c * count) {
            // The last frame is cut so that the clock lands on the count. In the first count 27
            // whole frames make 0.411 seconds, and the 28th is shortened from 0.009 to about
            // 0.0057.
            const double step = std::min(frames[frame++ % 4], c * count - clock);
            control.UpdateModelAnimation(step, cdz::kBodyBoth);
            clock += step;
        }
        const float lift = FootHeight(bottom) - rest;
        if (c % 2 == 1) {
            // Slot 1's cycle lifts the foot by 6 units at its middle, scaled to the field.
            EXPECT_NEAR(lift, 6.0f * 0.0033f, 1e-4f) << "count " << c;
        } else {
            EXPECT_NEAR(lift, 0.0f, 1e-4f) << "count " << c;
        }
    }
}

TEST_F(ModelControlFixture, LowerBodyAnimationPlaysOnceAndUnknownNamesAreLogged) {
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.LoadBodies();
    ModelGroup* male = control.GetCurrentGroup();
    EXPECT_TRUE(male->SetAnimationLower("Kneel", 0.1f));
    // Asking again for the animation already set returns false, so it is not started a second
    // time.
    EXPECT_FALSE(male->SetAnimationLower("Kneel", 0.1f));
    // An empty name ends the animation, and the instance then reports None.
    EXPECT_TRUE(male->SetAnimationLower("", 0.1f));
    EXPECT_EQ(male->GetCurrentInstance()->GetLowerAnimationName(), "None");
    cdz::test::LogCapture log;
    EXPECT_FALSE(male->SetAnimationLower("Moonwalk", 0.1f));
    // Refused again, but the name has been logged once and the second request adds no line.
    EXPECT_FALSE(male->SetAnimationLower("Moonwalk", 0.1f));
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("Moonwalk") != std::string::npos; }),
              1);
}

TEST_F(ModelControlFixture, DeletingAnInstanceMovesTheLaterOnesDown) {
    for (int i = 0; i < 3; ++i) {
        control.NewModelInstance(PerformerModels::kMaleModelName);
    }
    control.LoadBodies();
    ModelGroup* male = control.GetCurrentGroup();
    // Kept as a pointer, to show that the same object moves from index 2 to index 1 and is not
    // built anew.
    ModelSetInstance* third = male->GetInstance(2);
    male->DeleteModelSetInstance(1);
    EXPECT_EQ(male->GetInstance(1), third);
    // Two instances are left, with indices 0 and 1, so neither 3 nor -1 exists and both calls
    // change nothing.
    male->DeleteModelSetInstance(3);
    male->DeleteModelSetInstance(-1);
    EXPECT_EQ(male->GetInstanceCount(), 2);
}

TEST_F(ModelControlFixture, EquipmentSwapsTheInstrumentMesh) {
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.LoadBodies();
    ModelGroup* male = control.GetCurrentGroup();
    CallyModel* top = male->GetCurrentInstance()->GetTop();
    // The id is kept because the mesh is looked up again after it has been taken off.
    const int trumpetMesh = male->FindPartByName("trumpet")->_meshId;
    ASSERT_NE(top->getCalModel()->getMesh(trumpetMesh), nullptr);
    male->SetEquipment("None");
    EXPECT_EQ(top->getCalModel()->getMesh(trumpetMesh), nullptr);
    EXPECT_EQ(top->GetAnimationId(0), 0);
    EXPECT_EQ(top->GetEquipment(), "");
    cdz::test::LogCapture log;
    male->SetEquipment("kazoo");
    EXPECT_TRUE(log.Contains("ModelGroup::SetEquipment kazoo type does not exist"));
    // The unknown name is logged as an error of the request, yet the instance still records it.
    EXPECT_EQ(male->GetCurrentInstance()->GetEquipmentName(), "kazoo");
}

// A body of either kind carrying nothing ("None", as guard members without equipment are
// asked for at every draw) puts its equipment away without a fault to log.
TEST_F(ModelControlFixture, CarryingNothingPutsTheEquipmentAwayQuietly) {
    control.NewModelInstance(PerformerModels::kMaleModelName);
    control.NewModelInstance(PerformerModels::kFemaleModelName);
    control.LoadBodies();
    for (const auto& [model, equipment] : {std::pair{PerformerModels::kMaleModelName, "trumpet"},
                                           std::pair{PerformerModels::kFemaleModelName, "Saber"}}) {
        control.SetCurrentModel(model, 0);
        ModelGroup* group = control.GetCurrentGroup();
        ASSERT_NE(group, nullptr) << model;
        CallyModel* top = group->GetCurrentInstance()->GetTop();
        ASSERT_NE(top, nullptr) << model;
        // Something has to be carried first, or putting it away would have nothing to do.
        group->SetEquipment(equipment);
        EXPECT_FALSE(top->GetEquipment().empty()) << model;
        // Capturing starts after the equipment is in hand, so messages from picking it up do not
        // count.
        cdz::test::LogCapture log;
        // The first call takes the equipment off; the later ones find the hands empty and must be
        // as quiet.
        for (int draw = 0; draw < 3; ++draw) group->SetEquipment("None");
        group->SetEquipment("");
        EXPECT_TRUE(top->GetEquipment().empty()) << model;
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << model << "\n" << log.Lines(wxLOG_Error);
    }
}

// Damaged copies of the body's files: the body is not loaded, the performers
// stay records (drawn as markers), and nothing crashes.
struct Damage {
    // The text replaces the whole content of file, except for the marker <remove>, which deletes
    // the file.
    const char* name;
    const char* file;
    std::string text;
};

// Has no ModelControl member, unlike ModelControlFixture, because the files must be damaged before
// one is built.
class ModelControlDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(ModelControlDamaged, LeavesTheBodyUnloadedWithoutACrash) {
    cdz::test::CalFixture fixture;
    if (GetParam().text == "<remove>") {
        std::filesystem::remove(GetParam().file);
    } else {
        cdz::test::CalFixture::Write(GetParam().file, GetParam().text);
    }
    // Made before control, so that messages from its constructor are captured as well.
    cdz::test::LogCapture log;
    ModelControl control;
    EXPECT_EQ(control.NewModelInstance(PerformerModels::kMaleModelName), 0);
    control.LoadBodies();
    control.SetCurrentModel(PerformerModels::kMaleModelName, 0);
    // The calls a drawn frame would make, on an instance that has no body; they have to return
    // without touching one.
    control.SetLowerBodyBlend(1610, 0.5f, 0.25f, 0.0f);
    control.SetEquipmentPose("Set", 0.0f);
    control.SetAnimationTime(0.5f);
    control.UpdateModelAnimation(0.1, cdz::kBodyBoth);
    EXPECT_FALSE(control.CanRenderCurrentModel()) << GetParam().name;
    EXPECT_EQ(control.GetInstanceCount(PerformerModels::kMaleModelName), 1);
    EXPECT_FALSE(log.lines.empty());
}

// One bad file is enough, whether it belongs to the top half, the bottom half or the parts list:
// BrokenAnimation spoils a single animation and still keeps the body from being drawn.
INSTANTIATE_TEST_SUITE_P(
    Files, ModelControlDamaged,
    ::testing::Values(Damage{"MissingConfig", "data/Male01Top.cfg", "<remove>"},
                      Damage{"MissingParts", "data/Male01/ModelParts.cfg", "<remove>"},
                      Damage{"UnknownKey", "data/Male01Bottom.cfg", "skeleton = data/LowerBody/skeleton.xsf\nbones = 3\n"},
                      Damage{"TruncatedMesh", "data/LowerBody/body.xmf", "<HEADER MAGIC=\"XMF\" VERSION=\"910\" />\n<MESH NUMSUB"},
                      Damage{"BrokenAnimation", "data/LowerBody/anim03.xaf", "<HEADER MAGIC=\"XAF\" VERSION=\"910\" />\n"},
                      Damage{"BadParts", "data/Male01/ModelParts.cfg", "Name = Body\nColour = red\n"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(ModelControlDamagedMarker, MissingMarkerDrawsNothingAndDoesNotCrash) {
    cdz::test::CalFixture fixture;
    std::filesystem::remove("data/LowPolyMarker.cfg");
    ModelControl control;
    control.LoadBodies();
    EXPECT_EQ(control.GetMarkerCoreModel(), nullptr);
}

// The simple figure is the marker in the performer's colour: full as diffuse and
// specular light, four fifths of it as ambient light.
TEST_F(ModelControlFixture, TheMarkerTakesTheSimpleFiguresColour) {
    control.LoadBodies();
    ASSERT_TRUE(control.HasMarker());
    const unsigned char rgb[3] = {200, 100, 0};
    // Four fifths of 200 and 100 are 160 and 80; alpha stays at 255 in all three colours and is
    // not scaled.
    control.ColourMarker(rgb);
    CalCoreMaterial* material = control.GetMarkerCoreModel()->getCoreMaterial(0);
    ASSERT_NE(material, nullptr);
    const auto text = [](const CalCoreMaterial::Color& c) {
        return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) + " " +
               std::to_string(c.alpha);
    };
    EXPECT_EQ(text(material->getDiffuseColor()), "200 100 0 255");
    EXPECT_EQ(text(material->getSpecularColor()), "200 100 0 255");
    EXPECT_EQ(text(material->getAmbientColor()), "160 80 0 255");
}

TEST(ModelControlDamagedMarker, AMissingMarkerIsNotColoured) {
    cdz::test::CalFixture fixture;
    std::filesystem::remove("data/LowPolyMarker.cfg");
    ModelControl control;
    control.LoadBodies();
    const unsigned char rgb[3] = {1, 2, 3};
    // There is no core model to colour, so the call must do nothing.
    control.ColourMarker(rgb);
    EXPECT_FALSE(control.HasMarker());
}

TEST_F(ModelControlFixture, PropModelsShareTheirCoreModelAndAreReleased) {
    const int a = control.LoadPropModel("data/Pit/Gong.cfg");
    // Loading the same file again gives a new id, so each holder releases its own.
    const int b = control.LoadPropModel("data/Pit/Gong.cfg");
    EXPECT_GE(a, 0);
    EXPECT_NE(a, b);
    // A failed load returns -1 and adds nothing, which is why the count stays at 2.
    EXPECT_EQ(control.LoadPropModel("data/Pit/Nothing.cfg"), -1);
    EXPECT_EQ(control.GetPropModelCount(), 2);
    control.ReleasePropModel(a);
    control.ReleasePropModel(b);
    // Releasing an id a second time is ignored and does not push the count below 0.
    control.ReleasePropModel(b);
    EXPECT_EQ(control.GetPropModelCount(), 0);
}

}  // namespace
