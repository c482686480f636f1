#pragma once

#include "forms/FormCircle.h"
#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/forms/ToolFormPanel.h"

#include <memory>
#include <string>

class ToolFCPanel;

// The circle tool: a press on the field sets the centre of a circle of radius 0 and
// grabs its radius point, which the drag pulls out; the panel edits the circle afterwards.
class ToolFormCircle : public ToolForm, public ToolFormPanel::Link {
public:
    enum { TOOL_ID = cdz::kToolFormCircle };

    ToolFormCircle();
    ~ToolFormCircle() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    void ResetCurrentForm() override;
    // A form of this kind that enters edit mode is handed over here; one that leaves it is let go.
    void SetForm(std::shared_ptr<Form> form) override { SetCurrentForm(std::dynamic_pointer_cast<FormCircle>(form)); }
    void ReleaseForm(const std::string& formName) override { ReleaseFormNamed(formName); }

    void StartNewForm();
    void SetCurrentForm(std::shared_ptr<FormCircle> form);
    void ReleaseFormNamed(const std::string& name);
    bool HasEditableForm();
    std::shared_ptr<FormCircle> GetCurrentForm() const { return _currentForm; }

    void BeginNewForm() override { StartNewForm(); }
    std::shared_ptr<Form> GetEditableForm() override;
    void RecordFormChange() override { prv_RecordFormChange(); }
    void DropCurrentForm() override { SetCurrentForm(nullptr); }

private:
    void prv_RecordFormChange();

    std::shared_ptr<FormCircle> _currentForm;
};
