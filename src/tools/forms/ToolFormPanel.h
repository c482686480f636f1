#pragma once

#include "widgets/ToolPanel.h"

#include <memory>

class Form;
class myLockCheck;
class myPropertiesButton;
class mySkinSliderHorz;
class wxSizer;

// The panel base of the form-drawing tools: the controls and handlers that every
// form tool offers alike (create, delete, flip, reverse, expand, slide order).
class ToolFormPanel : public ToolPanel {
public:
    // The ids of the controls every form tool's panel shares.
    enum ControlId : int {
        kReverseLastSelectionId = 533,
        kReverseAllId = 534,
        kExpandToFitId = 1008,
        kCreateFormId = 1073,
        kDeleteFormId = 3001,
        kSlideOrderId = 3002,
    };

    // What the shared handlers ask of the tool that owns the panel.
    class Link {
    public:
        virtual ~Link() = default;
        // The current form while it is in edit mode; null (and the tool lets go of it) otherwise.
        virtual std::shared_ptr<Form> GetEditableForm() = 0;
        virtual void RecordFormChange() = 0;
        virtual void BeginNewForm() = 0;
        virtual void DropCurrentForm() = 0;
    };

    ToolFormPanel(wxWindow* parent, Link* link);
    ~ToolFormPanel() override;

    int GetSlidePosition() const { return _lastSlidePosition; }
    int GetSlideRange() const { return _slideRange; }

protected:
    // The tool's form while it is in edit mode, as its kind; null otherwise.
    template <class Kind>
    std::shared_ptr<Kind> prv_EditableForm() const {
        return std::dynamic_pointer_cast<Kind>(_link->GetEditableForm());
    }
    myPropertiesButton* prv_AddButton(wxSizer* sizer, int id, const wxString& label);
    void prv_AddText(wxSizer* sizer, const wxString& label);
    // A label over a spin control with its lock box (none where lock is null) beside it.
    void prv_AddSpinRow(wxSizer* sizer, const wxString& label, wxWindow* spin, myLockCheck* lock);
    // The create (labelled createLabel) and delete buttons, then the flip buttons.
    void prv_AddFormButtons(wxSizer* sizer, const wxString& createLabel, int flipHorizontalId, int flipVerticalId);
    // The two reverse buttons of the ordering section.
    void prv_AddReverseButtons(wxSizer* sizer);
    // The whole ordering section of most kinds: reverse, expand to fit and the slide order.
    void prv_AddOrderingControls(wxSizer* sizer);
    // Enables or disables the first sectionCount sections; the create button stays usable.
    void prv_EnableFormSections(int sectionCount, bool enable);
    // "Flip:" and its two buttons, bound to the flip handler.
    void prv_AddFlipButtons(wxSizer* sizer, int horizontalId, int verticalId);
    // "Slide Order:" and its slider.
    void prv_AddSlideOrder(wxSizer* sizer);
    // The slider runs from 0 to the dot count; it starts over whenever that count changes.
    void prv_ResetSlideOrder(int dotCount);
    // Binds the create, delete, reverse, expand and slider handlers.
    void prv_BindSharedHandlers();

    virtual void OnButtonCreateNewForm(wxCommandEvent& event);
    void OnButtonDeleteForm(wxCommandEvent& event);
    void OnButtonReverseAll(wxCommandEvent& event);
    void OnButtonReverseLastSelection(wxCommandEvent& event);
    void OnButtonExpandToFit(wxCommandEvent& event);
    void OnSliderSlideOrder(wxCommandEvent& event);

    Link* _link;
    myPropertiesButton* _createButton = nullptr;
    myPropertiesButton* _deleteButton = nullptr;
    myPropertiesButton* _reverseLastSelectionButton = nullptr;
    mySkinSliderHorz* _slideOrderSlider = nullptr;
    int _lastSlidePosition = 0;
    int _slideRange = 0;

private:
    void prv_OnFlip(int axis);
};
