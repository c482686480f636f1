#pragma once

#include "widgets/ToolPanel.h"

#include <memory>
#include <vector>

class DrillSetListSingleton;
class Form;
class PerformerGroup;
class PerformerListSingleton;
class mySkinCheckBox;
class mySkinRadioButton;
class mySpinCtrl;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxSpinEvent;

// The label panel: where the selected labels point, how long they are, how they
// follow their forms, and the font, colour and form switch all labels share.
class ToolPLPanel : public ToolPanel {
public:
    enum { ID_DIRECTION_FIRST = 1000, ID_DIRECTION_LAST = 1007, ID_ROTATION = 1008 };

    // What the panel asks of the tool that owns it.
    class Link {
    public:
        virtual ~Link() = default;
        // Lengthens (or shortens, never below 0) every selected label by a step, as one undo step.
        virtual void ChangeLabelLength(float step) = 0;
    };

    // Without a link the length buttons change nothing.
    explicit ToolPLPanel(wxWindow* parent, Link* link = nullptr);
    ~ToolPLPanel() override;

    void UpdateToolDisplay() override;
    void SetLabelRotation(float degrees);
    // The forms of the current subset the group's performers stand on, each once.
    std::vector<std::shared_ptr<Form>>* FindAttachedForms(PerformerGroup* group);

    void OnButtonDirection(wxCommandEvent& event);
    void OnSpinRotation(wxSpinEvent& event);
    void OnButtonFollowForm(wxCommandEvent& event);
    void OnRadioSide1(wxCommandEvent& event);
    void OnRadioSide2(wxCommandEvent& event);
    void OnCheckAlternateSides(wxCommandEvent& event);
    void OnButtonLengthPlus(wxCommandEvent& event);
    void OnButtonLengthMinus(wxCommandEvent& event);
    void OnButtonLabelFont(wxCommandEvent& event);
    void OnButtonUpdateAll(wxCommandEvent& event);
    void OnCheckAdjustOnForms(wxCommandEvent& event);
    void OnColourChanged(wxColourPickerEvent& event);

    // The angle of a direction button (1000 to 1007).
    static int GetDirectionAngle(int id);
    mySpinCtrl* GetRotationSpin() const { return _spinRotation; }
    mySkinCheckBox* GetAdjustCheck() const { return _checkAdjust; }
    mySkinCheckBox* GetAlternateCheck() const { return _checkAlternate; }
    wxColourPickerCtrl* GetColourPicker() const { return _colourPicker; }
    wxWindow* GetControl(const wxString& label) const;

private:
    void prv_ApplySideToForms();
    void prv_RefreshViews();
    void prv_RefreshCanvas();

    DrillSetListSingleton* _drillSetList;
    PerformerListSingleton* _performerList;
    Link* _link = nullptr;
    bool _alternateSides = false;
    bool _labelSide1 = true;
    mySpinCtrl* _spinRotation = nullptr;
    mySkinRadioButton* _radioSide1 = nullptr;
    mySkinRadioButton* _radioSide2 = nullptr;
    mySkinCheckBox* _checkAlternate = nullptr;
    mySkinCheckBox* _checkAdjust = nullptr;
    wxColourPickerCtrl* _colourPicker = nullptr;
    std::vector<wxWindow*> _buttons;
};
