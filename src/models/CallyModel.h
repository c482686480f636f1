#pragma once

#include <wx/string.h>

#include <cstddef>
#include <map>
#include <memory>

class CalAbstractMixer;
class CalCoreMesh;
class CalCoreModel;
class CalMesh;
class CalMixer;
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

    // Draws the attached meshes; a body seen smaller than GetFarBodyPixels() draws its far body.
    void render(bool lit);
    // Draws with the full body (false) or the far body, when there is one (true).
    void render(bool lit, bool far);
    // Advances the animations by the given time (after the recorded steps still owed).
    // The skeleton is posed from the mixer only when something reads it (PoseSkeleton),
    // so that bodies no view draws (the 2D view's, in playback) keep their time without
    // the cost of their bones. With no time elapsed and nothing changed in the mixer since
    // the last update, the mixer already stands as an update would leave it, and it is left so.
    void update(double elapsedSeconds);
    // Playback's steps, recorded once for every body: a body owes each step recorded since
    // it was made or last caught up, and takes them, one update each, when its mixer or its
    // bones are read or changed. So a body no view draws costs nothing at a step, and one
    // caught up late stands exactly as one updated at every step.
    static void RecordStep(double elapsedSeconds);
    // Forgets the recorded steps (every body in use has caught up): a body that still owed
    // some keeps its time from then on.
    static void ForgetSteps();
    static std::size_t GetRecordedStepCount();
    // Takes the steps this body owes.
    void CatchUp();
    // Counts the steps recorded so far as taken: for a body those steps updated already.
    void SkipRecordedSteps();
    // Poses the skeleton as the mixer stands now, when an update has moved the mixer since
    // it was last posed: the pose depends on the mixer's state alone, so a body posed late
    // stands exactly as one posed at every update. Whoever reads the bones asks first.
    void PoseSkeleton();
    // The mixer's time and its rate: neither changes what plays.
    void SetAnimationTime(float time);
    void SetTimeFactor(float factor);
    // For changing what plays: whoever changes the mixer takes it here, so that the
    // next update poses the skeleton again (through getCalModel() only read it, after
    // CatchUp). A cycle blended through it with a delay is told to NoteFade.
    CalMixer* GetMixer();
    void NoteFade(float seconds) { _fadeLeft = seconds > _fadeLeft ? seconds : _fadeLeft; }
    CalModel* getCalModel() const { return _calModel.get(); }
    CalCoreModel* GetCoreModel() const { return _coreModel; }
    void StopAction(float fade);
    void ExecuteAction(int animationId);
    void SetSubmeshMaterial(int meshId, int submeshIndex, int materialId);
    void SetSubmeshMaterialSet(int meshId, int submeshIndex, int materialSet);
    // Mixes the lower-body cycles of the motion type (0 stand, 1610..1628 the moves).
    // The mix the mixer already holds, asked for again without a fade, leaves it alone.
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

    // Triangles of the meshes now attached (for the figures of the 3D view),
    // with the far body in place of the body when far is asked for and there is one.
    int GetTriangleCount(bool far = false) const;

    // A coarser copy of a core mesh (core mesh 0 is the body): the same submeshes
    // with the same material threads in the same order, over fewer vertices,
    // skinned by this model's skeleton and drawn, while that mesh is attached, in
    // the materials of its submeshes. False (and no far copy) when it does not match.
    bool SetFarMesh(int coreMeshId, const std::shared_ptr<CalCoreMesh>& farMesh);
    // Attaches a core mesh as Cal3D does, with a mesh another body of the core model took
    // off when there is one (making one anew is most of the cost of a change of uniform).
    bool AttachMesh(int coreMeshId);
    // Detaches a core mesh and keeps its mesh for the next body that attaches that mesh.
    bool DetachMeshKept(int coreMeshId);
    bool SetFarBody(const std::shared_ptr<CalCoreMesh>& farMesh) { return SetFarMesh(0, farMesh); }
    bool HasFarBody() const;
    // Forgets the drawing data kept for a far body's submeshes (before it is deleted).
    static void ReleaseDrawData(CalCoreMesh* mesh);
    // Far bodies take their colours from small copies of their materials' textures:
    // whoever gives a texture new content, or deletes it, lets them know.
    static void ForgetTexture(unsigned int texture);
    // Between these, far bodies drawn (not picked) are gathered and drawn together at the end,
    // with the projection of the time; the model-view may change from body to body.
    static void BeginFarBatch();
    static void EndFarBatch();
    // Bodies whose height on the screen (at the current matrices and viewport)
    // is below this many pixels are drawn with their far body (0: never).
    static constexpr float kFarBodyPixels = 60.0f;
    static void SetFarBodyPixels(float pixels);
    static float GetFarBodyPixels();
    // What the drawing has sent to GL since the counts were last cleared (for the benches).
    struct DrawCounts {
        long halves = 0;     // model halves drawn
        long farHalves = 0;  // of which with the far body
        long triangles = 0;
        long drawCalls = 0;
    };
    static DrawCounts& Counts();
    // The height on the screen, in pixels, of a standing body (0.6 field units)
    // at the origin of the current model-view matrix.
    static float GetProjectedBodyHeight();

protected:
    void renderMesh(bool wireframe, bool lit, bool highlight, bool far = false);
    void prv_ClearSlotCycle(int slot, float fade);
    void prv_BlendSlot(int slot, float weight, float fade);

    std::unique_ptr<CalModel> _calModel;
    CalAbstractMixer* _mixer = nullptr;
    // Whether the core model has morph animations, whose mixer an update advances too.
    bool _morphs = false;
    int _animationIds[kAnimationSlots];
    int _currentAction = -1;
    float _blendWeights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    int _lastBlendType = 0;
    wxString _equipment;
    CalCoreModel* _coreModel = nullptr;
    int _cullMeshCount = 0;
    // The mixer stands as the last update left it: it has not been taken since.
    bool _posed = false;
    // An update has moved the mixer since the skeleton was last posed, and the time since.
    bool _skeletonStale = false;
    float _sinceSkeleton = 0.0f;
    // The kept skeleton (of the kept poses' era) the bones were last posed as a copy of, or -1.
    int _keptPose = -1;
    unsigned long _keptPoseEra = 0;
    // The recorded steps taken so far (an index into the record since its start).
    unsigned long long _stepsTaken = 0;
    // An update has left the mixer where further updates only move its time: no action,
    // no morph and no cycle still fading (the longest fade begun, less the time updated since).
    bool _steady = false;
    float _fadeLeft = 0.0f;
    // One update of the mixer by a step; in the steady state only its time moves.
    void prv_Advance(float seconds);
    // Updates by the steps when the mixer is steady: only its time moves. With timeReplaced
    // the caller sets the time next, so only what else the steps leave is worked out.
    void prv_AdvanceTime(const float* steps, std::size_t count, bool timeReplaced = false);
    void prv_CatchUp(bool timeReplaced);
    // Every taking of the mixer counts; the count when the last mix without a fade was set
    // (the mixer holds that mix exactly while nothing else has taken it since).
    unsigned long _mixerTakes = 0;
    unsigned long _settledMixTakes = 0;
    bool _mixSettled = false;
    // The far copy of an attached mesh, or null; made on first use.
    CalMesh* prv_FarMesh(CalMesh* mesh);
    struct FarMesh {
        std::shared_ptr<CalCoreMesh> core;
        std::shared_ptr<CalMesh> mesh;
    };
    std::map<const CalCoreMesh*, FarMesh> _farMeshes;  // by the core mesh they stand in for
};
