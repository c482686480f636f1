#pragma once

#include <wx/string.h>

class CalCoreModel;
class CalModel;

// One animated Cal3D model made from a core model, with its animation table and
// its drawing. The male kind carries an instrument and takes the instrument
// poses; the female kind carries guard equipment and plays actions and cycles.
class CallyModel {
public:
    static constexpr int kAnimationSlots = 100;

    CallyModel(CalCoreModel* coreModel, const wxString& meshSelector);
    virtual ~CallyModel();
    CallyModel(const CallyModel&) = delete;
    CallyModel& operator=(const CallyModel&) = delete;

    virtual void PlayAction(int /*animationId*/, float /*fade*/) {}
    virtual void SetEquipment(const wxString& name, int materialId) = 0;
    virtual void SetCycle(int /*animationId*/, float /*unused*/) {}
    virtual void SetMotionBlendUpper(int /*poseId*/, float /*unused*/) {}

    void render(bool lit);
    void update(double elapsedSeconds);
    void SetAnimationTime(float time);
    CalModel* getCalModel() const { return _calModel; }
    CalCoreModel* GetCoreModel() const { return _coreModel; }
    void StopAction(float fade);
    void ExecuteAction(int animationId);
    void SetSubmeshMaterial(int meshId, int submeshIndex, int materialId);
    void SetSubmeshMaterialSet(int meshId, int submeshIndex, int materialSet);
    // Mixes the lower-body cycles of the motion type (0 stand, 1610..1628 the moves).
    void setMotionBlend(const float weights[4], int type, float fade);

    const wxString& GetEquipment() const { return _equipment; }
    int GetAnimationId(int slot) const { return slot >= 0 && slot < kAnimationSlots ? _animationIds[slot] : -1; }
    int GetCurrentAction() const { return _currentAction; }
    int GetLastBlendType() const { return _lastBlendType; }
    const float* GetBlendWeights() const { return _blendWeights; }

    // The first meshCount core meshes are closed surfaces (the body itself): their
    // back faces are left undrawn. The others (hats, instruments) draw both sides.
    void SetClosedMeshCount(int meshCount) { _cullMeshCount = meshCount; }
    // Forgets the drawing data kept for the core model's submeshes (before it is deleted).
    static void ReleaseDrawData(CalCoreModel* coreModel);

    // Triangles of the meshes now attached (for the figures of the 3D view).
    int GetTriangleCount() const;

protected:
    void renderMesh(bool wireframe, bool lit, bool highlight);
    void prv_ClearSlotCycle(int slot, float fade);
    void prv_BlendSlot(int slot, float weight, float fade);

    CalModel* _calModel = nullptr;
    int _animationIds[kAnimationSlots];
    int _currentAction = -1;
    float _blendWeights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    int _lastBlendType = 0;
    wxString _equipment;
    CalCoreModel* _coreModel = nullptr;
    int _cullMeshCount = 0;
};
