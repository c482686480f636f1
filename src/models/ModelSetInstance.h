#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

class CallyModel;
class DrumSet;
class Flag;
class ModelGroup;

// One animated copy of a body model: its two halves and what it shows (uniform,
// equipment, flag, drum set, animations). The halves stay null while the group's
// core models are not loaded; the state is kept and applied once they are.
class ModelSetInstance {
public:
    ModelSetInstance();
    ~ModelSetInstance();
    ModelSetInstance(const ModelSetInstance&) = delete;
    ModelSetInstance& operator=(const ModelSetInstance&) = delete;

    const wxString& GetEquipmentName() const { return _equipment; }
    void SetEquipmentName(const wxString& name) { _equipment = name; }
    const wxString& GetLowerAnimationName() const { return _lowerAnimation; }
    const wxString& GetEquipmentPose() const { return _equipmentPose; }
    void SetEquipmentPose(const wxString& pose) { _equipmentPose = pose; }
    void SetFlag(const Flag* flag);
    void SetDrumSet(const DrumSet* drumSet);
    Flag* GetFlag() const;
    DrumSet* GetDrumSet() const;
    const wxString& GetFlagName() const { return _flagName; }
    const wxString& GetDrumSetName() const { return _drumSetName; }
    // Drops the names of the one-shot actions that have ended.
    void PruneActions();

    // A number no other instance of this run has. An instance's index in its
    // group changes when an earlier one goes; this number does not.
    int GetSerial() const { return _serial; }

    // The halves, wearing the uniform last given: a change of uniform owed is put on when they
    // are taken (to be drawn, or what they wear read or changed), so a body no view draws is
    // never dressed. Null while the group's core models are not loaded.
    CallyModel* GetTop() {
        Dress();
        return _top.get();
    }
    CallyModel* GetBottom() {
        Dress();
        return _bottom.get();
    }
    // The halves as they stand, for what poses or times them (skeleton and mixer), which a
    // change of uniform owed leaves alone.
    CallyModel* GetTopForPose() const { return _top.get(); }
    CallyModel* GetBottomForPose() const { return _bottom.get(); }
    bool HasModels() const { return _top != nullptr; }
    void SetModels(std::unique_ptr<CallyModel> top, std::unique_ptr<CallyModel> bottom);
    // The group puts the uniform given on when the halves are next taken.
    void OweDressing(ModelGroup* group) { _dresser = group; }
    bool OwesDressing() const { return _dresser != nullptr; }
    // Puts on the uniform owed, if any.
    void Dress() {
        if (_dresser != nullptr) {
            prv_Dress();
        }
    }

    int _uniformId = -1;
    wxString _equipment = "None";
    wxString _flagName = "Flag1";
    wxString _drumSetName = "Tarn Blue";
    std::vector<wxString> _actions;
    wxString _lowerAnimation;
    wxString _equipmentPose = "Set";
    // The equipment the top half was last seen taking (its "Set" pose played); empty
    // while the halves have taken none.
    wxString _takenEquipment;
    // The uniform asked for by name, kept so that it can be shown once loaded.
    wxString _uniformName;
    // The core mesh of the plume the uniform puts on, or -1: shown on the hat worn, hidden without one.
    int _plumeMesh = -1;

private:
    void prv_Dress();

    const int _serial;
    ModelGroup* _dresser = nullptr;  // the group that owes the halves their uniform
    std::unique_ptr<CallyModel> _top;
    std::unique_ptr<CallyModel> _bottom;
};
