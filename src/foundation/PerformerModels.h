#pragma once

#include "foundation/VECTOR3.h"

#include <wx/string.h>

#include <map>
#include <memory>

// The 3D bodies that the performers drive: each performer owns one instance of
// its body model and poses it as it moves. The window side's model control
// takes this over; the base class only numbers the instances of each model, so
// that the performers' instance indices stay right where no 3D view exists.
class PerformerModels {
public:
    // The two body models by name.
    static const wxString kMaleModelName;
    static const wxString kFemaleModelName;
    // The body model that equipment of that id goes with: ids below 2000 (the band's) the
    // first, ids above 2000 (the guard's) the other; 2000 itself goes with neither (empty).
    static wxString GetModelOfEquipment(int equipmentId);

    virtual ~PerformerModels() = default;

    // The models in use, never null.
    static PerformerModels& Get();
    // Installs a model control (null restores the default); the caller keeps ownership.
    static void Set(PerformerModels* models);
    // Goes up whenever the models in use change: what HasModel answered before may differ now.
    static unsigned long long GetChanges() { return _changes; }

    virtual bool HasModel(const wxString& model) const;
    // A new instance of the named model (an unknown name takes the first model); returns its index.
    virtual int NewModelInstance(const wxString& model);
    virtual void DeleteModelInstance(const wxString& model, int index);
    virtual int GetInstanceCount(const wxString& model) const;
    // Every instance of every model goes (the drill's performers are gone).
    virtual void ReleaseModelInstances() { _instanceCounts.clear(); }
    // The instances of every model, moved out whole while another drill is read in
    // place of the one they belong to; they go when the holder goes.
    class HeldInstances {
    public:
        virtual ~HeldInstances() = default;
    };
    // Moves every instance out (the models then hold none) and hands them over.
    virtual std::unique_ptr<HeldInstances> TakeModelInstances();
    // Lets go of the instances made since and puts the held ones back at their indices.
    virtual void PutBackModelInstances(std::unique_ptr<HeldInstances> held);

    virtual void SetCurrentModel(const wxString& /*model*/, int /*instance*/) {}
    // A number for a model these models know (-1 for an unknown name), valid until
    // GetChanges() moves: callers keep it, so that making a model current again
    // (at every frame of playback) needs no search by name.
    virtual int FindModelId(const wxString& model) const {
        return model == kMaleModelName ? 0 : (model == kFemaleModelName ? 1 : -1);
    }
    // As SetCurrentModel, for the model of that number (here: by its name).
    virtual void SetCurrentModelById(int modelId, int instance) {
        SetCurrentModel(modelId == 0 ? kMaleModelName : (modelId == 1 ? kFemaleModelName : wxString()), instance);
    }
    // The root bones of the current instance's two halves as posed, in field units: the
    // top half stands where the difference of the two carries it. False when there is
    // no body to draw (here: never a body without the window side).
    virtual bool GetRootBones(VECTOR3& /*bottom*/, VECTOR3& /*top*/) const { return false; }
    virtual void SetLowerBodyBlend(int /*animation*/, float /*ratio*/, float /*weight*/, float /*facingDifference*/) {}
    virtual void SetUpperBodyPose(int /*poseType*/, float /*blend*/) {}
    virtual void SetEquipmentPose(const wxString& /*poseName*/, float /*blend*/) {}
    virtual void SetUniformByName(const wxString& /*model*/, int /*instance*/, const wxString& /*uniform*/) {}
    virtual void UpdateModelAnimation(double /*timeStep*/, int /*part*/) {}
    // A playback step of every body at once: a body takes it when it is next read or
    // changed (drawn, posed), so that bodies no view draws cost nothing at a step.
    virtual void StepModelAnimations(double /*timeStep*/) {}
    // Every body takes the steps it owes, and the steps are let go (playback stopped).
    virtual void CatchUpModelAnimations() {}
    // Playback restarts the current instance's walk (time in seconds) at its rate (1.0 normal).
    virtual void SetAnimationTime(float /*time*/) {}
    virtual void SetAnimationTimeFactor(float /*factor*/) {}
    // The current instance's equipment, its equipment profile (drum set or flag)
    // and its lower body's animation.
    virtual void SetEquipment(const wxString& /*model*/, int /*instance*/, int /*equipmentId*/) {}
    virtual void SetEquipmentProfile(const wxString& /*model*/, int /*instance*/, const wxString& /*profile*/) {}
    // The equipment profile a new performer of the model starts with: the default drum
    // set's name for the first model, the default flag's for the other; empty when
    // there is none (here: no library of either without the window side).
    virtual wxString GetDefaultEquipmentProfile(const wxString& /*model*/) { return {}; }
    virtual void SetAnimationLower(const wxString& /*name*/, float /*fadeIn*/) {}

    // The file name (stem + ".uni") of a uniform that the model's group knows,
    // loading it on first use; empty when the group or the uniform is unknown.
    virtual wxString GetUniformFolder(const wxString& /*model*/, const wxString& /*uniform*/) { return {}; }
    enum class UniformLoad { NoGroup, Failed, Loaded };
    // Loads the uniform of that file name into the model's group and makes it active.
    virtual UniformLoad LoadUniformByDirectory(const wxString& model, const wxString& /*folder*/) {
        return HasModel(model) ? UniformLoad::Failed : UniformLoad::NoGroup;
    }

    // Model props (pit instruments, surroundings): a handle of the model read from
    // a model configuration file, -1 when none could be made. Without a 3D model
    // control there is none, and such a prop is drawn as its box.
    virtual int LoadPropModel(const wxString& /*configPath*/) { return -1; }
    virtual void ReleasePropModel(int /*handle*/) {}
    virtual void RenderPropModel(int /*handle*/) {}
    virtual void SetPropModelAlpha(int /*handle*/, float /*alpha*/) {}

protected:
    // A model control whose HasModel answers change tells so here.
    static void prv_NoteModelsChanged() { ++_changes; }

private:
    static inline unsigned long long _changes = 1;
    std::map<wxString, int> _instanceCounts;
};
