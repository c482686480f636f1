#pragma once

#include "models/AnimationEntry.h"
#include "models/ModelPart.h"
#include "models/ModelSetInstance.h"
#include "uniforms/Uniform.h"

#include <wx/string.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CalCoreModel;
class CallyModel;
class DrumSet;
class Flag;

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
    void DeleteAllInstances() {
        _instances.clear();
        _currentInstance = 0;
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
    ModelPart* RecordPartMesh(int meshIndex, int submeshIndex, int threadId);

    // Data files of the body model.
    bool LoadUniformParts(const wxString& folder);
    static std::shared_ptr<std::vector<AnimationEntry>> LoadAnimationXML(const wxString& path,
                                                                         const wxString& rootName);
    static bool LoadCallyAnimation(AnimationEntry& entry, CalCoreModel* coreModel, const wxString& basePath);
    bool LoadEquipmentAnimations(const wxString& folder);
    void LoadLowerBody(const wxString& base, const wxString& name);
    void LoadAccessoryMeshes(const wxString& base, const wxString& modelName);
    void RegisterMaterialThreads(CalCoreModel* coreModel);
    // Loads the group's default uniform (Cadenzia.uni of its uniforms folder, else
    // the one installed with the program) into the core models as a material set.
    void LoadDefaultUniform();
    int GetDefaultUniformId() const { return _defaultUniformId; }
    int LoadMaterial(CalCoreModel* coreModel, const wxString& folder, const wxString& fileName);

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

    // Uniforms: the catalogue by name with the profile folders (read by the
    // uniform editor's side; registered by hand until then) and the name each
    // instance asks for.
    void SetUniformByName(int index, const wxString& uniform);
    // Shows the uniform of that material set on an instance (its accessories and materials).
    void SetUniformById(int index, int uniformId);
    void AddUniform(const wxString& name, const wxString& folder) { _uniformFolders[name] = folder; }
    std::vector<wxString> GetUniformProfiles() const;
    const wxString* GetUniform(const wxString& name) const;
    const wxString* GetUniformByDirectory(const wxString& folder) const;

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

    // Uniform profiles and active uniforms. Minimal versions for the uniform
    // editor until the group reads its uniform folder and wears uniforms by
    // name: profiles are the .uni files of the group's documents folder (and the
    // installed default when that folder has none), active uniforms are loaded
    // into the core models as material sets.
    wxString GetUniformsDirectory(bool withSeparator) const;
    void LoadUniformProfiles();
    void ClearUniformProfiles() { _uniformProfiles.clear(); }
    Uniform* LoadUniformProfile(const wxFileName& file);
    Uniform* GetUniformProfile(const wxString& name) const;
    const std::vector<std::unique_ptr<Uniform>>& GetUniformProfileList() const { return _uniformProfiles; }
    const std::vector<std::unique_ptr<Uniform>>& GetActiveUniforms() const { return _activeUniforms; }
    Uniform* GetActiveUniform(int id) const;
    int FindActiveUniformId(const wxString& name) const;
    bool IsUniformActive(const wxString& name) const;
    void AddActiveUniform(Uniform* uniform);
    Uniform* LoadUniform(const wxFileName& file);
    bool DeleteUniform(int id);
    // Shows the uniform on an instance: its accessories, its material set and the equipment again.
    void SetInstanceUniform(int index, Uniform* uniform);

private:
    static void prv_ApplyFlagMaterials(CallyModel& top, const ModelPart& part, const Flag& flag);
    void prv_MakeModels(ModelSetInstance& instance);
    void prv_ApplyEquipment(ModelSetInstance& instance);
    void prv_RefreshEquipmentLists();

    int _currentInstance = 0;
    bool _toldNoFlag = false;  // the missing default flag has been logged
    bool _broken = false;
    wxString _name;
    std::vector<std::unique_ptr<ModelPart>> _parts;
    std::map<wxString, AnimationEntry> _lowerBodyAnimations;
    int _uniformCount = 0;
    CalCoreModel* _coreModelTop = nullptr;
    CalCoreModel* _coreModelBottom = nullptr;
    std::vector<std::unique_ptr<ModelSetInstance>> _instances;

    int _defaultUniformId = -1;
    wxString _defaultUniformName;
    std::vector<wxString> _defaultAccessories;
    std::map<wxString, wxString> _uniformFolders;
    std::vector<std::unique_ptr<Uniform>> _uniformProfiles;
    std::vector<std::unique_ptr<Uniform>> _activeUniforms;
    std::vector<Animation> _extraLowerAnimations;
    std::map<wxString, std::vector<Animation>> _equipmentAnimations;
};
