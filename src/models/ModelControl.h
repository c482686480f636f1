#pragma once

#include "models/ModelGroup.h"
#include "view/BodyRenderer.h"

#include <wx/string.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

class CalCoreModel;
class CallyModel;

// The owner of the 3D body models: the registry of the two bodies, a model
// group per body built when first asked for, the current group on which the
// posing and drawing calls act, the low-poly marker and the model props.
// The performers' instances are records from the start; the bodies' Cal3D data
// (meshes, animations, textures) is loaded when the 3D view first draws a body
// or an editor first asks for a group, so that starting the program and
// opening a drill stay quick. The one instance lives as long as the Gui that
// draws the bodies.
class ModelControl : public BodyRenderer {
public:
    struct ModelDescriptor {
        wxString _name;
        wxString _folder;
    };

    ModelControl();
    ~ModelControl() override;
    ModelControl(const ModelControl&) = delete;
    ModelControl& operator=(const ModelControl&) = delete;
    // The program's model control; the Gui is made first when there is none.
    static ModelControl* Instance();
    static bool HasInstance();
    // Makes this the canvas's body renderer (made when the Gui first asks for one).
    static void Install();

    void RegisterModels();
    const ModelDescriptor* FindModelDescriptor(const wxString& name) const;
    bool HasModelGroup(const wxString& name) const;
    // The group of a registered body with its Cal3D data loaded; null for an unknown name.
    ModelGroup* GetModelGroup(const wxString& name);
    ModelGroup* NewCoreModel(const wxString& name);
    void DeleteModelGroups();
    ModelGroup* GetCurrentGroup() const { return _currentGroup; }
    ModelSetInstance* GetCurrentInstance() const;
    // Loads the Cal3D data of every body and the marker (the canvas's GL context
    // current); the performers' instances get their animated halves.
    void LoadBodies() override;
    bool AreBodiesLoaded() const { return _bodiesLoaded; }
    CalCoreModel* GetMarkerCoreModel() const { return _markerCoreModel; }
    bool HasMarker() const override { return _markerCoreModel != nullptr; }

    // Drawing of the current instance (the caller sets the matrices).
    void RenderCurrentModelBottom(bool lit) override;
    void RenderCurrentModelTop(bool lit) override;
    bool GetRootBones(VECTOR3& bottom, VECTOR3& top) const override;
    void RenderMarker() override;
    void ColourMarker(const unsigned char rgb[3]) override;
    void BeginFarBatch() override;
    void EndFarBatch() override;
    // Whether the current instance can be drawn as a body.
    bool CanRenderCurrentModel() const override;

    // Equipment of the current instance.
    void SetEquipment(const wxString& name);
    void SetEquipmentProfile(const wxString& model, const wxString& profile);

    // Forwarded to the current group.
    void SetUpperBodyPose(int poseId, float blend) override;
    void SetEquipmentPose(const wxString& pose, float blend) override;
    void SetAnimationTime(float time) override;
    void Update(double seconds, int part);
    void AttachPart(ModelPart* part);
    bool DetachPart(ModelPart* part);
    ModelPart* FindPartByName(const wxString& name) const;
    ModelPart* FindPartByMesh(const wxString& mesh) const;
    std::vector<std::unique_ptr<ModelPart>>* GetModelParts();
    void SetLowerBodyBlend(int type, float blend, float fade, float angle) override;
    // The four weights of a motion type's cycles for a blend ratio and body angle.
    static void ComputeLowerBodyWeights(int type, float blend, float angle, float weights[4]);

    // The performers' side.
    bool HasModel(const wxString& model) const override;
    int NewModelInstance(const wxString& model) override;
    void DeleteModelInstance(const wxString& model, int index) override;
    int GetInstanceCount(const wxString& model) const override;
    void ReleaseModelInstances() override;
    std::unique_ptr<HeldInstances> TakeModelInstances() override;
    void PutBackModelInstances(std::unique_ptr<HeldInstances> held) override;
    void SetCurrentModel(const wxString& model, int instance) override;
    // The registered bodies' order: the same number for a name as long as this control lives.
    int FindModelId(const wxString& model) const override;
    void SetCurrentModelById(int modelId, int instance) override;
    void SetUniformByName(const wxString& model, int instance, const wxString& uniform) override;
    void UpdateModelAnimation(double timeStep, int part) override;
    void StepModelAnimations(double timeStep) override;
    void CatchUpModelAnimations() override;
    void SetAnimationTimeFactor(float factor) override;
    void SetEquipment(const wxString& model, int instance, int equipmentId) override;
    void SetEquipmentProfile(const wxString& model, int instance, const wxString& profile) override;
    wxString GetDefaultEquipmentProfile(const wxString& model) override;
    void SetAnimationLower(const wxString& name, float fadeIn) override;
    wxString GetUniformFolder(const wxString& model, const wxString& uniform) override;
    UniformLoad LoadUniformByDirectory(const wxString& model, const wxString& folder) override;

    // Model props: one Cal3D model per handle, core models shared by file.
    int LoadPropModel(const wxString& configPath) override;
    void ReleasePropModel(int handle) override;
    void RenderPropModel(int handle) override;
    void SetPropModelAlpha(int handle, float alpha) override;
    int GetPropModelCount() const { return static_cast<int>(_props.size()); }
    // How many times a prop model was drawn: one wholly outside the view is not.
    long GetPropModelsDrawn() const { return _propsDrawn; }

private:
    // The group of a registered body, made without its Cal3D data when new.
    ModelGroup* prv_GetGroup(const wxString& name);
    bool prv_LoadGroupBodies(ModelGroup* group, const ModelDescriptor& descriptor);
    void prv_LoadMarker();

    ModelGroup* _currentGroup = nullptr;
    std::vector<std::unique_ptr<ModelGroup>> _groups;
    std::vector<ModelDescriptor> _models;
    std::vector<ModelGroup*> _groupsById;  // by model id (the index in _models); null until the group is made
    CalCoreModel* _markerCoreModel = nullptr;
    std::unique_ptr<CallyModel> _marker;
    bool _registered = false;
    bool _bodiesLoaded = false;
    bool _markerTried = false;

    // A box around every vertex of a core model's meshes, with room for a pose to move them.
    struct PropBounds {
        std::array<float, 3> low{};
        std::array<float, 3> high{};
        bool known = false;
    };
    struct PropCore {
        CalCoreModel* coreModel = nullptr;
        int users = 0;
        PropBounds bounds;
    };
    struct PropModel {
        wxString path;
        std::unique_ptr<CallyModel> model;
        float alpha = 1.0f;
        PropBounds bounds;
    };
    static PropBounds prv_MeasureProp(CalCoreModel* coreModel);
    std::map<wxString, PropCore> _propCores;
    std::map<int, PropModel> _props;
    int _nextProp = 0;
    long _propsDrawn = 0;
};
