/*
 * Keeps the performers' bodies as one ModelGroup per registered model name, made when first asked
 * for. A new group reads its parts and default uniform at once; its 3D bodies come with LoadBodies
 * or NewCoreModel. Posing, equipping and drawing a performer act on _currentGroup, so a model and
 * instance are selected first, and without a current group these calls do nothing. The marker and
 * the props live beside the groups, the props sharing one core model per configuration path.
 */
#include "models/ModelControl.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "models/CalCoreModelLoader.h"
#include "models/CallyMale.h"
#include "models/DrumSetSingleton.h"
#include "models/FlagSingleton.h"
#include "uniforms/Uniform.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"
#include "view/ViewVolume.h"

#include <cal3d/cal3d.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

namespace {
// Applied to both body halves, the far bodies, the plumes and the marker, so that they agree in
// size: 300 units in a file become 0.99. Props keep the size of their files.
constexpr float kModelControlScale = 0.0033f;
std::string ModelControlNarrow(const wxString& text) { return std::string(text.mb_str()); }
}  // namespace

namespace {
ModelControl* gModelControl = nullptr;

BodyRenderer* MakeModelControl() {
    gModelControl = new ModelControl;
    return gModelControl;
}

// Deleted before the pointer is cleared: while it goes, Instance() still answers it.
void EndModelControl() {
    delete gModelControl;
    gModelControl = nullptr;
}
}  // namespace

// Hands over the pair of functions and makes nothing yet; the object appears when the maker is
// called.
void ModelControl::Install() { BodyRenderer::SetMaker({&MakeModelControl, &EndModelControl}); }

// Making the Gui is expected to lead to the installed maker. If it has not, the answer is null.
ModelControl* ModelControl::Instance() {
    if (gModelControl == nullptr) {
        Gui::Instance();
    }
    return gModelControl;
}

// Asks without making the Gui, which Instance() may do.
bool ModelControl::HasInstance() { return gModelControl != nullptr; }

ModelControl::ModelControl() {
    wxLogStatus("ModelControl::ModelControl()");
    // Registered at once, so that the models' numbers are known before any group is made.
    _registered = true;
    RegisterModels();
}

ModelControl::~ModelControl() {
    wxLogStatus("ModelControl::~ModelControl()");
    // Groups, props and the marker go before the core models deleted below, because a cal3d model
    // refers to the core model it was built from.
    DeleteModelGroups();
    _props.clear();
    for (auto& entry : _propCores) {
        CalCoreModelLoader::DeleteCoreModel(entry.second.coreModel);
    }
    _propCores.clear();
    _marker.reset();
    CalCoreModelLoader::DeleteCoreModel(_markerCoreModel);
    _markerCoreModel = nullptr;
}

// The order here is the numbering: a model's place in _models is the id that FindModelId gives and
// SetCurrentModelById takes, so male is 0 and female is 1. The second string is the stem of the
// data paths, as in data/Male01Bottom.cfg. A second run would append both again, hence the
// _registered flag.
void ModelControl::RegisterModels() {
    _models.push_back(ModelDescriptor{kMaleModelName, "Male01"});
    _models.push_back(ModelDescriptor{kFemaleModelName, kFemaleModelName});
}

const ModelControl::ModelDescriptor* ModelControl::FindModelDescriptor(const wxString& name) const {
    for (const ModelDescriptor& descriptor : _models) {
        if (descriptor._name == name) {
            return &descriptor;
        }
    }
    return nullptr;
}

bool ModelControl::HasModelGroup(const wxString& name) const {
    for (const auto& group : _groups) {
        if (group->GetName() == name) {
            return true;
        }
    }
    return false;
}

// Finds the group or makes it; null means the name is not registered. A newly made group also
// becomes the current one, while finding an old one leaves the current group alone, so callers
// that select a model set _currentGroup themselves.
ModelGroup* ModelControl::prv_GetGroup(const wxString& name) {
    if (!_registered) {
        _registered = true;
        RegisterModels();
    }
    for (const auto& group : _groups) {
        if (group->GetName() == name) {
            return group.get();
        }
    }
    const ModelDescriptor* descriptor = FindModelDescriptor(name);
    if (descriptor == nullptr) {
        return nullptr;
    }
    wxLogDebug("ModelControl::NewCoreModel");
    auto group = std::make_unique<ModelGroup>(descriptor->_name);
    // The parts (names, threads, equipment animations) are text: read at once,
    // so that the panels can list them. A missing or damaged parts file leaves
    // the body without its 3D model: its performers are drawn as markers.
    if (!group->LoadUniformParts("data/" + descriptor->_folder)) {
        // A broken group still joins the list, so later requests find it by name and do not read
        // the parts again.
        group->MarkBroken();
        wxLogWarning("ModelControl::NewCoreModel the parts of '%s' cannot be read; it is drawn as a marker", name);
    }
    // The default uniform is known before the bodies load (its materials come
    // with them), so that what a drill lists does not hang on the 3D view.
    if (group->GetDefaultUniformFile().FileExists()) {
        group->LoadDefaultUniform();
    }
    _groups.push_back(std::move(group));
    _currentGroup = _groups.back().get();
    // Groups made before LoadBodies wait for it; one made afterwards gets its bodies here, since
    // LoadBodies does its work once.
    if (_bodiesLoaded) {
        prv_LoadGroupBodies(_currentGroup, *descriptor);
    }
    return _currentGroup;
}

// Answers whether the group has its bodies afterwards, so a repeated call costs nothing. The top
// half is read once the bottom has succeeded, and if either is missing the bottom is deleted and
// the group stays without bodies. Such a group is not marked broken, so NewCoreModel tries the
// files again.
bool ModelControl::prv_LoadGroupBodies(ModelGroup* group, const ModelDescriptor& descriptor) {
    if (group->HasCoreModels() || group->IsBroken()) {
        return group->HasCoreModels();
    }
    CalCoreModelLoader loader;
    const wxString folder = "data/" + descriptor._folder;
    CalCoreModel* bottom = loader.LoadCalCoreModel(ModelControlNarrow(folder + "Bottom.cfg"));
    CalCoreModel* top = bottom != nullptr ? loader.LoadCalCoreModel(ModelControlNarrow(folder + "Top.cfg")) : nullptr;
    if (bottom == nullptr || top == nullptr) {
        wxLogError("ModelControl::NewCoreModel the body '%s' cannot be loaded; it is drawn as a marker",
                   descriptor._name);
        CalCoreModelLoader::DeleteCoreModel(bottom);
        return false;
    }
    // LoadLowerBody runs while the group holds the bottom half alone; the top joins before the
    // accessories and uniform materials are loaded.
    group->SetCoreModels(bottom, nullptr);
    group->LoadLowerBody("data/", "LowerBody");
    group->SetCoreModels(bottom, top);
    group->LoadAccessoryMeshes("data/", descriptor._folder);
    group->LoadActiveUniformMaterials();
    group->LoadDefaultUniform();
    // Scaling changes the skeleton, meshes and animations a core model holds at that moment. It
    // must follow the loading above, or a mesh added later would keep its file size.
    bottom->scale(kModelControlScale);
    top->scale(kModelControlScale);
    // The stem is used as folder and as file prefix: Male01 gives data/Male01/Male01.
    group->LoadFarBodies(folder + "/" + descriptor._folder, kModelControlScale);
    group->SeatPlumes(folder, kModelControlScale);
    // Comes last, when both halves are complete and scaled; instances may already exist, since
    // NewModelInstance does not wait for the bodies.
    group->MakeInstanceModels();
    return true;
}

// Loads the named group's bodies without waiting for LoadBodies. A group is made for registered
// names alone, so the descriptor looked up here is not null.
ModelGroup* ModelControl::NewCoreModel(const wxString& name) {
    ModelGroup* group = prv_GetGroup(name);
    if (group != nullptr && !group->HasCoreModels()) {
        prv_LoadMarker();
        prv_LoadGroupBodies(group, *FindModelDescriptor(name));
    }
    return group;
}

// Looking at a group that already existed must not change the selection, so the current group is
// put back. A group made by this call stays current.
ModelGroup* ModelControl::GetModelGroup(const wxString& name) {
    ModelGroup* current = _currentGroup;
    const bool existed = HasModelGroup(name);
    ModelGroup* group = NewCoreModel(name);
    if (existed) {
        _currentGroup = current;
    }
    return group;
}

void ModelControl::prv_LoadMarker() {
    if (_markerTried) {
        return;
    }
    // Set before the attempt, so a missing marker file is not looked for again.
    _markerTried = true;
    CalCoreModelLoader loader;
    _markerCoreModel = loader.LoadCalCoreModel("data/LowPolyMarker.cfg");
    if (_markerCoreModel == nullptr) {
        return;
    }
    // Scaled before the model is built from it.
    _markerCoreModel->scale(kModelControlScale);
    _marker = std::make_unique<CallyMale>(_markerCoreModel, wxString());
    CalMesh* mesh = _marker->getCalModel()->getMesh(0);
    if (mesh != nullptr && mesh->getSubmeshCount() > 0 && _markerCoreModel->getCoreMaterialCount() > 0) {
        // Ties the first submesh directly to core material 0, the one ColourMarker recolours.
        mesh->getSubmesh(0)->setCoreMaterialId(0);
    }
}

void ModelControl::LoadBodies() {
    if (_bodiesLoaded) {
        return;
    }
    // Set before the loop: from here on prv_GetGroup loads the bodies of new groups itself.
    _bodiesLoaded = true;
    if (!_registered) {
        _registered = true;
        RegisterModels();
    }
    prv_LoadMarker();
    ModelGroup* current = _currentGroup;
    for (const auto& group : _groups) {
        if (const ModelDescriptor* descriptor = FindModelDescriptor(group->GetName())) {
            prv_LoadGroupBodies(group.get(), *descriptor);
        }
    }
    _currentGroup = current;
}

// _groupsById and _currentGroup point into _groups without owning, so they are emptied together
// with it; otherwise SetCurrentModelById would return to a deleted group.
void ModelControl::DeleteModelGroups() {
    _groupsById.clear();
    _groups.clear();
    _currentGroup = nullptr;
}

ModelSetInstance* ModelControl::GetCurrentInstance() const {
    return _currentGroup != nullptr ? _currentGroup->GetCurrentInstance() : nullptr;
}

// An instance can exist before the bodies are loaded, so having one is not enough: it must also
// have its models.
bool ModelControl::CanRenderCurrentModel() const {
    const ModelSetInstance* instance = GetCurrentInstance();
    return instance != nullptr && instance->HasModels();
}

void ModelControl::RenderCurrentModelBottom(bool lit) {
    if (_currentGroup != nullptr) {
        _currentGroup->RenderCurrentModelBottom(lit);
    }
}

void ModelControl::RenderCurrentModelTop(bool lit) {
    if (_currentGroup != nullptr) {
        _currentGroup->RenderCurrentModelTop(lit);
    }
}

// Poses each half first, then reads bone 0, so the positions belong to the present pose. On false
// the outputs are not to be used: bottom may already be written when the top half fails.
bool ModelControl::GetRootBones(VECTOR3& bottom, VECTOR3& top) const {
    const ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr || !instance->HasModels()) {
        return false;
    }
    const auto root = [](CallyModel& half, VECTOR3& out) {
        half.PoseSkeleton();
        CalSkeleton* skeleton = half.getCalModel()->getSkeleton();
        if (skeleton == nullptr || skeleton->getVectorBone().empty()) {
            return false;
        }
        const CalVector& at = skeleton->getBone(0)->getTranslation();
        out = VECTOR3(at.x, at.y, at.z);
        return true;
    };
    return root(*instance->GetBottomForPose(), bottom) && root(*instance->GetTopForPose(), top);
}

void ModelControl::BeginFarBatch() { CallyModel::BeginFarBatch(); }

void ModelControl::EndFarBatch() { CallyModel::EndFarBatch(); }

void ModelControl::RenderMarker() {
    if (_marker) {
        _marker->render(true);
    }
}

// The colour sits in the core material, not in a draw call, so it stays for later calls of
// RenderMarker until changed. Ambient is four fifths of the colour, cut to a whole number: 200
// becomes 160.
void ModelControl::ColourMarker(const unsigned char rgb[3]) {
    if (_markerCoreModel == nullptr || _markerCoreModel->getCoreMaterialCount() == 0) {
        return;
    }
    CalCoreMaterial* material = _markerCoreModel->getCoreMaterial(0);
    const CalCoreMaterial::Color full = {rgb[0], rgb[1], rgb[2], 255};
    const auto dimmed = [](unsigned char c) { return static_cast<unsigned char>(0.8f * c); };
    const CalCoreMaterial::Color ambient = {dimmed(rgb[0]), dimmed(rgb[1]), dimmed(rgb[2]), 255};
    material->setDiffuseColor(full);
    material->setSpecularColor(full);
    material->setAmbientColor(ambient);
}

// Loads the part's material the first time the equipment is wanted; a _materialId of -1 means it
// has not been loaded. Without a Gui, a matching part or a top half the loading is skipped, but
// the name still goes to the group.
void ModelControl::SetEquipment(const wxString& name) {
    if (_currentGroup == nullptr) {
        return;
    }
    EquipmentTexture* entry = Gui::HasInstance() ? Gui::Instance()->GetEquipmentTextureByName(name) : nullptr;
    CalCoreModel* top = _currentGroup->GetCoreModelTop();
    ModelPart* part = entry != nullptr ? _currentGroup->FindPartByName(entry->GetName()) : nullptr;
    if (part != nullptr && part->_materialId == -1 && top != nullptr) {
        const wxString path = entry->GetMaterialPath();
        // Splits at the last slash and leaves the slash with the folder: data/a/b.xrf gives
        // data/a/ and b.xrf. A path without a slash gives an empty folder.
        const size_t slash = path.rfind('/');
        const wxString folder = slash == wxString::npos ? wxString() : path.Left(slash + 1);
        const wxString file = slash == wxString::npos ? path : path.Mid(slash + 1);
        wxLogDebug("ModelControl::SetEquipment: EqT->_name=%s", entry->GetName());
        part->_materialId = _currentGroup->LoadMaterial(top, folder, file);
        // In cal3d terms the part's id is the material thread and 0 the material set.
        top->setCoreMaterialId(part->_id, 0, part->_materialId);
        // The flag has a second material for its pole, on thread 2000, taken from the same folder
        // and loaded in the same first pass.
        if (entry->GetName() == "Flag") {
            top->setCoreMaterialId(2000, 0, _currentGroup->LoadMaterial(top, folder, "guardFlagPole_material.xrf"));
        }
    }
    _currentGroup->SetEquipment(name);
}

// The model name chooses the catalogue, drum sets for male and flags for female, but the result
// goes to _currentGroup. The matching group must therefore be current, which the overload with an
// instance sees to. A profile that is not found leaves the equipment as it was.
void ModelControl::SetEquipmentProfile(const wxString& model, const wxString& profile) {
    if (_currentGroup == nullptr) {
        return;
    }
    if (model == kMaleModelName) {
        if (DrumSet* set = DrumSetSingleton::Instance()->GetLoadedDrumSet(profile)) {
            _currentGroup->SetDrumSet(set, -1);
        }
    } else if (model == kFemaleModelName) {
        if (Flag* flag = FlagSingleton::Instance()->GetLoadedFlag(profile)) {
            _currentGroup->SetFlag(flag, -1);
        }
    }
}

void ModelControl::SetAnimationLower(const wxString& name, float fade) {
    if (_currentGroup != nullptr) {
        _currentGroup->SetAnimationLower(name, fade);
    }
}

void ModelControl::SetUpperBodyPose(int poseId, float blend) {
    if (_currentGroup != nullptr) {
        _currentGroup->SetUpperBodyPose(poseId, blend);
    }
}

void ModelControl::SetEquipmentPose(const wxString& pose, float blend) {
    if (_currentGroup != nullptr) {
        _currentGroup->SetEquipmentPose(pose, blend);
    }
}

void ModelControl::SetAnimationTime(float time) {
    if (_currentGroup != nullptr) {
        _currentGroup->SetAnimationTime(time);
    }
}

void ModelControl::Update(double seconds, int part) {
    if (_currentGroup != nullptr) {
        _currentGroup->Update(seconds, part);
    }
}

void ModelControl::AttachPart(ModelPart* part) {
    if (_currentGroup != nullptr) {
        _currentGroup->AttachPart(part);
    }
}

bool ModelControl::DetachPart(ModelPart* part) {
    return _currentGroup != nullptr && _currentGroup->DetachPart(part);
}

ModelPart* ModelControl::FindPartByName(const wxString& name) const {
    return _currentGroup != nullptr ? _currentGroup->FindPartByName(name) : nullptr;
}

ModelPart* ModelControl::FindPartByMesh(const wxString& mesh) const {
    return _currentGroup != nullptr ? _currentGroup->FindPartByMesh(mesh) : nullptr;
}

std::vector<std::unique_ptr<ModelPart>>* ModelControl::GetModelParts() {
    return _currentGroup != nullptr ? &_currentGroup->GetParts() : nullptr;
}

// Fills w with two pairs, each split between its members as 1 - b and b. For crab motions the
// angle a fades one pair by f while the other stays full. With crab 0 to 90, b 0.25 and a 30, f is
// 30 / 45 = 0.67, giving about 0.5, 0.17, 0.75, 0.25; at a 60 the pairs change places. The weights
// then add up to 1 + f, not to 1. The angle must lie in the motion's own quarter, for f is not
// clamped.
void ModelControl::ComputeLowerBodyWeights(int type, float b, float a, float w[4]) {
    w[0] = 1.0f - b;
    w[1] = b;
    w[2] = 0.0f;
    w[3] = 0.0f;
    float f = 1.0f;
    bool firstPair = true;
    // The four quarters meet without a jump: at 0, 180 and 360 degrees the first pair is at zero,
    // at 90 and 270 the second. Midway, f reaches 1 and both pairs are full, so changing the faded
    // pair there does not show.
    if (cdz::IsMotionOf(type, cdz::kMotionCrab270To360)) {
        firstPair = a > 315.0f;
        f = firstPair ? (a - 360.0f) / -45.0f : (a - 270.0f) / 45.0f;
    } else if (cdz::IsMotionOf(type, cdz::kMotionCrab0To90)) {
        firstPair = a < 45.0f;
        f = firstPair ? a / 45.0f : (a - 90.0f) / -45.0f;
    } else if (cdz::IsMotionOf(type, cdz::kMotionCrab180To270)) {
        firstPair = a < 225.0f;
        f = firstPair ? (a - 180.0f) / 45.0f : (a - 270.0f) / -45.0f;
    } else if (cdz::IsMotionOf(type, cdz::kMotionCrab90To180)) {
        firstPair = a > 135.0f;
        f = firstPair ? (a - 180.0f) / -45.0f : (a - 90.0f) / 45.0f;
    } else {
        // Other motions use the first pair alone; w[2] and w[3] stay zero and the angle is
        // ignored.
        return;
    }
    w[2] = 1.0f - b;
    w[3] = b;
    if (firstPair) {
        w[0] *= f;
        w[1] *= f;
    } else {
        w[2] *= f;
        w[3] *= f;
    }
}

void ModelControl::SetLowerBodyBlend(int type, float blend, float fade, float angle) {
    float w[4];
    ComputeLowerBodyWeights(type, blend, angle, w);
    if (_currentGroup != nullptr) {
        _currentGroup->SetMotionBlend(w[0], w[1], w[2], w[3], type, fade);
    }
}

bool ModelControl::HasModel(const wxString& model) const { return model == kMaleModelName || model == kFemaleModelName; }

// An unknown name does not fail: it falls back to the first group, or to a new male one if there
// are none. The returned index counts within the group that this call leaves current.
int ModelControl::NewModelInstance(const wxString& model) {
    ModelGroup* group = prv_GetGroup(model);
    _currentGroup = group != nullptr ? group : (_groups.empty() ? prv_GetGroup(kMaleModelName) : _groups.front().get());
    return _currentGroup->NewModelSetInstance();
}

// Searches the list directly, so deleting does not make a group that was not there.
void ModelControl::DeleteModelInstance(const wxString& model, int index) {
    for (const auto& group : _groups) {
        if (group->GetName() == model) {
            group->DeleteModelSetInstance(index);
        }
    }
}

int ModelControl::GetInstanceCount(const wxString& model) const {
    for (const auto& group : _groups) {
        if (group->GetName() == model) {
            return group->GetInstanceCount();
        }
    }
    return 0;
}

// The groups stay, with their loaded bodies and uniforms; just the instances go.
void ModelControl::ReleaseModelInstances() {
    for (const auto& group : _groups) {
        group->DeleteAllInstances();
    }
}

namespace {
// Each group's instances by the group's name.
struct ModelControlHeldInstances : PerformerModels::HeldInstances {
    std::map<wxString, std::vector<std::unique_ptr<ModelSetInstance>>> groups;
};
}  // namespace

std::unique_ptr<PerformerModels::HeldInstances> ModelControl::TakeModelInstances() {
    auto held = std::make_unique<ModelControlHeldInstances>();
    for (const auto& group : _groups) {
        // The map makes an empty list for the name and the swap trades it for the group's
        // instances, so the group is left with none and the returned object owns them.
        group->SwapInstances(held->groups[group->GetName()]);
    }
    return held;
}

// Whatever the groups hold now is released first, even when held is null or of another kind, in
// which case they stay empty. Instances whose group is not found are destroyed with held.
void ModelControl::PutBackModelInstances(std::unique_ptr<HeldInstances> held) {
    ReleaseModelInstances();
    auto* groups = dynamic_cast<ModelControlHeldInstances*>(held.get());
    if (groups == nullptr) {
        return;
    }
    for (auto& [name, instances] : groups->groups) {
        for (const auto& group : _groups) {
            if (group->GetName() == name) {
                group->SwapInstances(instances);
                break;
            }
        }
    }
}

// An unknown name leaves no current group, so the drawing and posing calls that follow do nothing
// instead of acting on the previous performer.
void ModelControl::SetCurrentModel(const wxString& model, int instance) {
    _currentGroup = prv_GetGroup(model);
    if (_currentGroup != nullptr) {
        _currentGroup->SetCurrentInstance(instance);
    } else {
        wxLogError("ModelControl::SetCurrentModel Model '%s' doesn't exist", model);
    }
}

int ModelControl::FindModelId(const wxString& model) const {
    for (size_t id = 0; id < _models.size(); ++id) {
        if (_models[id]._name == model) {
            return static_cast<int>(id);
        }
    }
    return -1;
}

// Does the work of SetCurrentModel without comparing names after the first time: each id keeps its
// group's pointer in _groupsById.
void ModelControl::SetCurrentModelById(int modelId, int instance) {
    if (modelId < 0 || modelId >= static_cast<int>(_models.size())) {
        _currentGroup = nullptr;
        wxLogError("ModelControl::SetCurrentModel Model %d doesn't exist", modelId);
        return;
    }
    if (_groupsById.size() < _models.size()) {
        _groupsById.resize(_models.size(), nullptr);
    }
    // A reference into the table, so the assignment below fills the slot. The table is resized
    // beforehand because a later resize could leave the reference dangling.
    ModelGroup*& group = _groupsById[size_t(modelId)];
    if (group == nullptr) {
        group = prv_GetGroup(_models[size_t(modelId)]._name);
    }
    _currentGroup = group;
    if (group != nullptr) {
        group->SetCurrentInstance(instance);
    }
}

void ModelControl::SetUniformByName(const wxString& model, int instance, const wxString& uniform) {
    if (ModelGroup* group = prv_GetGroup(model)) {
        // A uniform known only as a profile is made active first; before the
        // bodies load the name is kept and worn with them.
        if (group->HasCoreModels()) {
            group->GetUniform(uniform);
        }
        group->SetUniformByName(instance, uniform);
    }
}

void ModelControl::UpdateModelAnimation(double timeStep, int part) {
    if (GlobalSettings::Instance()->IsAnimationEnabled()) {
        Update(timeStep, part);
    }
}

// The step is recorded once for all groups, between two passes over them: first the acting
// instances move, and after the recording they are counted as having taken it. With animation
// switched off, nothing moves and nothing is recorded.
void ModelControl::StepModelAnimations(double timeStep) {
    if (!GlobalSettings::Instance()->IsAnimationEnabled()) {
        return;
    }
    for (const auto& group : _groups) {
        group->StepActingInstances(timeStep);
    }
    CallyModel::RecordStep(timeStep);
    for (const auto& group : _groups) {
        group->CountActingStepTaken();
    }
}

void ModelControl::CatchUpModelAnimations() {
    for (const auto& group : _groups) {
        group->CatchUpInstances();
    }
    // The record is shared by the groups, so it is dropped after the last of them has caught up.
    CallyModel::ForgetSteps();
}

// Both halves get the same factor, so that legs and upper body keep the same pace.
void ModelControl::SetAnimationTimeFactor(float factor) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance != nullptr && instance->HasModels()) {
        instance->GetTopForPose()->SetTimeFactor(factor);
        instance->GetBottomForPose()->SetTimeFactor(factor);
    }
}

void ModelControl::SetEquipment(const wxString& model, int instance, int equipmentId) {
    SetCurrentModel(model, instance);
    // Asked for every body drawn: the name is the equipment list's own, not a copy.
    static const wxString none("None");
    // Both arms must be lasting strings: with a temporary in place of none, the conditional would
    // build a copy on each call.
    SetEquipment(Gui::HasInstance() ? Gui::Instance()->GetEquipmentName(equipmentId) : none);
}

void ModelControl::SetEquipmentProfile(const wxString& model, int instance, const wxString& profile) {
    SetCurrentModel(model, instance);
    SetEquipmentProfile(model, profile);
}

// Asks for the default profile, not its loaded form, as the name is enough. Names other than the
// male model's get the default flag; an empty string means there is no default.
wxString ModelControl::GetDefaultEquipmentProfile(const wxString& model) {
    if (model == PerformerModels::kMaleModelName) {
        const DrumSet* drumSet = DrumSetSingleton::Instance()->GetDefaultDrumSet();
        return drumSet != nullptr ? drumSet->GetName() : wxString();
    }
    const Flag* flag = FlagSingleton::Instance()->GetDefaultFlag();
    return flag != nullptr ? flag->GetName() : wxString();
}

wxString ModelControl::GetUniformFolder(const wxString& model, const wxString& uniform) {
    ModelGroup* group = prv_GetGroup(model);
    const Uniform* active = group ? group->GetUniform(uniform) : nullptr;
    return active ? active->GetFileNameText() : wxString();
}

PerformerModels::UniformLoad ModelControl::LoadUniformByDirectory(const wxString& model, const wxString& folder) {
    ModelGroup* group = prv_GetGroup(model);
    if (group == nullptr) {
        return UniformLoad::NoGroup;
    }
    return group->GetUniformByDirectory(folder) ? UniformLoad::Loaded : UniformLoad::Failed;
}

// Gives a new handle on each success, or -1 if the file cannot be loaded. Two calls with one path
// share a core model and raise its users to 2; ReleasePropModel must be called for both handles
// before the core model is deleted.
int ModelControl::LoadPropModel(const wxString& configPath) {
    PropCore& core = _propCores[configPath];
    if (core.coreModel == nullptr) {
        CalCoreModelLoader loader;
        core.coreModel = loader.LoadCalCoreModel(ModelControlNarrow(configPath));
        if (core.coreModel == nullptr) {
            // The map access above already made an entry; it is removed so that a failed path
            // leaves none behind. The reference core is dead from here.
            _propCores.erase(configPath);
            return -1;
        }
        core.bounds = prv_MeasureProp(core.coreModel);
    }
    ++core.users;
    const int handle = _nextProp++;
    PropModel& prop = _props[handle];
    prop.path = configPath;
    prop.model = std::make_unique<CallyMale>(core.coreModel, wxString());
    prop.bounds = core.bounds;
    return handle;
}

ModelControl::PropBounds ModelControl::prv_MeasureProp(CalCoreModel* coreModel) {
    PropBounds bounds;
    for (int m = 0; m < coreModel->getCoreMeshCount(); ++m) {
        CalCoreMesh* mesh = coreModel->getCoreMesh(m);
        for (int s = 0; mesh != nullptr && s < mesh->getCoreSubmeshCount(); ++s) {
            for (const CalCoreSubmesh::Vertex& vertex : mesh->getCoreSubmesh(s)->getVectorVertex()) {
                const float p[3] = {vertex.position.x, vertex.position.y, vertex.position.z};
                for (int axis = 0; axis < 3; ++axis) {
                    // The first vertex sets both ends of the box; starting from zero would stretch
                    // it to the origin.
                    bounds.low[axis] = bounds.known ? std::min(bounds.low[axis], p[axis]) : p[axis];
                    bounds.high[axis] = bounds.known ? std::max(bounds.high[axis], p[axis]) : p[axis];
                }
                bounds.known = true;
            }
        }
    }
    // A prop stands as its meshes were made (its skeleton at rest); the room is for
    // rounding in the skinning, and leaves anything that might show drawn.
    float room = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        room = std::max(room, bounds.high[axis] - bounds.low[axis]);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The margin is a twentieth of the longest side on every axis, so a flat prop gets depth
        // too: sides of 2, 1 and 0 grow by 0.1 at either end.
        bounds.low[axis] -= 0.05f * room;
        bounds.high[axis] += 0.05f * room;
    }
    // With no vertices or an infinite extent the box is unknown, and RenderPropModel then draws
    // without the view test.
    bounds.known = bounds.known && std::isfinite(room);
    return bounds;
}

void ModelControl::ReleasePropModel(int handle) {
    auto it = _props.find(handle);
    if (it == _props.end()) {
        return;
    }
    // Copied, because erasing the prop destroys the string it holds. The prop goes before its core
    // model, which it still refers to.
    const wxString path = it->second.path;
    _props.erase(it);
    auto core = _propCores.find(path);
    if (core != _propCores.end() && --core->second.users <= 0) {
        CalCoreModelLoader::DeleteCoreModel(core->second.coreModel);
        _propCores.erase(core);
    }
}

void ModelControl::RenderPropModel(int handle) {
    auto it = _props.find(handle);
    if (it == _props.end()) {
        return;
    }
    // A prop out of sight costs nothing: a software renderer would transform all its
    // vertices, and compile its shading on the first frame, to draw none of them.
    const PropBounds& bounds = it->second.bounds;
    if (bounds.known && cdz::view::IsBoxOutsideView(bounds.low, bounds.high)) {
        return;
    }
    ++_propsDrawn;
    const bool blend = it->second.alpha < 1.0f;
    if (blend) {
        // A fading prop: the material's colour with the prop's alpha over what is behind.
        glEnable(GL_BLEND);
        // The constant alpha replaces the material's own: at 0.25 the result is a quarter prop and
        // three quarters background.
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
        glBlendColor(0.0f, 0.0f, 0.0f, it->second.alpha);
    }
    it->second.model->render(true);
    if (blend) {
        // Sets the usual blend function and turns blending off, without asking what was set
        // before; a caller that needs blending must enable it again.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_BLEND);
    }
}

// Takes effect at the next RenderPropModel: 1 or more draws the prop opaque, less blends it. An
// unknown handle is ignored.
void ModelControl::SetPropModelAlpha(int handle, float alpha) {
    auto it = _props.find(handle);
    if (it != _props.end()) {
        it->second.alpha = alpha;
    }
}
