#pragma once

#include "forms/FormClone.h"
#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/forms/ToolFormPanel.h"

#include <memory>
#include <string>

class ToolFClPanel;

// The clone tool: clicks on the field set the control points of a small pattern that
// the clone repeats; the panel sets the number of copies, their offset and their turn.
class ToolFormClone : public ToolForm, public ToolFormPanel::Link {
public:
    enum { TOOL_ID = cdz::kToolFormClone };

    ToolFormClone();
    ~ToolFormClone() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    bool IsEditingCanvas() const override { return IsPlacing(); }
    void ResetCurrentForm() override;
    // A form of this kind that enters edit mode is handed over here; one that leaves it is let go.
    void SetForm(std::shared_ptr<Form> form) override { SetCurrentForm(std::dynamic_pointer_cast<FormClone>(form)); }
    void ReleaseForm(const std::string& formName) override { ReleaseFormNamed(formName); }

    void StartNewForm();
    void FinishSettingPoints();
    // Further presses append control points to the current clone.
    void AddNewDots();
    void SetCurrentForm(std::shared_ptr<FormClone> form);
    void ReleaseFormNamed(const std::string& name);
    bool HasEditableForm();
    std::shared_ptr<FormClone> GetCurrentForm() const { return _currentForm; }

    void BeginNewForm() override { StartNewForm(); }
    std::shared_ptr<Form> GetEditableForm() override;
    void RecordFormChange() override { prv_RecordFormChange(); }
    void DropCurrentForm() override { SetCurrentForm(nullptr); }

private:
    void prv_RecordFormChange();
    void prv_SetFinishButton(bool placing, bool highlight);

    std::shared_ptr<FormClone> _currentForm;
    ToolFClPanel* _clonePanel = nullptr;
    // The current clone was started by this tool and its points are not finished yet.
    bool _unfinished = false;
};
