#pragma once

#include "forms/FormLine.h"
#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/forms/ToolFormPanel.h"

#include <memory>
#include <string>

class ToolFLPanel;

// The line tool: a press on the field starts a line of one dot and grabs its second
// end, which the drag pulls out; the panel edits the line afterwards.
class ToolFormLine : public ToolForm, public ToolFormPanel::Link {
public:
    enum { TOOL_ID = cdz::kToolFormLine };

    ToolFormLine();
    ~ToolFormLine() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    void ResetCurrentForm() override;
    // A form of this kind that enters edit mode is handed over here; one that leaves it is let go.
    void SetForm(std::shared_ptr<Form> form) override { SetCurrentForm(std::dynamic_pointer_cast<FormLine>(form)); }
    void ReleaseForm(const std::string& formName) override { ReleaseFormNamed(formName); }

    void StartNewForm();
    void SetCurrentForm(std::shared_ptr<FormLine> form);
    void ReleaseFormNamed(const std::string& name);
    bool HasEditableForm();
    std::shared_ptr<FormLine> GetCurrentForm() const { return _currentForm; }

    void BeginNewForm() override { StartNewForm(); }
    std::shared_ptr<Form> GetEditableForm() override;
    void RecordFormChange() override { prv_RecordFormChange(); }
    void DropCurrentForm() override { SetCurrentForm(nullptr); }

private:
    void prv_RecordFormChange();

    std::shared_ptr<FormLine> _currentForm;
};
