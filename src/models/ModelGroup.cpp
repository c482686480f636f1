/*
 * Keeps one named body: its two Cal3D halves, its part table, its uniforms and the performers'
 * instances that wear and play them. Instances may come before the core models; they then record
 * equipment, uniform and lower animation, and MakeInstanceModels replays those records on real
 * halves after SetCoreModels. Parts are read first, because loading meshes and registering
 * material threads work from them and give them the mesh numbers that plume seating and dressing
 * need. A uniform goes from profile to active uniform with an id, and that id is also its material
 * set in both core models. Many calls act on _currentInstance, so loops over other instances move
 * that index and put it back.
 */
#include "models/ModelGroup.h"

#include "archive/FileReadBuffer.h"
#include "archive/RegularFile.h"
#include "archive/SafeFileWriter.h"
#include "foundation/BodyPart.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "models/CalCoreModelLoader.h"
#include "models/CallyFemale.h"
#include "models/CallyMale.h"
#include "models/Drum.h"
#include "models/DrumSet.h"
#include "models/Flag.h"
#include "models/FlagSingleton.h"
#include "models/PlumeSeat.h"
#include "motion/CEInstrumentPose.h"
#include "foundation/Painter.h"
#include "foundation/PerformerModels.h"
#include "uniforms/Uniform.h"
#include "uniforms/UniformFile.h"

#include <cal3d/cal3d.h>
#include <wx/convauto.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>

namespace {

// Paths and mesh names given to Cal3D go through this conversion. A mesh is loaded under its
// converted name and later looked up by it, so both sides must convert alike or getCoreMeshId
// finds nothing.
std::string ModelGroupNarrow(const wxString& text) { return std::string(text.mb_str()); }

// The accessory slots of hats and of the plumes that stand on them.
const wxString kHatSlot = "Head";
const wxString kPlumeSlot = "Plume";

// One line of a key = value configuration file. Blank and comment lines give
// Skip; a key without "=" after it gives Invalid.
enum class ModelGroupLineKind { Skip, Entry, Invalid };
// Cuts the text at the first "=" after the key. "Id = 120" stops the key at position 2, finds "="
// at 3 and takes the value from 5, giving "Id" and "120". Blanks at the end of a value are kept,
// and a "#" starts a comment at the head of a line only. "Id=" is an Entry with an empty value,
// and "=5" an Entry with an empty key, which the caller must turn down. On Invalid the key is
// already written but the value is not.
ModelGroupLineKind ModelGroupParseLine(const std::string& text, std::string& key, std::string& value) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t pos = 0;
    while (pos < text.size() && blank(text[pos])) {
        ++pos;
    }
    // getline takes away the "\n" but leaves the "\r" of a file with Windows line ends, so without
    // the "\r" test its blank lines would count as Invalid.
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

// Reading the profiles needs no Cal3D data, so a group can list its uniforms before its bodies are
// loaded.
ModelGroup::ModelGroup(const wxString& name) : _name(name) {
    wxLogStatus("ModelGroup::ModelGroup()");
    LoadUniformProfiles();
}

ModelGroup::~ModelGroup() {
    wxLogStatus("ModelGroup::~ModelGroup()");
    // The instances go before the core models, since their halves were built on these and must not
    // outlive them.
    _instances.clear();
    ClearUniformProfiles();
    _activeUniforms.clear();
    _parts.clear();
    _currentInstance = 0;
    ModelGroupFreeCoreModel(_coreModelBottom);
    ModelGroupFreeCoreModel(_coreModelTop);
    _coreModelBottom = nullptr;
    _coreModelTop = nullptr;
}

bool ModelGroup::IsMale() const { return _name == PerformerModels::kMaleModelName; }
bool ModelGroup::IsFemale() const { return _name == PerformerModels::kFemaleModelName; }

// The group owns both core models from here on and its destructor deletes them. Instances already
// there stay without halves until MakeInstanceModels is called. The mesh table holds addresses of
// the former top model's meshes, so it has to be made again.
void ModelGroup::SetCoreModels(CalCoreModel* bottom, CalCoreModel* top) {
    _coreModelBottom = bottom;
    _coreModelTop = top;
    _meshKinds.known = false;
}

ModelSetInstance* ModelGroup::GetCurrentInstance() const { return GetInstance(_currentInstance); }

// Null for an index out of range, -1 included. GetCurrentInstance relies on this: in a group with
// no instances it gives null, so callers have to test it.
ModelSetInstance* ModelGroup::GetInstance(int index) const {
    return index >= 0 && index < GetInstanceCount() ? _instances[index].get() : nullptr;
}

// Returns the new instance's index and leaves it the current one. With core models loaded it has
// its halves on return, otherwise it is a record that MakeInstanceModels completes. The index is a
// place in the list, not a lasting name: see FindInstance for the serial.
int ModelGroup::NewModelSetInstance() {
    auto instance = std::make_unique<ModelSetInstance>();
    instance->_equipment = IsMale() ? "trumpet" : "Saber";
    if (!IsMale()) {
        // A body that is not male starts with a flag: the one called "Flag1" if loaded, else the
        // first in the list, else none, and the instance is made all the same.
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

// Builds both halves and then replays the instance's record on them through the ordinary setters:
// equipment, lower animation, uniform. Those setters work on the current instance, so this one is
// made current for the while and the former index is put back at the end. Before the core models
// are set, or when the halves exist already, nothing happens, so it can be called again freely.
void ModelGroup::prv_MakeModels(ModelSetInstance& instance) {
    if (!HasCoreModels() || instance.HasModels()) {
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
    // Far halves are tried when both files were loaded. The test stops at the first half that
    // refuses, by when the top may already have taken its far mesh, hence the reset of both.
    if (_farTop && _farBottom && !(top->SetFarBody(_farTop) && bottom->SetFarBody(_farBottom))) {
        // Halves that do not match are both drawn in full, so that they never differ in detail.
        top->SetFarBody(nullptr);
        bottom->SetFarBody(nullptr);
    }
    for (const auto& [meshId, far] : _farAccessories) {
        top->SetFarMesh(meshId, far);
    }
    instance.SetModels(std::move(top), std::move(bottom));
    const int current = _currentInstance;
    // The setters want an index while this method has a reference, so the instance is looked up in
    // the list. If it is not there, the current index stands.
    int index = current;
    for (int i = 0; i < GetInstanceCount(); ++i) {
        if (_instances[i].get() == &instance) {
            index = i;
        }
    }
    _currentInstance = index;
    SetEquipment(instance._equipment);
    instance.GetTopForPose()->update(0.1);
    // SetAnimationLower returns at once when the name it gets equals the one recorded. A name
    // asked for before loading is recorded but was not played, so the record is overwritten with a
    // marker before the same name is asked for again. An empty record becomes "None", which stops
    // any action and sets the four blend weights to zero.
    const wxString lower = instance._lowerAnimation;
    instance._lowerAnimation = "\x01";  // not a name: the lower body is set again
    SetAnimationLower(lower.empty() ? wxString("None") : lower, 0.0f);
    Update(1.0, cdz::kBodyBoth);
    // The uniform asked for by name, else (or when it cannot be found) the default one.
    const int wanted = instance._uniformId;
    // The id is cleared because SetUniformById does nothing when the instance already has the id
    // it is given. With -1 here, an instance that recorded uniform 3 before loading is really
    // given uniform 3 below.
    instance._uniformId = -1;
    Uniform* uniform = nullptr;
    // A recorded name wins over a recorded id, and GetUniform may read the uniform's file at this
    // point. A name that cannot be found leads to the default uniform, not to the recorded id.
    if (!instance._uniformName.empty()) {
        uniform = GetUniform(instance._uniformName);
        if (uniform == nullptr && _toldMissingUniforms.insert(instance._uniformName).second) {
            wxLogError("ModelGroup::SetUniformByName: Uniform %s doesn't exist for %s", instance._uniformName, _name);
        }
    } else if (wanted != -1) {
        uniform = GetActiveUniform(wanted);
    }
    // The halves are set by now, so this records a dressing that is owed and the meshes change
    // when the halves are next taken. With no default uniform loaded the call finds no such id and
    // the instance stays undressed.
    SetUniformById(index, uniform != nullptr ? uniform->GetId() : _defaultUniformId);
    _currentInstance = current;
}

// To be called once the core models, far meshes and uniforms are in place: the far meshes are
// handed over only while the halves are made, and a recorded uniform is looked up then.
void ModelGroup::MakeInstanceModels() {
    for (auto& instance : _instances) {
        prv_MakeModels(*instance);
        // Held aside, an instance may come back to a group of its name made since.
        if (instance->OwesDressing()) {
            instance->OweDressing(this);
        }
    }
}

// The instances behind the removed one move down a place: of 0, 1 and 2, removing 1 turns 2 into
// 1. Whoever keeps an index across this call must find it anew, by serial with FindInstance. An
// index out of range is ignored.
void ModelGroup::DeleteModelSetInstance(int index) {
    if (index < 0 || index >= GetInstanceCount()) {
        return;
    }
    _instances.erase(_instances.begin() + index);
}

int ModelGroup::FindInstance(int serial) const {
    for (int i = 0; i < GetInstanceCount(); ++i) {
        if (_instances[i]->GetSerial() == serial) {
            return i;
        }
    }
    return -1;
}

// The first part of that name, compared letter by letter. The parts are held by pointer, so the
// result stays good when more parts are appended.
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

// Attaches to the current instance and brings the plume into line at once. Without halves nothing
// is attached or recorded.
void ModelGroup::AttachPart(ModelPart* part) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (part != nullptr && instance != nullptr && instance->GetTop() != nullptr) {
        prv_AttachPart(*instance, *part, true);
    }
}

// Puts one part on the top half. Ids from 4000 up are left out; DetachPart looks for those on the
// bottom half. A plume is not attached here: its mesh is noted as the wish, and prv_ShowPlume
// decides which mesh shows, as that depends on the hat. Dressing passes showPlume as false for
// each accessory and calls prv_ShowPlume once at the end, so that the order of hat and plume in
// the uniform does not matter.
void ModelGroup::prv_AttachPart(ModelSetInstance& instance, const ModelPart& part, bool showPlume) {
    if (part._id >= 4000) {
        return;
    }
    if (part._accessory == kPlumeSlot) {
        instance._plumeMesh = part._meshId;
        if (showPlume) {
            prv_ShowPlume(instance);
        }
        return;
    }
    CallyModel* top = instance.GetTop();
    if (top->AttachMesh(part._meshId)) {
        if (CalMesh* mesh = top->getCalModel()->getMesh(part._meshId)) {
            mesh->setMaterialSet(part._materialSet);
        }
    }
    // A new hat may need another seated copy of the plume, or may bring back a plume that was
    // wished for but had no hat to stand on.
    if (showPlume && part._accessory == kHatSlot) {
        prv_ShowPlume(instance);
    }
}

void ModelGroup::AttachPartByMesh(const wxString& mesh) {
    if (ModelPart* part = FindPartByMesh(mesh)) {
        AttachPart(part);
    }
}

// For a plume the result tells whether it was the wished one, even if no hat let it show. Taking
// off a hat takes the plume off the body but keeps the wish in _plumeMesh, so the same plume
// returns with the next hat. Taking off the plume itself clears the wish.
bool ModelGroup::DetachPart(ModelPart* part) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (part == nullptr || instance == nullptr || instance->GetTop() == nullptr) {
        return false;
    }
    if (part->_accessory == kPlumeSlot) {
        const bool worn = instance->_plumeMesh == part->_meshId;
        if (worn) {
            instance->_plumeMesh = -1;
            prv_ShowPlume(*instance);
        }
        return worn;
    }
    CallyModel* model = part->_id >= 4000 ? instance->GetBottom() : instance->GetTop();
    const bool detached = model->getCalModel()->detachMesh(part->_meshId);
    if (part->_accessory == kHatSlot) {
        prv_ShowPlume(*instance);
    }
    return detached;
}

void ModelGroup::DetachAccessories(int index) {
    ModelSetInstance* instance = GetInstance(index);
    if (instance != nullptr && instance->GetTop() != nullptr) {
        prv_DetachAccessories(*instance);
    }
}

// Strips the top half down to its body mesh and equipment before a uniform is put on. Whether a
// mesh is equipment is judged by the material thread of its first submesh.
void ModelGroup::prv_DetachAccessories(ModelSetInstance& instance) {
    CallyModel* top = instance.GetTop();
    const MeshKinds& kinds = prv_MeshKinds();
    std::vector<CalMesh*>& meshes = top->getCalModel()->getVectorMesh();
    // Runs from the end down, as the list shrinks while it is walked, and stops at 1 because mesh
    // 0 is the body itself, which stays on.
    for (int i = static_cast<int>(meshes.size()) - 1; i >= 1; --i) {
        CalMesh* mesh = meshes[i];
        if (mesh->getSubmeshCount() < 1) {
            continue;
        }
        const int thread = mesh->getSubmesh(0)->getCoreSubmesh()->getCoreMaterialThreadId();
        if (cdz::IsEquipmentThread(thread)) {
            continue;
        }
        // Takes off meshes[i] alone: the ones before it keep their places.
        top->DetachMeshKept(kinds.Find(mesh->getCoreMesh()).id);
    }
    // The wish goes too, or a hat put on later would bring back the plume of the former uniform.
    instance._plumeMesh = -1;
}

// A binary search by address in the table sorted by prv_MeshKinds. A mesh not in the table gives a
// fixed entry with id -1 and kind Other, so callers need no null test. std::less is used in both
// places because it orders unrelated pointers reliably, which a plain "<" does not promise.
const ModelGroup::MeshKinds::Entry& ModelGroup::MeshKinds::Find(const CalCoreMesh* core) const {
    static const Entry none{nullptr, -1, Kind::Other};
    const auto found = std::lower_bound(meshes.begin(), meshes.end(), core, [](const Entry& entry, const CalCoreMesh* key) {
        return std::less<const CalCoreMesh*>()(entry.core, key);
    });
    return found != meshes.end() && found->core == core ? *found : none;
}

// Tells for each mesh of the top core model its id and whether it is a hat or a plume, so that
// dressing need not search the parts for each mesh. The table is kept and made again when the mesh
// count differs or when known was cleared. Code that changes a part's mesh, the part list or the
// seated plumes must clear known, since the count alone does not show such a change. The reference
// returned is to the kept table, which the next rebuild overwrites.
const ModelGroup::MeshKinds& ModelGroup::prv_MeshKinds() {
    const int count = _coreModelTop != nullptr ? _coreModelTop->getCoreMeshCount() : 0;
    if (_meshKinds.known && _meshKinds.meshCount == count) {
        return _meshKinds;
    }
    using Kind = MeshKinds::Kind;
    std::vector<Kind> kinds(static_cast<std::size_t>(count), Kind::Other);
    // A mesh a plume's part names is a plume, whatever else names it.
    auto mark = [&kinds, count](int id, Kind kind) {
        if (id >= 0 && id < count && kinds[static_cast<std::size_t>(id)] != Kind::Plume) {
            kinds[static_cast<std::size_t>(id)] = kind;
        }
    };
    _meshKinds.plumes.clear();
    for (const auto& part : _parts) {
        if (part->_accessory == kPlumeSlot && part->_meshId >= 0) {
            mark(part->_meshId, Kind::Plume);
            // The last part of the mesh gives the plume its material set.
            auto found = std::find_if(_meshKinds.plumes.begin(), _meshKinds.plumes.end(),
                                      [&part](const auto& plume) { return plume.first == part->_meshId; });
            if (found == _meshKinds.plumes.end()) {
                _meshKinds.plumes.emplace_back(part->_meshId, part.get());
            } else {
                found->second = part.get();
            }
        } else if (part->_accessory == kHatSlot && part->_meshId >= 0) {
            mark(part->_meshId, Kind::Hat);
        }
    }
    // The copies raised for a hat are no part's own mesh. Marked here as plumes, they are found
    // and taken off by prv_ShowPlume like the original.
    for (const auto& seated : _seatedPlumes) {
        mark(seated.second, Kind::Plume);
    }
    _meshKinds.meshes.clear();
    for (int id = 0; id < count; ++id) {
        if (const CalCoreMesh* mesh = _coreModelTop->getCoreMesh(id)) {
            _meshKinds.meshes.push_back({mesh, id, kinds[static_cast<std::size_t>(id)]});
        }
    }
    // Find searches by address, so the order must be the one it compares with, not the order of
    // ids.
    std::sort(_meshKinds.meshes.begin(), _meshKinds.meshes.end(), [](const auto& a, const auto& b) {
        return std::less<const CalCoreMesh*>()(a.core, b.core);
    });
    _meshKinds.known = true;
    _meshKinds.meshCount = count;
    return _meshKinds;
}

// Makes the plume on the body agree with the wish in _plumeMesh and the hat worn: first takes off
// whatever plume shows, then attaches the right mesh, or none when the wish or the hat is missing.
// It starts from what is on the body, so it can be called after any change, even with nothing to
// do.
void ModelGroup::prv_ShowPlume(ModelSetInstance& instance) {
    CallyModel* top = instance.GetTop();
    if (top == nullptr || _coreModelTop == nullptr) {
        return;
    }
    const MeshKinds& kinds = prv_MeshKinds();
    // What shows now comes off: the plume, seated or not, and the hat worn (the last one put
    // on) is found. From the last mesh down, so that taking one off moves none still to see.
    CalModel* model = top->getCalModel();
    std::vector<CalMesh*>& meshes = model->getVectorMesh();
    int hat = -1;
    for (std::size_t i = meshes.size(); i-- > 0;) {
        const MeshKinds::Entry& entry = kinds.Find(meshes[i]->getCoreMesh());
        if (entry.kind == MeshKinds::Kind::Plume) {
            top->DetachMeshKept(entry.id);
        } else if (entry.kind == MeshKinds::Kind::Hat && hat == -1) {
            hat = entry.id;
        }
    }
    const ModelPart* plume = nullptr;
    for (const auto& [meshId, part] : kinds.plumes) {
        plume = meshId == instance._plumeMesh ? part : plume;
    }
    if (plume == nullptr || hat == -1) {
        return;
    }
    // The copy raised for this hat is preferred. With plume mesh 12, hat mesh 7 and an entry {12,
    // 7} giving 30, mesh 30 is attached; with no such entry mesh 12 goes on as it was made. Either
    // way it gets the plume part's material set.
    const auto seated = _seatedPlumes.find({plume->_meshId, hat});
    const int id = seated != _seatedPlumes.end() ? seated->second : plume->_meshId;
    if (top->AttachMesh(id)) {
        if (CalMesh* mesh = model->getMesh(id)) {
            mesh->setMaterialSet(plume->_materialSet);
        }
    }
}

// Null when the part is not on the model. The part's own mesh id is tried first; the search by
// material thread, which looks at first submeshes only, is for a plume shown by its seated copy,
// whose mesh id differs.
CalMesh* ModelGroup::FindShownMesh(CalModel& model, const ModelPart& part) {
    if (CalMesh* own = model.getMesh(part._meshId)) {
        return own;
    }
    // A seated plume is a mesh of its own that carries the plume's region.
    for (CalMesh* mesh : model.getVectorMesh()) {
        if (mesh->getSubmeshCount() > 0 && mesh->getSubmesh(0)->getCoreSubmesh()->getCoreMaterialThreadId() == part._id) {
            return mesh;
        }
    }
    return nullptr;
}

// Parts and meshes meet here: a part's Id in ModelParts.cfg is the material thread id of its
// submesh. The first part with that id takes the numbers, and a later call for the same thread
// replaces them. Null when no part has the id, as for a thread of the body alone.
ModelPart* ModelGroup::RecordPartMesh(int meshIndex, int submeshIndex, int threadId) {
    _meshKinds.known = false;
    for (const auto& part : _parts) {
        if (part->_id == threadId) {
            part->_meshId = meshIndex;
            part->_submeshId = submeshIndex;
            return part.get();
        }
    }
    return nullptr;
}

// Creates a material thread for each submesh's thread id and tells the matching part where it
// lies. With submesh 0 of mesh 5 on thread 6, the part with Id 6 gets mesh 5 and submesh 0. The
// parts must be read before this, or there is nothing to record the numbers in, and dressing would
// have no mesh to attach.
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

// Loads a material and hangs its textures on it; -1 when there is no core model or the file fails.
// The folder is put straight before the file names, so it must end with a separator.
int ModelGroup::LoadMaterial(CalCoreModel* coreModel, const wxString& folder, const wxString& fileName,
                             UniformRegion* region) {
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
    // Map 0 is the picture and is noted as the region's texture file. Maps from 1 on are loaded as
    // alpha and noted as its shape file, so with several of them the last is the one the region
    // keeps.
    for (int i = 0; i < material->getMapCount(); ++i) {
        const std::string path = base + material->getMapFilename(i);
        CalCoreModelLoader::HangMapTexture(material, i, i == 0 ? loader.LoadTexture(path) : loader.LoadTextureAlpha(path));
        if (region != nullptr && i == 0) {
            region->SetTextureFile(wxFileName(wxString(path)));
        } else if (region != nullptr) {
            region->SetShapeFile(wxFileName(wxString(path)));
        }
    }
    return id;
}

// Reads ModelParts.cfg: a Name line opens a part and the lines after it fill that part until the
// next Name. A missing file, an unknown key or a value ahead of the first Name gives false. Parts
// read before the bad line stay in the list, and new ones are added behind those from an earlier
// call.
bool ModelGroup::LoadUniformParts(const wxString& folder) {
    const wxString path = folder + "/ModelParts.cfg";
    cdz::files::FileReadBuffer buffer(65536);
    if (!buffer.Open(ModelGroupNarrow(path))) {
        return false;
    }
    _meshKinds.known = false;
    std::istream file(&buffer);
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
            // A value that is no number becomes 0 here without a message.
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
                // Entries are appended, so a part may have several Animations lines. A file that
                // fails is reported and the part simply goes without its entries.
                part->_animations.insert(part->_animations.end(), entries->begin(), entries->end());
            }
        }
    }
    // Reaching the end of the file ends the loop too, but sets other flags than bad, so this
    // catches a real read error only.
    if (file.bad()) {
        wxLogError("Error while reading from the model configuration file '%s'.", path);
        return false;
    }
    prv_RefreshEquipmentLists();
    return true;
}

// Null means the file is missing, damaged or has another root element; a good file with no
// ANIMATION elements gives an empty list instead. The entries carry names and settings only: their
// animation ids are filled in when LoadCallyAnimation loads the files.
std::shared_ptr<std::vector<AnimationEntry>> ModelGroup::LoadAnimationXML(const wxString& path,
                                                                          const wxString& rootName) {
    if (!wxFileExists(path)) {
        return nullptr;
    }
    wxXmlDocument document;
    {
        // The parser's own complaints about a damaged file stay quiet; the caller reports it.
        wxLogNull quiet;
        wxFFileInputStream in(cdz::files::RegularFile(ModelGroupNarrow(path)).ReleaseStream());
        if (!in.IsOk() || !document.Load(in, "UTF-8")) {
            return nullptr;
        }
    }
    if (document.GetRoot() == nullptr || document.GetRoot()->GetName() != rootName) {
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
                // Only the exact text "true" turns repeating on; "True" or a text with blanks
                // around it leaves it off.
                entry._repeat = text == "true";
            } else if (child->GetName() == "FADEIN") {
                double fade = 0.0;
                // ToCDouble reads a decimal point in any locale, so "0.25" means the same on a
                // system that writes a comma. A text that does not convert leaves the entry's fade
                // as it was.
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

// The folder is what stands before the last separator of basePath, so a closing slash matters:
// "a/b/" gives "a/b/", while "a/b" gives "a/". LoadEquipmentAnimations passes a path with the
// slash and reads inside that folder; LoadLowerBody passes one without and reads beside it.
bool ModelGroup::LoadCallyAnimation(AnimationEntry& entry, CalCoreModel* coreModel, const wxString& basePath) {
    const size_t cut = basePath.find_last_of("/\\");
    const wxString folder = cut == wxString::npos ? wxString() : basePath.Left(cut + 1);
    const std::string file = ModelGroupNarrow(folder) + ModelGroupNarrow(entry._fileName);
    // The bare file name goes in as the animation's name. SetEquipmentPose compares the name of a
    // playing action with the same file name to see whether it runs already, so the two must stay
    // alike.
    const int id = coreModel != nullptr ? coreModel->loadCoreAnimation(file, ModelGroupNarrow(entry._fileName)) : -1;
    if (id == -1) {
        wxLogError("ModelGroup::LoadCallyAnimation(%s) loading Animation failed.", wxString(file));
        return false;
    }
    entry._animationId = id;
    return true;
}

// Loads the animations of the "Equip" parts into the top core model. One that fails is reported
// and the rest still load. The ids are written into the parts' own entries, from where the poses
// take them.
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
            // The reference is to the entry in the table, not to the list's copy, so the id that
            // LoadCallyAnimation writes is the one SetAnimationLower later plays. A name that
            // comes twice keeps the later entry.
            AnimationEntry& stored = _lowerBodyAnimations[entry._name] = entry;
            if (!LoadCallyAnimation(stored, _coreModelBottom, folder)) {
                wxLogError("ModelGroup::LoadLowerBody - Loading an Animation failed.");
            }
        }
    }
    RegisterMaterialThreads(_coreModelBottom);
}

// Adds the accessory meshes to the top core model under their file names, except for parts marked
// "No". The threads are registered last, when the meshes are there, for it is this that gives the
// parts their mesh numbers. The folder needs its closing slash, for LoadCallyAnimation cuts the
// path after the last one.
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

// An index out of range is reported, while an instance still without halves simply draws nothing.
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
    // The female top half is drawn shifted by -0.012 and -0.025 along the second and third axes.
    // The shift is not taken back here, so the caller has to set its matrices again for what it
    // draws next.
    if (IsFemale()) {
        Painter::Get().Translate(0.0f, -0.012f, -0.025f);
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
    // A uniform owed goes on first, with the equipment carried until now.
    instance->Dress();
    prv_SetEquipment(instance, name);
}

// Shared by SetEquipment and by dressing; it does not call Dress itself, so dressing may end with
// it. The name is recorded even without halves, for prv_MakeModels to build and equip them later.
// An empty name or "None" puts the instrument away, while any other unknown name is reported and
// leaves the top half with what it carries.
void ModelGroup::prv_SetEquipment(ModelSetInstance* instance, const wxString& name) {
    instance->SetEquipmentName(name);
    if (instance->GetTop() == nullptr) {
        return;
    }
    ModelPart* part = FindPartByName(name);
    CallyModel* top = instance->GetTop();
    // Asked for every body drawn: the name is compared with a kept text, not a converted one.
    static const wxString nothing("None");
    if (part == nullptr && (name.empty() || name == nothing)) {
        // No equipment is no part: the instrument carried so far is put away.
        top->SetEquipment(name, -1);
        return;
    }
    if (part == nullptr) {
        wxLogError("ModelGroup::SetEquipment %s type does not exist", name);
        return;
    }
    top->SetEquipment(IsFemale() ? part->_mesh : name, part->_materialId);
    // A flag takes its pole and cloth materials from the instance's Flag, if it has one. Other
    // equipment is set to material set 0, which is not a uniform's set, so it looks the same
    // whatever uniform is worn.
    if (part->_name == "Flag") {
        if (const Flag* flag = instance->GetFlag()) {
            prv_ApplyFlagMaterials(*top, *part, *flag);
        }
    } else {
        top->SetSubmeshMaterialSet(part->_meshId, part->_submeshId, 0);
    }
    // "Set" is the pose of taking the equipment: played when the equipment changes only, since
    // every body asks for its equipment again at every draw and keeps the pose it plays.
    if (IsFemale() && instance->_takenEquipment != name) {
        instance->_takenEquipment = name;
        if (const AnimationEntry* entry = part->FindAnimationByName("Set")) {
            top->SetCycle(entry->_animationId, 0.0f);
        }
    }
}

// For male bodies; an index of -1 means the current instance. The drum set is recorded whatever is
// carried, null included. The material changes only when the equipment carried is a drum that the
// set contains, its material is loaded and the halves exist.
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
    if (part == nullptr || !cdz::IsDrumId(part->_id) || drumSet == nullptr) {
        return;
    }
    Drum* drum = drumSet->GetDrum(part->_id);
    if (drum == nullptr) {
        wxLogError("ModelGroup::SetDrumSet Drum doesn't exist: %i", part->_id);
        return;
    }
    if (CallyModel* top = instance->GetTop(); top != nullptr && drum->GetMaterialId() >= 0) {
        top->SetSubmeshMaterial(part->_meshId, 0, drum->GetMaterialId());
        // Cymbals are two meshes, and the part records one of them: with part mesh 14, mesh 14 is
        // painted above and mesh 13 here.
        if (part->_id == DrumSet::kCymbalsId) {
            // The left hand's plate is the mesh before the right one.
            top->SetSubmeshMaterial(part->_meshId - 1, 0, drum->GetMaterialId());
        }
    }
}

// With part mesh 21, meshes 21 and 20 both get the materials. Both are needed because
// SetEquipmentPose swaps one for the other, and the swapped-in mesh must show the same flag. If
// either material is not loaded, nothing is changed, so pole and cloth do not come from different
// flags.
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

// For female bodies; an index of -1 means the current instance. The same flag again returns early,
// so repeated calls are cheap. A new flag is recorded even without halves, and prv_SetEquipment
// reads it when the flag is next taken up.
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

// Hands the four cycle weights to the bottom half and records the lower animation as "None". That
// record matters: after a named action has given way to a blend, asking for the same action again
// must not be taken for one already playing.
void ModelGroup::SetMotionBlend(float w0, float w1, float w2, float w3, int type, float fade) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr) {
        return;
    }
    if (CallyModel* bottom = instance->GetBottomForPose()) {
        const float weights[4] = {w0, w1, w2, w3};
        bottom->setMotionBlend(weights, type, fade);
    }
    // Set for every body in every frame: the text is made once and written only when it differs.
    static const wxString none("None");
    if (instance->_lowerAnimation != none) {
        instance->_lowerAnimation = none;
    }
}

// Returns true when something was set, false when the name is the recorded one or has no
// animation. A blend is recorded as "None", so asking for "None" again returns early, whereas the
// empty name differs from that record and sets the zero blend anew.
bool ModelGroup::SetAnimationLower(const wxString& name, float fade) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr || instance->_lowerAnimation == name) {
        return false;
    }
    if (name.empty() || name == "None") {
        // The blend below names the lower body "None" (it is asked for with the empty
        // name for every body drawn: the text is left as it is when it says so already).
        if (CallyModel* bottom = instance->GetBottomForPose()) {
            bottom->StopAction(fade);
        }
        SetMotionBlend(0.0f, 0.0f, 0.0f, 0.0f, 0, fade);
        return true;
    }
    // Recorded before the lookup, so that a name asked for ahead of the body's loading is still
    // there when prv_MakeModels replays it.
    instance->_lowerAnimation = name;
    auto it = _lowerBodyAnimations.find(name);
    if (it == _lowerBodyAnimations.end()) {
        // Before the body is loaded the table is empty: the name waits until it is.
        if (HasCoreModels()) {
            wxLogError("ModelGroup::SetAnimationtLower(%s) - animation doesn't exist", name);
        }
        return false;
    }
    if (CallyModel* bottom = instance->GetBottomForPose()) {
        bottom->PlayAction(it->second._animationId, fade);
    }
    return true;
}

// The female body has no numbered pose for standing: pose 0 and attention become the equipment's
// "Set" pose, so they depend on what is carried. Other pose numbers go straight to the top half.
void ModelGroup::SetUpperBodyPose(int poseId, float blend) {
    if (IsFemale() && (poseId == 0 || poseId == CEInstrumentPose::POSE_ATTENTION)) {
        SetEquipmentPose("Set", blend);
        return;
    }
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance != nullptr && instance->HasModels()) {
        instance->GetTopForPose()->SetMotionBlendUpper(poseId, blend);
    }
}

// Plays the named pose of the equipment carried. A repeating entry runs as a cycle and is
// remembered as the pose to return to; a single one runs as an action. While an action is noted in
// _actions, further poses are ignored, so that it is not cut short. Unknown equipment or an
// unknown pose changes nothing.
void ModelGroup::SetEquipmentPose(const wxString& pose, float blend) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr || !instance->_actions.empty() || !instance->HasModels()) {
        return;
    }
    ModelPart* part = FindPartByName(instance->_equipment);
    if (part == nullptr) {
        return;
    }
    const AnimationEntry* entry = part->FindAnimationByName(pose);
    if (entry == nullptr) {
        return;
    }
    CallyModel* top = instance->GetTopForPose();
    if (part->_name == "Flag") {
        // The flag's meshes change: a uniform owed goes on first.
        CalModel* model = instance->GetTop()->getCalModel();
        const std::string up = "guardFlag_mesh.xmf";
        const std::string down = "guardFlagDown_mesh.xmf";
        // "Set" takes off the flying flag and attaches the furled one; any other pose does the
        // opposite. A mesh the core model does not have gives -1 and is passed over.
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
    // This value stands when the mixer's list holds no action of the file's name, and it is what
    // lets the action start below. An action found there in another state is not started twice.
    int state = 6;
    const std::string file = ModelGroupNarrow(entry->_fileName);
    // The mixer is read directly below, so recorded steps are caught up first; otherwise its list
    // could still show an action that those steps bring to an end.
    top->CatchUp();
    for (CalAnimationAction* action : top->getCalModel()->getMixer()->getAnimationActionList()) {
        if (action->getCoreAnimation() != nullptr && action->getCoreAnimation()->getName() == file) {
            state = action->getState();
            break;
        }
    }
    if (state == 6) {
        top->ExecuteAction(entry->_animationId);
        // The noted action makes later poses wait, and _mayAct tells StepActingInstances that this
        // group has something to step.
        instance->_actions.push_back(entry->_fileName);
        _mayAct = true;
    }
}

void ModelGroup::SetAnimationTime(float time) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr || !instance->HasModels()) {
        return;
    }
    instance->GetTopForPose()->SetAnimationTime(time);
    // The bottom half is set one ahead of the top: a time of 2.5 gives it 3.5.
    instance->GetBottomForPose()->SetAnimationTime(static_cast<float>(static_cast<double>(time) + 1.0));
}

void ModelGroup::Update(double seconds, int part) {
    ModelSetInstance* instance = GetCurrentInstance();
    if (instance == nullptr || !instance->HasModels()) {
        return;
    }
    if (part == cdz::kBodyBottom || part == cdz::kBodyBoth) {
        instance->GetBottomForPose()->update(seconds);
    }
    if (part == cdz::kBodyTop || part == cdz::kBodyBoth) {
        // When the last action has ended, the remembered cycle is set before the step, with no
        // blend, so the step already moves the resumed pose. The order is needed: SetEquipmentPose
        // refuses while _actions still holds anything.
        if (IsFemale() && !instance->_actions.empty()) {
            instance->PruneActions();
            if (instance->_actions.empty()) {
                SetEquipmentPose(instance->_equipmentPose, 0.0f);
            }
        }
        instance->GetTopForPose()->update(seconds);
    }
}

// Steps only the instances with an action running, both halves, and keeps a list of them for
// CountActingStepTaken. A group in which nothing acts returns at the _mayAct test without walking
// its instances. The list holds plain pointers, so no instance may be deleted before that second
// call.
void ModelGroup::StepActingInstances(double seconds) {
    _steppedNow.clear();
    if (!_mayAct) {
        return;
    }
    // Cleared ahead of the loop, not after it, because Update can start an action through
    // SetEquipmentPose and set it again. At the end it is true as long as one of the stepped
    // instances still acts.
    _mayAct = false;
    const int current = _currentInstance;
    for (int i = 0; i < GetInstanceCount(); ++i) {
        ModelSetInstance* instance = _instances[size_t(i)].get();
        if (instance == nullptr || instance->_actions.empty() || !instance->HasModels()) {
            continue;
        }
        _currentInstance = i;
        Update(seconds, cdz::kBodyBoth);
        _steppedNow.push_back(instance);
        _mayAct = _mayAct || !instance->_actions.empty();
    }
    _currentInstance = current;
}

// The second half of StepActingInstances: the stepped instances skip the step recorded for the
// whole group, which they have already taken, and so do not move twice when they catch up.
void ModelGroup::CountActingStepTaken() {
    for (ModelSetInstance* instance : _steppedNow) {
        instance->GetBottomForPose()->SkipRecordedSteps();
        instance->GetTopForPose()->SkipRecordedSteps();
    }
    _steppedNow.clear();
}

void ModelGroup::CatchUpInstances() {
    for (const auto& instance : _instances) {
        if (instance != nullptr && instance->HasModels()) {
            instance->GetBottomForPose()->CatchUp();
            instance->GetTopForPose()->CatchUp();
        }
    }
}

wxString ModelGroup::GetUniformsDirectory(bool withSeparator) const {
    return cdz::misc::GetUniformsDir(true) + _name + (withSeparator ? wxString(wxFILE_SEP_PATH) : wxString());
}

void ModelGroup::ClearUniformProfiles() { _uniformProfiles.clear(); }

// Reads the folder afresh. The notes of failed files and missing uniforms are dropped, so a file
// mended meanwhile gets another try and a uniform still missing is reported again. Active uniforms
// are not touched. A missing folder leaves the list empty.
void ModelGroup::LoadUniformProfiles() {
    ClearUniformProfiles();
    _failedUniformFiles.clear();
    _toldMissingUniforms.clear();
    const wxString folder = GetUniformsDirectory(true);
    if (!wxDirExists(folder)) {
        return;
    }
    wxArrayString names;
    {
        wxLogNull quiet;
        wxDir dir(folder);
        wxString name;
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, "*.uni", wxDIR_FILES); more; more = dir.GetNext(&name)) {
            names.Add(name);
        }
    }
    // One order on every file system.
    names.Sort();
    for (const wxString& name : names) {
        const wxFileName file(folder, name);
        // Where file names match without regard to case the pattern also lets "X.UNI" through;
        // this exact test leaves it out.
        if (file.GetExt() != "uni") {
            continue;
        }
        std::unique_ptr<Uniform> profile = LoadUniformProfile(file);
        if (!profile) {
            wxLogWarning("ModelGroup::LoadUniformProfiles uniform %s doesn't exist", file.GetFullPath());
            continue;
        }
        const wxString read = profile->GetName();
        wxString unique = read;
        // Names must be unique since uniforms are asked for by name. Three files all naming "Blue"
        // become "Blue", "Blue(1)" and "Blue(2)" in file order. The new name is written into the
        // file too, because LoadUniform reads it again and the active uniform must bear the name
        // its profile has.
        for (int n = 1; GetUniformProfile(unique) != nullptr; ++n) {
            unique = wxString::Format("%s(%d)", read, n);
        }
        if (unique != read) {
            profile->SetName(unique);
            if (!RenameUniformInFile(file.GetFullPath(), read, unique)) {
                wxLogWarning("ModelGroup::LoadUniformProfiles: Uniform Name Change in File did not work!");
            }
        }
        _uniformProfiles.push_back(std::move(profile));
    }
}

// Reads a uniform for the list of profiles only: it gets no id, loads no materials and does not
// become active. Null when the file cannot be read, with the reason going to the debug log.
std::unique_ptr<Uniform> ModelGroup::LoadUniformProfile(const wxFileName& file) const {
    auto uniform = std::make_unique<Uniform>();
    UniformFile::Problems problems;
    bool read = false;
    {
        wxLogNull quiet;
        read = UniformFile::Read(file.GetFullPath(), *uniform, UniformFile::Reading::Profile, &problems);
    }
    if (!read) {
        wxLogDebug("ModelGroup::LoadUniformProfile %s", problems.error);
        return nullptr;
    }
    for (const wxString& warning : problems.warnings) {
        wxLogDebug("ModelGroup::LoadUniformProfile %s", warning);
    }
    return uniform;
}

std::vector<wxString> ModelGroup::GetUniformProfileNames() const {
    std::vector<wxString> names;
    for (const auto& profile : _uniformProfiles) {
        names.push_back(profile->GetName());
    }
    return names;
}

Uniform* ModelGroup::GetUniformProfile(const wxString& name) const {
    for (const auto& profile : _uniformProfiles) {
        if (profile->GetName() == name) {
            return profile.get();
        }
    }
    return nullptr;
}

// Two spellings are tried, with and without a blank after "=", the second only when the first
// replaced nothing. False when neither occurs, and the file is then left alone.
bool ModelGroup::RenameUniformInFile(const wxString& path, const wxString& oldName, const wxString& newName) {
    wxString text;
    {
        wxLogNull quiet;
        wxFFile in(cdz::files::RegularFile(ModelGroupNarrow(path)).ReleaseStream());
        if (!in.IsOpened() || !in.ReadAll(&text, wxConvAuto())) {
            return false;
        }
        if (text.Replace("Name = " + oldName, "Name = " + newName) == 0 &&
            text.Replace("Name =" + oldName, "Name = " + newName) == 0) {
            return false;
        }
        // The file is closed before it is written, as some systems do not let an open file be
        // replaced.
        if (!in.Close()) {
            return false;
        }
    }
    // The one safe writer: a failed write leaves the file as it was, a linked one stays linked.
    wxString error;
    const std::string written = text.utf8_string();
    return cdz::files::WriteFileSafely(path, [&written](std::ostream& out) { out << written; }, error);
}

// Gives the active uniform of that name, or reads it from its profile's file and makes it active,
// so a first request can cost file and texture loading. FindActiveUniformId is the one that never
// loads. A file that failed is skipped until LoadUniformProfiles runs again. The group keeps
// ownership of the result.
Uniform* ModelGroup::GetUniform(const wxString& name) {
    for (const auto& uniform : _activeUniforms) {
        if (uniform->GetName() == name) {
            return uniform.get();
        }
    }
    for (size_t i = 0; i < _uniformProfiles.size(); ++i) {
        if (_uniformProfiles[i]->GetName() != name) {
            continue;
        }
        const wxString file = _uniformProfiles[i]->GetFileName().GetFullPath();
        // A file that failed is not read again at every frame that asks for it.
        if (_failedUniformFiles.count(file) > 0) {
            continue;
        }
        if (std::unique_ptr<Uniform> loaded = LoadUniform(_uniformProfiles[i]->GetFileName())) {
            return AddActiveUniform(std::move(loaded));
        }
        _failedUniformFiles.insert(file);
    }
    return nullptr;
}

Uniform* ModelGroup::GetUniformByDirectory(const wxString& fileName) {
    for (const auto& profile : _uniformProfiles) {
        if (profile->GetFileNameText() == fileName || profile->GetFileName().GetFullPath() == fileName) {
            return GetUniform(profile->GetName());
        }
    }
    return nullptr;
}

Uniform* ModelGroup::GetActiveUniform(int id) const {
    const int index = FindActiveUniformIndex(id);
    return index == -1 ? nullptr : _activeUniforms[index].get();
}

int ModelGroup::FindActiveUniformId(const wxString& name) const {
    for (const auto& uniform : _activeUniforms) {
        if (uniform->GetName() == name) {
            return uniform->GetId();
        }
    }
    return -1;
}

// An id stays with its uniform, while an index moves down when an earlier uniform is deleted. So
// ids are what instances record, and an index is for use at once.
int ModelGroup::FindActiveUniformIndex(int id) const {
    for (size_t i = 0; i < _activeUniforms.size(); ++i) {
        if (_activeUniforms[i]->GetId() == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ModelGroup::IsUniformActive(const wxString& name) const { return FindActiveUniformId(name) != -1; }

bool ModelGroup::IsUniformFileActive(const wxString& fileName) const {
    for (const auto& uniform : _activeUniforms) {
        if (uniform->GetFileNameText() == fileName || uniform->GetFileName().GetFullPath() == fileName) {
            return true;
        }
    }
    return false;
}

// Takes the uniform over. If its id is active already, the one passed in is destroyed and the
// active one returned, so callers must go on with the result and not with an old pointer.
Uniform* ModelGroup::AddActiveUniform(std::unique_ptr<Uniform> uniform) {
    if (!uniform) {
        return nullptr;
    }
    if (Uniform* active = GetActiveUniform(uniform->GetId())) {
        return active;
    }
    _activeUniforms.push_back(std::move(uniform));
    return _activeUniforms.back().get();
}

// Reads a whole uniform, gives it a new id and, if the bodies are loaded, its materials. A path
// that no longer exists is tried again by its bare file name in this body's uniform folder. The
// uniform is not active yet: the caller passes it to AddActiveUniform. Null when the file is
// missing, unreadable or empty of content.
std::unique_ptr<Uniform> ModelGroup::LoadUniform(const wxFileName& file) {
    wxFileName path = file;
    if (!path.FileExists()) {
        path = wxFileName(GetUniformsDirectory(true), file.GetFullName());
        if (!path.FileExists()) {
            return nullptr;
        }
    }
    const wxString full = path.GetFullPath();
    wxLogDebug("ModelGroup::LoadUniform: Reading configuration file=%s", full);
    auto uniform = std::make_unique<Uniform>();
    UniformFile::Problems problems;
    bool read = false;
    {
        wxLogNull quiet;
        read = UniformFile::Read(full, *uniform, UniformFile::Reading::Wearing, &problems);
    }
    if (!read) {
        wxLogError("ModelGroup::LoadUniform: %s", problems.error);
        return nullptr;
    }
    for (const wxString& warning : problems.warnings) {
        wxLogDebug("ModelGroup::LoadUniform %s", warning);
    }
    // A file of comments only is no uniform.
    if (uniform->GetDirectory().empty() && uniform->GetName().empty() && uniform->GetRegions().empty()) {
        return nullptr;
    }
    uniform->SetId(++_uniformCount);
    if (HasCoreModels()) {
        prv_LoadUniformMaterials(*uniform);
    }
    return uniform;
}

// The id is noted even when some materials failed. That keeps LoadActiveUniformMaterials from
// loading them a second time and lets DeleteUniform free those that did load.
bool ModelGroup::prv_LoadUniformMaterials(Uniform& uniform) {
    UniformFile::Problems problems;
    const bool all = UniformFile::LoadMaterials(
        uniform, _coreModelTop, _coreModelBottom,
        [this](CalCoreModel* core, const wxString& folder, const wxString& file) {
            return LoadMaterial(core, folder, file);
        },
        &problems);
    _uniformsInCore.insert(uniform.GetId());
    return all;
}

// For uniforms that were read before the bodies: once the core models are set, this loads the
// materials LoadUniform had to leave out. Uniforms already noted in _uniformsInCore are passed
// over.
void ModelGroup::LoadActiveUniformMaterials() {
    if (!HasCoreModels()) {
        return;
    }
    for (const auto& uniform : _activeUniforms) {
        if (_uniformsInCore.count(uniform->GetId()) == 0) {
            prv_LoadUniformMaterials(*uniform);
        }
    }
}

wxFileName ModelGroup::GetDefaultUniformFile() const {
    wxFileName file(GetUniformsDirectory(true), "Cadenzia.uni");
    if (!file.FileExists()) {
        // The one installed with the program.
        file = wxFileName("Uniforms/" + _name + "/Cadenzia.uni");
    }
    // Made absolute because LoadDefaultUniform compares it with the files of active uniforms, and
    // a relative path would not equal the same file's full one.
    file.MakeAbsolute();
    return file;
}

// Uses the default file's uniform if it is active already, so that it is not loaded under a second
// id. When loading fails, the default id stays what it was.
void ModelGroup::LoadDefaultUniform() {
    const wxFileName file = GetDefaultUniformFile();
    for (const auto& uniform : _activeUniforms) {
        wxFileName active = uniform->GetFileName();
        active.MakeAbsolute();
        if (active == file) {
            _defaultUniformId = uniform->GetId();
            return;
        }
    }
    std::unique_ptr<Uniform> uniform = LoadUniform(file);
    if (!uniform) {
        wxLogError("ModelGroup::LoadDefaultUniform, Bad Uniform! '%s'", file.GetFullPath());
        return;
    }
    _defaultUniformId = AddActiveUniform(std::move(uniform))->GetId();
}

// A far mesh is optional: a missing file gives null quietly, and one that exists but cannot be
// loaded gives a warning and null.
std::shared_ptr<CalCoreMesh> ModelGroup::prv_LoadFarMesh(const wxString& path, float scale, float lift) {
    if (!wxFileName::FileExists(path)) {
        return nullptr;
    }
    CalCoreMeshPtr mesh = CalLoader::loadCoreMesh(ModelGroupNarrow(path));
    if (!mesh) {
        wxLogWarning("ModelGroup::LoadFarBodies %s cannot be loaded; the bodies are drawn in full", path);
        return nullptr;
    }
    // Scaled before it is raised, or the lift would be scaled as well: with scale 2 and lift 3, a
    // height of 1 must become 5, not 8.
    mesh->scale(scale);
    if (lift != 0.0f) {
        PlumeSeat::Raise(*mesh, lift);
    }
    // Shared by the group and its instances; the last owner lets it go.
    return std::shared_ptr<CalCoreMesh>(cal3d::explicitIncRef(mesh.get()), [](CalCoreMesh* kept) {
        CallyModel::ReleaseDrawData(kept);
        cal3d::explicitDecRef(kept);
    });
}

// Reads the simpler meshes used for bodies far away. With the stem "a/b/Man", the halves are
// "a/b/ManTop_far_mesh.xmf" and "a/b/ManBottom_far_mesh.xmf", and a part with "cap_mesh.xmf" looks
// for "a/b/cap_far_mesh.xmf". The accessory meshes must be loaded before this. It has to run
// before SeatPlumes, whose far plumes go into the list cleared here, and before the instances get
// their halves.
void ModelGroup::LoadFarBodies(const wxString& stem, float scale) {
    _farTop = prv_LoadFarMesh(stem + "Top_far_mesh.xmf", scale);
    _farBottom = prv_LoadFarMesh(stem + "Bottom_far_mesh.xmf", scale);
    _farAccessories.clear();
    const wxString folder = stem.BeforeLast('/');
    for (const auto& part : _parts) {
        wxString name;
        if (_coreModelTop == nullptr || part->_accessory == "No" || !part->_mesh.EndsWith("_mesh.xmf", &name)) {
            continue;
        }
        const int id = _coreModelTop->getCoreMeshId(ModelGroupNarrow(part->_mesh));
        if (id < 0) {
            continue;
        }
        if (std::shared_ptr<CalCoreMesh> far = prv_LoadFarMesh(folder + "/" + name + "_far_mesh.xmf", scale)) {
            _farAccessories.emplace_back(id, far);
        }
    }
}

// Makes a copy of each plume for each hat, raised to stand on that hat: two plumes and three hats
// give six meshes. The parts need their mesh numbers by now, from RegisterMaterialThreads. The
// folder comes without a closing slash.
void ModelGroup::SeatPlumes(const wxString& folder, float scale) {
    _seatedPlumes.clear();
    _meshKinds.known = false;
    if (_coreModelTop == nullptr) {
        return;
    }
    for (const auto& plume : _parts) {
        CalCoreMesh* plumeMesh = plume->_accessory == kPlumeSlot && plume->_meshId >= 0
                                     ? _coreModelTop->getCoreMesh(plume->_meshId) : nullptr;
        if (plumeMesh == nullptr) {
            continue;
        }
        for (const auto& hat : _parts) {
            CalCoreMesh* hatMesh =
                hat->_accessory == kHatSlot && hat->_meshId >= 0 ? _coreModelTop->getCoreMesh(hat->_meshId) : nullptr;
            if (hatMesh == nullptr) {
                continue;
            }
            const float lift = PlumeSeat::Lift(*plumeMesh, *hatMesh);
            // The copy gets a name of its own from both files, so a lookup by file name still
            // finds the original plume.
            const std::string name = ModelGroupNarrow(plume->_mesh + "@" + hat->_mesh);
            const int id = _coreModelTop->loadCoreMesh(ModelGroupNarrow(folder + "/" + plume->_mesh), name);
            CalCoreMesh* seated = id >= 0 ? _coreModelTop->getCoreMesh(id) : nullptr;
            if (seated == nullptr) {
                wxLogWarning("ModelGroup::SeatPlumes %s cannot be loaded again; it stands as made", plume->_mesh);
                continue;
            }
            seated->setName(name);
            seated->scale(scale);
            PlumeSeat::Raise(*seated, lift);
            _seatedPlumes[{plume->_meshId, hat->_meshId}] = id;
            wxString stem;
            if (plume->_mesh.EndsWith("_mesh.xmf", &stem)) {
                // The far copy is raised by the same lift, so the plume does not sink into the hat
                // when the body is drawn from afar.
                if (auto far = prv_LoadFarMesh(folder + "/" + stem + "_far_mesh.xmf", scale, lift)) {
                    _farAccessories.emplace_back(id, far);
                }
            }
        }
    }
}

// An id of -1 or of a material that is not there is ignored, so callers pass lookup results
// unchecked. What hangs on the material is freed first, while the material can still be reached.
void ModelGroup::prv_FreeMaterial(CalCoreModel* coreModel, int materialId) {
    CalCoreMaterial* material = materialId >= 0 ? coreModel->getCoreMaterial(materialId) : nullptr;
    if (material == nullptr) {
        return;
    }
    CalCoreModelLoader::FreeMaterialHolders(material);
    coreModel->unloadCoreMaterial(materialId);
}

// The order matters: wearers that owe it are dressed, its materials are freed while it still
// counts among the active uniforms, then it is removed and its wearers move to the default. An
// unknown id gives false and changes nothing.
bool ModelGroup::DeleteUniform(int id) {
    const int index = FindActiveUniformIndex(id);
    if (index == -1) {
        wxLogError("ModelGroup::DeleteUniform: Uniform with id %d doesn't exist.", id);
        return false;
    }
    // Wearers still owed it put it on while it and its materials are there, as if dressed when they were given it.
    for (const auto& instance : _instances) {
        if (instance->_uniformId == id) {
            instance->Dress();
        }
    }
    // Materials are noted here only when the core models exist, so inside this block both can be
    // used without a test.
    if (_uniformsInCore.erase(id) > 0) {
        std::set<int> threads;  // a seated plume carries its plume's region again
        for (int m = 0; m < _coreModelTop->getCoreMeshCount(); ++m) {
            CalCoreMesh* mesh = _coreModelTop->getCoreMesh(m);
            for (int s = 0; mesh != nullptr && s < mesh->getCoreSubmeshCount(); ++s) {
                const int thread = mesh->getCoreSubmesh(s)->getCoreMaterialThreadId();
                if (cdz::IsEquipmentThread(thread) || !threads.insert(thread).second) {
                    continue;
                }
                const int material = _coreModelTop->getCoreMaterialId(thread, id);
                // Uniforms may share a material, so the active ones using it in this region are
                // counted, this one among them. Two uniforms on material 40 give 2 and it stays;
                // when the second is deleted the count is 1 and it is freed. That is why the
                // uniform leaves the list only afterwards.
                int users = 0;
                for (const auto& uniform : _activeUniforms) {
                    const auto region = uniform->GetRegions().find(thread);
                    users += region != uniform->GetRegions().end() && region->second.GetMaterialId() == material;
                }
                if (users <= 1) {
                    prv_FreeMaterial(_coreModelTop, material);
                }
            }
        }
        for (int m = 0; m < _coreModelBottom->getCoreMeshCount(); ++m) {
            CalCoreMesh* mesh = _coreModelBottom->getCoreMesh(m);
            for (int s = 0; mesh != nullptr && s < mesh->getCoreSubmeshCount(); ++s) {
                const int thread = mesh->getCoreSubmesh(s)->getCoreMaterialThreadId();
                prv_FreeMaterial(_coreModelBottom, _coreModelBottom->getCoreMaterialId(thread, id));
            }
        }
    }
    _activeUniforms.erase(_activeUniforms.begin() + index);
    if (id == _defaultUniformId) {
        _defaultUniformId = -1;
    }
    // Instances wearing it would show materials no longer loaded: they go back to the default.
    for (int i = 0; i < GetInstanceCount(); ++i) {
        ModelSetInstance* instance = _instances[i].get();
        if (instance->_uniformId != id) {
            continue;
        }
        // When the deleted uniform was the default itself, there is nothing to fall back on: the
        // instance keeps -1 and both halves are set to no material set. The current index is put
        // back after each instance because SetUniformById moves it.
        instance->_uniformId = -1;
        const int current = _currentInstance;
        if (_defaultUniformId != -1) {
            SetUniformById(i, _defaultUniformId);
        } else if (instance->GetTop() != nullptr) {
            instance->GetTop()->getCalModel()->setMaterialSet(-1);
            instance->GetBottom()->getCalModel()->setMaterialSet(-1);
        }
        _currentInstance = current;
    }
    return true;
}

bool ModelGroup::ExportUniform(const wxFileName& target, int id, wxString& error) const {
    const Uniform* uniform = GetActiveUniform(id);
    if (uniform == nullptr) {
        wxLogError("ModelGroup::ExportUniform uniform with id %i doesn't exist", id);
        error = wxString::Format("no uniform with id %i", id);
        return false;
    }
    return uniform->ExportUniform(target, _name, error);
}

// The name must match exactly, and an unknown one gives -1. The numbers have gaps, from 6 to 9 and
// from 9 to 100, so they do not serve as places in an array.
int ModelGroup::GetMaterialSlot(const wxString& materialName) {
    static const std::pair<const char*, int> kSlots[] = {
        {"materialArmLeft", 0},    {"materialArmRight", 1},   {"materialHand", 2},   {"materialHead", 3},
        {"materialShirtBack", 4},  {"materialShirtFront", 5}, {"materialHat", 6},    {"materialSash", 9},
        {"materialShoes", 100},    {"materialLegLeft", 101},  {"materialLegRight", 102}};
    for (const auto& [name, slot] : kSlots) {
        if (materialName == name) {
            return slot;
        }
    }
    return -1;
}

// Dresses at once, unlike SetUniformById, and also when the same uniform is still owed. It makes
// the given instance the current one, even if nothing else changes. Without halves the id alone is
// recorded, and prv_MakeModels looks it up among the active uniforms.
void ModelGroup::SetUniform(int index, Uniform* uniform) {
    if (uniform == nullptr) {
        return;
    }
    const int id = uniform->GetId();
    _currentInstance = index;
    ModelSetInstance* instance = GetInstance(index);
    if (instance == nullptr || (instance->_uniformId == id && !instance->OwesDressing())) {
        return;
    }
    instance->_uniformId = id;
    // Without its halves the instance wears it once they are made.
    if (instance->HasModels()) {
        prv_PutOn(*instance, *uniform);
    }
}

// An unknown id changes nothing; otherwise the instance becomes the current one and owes the
// dressing. Several changes before the next drawing cost one dressing, because Dress reads the id
// recorded at that moment.
void ModelGroup::SetUniformById(int index, int uniformId) {
    if (FindActiveUniformIndex(uniformId) == -1) {
        return;
    }
    _currentInstance = index;
    ModelSetInstance* instance = GetInstance(index);
    if (instance == nullptr || instance->_uniformId == uniformId) {
        return;
    }
    instance->_uniformId = uniformId;
    // Put on when the halves are next taken: a change at a count costs a view that draws no
    // body nothing, and a body drawn wears it as if dressed at once.
    if (instance->HasModels()) {
        instance->OweDressing(this);
    }
}

// Pays the dressing an instance owes, for any instance and not just the current one. If the
// recorded uniform is no longer active nothing is put on, which is why DeleteUniform dresses its
// wearers before removing it.
void ModelGroup::Dress(ModelSetInstance& instance) {
    if (const Uniform* uniform = GetActiveUniform(instance._uniformId)) {
        prv_PutOn(instance, *uniform);
    }
}

void ModelGroup::prv_PutOn(ModelSetInstance& instance, const Uniform& uniform) {
    // The debt is cleared first: the steps below take the halves, and taking them while a uniform
    // is still owed would lead back here.
    instance.OweDressing(nullptr);
    prv_DetachAccessories(instance);
    for (const wxString& mesh : uniform.GetAccessories()) {
        if (const ModelPart* part = FindPartByMesh(mesh)) {
            prv_AttachPart(instance, *part, false);
        }
    }
    // Once on the hat worn, whichever came first in the uniform.
    prv_ShowPlume(instance);
    // This sets the material set of the meshes attached at this moment, so the accessories must
    // already be on. It covers the equipment as well, which is why the equipment is set once more
    // afterwards and gets its own materials back.
    instance.GetTop()->getCalModel()->setMaterialSet(uniform.GetId());
    instance.GetBottom()->getCalModel()->setMaterialSet(uniform.GetId());
    prv_SetEquipment(&instance, instance._equipment);
}

// Records the name in any case, but looks among the active uniforms only and loads nothing. A name
// recorded before the bodies load is resolved by prv_MakeModels, which may read its file.
void ModelGroup::SetUniformByName(int index, const wxString& uniform) {
    ModelSetInstance* instance = GetInstance(index);
    if (instance != nullptr && instance->_uniformName != uniform) {
        instance->_uniformName = uniform;
    }
    const int id = FindActiveUniformId(uniform);
    if (id == -1) {
        // Before the bodies load the uniforms are not read yet: the name waits.
        // Asked again at every frame, a missing uniform is told once.
        if (HasCoreModels() && _toldMissingUniforms.insert(uniform).second) {
            wxLogError("ModelGroup::SetUniformByName: Uniform %s doesn't exist for %s", uniform, _name);
        }
        return;
    }
    SetUniformById(index, id);
}

// A copy of the list, with the animations read from the file first and those from
// AddLowerBodyAnimation after them.
std::vector<ModelGroup::Animation> ModelGroup::GetLowerBodyAnimations() const {
    std::vector<Animation> list;
    for (const auto& entry : _lowerBodyAnimations) {
        list.push_back(Animation{entry.second._name, entry.second._repeat, entry.second._fadeIn});
    }
    list.insert(list.end(), _extraLowerAnimations.begin(), _extraLowerAnimations.end());
    return list;
}

void ModelGroup::AddLowerBodyAnimation(const Animation& animation) { _extraLowerAnimations.push_back(animation); }

// Null when the equipment has no list, which differs from an empty one. The pointer is to the
// group's own list, which a later LoadUniformParts refills.
const std::vector<ModelGroup::Animation>* ModelGroup::GetEquipmentAnimations(const wxString& equipment) const {
    auto it = _equipmentAnimations.find(equipment);
    return it != _equipmentAnimations.end() ? &it->second : nullptr;
}

void ModelGroup::AddEquipmentAnimation(const wxString& equipment, const Animation& animation) {
    _equipmentAnimations[equipment].push_back(animation);
}

// Each list is emptied and filled again from its part, so repeated loading makes no duplicates.
// Entries from AddEquipmentAnimation are lost for a part that has animations of its own and kept
// for one that has none.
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
