#include "models/CallyDrawData.h"

#include "models/CallyModel.h"

#include <cstring>

namespace cdz::models::cally_detail {

void CallyForgetSharedPoses() {
    CallyDrawData::Shared& shared = CallyDraw().shared;
    shared.poses.clear();
    shared.poseHashes.clear();
    shared.skinned.clear();
    shared.shaded.clear();
    shared.halves.clear();
    shared.ofKept.clear();
}

int CallyPoseNumber(CalModel& model, CallyDrawData::Shared& shared) {
    std::vector<float>& bones = shared.bones;
    bones.clear();
    for (CalBone* bone : model.getSkeleton()->getVectorBone()) {
        const CalMatrix& m = bone->getTransformMatrix();
        const CalVector& t = bone->getTranslationBoneSpace();
        bones.insert(bones.end(), {m.dxdx, m.dxdy, m.dxdz, m.dydx, m.dydy, m.dydz, m.dzdx, m.dzdy, m.dzdz, t.x, t.y, t.z});
    }
    uint64_t hash = 1469598103934665603ull;
    for (float value : bones) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    for (size_t i = 0; i < shared.poses.size(); ++i) {
        if (shared.poseHashes[i] == hash && shared.poses[i].size() == bones.size() &&
            std::memcmp(shared.poses[i].data(), bones.data(), bones.size() * sizeof(float)) == 0) {
            return int(i);
        }
    }
    shared.poses.push_back(bones);
    shared.poseHashes.push_back(hash);
    return int(shared.poses.size()) - 1;
}

namespace {

// A band marching in step has many bodies in one mixer state at once: the skeleton posed from a
// state is kept, and a body in the same state takes its bones instead of posing them again.
// The pose depends on nothing else (the mixer starts every bone afresh), so both stand alike
// to the bit. A state is told by its words: the core model, the mixer's time and length, and
// each action's and cycle's animation, state, time and weight, in the order the mixer blends them.
struct CallyKeptPoses {
    CallyFrameList<std::vector<uint32_t>> keys;
    std::vector<uint64_t> hashes;
    CallyFrameList<std::vector<CalBone>> bones;
    std::vector<uint32_t> key;
    // Counts the forgettings: a kept skeleton's place means nothing in another era.
    unsigned long era = 0;
};

CallyKeptPoses& CallyPoses() {
    static CallyKeptPoses poses;
    return poses;
}

}  // namespace

void CallyForgetKeptPoses() {
    CallyKeptPoses& poses = CallyPoses();
    poses.keys.clear();
    poses.hashes.clear();
    poses.bones.clear();
    ++poses.era;
    CallyDraw().shared.ofKept.clear();
}

unsigned long CallyKeptPoseEra() { return CallyPoses().era; }

namespace {

void CallyKeyAnimation(std::vector<uint32_t>& key, CalAnimation& animation) {
    CallyKeyPointer(key, animation.getCoreAnimation());
    key.push_back(uint32_t(animation.getState()));
    const float values[2] = {animation.getTime(), animation.getWeight()};
    CallyKeyWords(key, values, 2);
}

// Poses the model's skeleton from its mixer, or with the bones of a body posed from the same state.
// Returns the place of the kept skeleton its bones are now a copy of (-1: none).
int CallyPoseFromMixer(CalModel& model, CalCoreModel* coreModel) {
    CalMixer* mixer = model.getMixer();
    CalSkeleton* skeleton = model.getSkeleton();
    if (mixer == nullptr || skeleton == nullptr) {
        model.getAbstractMixer()->updateSkeleton();
        return -1;
    }
    CallyKeptPoses& poses = CallyPoses();
    std::vector<uint32_t>& key = poses.key;
    key.clear();
    CallyKeyPointer(key, coreModel);
    const float times[2] = {mixer->getAnimationTime(), mixer->getAnimationDuration()};
    CallyKeyWords(key, times, 2);
    key.push_back(uint32_t(mixer->getAnimationActionList().size()));
    for (CalAnimationAction* action : mixer->getAnimationActionList()) {
        CallyKeyAnimation(key, *action);
    }
    for (CalAnimationCycle* cycle : mixer->getAnimationCycle()) {
        CallyKeyAnimation(key, *cycle);
    }
    uint64_t hash = 1469598103934665603ull;
    for (uint32_t word : key) {
        hash = (hash ^ word) * 1099511628211ull;
    }
    std::vector<CalBone*>& bones = skeleton->getVectorBone();
    for (size_t i = 0; i < poses.keys.size(); ++i) {
        if (poses.hashes[i] == hash && poses.keys[i] == key && poses.bones[i].size() == bones.size()) {
            const std::vector<CalBone>& kept = poses.bones[i];
            for (size_t b = 0; b < bones.size(); ++b) {
                *bones[b] = kept[b];
                bones[b]->setSkeleton(skeleton);
            }
            return int(i);
        }
    }
    mixer->updateSkeleton();
    // A view of many states at once (a band out of step) keeps few of them.
    if (poses.keys.size() >= 64) {
        CallyForgetKeptPoses();
    }
    poses.keys.push_back(key);
    poses.hashes.push_back(hash);
    std::vector<CalBone>& kept = poses.bones.emplace_back();
    kept.reserve(bones.size());
    for (const CalBone* bone : bones) {
        kept.push_back(*bone);
    }
    return int(poses.bones.size()) - 1;
}
}  // namespace

}  // namespace cdz::models::cally_detail

using namespace cdz::models::cally_detail;

void CallyModel::PoseSkeleton() {
    CatchUp();
    if (!_skeletonStale) {
        return;
    }
    _skeletonStale = false;
    _keptPose = CallyPoseFromMixer(*_calModel, _coreModel);
    _keptPoseEra = CallyPoses().era;
    _calModel->getPhysique()->update();
    // The program's models have no springs; a model with some gets the time gathered since.
    _calModel->getSpringSystem()->update(_sinceSkeleton);
    _sinceSkeleton = 0.0f;
}
