/*
 * Declares a tool panel made of text boxes, buttons, choice lists, an equipment tree and a colour
 * picker, with handlers that take their wx events. The performer on show is tracked by a single
 * index, while the performer list is held by pointer. The control and list types are merely
 * forward declared, so code that calls into them has to include their headers. prv_ForSameModel is
 * a template, so its body must be visible wherever it is called.
 */
#pragma once

#include "widgets/ToolPanel.h"

class CdzTextCtrl;
class Performer;
class PerformerListSingleton;
class myPropertiesButtonHalf;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxTreeCtrl;
class wxTreeEvent;

#include <memory>

// The performer editor's panel: the current performer's name and label, stepped
// through the selection, and the properties set for every selected performer.
class ToolPEPanel : public ToolPanel {
public:
    explicit ToolPEPanel(wxWindow* parent);
    ~ToolPEPanel() override;

    void UpdateToolDisplay() override;
    // Starts at -1, which is no valid list position, so test it before using it as an index.
    int GetCurrentIndex() const { return _currentIndex; }
    // The performer the panel shows, or null.
    std::shared_ptr<Performer> GetCurrentPerformer() const;

    void OnTextName(wxCommandEvent& event);
    void OnTextLabel(wxCommandEvent& event);
    void OnButtonPreviousPerformer(wxCommandEvent& event);
    void OnButtonNextPerformer(wxCommandEvent& event);
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnButtonPrimaryEquipment(wxCommandEvent& event);
    void OnChoiceChair(wxCommandEvent& event);
    void OnChoiceAbility(wxCommandEvent& event);
    void OnChoiceUniform(wxCommandEvent& event);
    void OnChoiceMarkerStyle(wxCommandEvent& event);
    void OnColourMarker(wxColourPickerEvent& event);

    // These getters hand out the panel's own pointers. As child windows the controls are deleted
    // by wxWidgets, so a caller must not delete them.
    CdzTextCtrl* GetNameText() const { return _textName; }
    CdzTextCtrl* GetLabelText() const { return _textLabel; }
    CdzTextCtrl* GetPrimaryEquipmentText() const { return _textPrimaryEquipment; }
    wxTreeCtrl* GetEquipmentTree() const { return _treeEquipment; }
    myPropertiesButtonHalf* GetPreviousButton() const { return _buttonPrevious; }
    myPropertiesButtonHalf* GetNextButton() const { return _buttonNext; }
    myPropertiesButtonHalf* GetChangeButton() const { return _buttonChange; }
    wxChoice* GetChairChoice() const { return _choiceChair; }
    wxChoice* GetAbilityChoice() const { return _choiceAbility; }
    wxChoice* GetUniformChoice() const { return _choiceUniform; }
    wxChoice* GetMarkerStyleChoice() const { return _choiceMarkerStyle; }
    wxColourPickerCtrl* GetColourPicker() const { return _colourMarker; }

private:
    void PopulateMarkerStyles();
    void PopulateUniforms();
    void PopulateEquipmentTree();
    void UpdateChangeButton();
    void prv_RefreshViews();
    // The selected performers that share the current performer's model.
    template <class Action>
    void prv_ForSameModel(Action action);

    // Has no default value, unlike the pointers below, so the constructor must set it before
    // anything reads it.
    PerformerListSingleton* _performerList;
    int _currentIndex = -1;
    // The control pointers start as null, so a getter called before a control is created returns
    // null and not garbage.
    CdzTextCtrl* _textName = nullptr;
    CdzTextCtrl* _textLabel = nullptr;
    myPropertiesButtonHalf* _buttonPrevious = nullptr;
    myPropertiesButtonHalf* _buttonNext = nullptr;
    CdzTextCtrl* _textPrimaryEquipment = nullptr;
    wxTreeCtrl* _treeEquipment = nullptr;
    myPropertiesButtonHalf* _buttonChange = nullptr;
    wxChoice* _choiceChair = nullptr;
    wxChoice* _choiceAbility = nullptr;
    wxChoice* _choiceUniform = nullptr;
    wxChoice* _choiceMarkerStyle = nullptr;
    wxColourPickerCtrl* _colourMarker = nullptr;
};
