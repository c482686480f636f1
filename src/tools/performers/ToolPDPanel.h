#pragma once

#include "foundation/SetCountPosition.h"
#include "motion/CEMarchingTechnique.h"
#include "widgets/ToolPanel.h"

#include <memory>
#include <utility>
#include <vector>

class CountEvent;
class Performer;
class PerformerGroup;
class myButtonArrow;
class mySkinRadioButton;
class mySpinCtrl;
class mySpinCtrlFloat;
class myStaticText;
class wxChoice;
class wxListBox;
class wxSpinEvent;

// The performance-detail panel: equipment, uniform and texture; upper-body facing,
// facing type and actions; lower-body facing, step timing, marching style and
// actions. It shows the first selected performer and turns every choice into an
// event rippled over the selection.
class ToolPDPanel : public ToolPanel {
public:
    enum {
        ID_UPPER_FIRST = 1000,
        ID_UPPER_LAST = 1007,
        ID_LOWER_FIRST = 1008,
        ID_LOWER_LAST = 1015,
        ID_UPPER_ROTATION = 1016,
        ID_LOWER_ROTATION = 1017,
        ID_STEP_TIMING = 1018,
        ID_STEPOFF = 1019,
        ID_ENDING_HOLD = 1020,
        ID_TIMING_FIRST = 1021,
        ID_TIMING_OTHER = 1026,
    };

    // What the panel asks of the tool that owns it.
    class Link {
    public:
        virtual ~Link() = default;
        // Adds a copy of the prototype to every selected performer over the ripple's range,
        // as one undo step (modelFilter, withDelay: as the tool's ApplyEvent).
        virtual bool ApplyToSelection(const CountEvent& prototype, bool modelFilter, bool withDelay) = 0;
        // The range a ripple spans from now on.
        virtual void SetRippleRange(const SetCountPosition& start, const SetCountPosition& end) = 0;
        // Puts the turning handle at the first selected performer.
        virtual void PlaceRotateWidget(bool resetAngle) = 0;
        // Turns the handle to the upper body's angle.
        virtual void SetRotateAngle(float degrees) = 0;
    };

    // Without a link the panel shows the selection and changes nothing.
    explicit ToolPDPanel(wxWindow* parent, Link* link = nullptr);
    ~ToolPDPanel() override;

    void UpdateToolDisplay() override;

    void OnChoiceEquipment(wxCommandEvent& event);
    void OnChoiceEquipmentTexture(wxCommandEvent& event);
    void OnChoiceUniform(wxCommandEvent& event);
    void ApplyUpperBodyAngle(float angle);
    void ApplyLowerBodyAngle(float angle);
    void OnRadioFacingType(wxCommandEvent& event);
    void OnRadioMarchingTechnique(wxCommandEvent& event);
    void OnApplyUpperAction(wxCommandEvent& event);
    void OnApplyLowerAction(wxCommandEvent& event);
    void ApplyStepTiming(float factor);
    void OnSpinStepoffCount(wxSpinEvent& event);
    void OnSpinEndingHold(wxSpinEvent& event);
    void OnButtonUpperFacing(wxCommandEvent& event);
    void OnButtonLowerFacing(wxCommandEvent& event);
    void OnSpinUpperRotation(wxSpinEvent& event);
    void OnSpinLowerRotation(wxSpinEvent& event);
    void OnRadioStepTiming(wxCommandEvent& event);
    void OnSpinStepTiming(wxSpinEvent& event);

    void UpdateRadioFacings(int set, int count, PerformerGroup* selection);
    void UpdateRadioMarchingTechnique(int set, int count, PerformerGroup* selection);
    void UpdateRadioStepTiming(int set, int subset, PerformerGroup* selection);
    void UpdateStepoffSpin(int set, int subset, PerformerGroup* selection);
    void UpdateEndingHoldSpin(int set, int subset, PerformerGroup* selection);
    void UpdateHoldSpins();
    void PopulateEquipment();
    void PopulateUniforms();
    void PopulateEquipmentTextures();
    void PopulateEquipmentTexturesDrumSets(const wxString& select);
    void PopulateEquipmentTexturesFlags(const wxString& select);
    void PopulateUpperActionListBox();
    void PopulateLowerActionListBox();

    int GetFacingType() const { return _facingType; }
    int GetMarchingTechnique() const { return _marchingTechnique; }
    // The angle of a compass button (either compass).
    static int GetCompassAngle(int id);
    wxChoice* GetEquipmentChoice() const { return _choiceEquipment; }
    wxChoice* GetUniformChoice() const { return _choiceUniform; }
    wxChoice* GetTextureChoice() const { return _choiceTexture; }
    myStaticText* GetTextureLabel() const { return _labelTexture; }
    mySpinCtrl* GetUpperRotation() const { return _spinUpper; }
    mySpinCtrl* GetLowerRotation() const { return _spinLower; }
    mySpinCtrlFloat* GetStepTimingSpin() const { return _spinStepTiming; }
    wxListBox* GetUpperActions() const { return _listUpper; }
    wxListBox* GetLowerActions() const { return _listLower; }
    // The radio of a facing type, marching technique or step-timing id.
    mySkinRadioButton* GetRadio(int id) const;
    bool IsCascadeEnabled() const { return _cascade; }

private:
    std::shared_ptr<Performer> prv_FirstPerformer(PerformerGroup* selection) const;
    void prv_RefreshViews();
    void prv_AfterAngle();

    Link* _link = nullptr;
    // Hands the event to the link; without one nothing changes.
    bool prv_Apply(const CountEvent& prototype, bool modelFilter, bool withDelay);
    int _facingType = 0;
    int _marchingTechnique = CEMarchingTechnique::STYLE_STRAIGHT_LEG;
    SetCountPosition _lastPosition;
    bool _cascade = false;
    wxChoice* _choiceEquipment = nullptr;
    wxChoice* _choiceUniform = nullptr;
    myStaticText* _labelTexture = nullptr;
    wxChoice* _choiceTexture = nullptr;
    mySpinCtrl* _spinUpper = nullptr;
    mySpinCtrl* _spinLower = nullptr;
    mySpinCtrl* _spinStepoff = nullptr;
    mySpinCtrl* _spinEndingHold = nullptr;
    mySpinCtrlFloat* _spinStepTiming = nullptr;
    wxListBox* _listUpper = nullptr;
    wxListBox* _listLower = nullptr;
    std::vector<std::pair<int, mySkinRadioButton*>> _radios;
    std::vector<void (ToolPDPanel::*)(wxCommandEvent&)> _radioHandlers;
};
