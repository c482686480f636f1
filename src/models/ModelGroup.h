#pragma once

#include "uniforms/AnimationEntry.h"
#include "uniforms/ModelPart.h"
#include "models/ModelSetInstance.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CalCoreMesh;
class CalCoreModel;
class CalMesh;
class CalModel;
class CallyModel;
class DrumSet;
class Flag;
class Uniform;
class UniformRegion;
class wxFileName;

// One body model of the 3D view (the male or the female model): its two Cal3D
// core models (upper and lower body), its parts, its lower-body animations and
// its model-set instances, one of which is current. Instances exist as records
// before the core models are loaded, and get their animated halves then.
class ModelGroup {
public:
    explicit ModelGroup(const wxString& name);
    ~ModelGroup();
    ModelGroup(const ModelGroup&) = delete;
    ModelGroup& operator=(const ModelGroup&) = delete;

    const wxString& GetName() const { return _name; }
    bool IsMale() const;
    bool IsFemale() const;
    // Whether both core models are loaded (the instances can be posed and drawn).
    // A group whose parts file cannot be read keeps no body: its performers are drawn as markers.
    void MarkBroken() { _broken = true; }
    bool IsBroken() const { return _broken; }
    bool HasCoreModels() const { return _coreModelTop != nullptr && _coreModelBottom != nullptr; }
    CalCoreModel* GetCoreModelTop() const { return _coreModelTop; }
    CalCoreModel* GetCoreModelBottom() const { return _coreModelBottom; }
    void SetCoreModels(CalCoreModel* bottom, CalCoreModel* top);

    // Instances.
    int NewModelSetInstance();
    void DeleteModelSetInstance(int index);
    // The present index of the instance with that serial number; -1 when it is gone.
    int FindInstance(int serial) const;
    void DeleteAllInstances() {
        _instances.clear();
        _currentInstance = 0;
    }
    // Exchanges every instance with the ones given (a drill moved aside or put back);
    // the instances that come in get their animated halves if the bodies are loaded.
    void SwapInstances(std::vector<std::unique_ptr<ModelSetInstance>>& instances) {
        _instances.swap(instances);
        _currentInstance = 0;
        MakeInstanceModels();
    }
    int GetInstanceCount() const { return static_cast<int>(_instances.size()); }
    ModelSetInstance* GetCurrentInstance() const;
    ModelSetInstance* GetInstance(int index) const;
    int GetCurrentInstanceIndex() const { return _currentInstance; }
    void SetCurrentInstance(int index) { _currentInstance = index; }
    // Gives every instance its animated halves, once the core models are there.
    void MakeInstanceModels();

    // Parts.
    std::vector<std::unique_ptr<ModelPart>>& GetParts() { return _parts; }
    ModelPart* FindPartByName(const wxString& name) const;
    ModelPart* FindPartByMesh(const wxString& mesh) const;
    wxString GetEquipmentPartName() const;
    void AttachPart(ModelPart* part);
    void AttachPartByMesh(const wxString& mesh);
    bool DetachPart(ModelPart* part);
    void DetachAccessories(int index);
    // Puts on the instance the uniform it was given and owes (its accessories, the plume on the
    // hat, its materials) and its equipment again; the instance asks when its halves are taken.
    void Dress(ModelSetInstance& instance);
    ModelPart* RecordPartMesh(int meshIndex, int submeshIndex, int threadId);

    // Data files of the body model.
    bool LoadUniformParts(const wxString& folder);
    static std::shared_ptr<std::vector<AnimationEntry>> LoadAnimationXML(const wxString& path,
                                                                         const wxString& rootName);
    static bool LoadCallyAnimation(AnimationEntry& entry, CalCoreModel* coreModel, const wxString& basePath);
    bool LoadEquipmentAnimations(const wxString& folder);
    void LoadLowerBody(const wxString& base, const wxString& name);
    void LoadAccessoryMeshes(const wxString& base, const wxString& modelName);
    // Loads <stem>Top_far_mesh.xmf and <stem>Bottom_far_mesh.xmf, the halves'
    // far bodies, and <name>_far_mesh.xmf beside each accessory's <name>_mesh.xmf,
    // scaled as the core models; instances made afterwards draw them for
    // performers seen small. Without them the bodies and parts are drawn in full.
    void LoadFarBodies(const wxString& stem, float scale);
    // A plume stands on the hat worn: each plume of the folder gets a copy seated on each
    // hat (and a far copy, when the plume has one), scaled as the core models. Loaded
    // after the far bodies, before the instances get their halves.
    void SeatPlumes(const wxString& folder, float scale);
    // The mesh of the instance's model that shows a part: a plume's seated copy, else the
    // part's own mesh; null when the part does not show.
    static CalMesh* FindShownMesh(CalModel& model, const ModelPart& part);
    void RegisterMaterialThreads(CalCoreModel* coreModel);
    // Loads folder + fileName into the core model, with a GL texture holder on
    // every map; the region, when given, gets the maps' files as its texture
    // (map 0) and shape (the others). The core material id, or -1.
    int LoadMaterial(CalCoreModel* coreModel, const wxString& folder, const wxString& fileName,
                     UniformRegion* region = nullptr);

    // Drawing and equipment of the current instance.
    void RenderCurrentModelBottom(bool lit);
    void RenderCurrentModelTop(bool lit);
    void SetEquipment(const wxString& name);
    void SetDrumSet(DrumSet* drumSet, int index);
    void SetFlag(Flag* flag, int index);

    // Animation of the current instance.
    void SetMotionBlend(float w0, float w1, float w2, float w3, int type, float fade);
    bool SetAnimationLower(const wxString& name, float fade);
    void SetUpperBodyPose(int poseId, float blend);
    void SetEquipmentPose(const wxString& pose, float blend);
    void SetAnimationTime(float time);
    void Update(double seconds, int part);
    // A playback step of every instance: those playing an action take it now, as Update
    // does (an action that ends leaves its pose at that step); the others owe it and take
    // it when read. Before the step is recorded for every body (CallyModel::RecordStep).
    void StepActingInstances(double seconds);
    // After the step was recorded: the instances that took it now owe it no more.
    void CountActingStepTaken();
    // Every instance takes the steps it owes.
    void CatchUpInstances();

    // Uniforms. A profile is a uniform file of the group's uniforms folder as
    // read (texts, regions' material files), the catalogue to choose from; an
    // active uniform has its materials in the core models as the material set
    // of its id. Profiles become active on first use. Uniforms activated while
    // the bodies are not loaded get their materials when the bodies load.
    wxString GetUniformsDirectory(bool withSeparator) const;
    void LoadUniformProfiles();
    std::unique_ptr<Uniform> LoadUniformProfile(const wxFileName& file) const;
    void ClearUniformProfiles();
    const std::vector<std::unique_ptr<Uniform>>& GetUniformProfiles() const { return _uniformProfiles; }
    std::vector<wxString> GetUniformProfileNames() const;
    Uniform* GetUniformProfile(const wxString& name) const;
    static bool RenameUniformInFile(const wxString& path, const wxString& oldName, const wxString& newName);

    Uniform* GetUniform(const wxString& name);
    Uniform* GetUniformByDirectory(const wxString& fileName);
    Uniform* GetActiveUniform(int id) const;
    const std::vector<std::unique_ptr<Uniform>>& GetActiveUniforms() const { return _activeUniforms; }
    int FindActiveUniformId(const wxString& name) const;
    int FindActiveUniformIndex(int id) const;
    bool IsUniformActive(const wxString& name) const;
    bool IsUniformFileActive(const wxString& fileName) const;
    // Takes the uniform unless one of its id is active already; the active one of that id.
    Uniform* AddActiveUniform(std::unique_ptr<Uniform> uniform);
    std::unique_ptr<Uniform> LoadUniform(const wxFileName& file);
    // Activates Cadenzia.uni of the uniforms folder (else the one installed
    // with the program) as the uniform instances wear when theirs is unknown.
    void LoadDefaultUniform();
    wxFileName GetDefaultUniformFile() const;
    // Loads the materials of the uniforms activated before the bodies were loaded.
    void LoadActiveUniformMaterials();
    int GetDefaultUniformId() const { return _defaultUniformId; }
    bool DeleteUniform(int id);
    // Uniform::ExportUniform of the active uniform of that id.
    bool ExportUniform(const wxFileName& target, int id, wxString& error) const;
    static int GetMaterialSlot(const wxString& materialName);

    // Shows the uniform on an instance (its accessories and material set) at once and makes it current.
    void SetUniform(int index, Uniform* uniform);
    // The same with an active uniform, put on when the instance's halves are next taken (a
    // change at a count dresses no body that no view draws).
    void SetUniformById(int index, int uniformId);
    // The active uniform of that name. Before the bodies are loaded the name is
    // only kept, and worn when the instance gets its halves.
    void SetUniformByName(int index, const wxString& uniform);

    // The animation lists the performance-detail panels offer.
    struct Animation {
        wxString name;
        bool repeat = true;
        float fadeInTime = 0.5f;
    };
    std::vector<Animation> GetLowerBodyAnimations() const;
    void AddLowerBodyAnimation(const Animation& animation);
    const std::vector<Animation>* GetEquipmentAnimations(const wxString& equipment) const;
    void AddEquipmentAnimation(const wxString& equipment, const Animation& animation);
    const std::map<wxString, AnimationEntry>& GetLowerBodyAnimationTable() const { return _lowerBodyAnimations; }

private:
    static void prv_ApplyFlagMaterials(CallyModel& top, const ModelPart& part, const Flag& flag);
    void prv_MakeModels(ModelSetInstance& instance);
    bool prv_LoadUniformMaterials(Uniform& uniform);
    void prv_FreeMaterial(CalCoreModel* coreModel, int materialId);
    void prv_ApplyEquipment(ModelSetInstance& instance);
    void prv_RefreshEquipmentLists();
    // Puts the instance's plume on the hat it wears (its seated copy), or takes it off without one.
    void prv_ShowPlume(ModelSetInstance& instance);
    void prv_AttachPart(ModelSetInstance& instance, const ModelPart& part, bool showPlume);
    void prv_DetachAccessories(ModelSetInstance& instance);
    void prv_SetEquipment(ModelSetInstance* instance, const wxString& name);
    // Dresses the instance in the uniform now (it owes nothing after).
    void prv_PutOn(ModelSetInstance& instance, const Uniform& uniform);
    // Which core meshes of the top half are plumes (their seated copies too) and which hats,
    // by core mesh: worked out once the parts and meshes are known, since bodies are dressed
    // by the hundred at a count.
    struct MeshKinds {
        enum class Kind : unsigned char { Other, Plume, Hat };
        struct Entry {
            const CalCoreMesh* core;
            int id;
            Kind kind;
        };
        bool known = false;
        int meshCount = 0;
        std::vector<Entry> meshes;  // by core mesh address
        std::vector<std::pair<int, const ModelPart*>> plumes;  // core mesh id -> the plume's part
        // The entry of a core mesh of the top half (id -1 when it is none).
        const Entry& Find(const CalCoreMesh* core) const;
    };
    const MeshKinds& prv_MeshKinds();
    static std::shared_ptr<CalCoreMesh> prv_LoadFarMesh(const wxString& path, float scale, float lift = 0.0f);

    int _currentInstance = 0;
    bool _toldNoFlag = false;  // the missing default flag has been logged
    bool _broken = false;
    wxString _name;
    std::vector<std::unique_ptr<ModelPart>> _parts;
    std::map<wxString, AnimationEntry> _lowerBodyAnimations;
    int _uniformCount = 0;
    CalCoreModel* _coreModelTop = nullptr;
    CalCoreModel* _coreModelBottom = nullptr;
    std::shared_ptr<CalCoreMesh> _farTop;
    std::shared_ptr<CalCoreMesh> _farBottom;
    std::vector<std::pair<int, std::shared_ptr<CalCoreMesh>>> _farAccessories;  // by top core mesh id
    std::map<std::pair<int, int>, int> _seatedPlumes;  // (plume, hat) core mesh ids -> the seated copy's
    MeshKinds _meshKinds;
    std::vector<std::unique_ptr<ModelSetInstance>> _instances;
    // Some instance may be playing an action (one was started since no instance played any).
    bool _mayAct = false;
    std::vector<ModelSetInstance*> _steppedNow;  // the instances StepActingInstances stepped

    std::vector<std::unique_ptr<Uniform>> _uniformProfiles;
    std::vector<std::unique_ptr<Uniform>> _activeUniforms;
    std::set<int> _uniformsInCore;  // ids of the active uniforms whose materials are loaded
    int _defaultUniformId = -1;
    std::set<wxString> _failedUniformFiles;  // profiles whose file could not be loaded for wearing
    std::set<wxString> _toldMissingUniforms;  // uniform names asked for and not found, logged once each
    std::vector<Animation> _extraLowerAnimations;
    std::map<wxString, std::vector<Animation>> _equipmentAnimations;
};
