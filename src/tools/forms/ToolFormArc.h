#pragma once

#include "forms/FormArc.h"
#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/forms/ToolFormPanel.h"

#include <memory>
#include <string>

class ToolFAPanel;

// The arc tool: a press on the field starts an arc, the drag pulls its end point
// (a half circle over the chord while placing), the panel edits the arc afterwards.
class ToolFormArc : public ToolForm, public ToolFormPanel::Link {
public:
    enum { TOOL_ID = cdz::kToolFormArc };

    ToolFormArc();
    ~ToolFormArc() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    void OnMouseMotion(const VECTOR3& point) override;
    void OnMouseUp(const VECTOR3& point) override;
    void ResetCurrentForm() override;
    // A form of this kind that enters edit mode is handed over here; one that leaves it is let go.
    void SetForm(std::shared_ptr<Form> form) override { SetCurrentForm(std::dynamic_pointer_cast<FormArc>(form)); }
    void ReleaseForm(const std::string& formName) override { ReleaseFormIfNamed(formName); }

    void BeginNewForm() override;
    void SetCurrentForm(std::shared_ptr<FormArc> form);
    void ReleaseFormIfNamed(const std::string& name);
    bool HasEditableForm();
    void RecordFormChange() override;
    std::shared_ptr<FormArc> GetCurrentForm() const { return _currentForm; }

    std::shared_ptr<Form> GetEditableForm() override;
    void DropCurrentForm() override { SetCurrentForm(nullptr); }

private:
    ToolFAPanel* prv_Panel() const;

    std::shared_ptr<FormArc> _currentForm;
};
