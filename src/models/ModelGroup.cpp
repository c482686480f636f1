#include "models/ModelGroup.h"

#include "foundation/Misc.h"
#include "models/CalCoreModelLoader.h"
#include "models/CallyFemale.h"
#include "models/CallyMale.h"
#include "models/Drum.h"
#include "models/DrumSet.h"
#include "models/Flag.h"
#include "models/FlagSingleton.h"
#include "performers/PerformerModels.h"
#include "uniforms/UniformFile.h"

#include <cal3d/cal3d.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <GL/gl.h>

#include <algorithm>
#include <fstream>
#include <iostream>

namespace {

std::string ModelGroupNarrow(const wxString& text) { return std::string(text.mb_str()); }

// One line of a key = value configuration file. Blank and comment lines give
// Skip; a key without "=" after it gives Invalid.
enum class ModelGroupLineKind { Skip, Entry, Invalid };
ModelGroupLineKind ModelGroupParseLine(const std::string& text, std::string& key, std::string& value) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t pos = 0;
    while (pos < text.size() && blank(text[pos])) {
        ++pos;
    }
    if (pos == text.size() || text[pos] == '\n' || text[pos] == '\r' || text[pos] == '\0' || text[pos] == '#') {
        return ModelGroupLineKind::Skip;
    }
    size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '=' && text[end] != '\t' && text[end] != '\n' &&
           text[end] != '\r') {
        ++end;
    }
    key = text.substr(pos, end - pos);
    pos = end;
    while (pos < text.size() && blank(text[pos])) {
        ++pos;
    }
    if (pos == text.size() || text[pos] != '=') {
        return ModelGroupLineKind::Invalid;
    }
    ++pos;
    while (pos < text.size() && blank(text[pos])) {
        ++pos;
    }
    end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
        ++end;
    }
    value = text.substr(pos, end - pos);
    return ModelGroupLineKind::Entry;
}

void ModelGroupFreeCoreModel(CalCoreModel* coreModel) {
    if (coreModel == nullptr) {
        return;
    }
    CalCoreModelLoader::DeleteCoreModel(coreModel);
}

}  // namespace

ModelGroup::ModelGroup(const wxString& name) : _name(name) { wxLogStatus("ModelGroup::ModelGroup()"); }

ModelGroup::~ModelGroup() {
    wxLogStatus("ModelGroup::~ModelGroup()");
    _instances.clear();
    _parts.clear();
    _currentInstance = 0;
    ModelGroupFreeCoreModel(_coreModelBottom);
    ModelGroupFreeCoreModel(_coreModelTop);
    _coreModelBottom = nullptr;
    _coreModelTop = nullptr;
}

bool ModelGroup::IsMale() const { return _name == PerformerModels::kMaleModelName; }
bool ModelGroup::IsFemale() const { return _name == PerformerModels::kFemaleModelName; }

void ModelGroup::SetCoreModels(CalCoreModel* bottom, CalCoreModel* top) {
    _coreModelBottom = bottom;
    _coreModelTop = top;
}

ModelSetInstance* ModelGroup::GetCurrentInstance() const { return GetInstance(_currentInstance); }

ModelSetInstance* ModelGroup::GetInstance(int index) const {
    return index >= 0 && index < GetInstanceCount() ? _instances[index].get() : nullptr;
}

int ModelGroup::NewModelSetInstance() {
    auto instance = std::make_unique<ModelSetInstance>();
    instance->_equipment = IsMale() ? "trumpet" : "Saber";
    if (!IsMale()) {
        Flag* flag = FlagSingleton::Instance()->GetLoadedFlag("Flag1");
        if (flag == nullptr && FlagSingleton::Instance()->GetFlagCount() > 0) {
            flag = FlagSingleton::Instance()->GetFlagAt(0);
        }
        if (flag != nullptr) {
            instance->SetFlag(flag);
        } else if (!_toldNoFlag) {
            // Once for the group: every guard performer would say it again.
            _toldNoFlag = true;
            wxLogError("ModelGroup::NewModelSetInstance Default Flag doesn't exist");
        }
    }
    _instances.push_back(std::move(instance));
    _currentInstance = GetInstanceCount() - 1;
    prv_MakeModels(*_instances.back());
    return _currentInstance;
}

void ModelGroup::prv_MakeModels(ModelSetInstance& instance) {
    if (!HasCoreModels() || instance.GetTop() != nullptr) {
        return;
    }
    std::unique_ptr<CallyModel> top;
    if (IsMale()) {
        top = std::make_unique<CallyMale>(_coreModelTop, instance._equipment);
    } else {
        top = std::make_unique<CallyFemale>(_coreModelTop, instance._equipment);
    }
    auto bottom = std::make_unique<CallyFemale>(_coreModelBottom, wxString());
    // The first mesh of each half is the closed body.
    top->SetClosedMeshCount(1);
    bottom->SetClosedMeshCount(1);
    instance.SetModels(std::move(top), std::move(bottom));
    const int current = _currentInstance;
    int index = current;
    for (int i = 0; i < GetInstanceCount(); ++i) {
        if (_instances[i].get() == &instance) {
            index = i;
        }
    }
    _currentInstance = index;
    SetEquipment(instance._equipment);
    instance.GetTop()->update(0.1);
    const wxString lower = instance._lowerAnimation;
    instance._lowerAnimation = "\x01";  // not a name: the lower body is set again
    SetAnimationLower(lower.empty() ? wxString("None") : lower, 0.0f);
    Update(1.0, 15);
    SetUniformById(index, _defaultUniformId);
    _currentInstance = current;
}

void ModelGroup::MakeInstanceModels() {
    for (auto& instance : _instances) {
        prv_MakeModels(*instance);
    }
}

void ModelGroup::DeleteModelSetInstance(int index) {
    if (index < 0 || index >= GetInstanceCount()) {
        return;
    }
    _instances.erase(_instances.begin() + index);
}

ModelPart* ModelGroup::FindPartByName(const wxString& name) const {
    for (const auto& part : _parts) {
        if (part->_name == name) {
            return part.get();
        }
    }
    return nullptr;
}

ModelPart* ModelGroup::FindPartByMesh(const wxString& mesh) const {
    for (const auto& part : _parts) {
        if (part->_mesh == mesh) {
            return part.get();
        }
    }
    return nullptr;
}

wxString ModelGroup::GetEquipmentPartName() const {
    for (const auto& part : _parts) {
        if (part->_accessory == "Equip") {
            return part->_name;
        }
    }
    return wxString();
}

void ModelGroup::AttachPart(ModelPart* part) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (part == nullptr || part->_id >= 4000 || instance == nullptr || instance->GetTop() == nullptr) {
        return;
    }
    CalModel* model = instance->GetTop()->getCalModel();
    if (model->attachMesh(part->_meshId)) {
        if (CalMesh* mesh = model->getMesh(part->_meshId)) {
            mesh->setMaterialSet(part->_materialSet);
        }
    }
}

void ModelGroup::AttachPartByMesh(const wxString& mesh) {
    if (ModelPart* part = FindPartByMesh(mesh)) {
        AttachPart(part);
    }
}

bool ModelGroup::DetachPart(ModelPart* part) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (part == nullptr || instance == nullptr || instance->GetTop() == nullptr) {
        return false;
    }
    CallyModel* model = part->_id >= 4000 ? instance->GetBottom() : instance->GetTop();
    return model->getCalModel()->detachMesh(part->_meshId);
}

void ModelGroup::DetachAccessories(int index) {
    ModelSetInstance* instance = GetInstance(index);
    if (instance == nullptr || instance->GetTop() == nullptr) {
        return;
    }
    CalModel* model = instance->GetTop()->getCalModel();
    std::vector<CalMesh*>& meshes = model->getVectorMesh();
    for (int i = static_cast<int>(meshes.size()) - 1; i >= 1; --i) {
        CalMesh* mesh = meshes[i];
        if (mesh->getSubmeshCount() < 1) {
            continue;
        }
        const int thread = mesh->getSubmesh(0)->getCoreSubmesh()->getCoreMaterialThreadId();
        if (thread >= 1800 && thread <= 2099) {
            continue;
        }
        model->detachMesh(_coreModelTop->getCoreMeshId(mesh->getCoreMesh()->getName()));
    }
}

ModelPart* ModelGroup::RecordPartMesh(int meshIndex, int submeshIndex, int threadId) {
    for (const auto& part : _parts) {
        if (part->_id == threadId) {
            part->_meshId = meshIndex;
            part->_submeshId = submeshIndex;
            return part.get();
        }
    }
    return nullptr;
}

void ModelGroup::RegisterMaterialThreads(CalCoreModel* coreModel) {
    if (coreModel == nullptr) {
        return;
    }
    for (int i = 0; i < coreModel->getCoreMeshCount(); ++i) {
        CalCoreMesh* mesh = coreModel->getCoreMesh(i);
        if (mesh == nullptr) {
            continue;
        }
        for (int j = 0; j < mesh->getCoreSubmeshCount(); ++j) {
            const int thread = mesh->getCoreSubmesh(j)->getCoreMaterialThreadId();
            if (coreModel->createCoreMaterialThread(thread)) {
                RecordPartMesh(i, j, thread);
            }
        }
    }
}

int ModelGroup::LoadMaterial(CalCoreModel* coreModel, const wxString& folder, const wxString& fileName) {
    if (coreModel == nullptr) {
        return -1;
    }
    const std::string base = ModelGroupNarrow(folder);
    const int id = coreModel->loadCoreMaterial(base + ModelGroupNarrow(fileName));
    if (id == -1) {
        CalError::printLastError();
        return -1;
    }
    CalCoreMaterial* material = coreModel->getCoreMaterial(id);
    material->setFilename(base);
    CalCoreModelLoader loader;
    for (int i = 0; i < material->getMapCount(); ++i) {
        const std::string path = base + material->getMapFilename(i);
        material->setMapUserData(i, new unsigned int(i == 0 ? loader.LoadTexture(path) : loader.LoadTextureAlpha(path)));
    }
    return id;
}

bool ModelGroup::LoadUniformParts(const wxString& folder) {
    const wxString path = folder + "/ModelParts.cfg";
    std::ifstream file(ModelGroupNarrow(path), std::ios::in | std::ios::binary);
    if (!file) {
        return false;
    }
    int line = 0;
    std::string text;
    ModelPart* part = nullptr;
    while (std::getline(file, text)) {
        ++line;
        std::string key, value;
        const ModelGroupLineKind kind = ModelGroupParseLine(text, key, value);
        if (kind == ModelGroupLineKind::Skip) {
            continue;
        }
        const wxString val = wxString::FromUTF8(value);
        // Lines before the first Name have no part to go to: the file is malformed.
        const bool known = key == "Name" || key == "Id" || key == "Accessory" || key == "Mesh" ||
                           key == "DefaultTexture" || key == "Animations";
        if (kind == ModelGroupLineKind::Invalid || !known || (key != "Name" && part == nullptr)) {
            std::cerr << ModelGroupNarrow(path) << "(" << line << "): Invalid syntax." << std::endl;
            return false;
        }
        if (key == "Name") {
            _parts.push_back(std::make_unique<ModelPart>(val));
            part = _parts.back().get();
        } else if (key == "Id") {
            part->_id = std::atoi(value.c_str());
        } else if (key == "Accessory") {
            part->_accessory = val;
        } else if (key == "Mesh") {
            part->_mesh = val;
        } else if (key == "DefaultTexture") {
            part->_defaultTexture = val;
        } else {
            const wxString animationPath = folder + "/" + val;
            auto entries = LoadAnimationXML(animationPath, "EQUIPMENT");
            if (!entries) {
                wxLogError("ModelGroup::LoadUniformParts - Failed to load animations from file=%s", animationPath);
            } else {
                part->_animations.insert(part->_animations.end(), entries->begin(), entries->end());
            }
        }
    }
    if (file.bad()) {
        wxLogError("Error while reading from the model configuration file '%s'.", path);
        return false;
    }
    prv_RefreshEquipmentLists();
    return true;
}

std::shared_ptr<std::vector<AnimationEntry>> ModelGroup::LoadAnimationXML(const wxString& path,
                                                                          const wxString& rootName) {
    if (!wxFileExists(path)) {
        return nullptr;
    }
    wxLogNull quiet;
    wxXmlDocument document;
    if (!document.Load(path, "UTF-8") || document.GetRoot() == nullptr || document.GetRoot()->GetName() != rootName) {
        return nullptr;
    }
    auto list = std::make_shared<std::vector<AnimationEntry>>();
    for (wxXmlNode* node = document.GetRoot()->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "ANIMATION") {
            continue;
        }
        AnimationEntry entry(node->GetAttribute("NAME", wxString()));
        for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE) {
                continue;
            }
            const wxString text = child->GetChildren() ? child->GetChildren()->GetContent() : wxString();
            if (child->GetName() == "ANIMATION_FILENAME") {
                entry._fileName = text;
            } else if (child->GetName() == "REPEAT") {
                entry._repeat = text == "true";
            } else if (child->GetName() == "FADEIN") {
                double fade = 0.0;
                if (text.ToCDouble(&fade)) {
                    entry._fadeIn = static_cast<float>(fade);
                } else {
                    wxLogWarning("ModelGroup::LoadAnimationXML FADEIN value present in xml but couldn't be converted "
                                 "to double. FADEIN=%s",
                                 text);
                }
            }
        }
        list->push_back(entry);
    }
    return list;
}

bool ModelGroup::LoadCallyAnimation(AnimationEntry& entry, CalCoreModel* coreModel, const wxString& basePath) {
    const size_t cut = basePath.find_last_of("/\\");
    const wxString folder = cut == wxString::npos ? wxString() : basePath.Left(cut + 1);
    const std::string file = ModelGroupNarrow(folder) + ModelGroupNarrow(entry._fileName);
    const int id = coreModel != nullptr ? coreModel->loadCoreAnimation(file, ModelGroupNarrow(entry._fileName)) : -1;
    if (id == -1) {
        wxLogError("ModelGroup::LoadCallyAnimation(%s) loading Animation failed.", wxString(file));
        return false;
    }
    entry._animationId = id;
    return true;
}

bool ModelGroup::LoadEquipmentAnimations(const wxString& folder) {
    for (auto& part : _parts) {
        if (part->_accessory != "Equip") {
            continue;
        }
        for (AnimationEntry& entry : part->_animations) {
            if (!LoadCallyAnimation(entry, _coreModelTop, folder)) {
                wxLogError("ModelGroup::LoadEquipmentAnimations - Loading an Animation failed.");
            }
        }
    }
    return true;
}

void ModelGroup::LoadLowerBody(const wxString& base, const wxString& name) {
    const wxString folder = base + name;
    const wxString path = folder + "/lowerAnimations.xml";
    auto entries = LoadAnimationXML(path, "REGION");
    if (!entries) {
        wxLogError("ModelGroup::LoadLowerBody(%s) animation file will not load.", path);
    } else {
        for (const AnimationEntry& entry : *entries) {
            AnimationEntry& stored = _lowerBodyAnimations[entry._name] = entry;
            if (!LoadCallyAnimation(stored, _coreModelBottom, folder)) {
                wxLogError("ModelGroup::LoadLowerBody - Loading an Animation failed.");
            }
        }
    }
    RegisterMaterialThreads(_coreModelBottom);
}

void ModelGroup::LoadAccessoryMeshes(const wxString& base, const wxString& modelName) {
    const wxString folder = base + modelName + "/";
    if (_coreModelTop != nullptr) {
        for (const auto& part : _parts) {
            if (part->_accessory != "No") {
                _coreModelTop->loadCoreMesh(ModelGroupNarrow(folder + part->_mesh), ModelGroupNarrow(part->_mesh));
            }
        }
    }
    LoadEquipmentAnimations(folder);
    RegisterMaterialThreads(_coreModelTop);
}

void ModelGroup::RenderCurrentModelBottom(bool lit) {
    if (_currentInstance < 0 || _currentInstance >= GetInstanceCount()) {
        wxLogError("ModelGroup::RenderCurrentModelBottom currentModel is not in range! '%i'", _currentInstance);
        return;
    }
    if (CallyModel* bottom = _instances[_currentInstance]->GetBottom()) {
        bottom->render(lit);
    }
}

void ModelGroup::RenderCurrentModelTop(bool lit) {
    if (IsFemale()) {
        glTranslatef(0.0f, -0.012f, -0.025f);
    }
    if (_currentInstance < 0 || _currentInstance >= GetInstanceCount()) {
        wxLogError("ModelGroup::RenderCurrentModelTop currentModel is not in range! '%i'", _currentInstance);
        return;
    }
    CallyModel* top = _instances[_currentInstance]->GetTop();
    if (top == nullptr) {
        wxLogError("ModelGroupRenderCurrentModelTop modelSet at %i doesn't exist!", _currentInstance);
        return;
    }
    top->render(lit);
}

void ModelGroup::SetEquipment(const wxString& name) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr) {
        return;
    }
    instance->SetEquipmentName(name);
    if (instance->GetTop() == nullptr) {
        return;
    }
    ModelPart* part = FindPartByName(name);
    CallyModel* top = instance->GetTop();
    if (part == nullptr && IsMale() && (name.empty() || name == "None")) {
        // No equipment is no part: the instrument carried so far is put away.
        top->SetEquipment(name, -1);
        return;
    }
    if (part == nullptr) {
        wxLogError("ModelGroup::SetEquipment %s type does not exist", name);
        return;
    }
    top->SetEquipment(IsFemale() ? part->_mesh : name, part->_materialId);
    if (part->_name == "Flag") {
        if (const Flag* flag = instance->GetFlag()) {
            prv_ApplyFlagMaterials(*top, *part, *flag);
        }
    } else {
        top->SetSubmeshMaterialSet(part->_meshId, part->_submeshId, 0);
    }
    if (IsFemale()) {
        for (const AnimationEntry& entry : part->_animations) {
            if (entry._name == "Set") {
                top->SetCycle(entry._animationId, 0.0f);
                break;
            }
        }
    }
}

void ModelGroup::SetDrumSet(DrumSet* drumSet, int index) {
    if (!IsMale()) {
        return;
    }
    ModelSetInstance* instance = GetInstance(index == -1 ? _currentInstance : index);
    if (instance == nullptr) {
        return;
    }
    ModelPart* part = FindPartByName(instance->GetEquipmentName());
    instance->SetDrumSet(drumSet);
    if (part == nullptr || part->_id <= 1800 || part->_id >= 1900 || drumSet == nullptr) {
        return;
    }
    Drum* drum = drumSet->GetDrum(part->_id);
    if (drum == nullptr) {
        wxLogError("ModelGroup::SetDrumSet Drum doesn't exist: %i", part->_id);
        return;
    }
    if (CallyModel* top = instance->GetTop(); top != nullptr && drum->GetMaterialId() >= 0) {
        top->SetSubmeshMaterial(part->_meshId, 0, drum->GetMaterialId());
        if (part->_id == DrumSet::kCymbalsId) {
            // The left hand's plate is the mesh before the right one.
            top->SetSubmeshMaterial(part->_meshId - 1, 0, drum->GetMaterialId());
        }
    }
}

void ModelGroup::prv_ApplyFlagMaterials(CallyModel& top, const ModelPart& part, const Flag& flag) {
    // Submesh 0 is the pole, 1 the cloth; the furled flag is the mesh before the flying one.
    if (flag.GetPoleMaterialId() < 0 || flag.GetFlagMaterialId() < 0) {
        return;
    }
    for (const int mesh : {part._meshId, part._meshId - 1}) {
        top.SetSubmeshMaterial(mesh, 0, flag.GetPoleMaterialId());
        top.SetSubmeshMaterial(mesh, 1, flag.GetFlagMaterialId());
    }
}

void ModelGroup::SetFlag(Flag* flag, int index) {
    if (!IsFemale()) {
        return;
    }
    ModelSetInstance* instance = GetInstance(index == -1 ? _currentInstance : index);
    if (instance == nullptr || instance->GetFlag() == flag) {
        return;
    }
    instance->SetFlag(flag);
    ModelPart* part = FindPartByName("Flag");
    CallyModel* top = instance->GetTop();
    if (part != nullptr && top != nullptr && flag != nullptr) {
        prv_ApplyFlagMaterials(*top, *part, *flag);
    }
}

void ModelGroup::SetMotionBlend(float w0, float w1, float w2, float w3, int type, float fade) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr) {
        return;
    }
    if (CallyModel* bottom = instance->GetBottom()) {
        const float weights[4] = {w0, w1, w2, w3};
        bottom->setMotionBlend(weights, type, fade);
    }
    // Set for every body in every frame: the text is made once and written only when it differs.
    static const wxString none("None");
    if (instance->_lowerAnimation != none) {
        instance->_lowerAnimation = none;
    }
}

bool ModelGroup::SetAnimationLower(const wxString& name, float fade) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr || instance->_lowerAnimation == name) {
        return false;
    }
    instance->_lowerAnimation = name;
    if (name.empty() || name == "None") {
        if (CallyModel* bottom = instance->GetBottom()) {
            bottom->StopAction(fade);
        }
        SetMotionBlend(0.0f, 0.0f, 0.0f, 0.0f, 0, fade);
        return true;
    }
    auto it = _lowerBodyAnimations.find(name);
    if (it == _lowerBodyAnimations.end()) {
        // Before the body is loaded the table is empty: the name waits until it is.
        if (HasCoreModels()) {
            wxLogError("ModelGroup::SetAnimationtLower(%s) - animation doesn't exist", name);
        }
        return false;
    }
    if (CallyModel* bottom = instance->GetBottom()) {
        bottom->PlayAction(it->second._animationId, fade);
    }
    return true;
}

void ModelGroup::SetUpperBodyPose(int poseId, float blend) {
    if (IsFemale() && (poseId == 0 || poseId == 1710)) {
        SetEquipmentPose("Set", blend);
        return;
    }
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance != nullptr && instance->GetTop() != nullptr) {
        instance->GetTop()->SetMotionBlendUpper(poseId, blend);
    }
}

void ModelGroup::SetEquipmentPose(const wxString& pose, float blend) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr || !instance->_actions.empty() || instance->GetTop() == nullptr) {
        return;
    }
    ModelPart* part = FindPartByName(instance->_equipment);
    if (part == nullptr) {
        return;
    }
    const AnimationEntry* entry = nullptr;
    for (const AnimationEntry& candidate : part->_animations) {
        if (candidate._name == pose) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) {
        return;
    }
    CallyModel* top = instance->GetTop();
    if (part->_name == "Flag") {
        CalModel* model = top->getCalModel();
        const std::string up = "guardFlag_mesh.xmf";
        const std::string down = "guardFlagDown_mesh.xmf";
        const int detachId = _coreModelTop->getCoreMeshId(pose == "Set" ? up : down);
        const int attachId = _coreModelTop->getCoreMeshId(pose == "Set" ? down : up);
        if (detachId != -1) {
            model->detachMesh(detachId);
        }
        if (attachId != -1) {
            model->attachMesh(attachId);
        }
    }
    if (entry->_repeat) {
        top->SetCycle(entry->_animationId, blend);
        instance->_equipmentPose = pose;
        return;
    }
    int state = 6;
    const std::string file = ModelGroupNarrow(entry->_fileName);
    for (CalAnimationAction* action : top->getCalModel()->getMixer()->getAnimationActionList()) {
        if (action->getCoreAnimation() != nullptr && action->getCoreAnimation()->getName() == file) {
            state = action->getState();
            break;
        }
    }
    if (state == 6) {
        top->ExecuteAction(entry->_animationId);
        instance->_actions.push_back(entry->_fileName);
    }
}

void ModelGroup::SetAnimationTime(float time) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr || instance->GetTop() == nullptr) {
        return;
    }
    instance->GetTop()->SetAnimationTime(time);
    instance->GetBottom()->SetAnimationTime(static_cast<float>(static_cast<double>(time) + 1.0));
}

void ModelGroup::Update(double seconds, int part) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr || instance->GetTop() == nullptr) {
        return;
    }
    if (part == 913 || part == 15) {
        instance->GetBottom()->update(seconds);
    }
    if (part == 912 || part == 15) {
        if (IsFemale() && !instance->_actions.empty()) {
            instance->PruneActions();
            if (instance->_actions.empty()) {
                SetEquipmentPose(instance->_equipmentPose, 0.0f);
            }
        }
        instance->GetTop()->update(seconds);
    }
}

void ModelGroup::SetUniformByName(int index, const wxString& uniform) {
    ModelSetInstance* instance = GetInstance(index);
    if (instance == nullptr) {
        return;
    }
    instance->_uniformName = uniform;
    // Until the uniforms are loaded by name, every instance wears the default one.
    if (instance->_uniformId != _defaultUniformId) {
        SetUniformById(index, _defaultUniformId);
    }
}

void ModelGroup::SetUniformById(int index, int uniformId) {
    ModelSetInstance* instance = GetInstance(index);
    if (instance == nullptr || uniformId < 0 || instance->GetTop() == nullptr) {
        return;
    }
    _currentInstance = index;
    if (instance->_uniformId == uniformId) {
        return;
    }
    instance->_uniformId = uniformId;
    DetachAccessories(index);
    for (const wxString& mesh : _defaultAccessories) {
        AttachPartByMesh(mesh);
    }
    instance->GetTop()->getCalModel()->setMaterialSet(uniformId);
    instance->GetBottom()->getCalModel()->setMaterialSet(uniformId);
    SetEquipment(instance->_equipment);
}

void ModelGroup::LoadDefaultUniform() {
    wxString path = cdz::misc::GetUniformsDir(true) + _name + "/Cadenzia.uni";
    if (!wxFileExists(path)) {
        path = "Uniforms/" + _name + "/Cadenzia.uni";
    }
    std::ifstream file(ModelGroupNarrow(path), std::ios::in | std::ios::binary);
    if (!file || _coreModelTop == nullptr || _coreModelBottom == nullptr) {
        wxLogError("ModelGroup::LoadDefaultUniform, Bad Uniform! '%s'", path);
        return;
    }
    const size_t cut = path.find_last_of("/\\");
    const wxString folder = cut == wxString::npos ? wxString() : path.Left(cut + 1);
    wxString base = folder;
    const int id = ++_uniformCount;
    std::string text;
    int line = 0;
    while (std::getline(file, text)) {
        ++line;
        std::string key, value;
        const ModelGroupLineKind kind = ModelGroupParseLine(text, key, value);
        if (kind == ModelGroupLineKind::Skip) {
            continue;
        }
        if (kind == ModelGroupLineKind::Invalid) {
            wxLogError("ModelGroup::LoadUniform %s (%i): Invalid syntax.", path, line);
            return;
        }
        const wxString val = wxString::FromUTF8(value);
        if (key == "Directory") {
            const wxString joined = folder + val;
            const size_t sep = joined.find_last_of("/\\");
            base = sep == wxString::npos ? wxString() : joined.Left(sep + 1);
        } else if (key == "Name") {
            _defaultUniformName = val;
        } else if (key == "Accessory") {
            _defaultAccessories.push_back(val);
        } else if (key != "Editable" && key != "Creator" && key != "Logo" && key != "Preview") {
            const int region = std::atoi(key.c_str());
            if (!wxFileExists(base + val)) {
                continue;
            }
            CalCoreModel* core = region >= 4000 ? _coreModelBottom : _coreModelTop;
            const int material = LoadMaterial(core, base, val);
            core->createCoreMaterialThread(region);
            core->setCoreMaterialId(region, id, material);
        }
    }
    _defaultUniformId = id;
}

std::vector<wxString> ModelGroup::GetUniformProfiles() const {
    std::vector<wxString> names;
    for (const auto& entry : _uniformFolders) {
        names.push_back(entry.first);
    }
    return names;
}

const wxString* ModelGroup::GetUniform(const wxString& name) const {
    auto it = _uniformFolders.find(name);
    return it != _uniformFolders.end() ? &it->second : nullptr;
}

const wxString* ModelGroup::GetUniformByDirectory(const wxString& folder) const {
    for (const auto& entry : _uniformFolders) {
        if (entry.second == folder) {
            return &entry.second;
        }
    }
    return nullptr;
}

std::vector<ModelGroup::Animation> ModelGroup::GetLowerBodyAnimations() const {
    std::vector<Animation> list;
    for (const auto& entry : _lowerBodyAnimations) {
        list.push_back(Animation{entry.second._name, entry.second._repeat, entry.second._fadeIn});
    }
    list.insert(list.end(), _extraLowerAnimations.begin(), _extraLowerAnimations.end());
    return list;
}

void ModelGroup::AddLowerBodyAnimation(const Animation& animation) { _extraLowerAnimations.push_back(animation); }

const std::vector<ModelGroup::Animation>* ModelGroup::GetEquipmentAnimations(const wxString& equipment) const {
    auto it = _equipmentAnimations.find(equipment);
    return it != _equipmentAnimations.end() ? &it->second : nullptr;
}

void ModelGroup::AddEquipmentAnimation(const wxString& equipment, const Animation& animation) {
    _equipmentAnimations[equipment].push_back(animation);
}

void ModelGroup::prv_RefreshEquipmentLists() {
    for (const auto& part : _parts) {
        if (part->_animations.empty()) {
            continue;
        }
        std::vector<Animation>& list = _equipmentAnimations[part->_name];
        list.clear();
        for (const AnimationEntry& entry : part->_animations) {
            list.push_back(Animation{entry._name, entry._repeat, entry._fadeIn});
        }
    }
}

// --- Uniform profiles and active uniforms (minimal; see the header) ---

wxString ModelGroup::GetUniformsDirectory(bool withSeparator) const {
    return cdz::misc::GetUniformsDir(true) + _name + (withSeparator ? wxString(wxFILE_SEP_PATH) : wxString());
}

Uniform* ModelGroup::LoadUniformProfile(const wxFileName& file) {
    auto uniform = std::make_unique<Uniform>();
    if (!UniformFile::Read(file.GetFullPath(), *uniform, UniformFile::Reading::Profile)) {
        return nullptr;
    }
    return uniform.release();
}

void ModelGroup::LoadUniformProfiles() {
    _uniformProfiles.clear();
    std::vector<wxString> files;
    const wxString folder = GetUniformsDirectory(false);
    wxDir dir;
    if (wxDirExists(folder) && dir.Open(folder)) {
        wxString name;
        for (bool more = dir.GetFirst(&name, "*.uni", wxDIR_FILES); more; more = dir.GetNext(&name)) {
            if (wxFileName(name).GetExt() == "uni") {
                files.push_back(GetUniformsDirectory(true) + name);
            }
        }
    }
    std::sort(files.begin(), files.end());
    const wxString installed = wxGetCwd() + "/Uniforms/" + _name + "/Cadenzia.uni";
    if (!wxFileExists(GetUniformsDirectory(true) + "Cadenzia.uni") && wxFileExists(installed)) {
        files.insert(files.begin(), installed);
    }
    for (const wxString& path : files) {
        Uniform* profile = LoadUniformProfile(wxFileName(path));
        if (profile == nullptr) {
            wxLogWarning("ModelGroup::LoadUniformProfiles uniform %s doesn't exist", path);
            continue;
        }
        const wxString read = profile->GetName();
        for (int n = 1; GetUniformProfile(profile->GetName()) != nullptr; ++n) {
            profile->SetName(wxString::Format("%s(%d)", read, n));
        }
        _uniformProfiles.emplace_back(profile);
        // The performer tools list uniforms by name.
        const wxString stem = profile->GetFileNameText().BeforeLast('.');
        _uniformFolders[profile->GetName()] = profile->GetPath() + (stem.empty() ? profile->GetName() : stem);
    }
}

Uniform* ModelGroup::GetUniformProfile(const wxString& name) const {
    for (const auto& profile : _uniformProfiles) {
        if (profile->GetName() == name) {
            return profile.get();
        }
    }
    return nullptr;
}

Uniform* ModelGroup::GetActiveUniform(int id) const {
    for (const auto& uniform : _activeUniforms) {
        if (uniform->GetId() == id) {
            return uniform.get();
        }
    }
    return nullptr;
}

int ModelGroup::FindActiveUniformId(const wxString& name) const {
    for (const auto& uniform : _activeUniforms) {
        if (uniform->GetName() == name) {
            return uniform->GetId();
        }
    }
    return -1;
}

bool ModelGroup::IsUniformActive(const wxString& name) const { return FindActiveUniformId(name) != -1; }

void ModelGroup::AddActiveUniform(Uniform* uniform) {
    if (uniform == nullptr || GetActiveUniform(uniform->GetId()) != nullptr) {
        return;
    }
    _activeUniforms.emplace_back(uniform);
}

Uniform* ModelGroup::LoadUniform(const wxFileName& file) {
    if (!HasCoreModels() || !file.FileExists()) {
        return nullptr;
    }
    auto uniform = std::make_unique<Uniform>();
    if (!UniformFile::Read(file.GetFullPath(), *uniform, UniformFile::Reading::Wearing)) {
        return nullptr;
    }
    uniform->SetId(++_uniformCount);
    UniformFile::LoadMaterials(*uniform, _coreModelTop, _coreModelBottom,
                               [this](CalCoreModel* core, const wxString& folder, const wxString& name) {
                                   return LoadMaterial(core, folder, name);
                               });
    return uniform.release();
}

bool ModelGroup::DeleteUniform(int id) {
    auto it = std::find_if(_activeUniforms.begin(), _activeUniforms.end(),
                           [id](const auto& uniform) { return uniform->GetId() == id; });
    if (it == _activeUniforms.end()) {
        wxLogError("ModelGroup::DeleteUniform: Uniform with id %d doesn't exist.", id);
        return false;
    }
    for (const auto& [regionId, region] : (*it)->GetRegions()) {
        const int material = region.GetMaterialId();
        if (material < 0) {
            continue;
        }
        bool shared = false;
        for (const auto& other : _activeUniforms) {
            shared = shared || (other.get() != it->get() && other->GetRegionMaterialId(regionId) == material);
        }
        CalCoreModel* core = regionId >= 4000 ? _coreModelBottom : _coreModelTop;
        CalCoreMaterial* coreMaterial = core != nullptr ? core->getCoreMaterial(material) : nullptr;
        if (shared || coreMaterial == nullptr) {
            continue;
        }
        for (int i = 0; i < coreMaterial->getMapCount(); ++i) {
            if (auto* texture = static_cast<unsigned int*>(coreMaterial->getMapUserData(i))) {
                CalCoreModelLoader::ReleaseTexture(*texture);
                delete texture;
                coreMaterial->setMapUserData(i, nullptr);
            }
        }
        core->setCoreMaterialId(regionId, id, -1);
        core->unloadCoreMaterial(material);
    }
    _activeUniforms.erase(it);
    return true;
}

void ModelGroup::SetInstanceUniform(int index, Uniform* uniform) {
    ModelSetInstance* instance = GetInstance(index);
    if (instance == nullptr || uniform == nullptr) {
        return;
    }
    _currentInstance = index;
    if (instance->GetTop() == nullptr) {
        instance->_uniformId = uniform->GetId();
        return;
    }
    instance->_uniformId = uniform->GetId();
    DetachAccessories(index);
    for (const wxString& mesh : uniform->GetAccessories()) {
        AttachPartByMesh(mesh);
    }
    instance->GetTop()->getCalModel()->setMaterialSet(uniform->GetId());
    instance->GetBottom()->getCalModel()->setMaterialSet(uniform->GetId());
    SetEquipment(instance->_equipment);
}
