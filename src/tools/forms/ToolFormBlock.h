#pragma once

#include "forms/FormBlock.h"
#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/forms/ToolFBPanel.h"

#include <memory>
#include <string>

// The block tool: after "Create New Form" a press sets one corner of the block and
// the drag the opposite one; the panel edits the block afterwards.
class ToolFormBlock : public ToolForm, public ToolFBPanel::Link {
public:
    enum { TOOL_ID = cdz::kToolFormBlock };

    ToolFormBlock();
    ~ToolFormBlock() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    void OnMouseMotion(const VECTOR3& point) override;
    void OnMouseUp(const VECTOR3& point) override;
    void ResetCurrentForm() override;
    // A form of this kind that enters edit mode is handed over here; one that leaves it is let go.
    void SetForm(std::shared_ptr<Form> form) override { SetCurrentForm(std::dynamic_pointer_cast<FormBlock>(form)); }
    void ReleaseForm(const std::string& formName) override { ReleaseFormIfNamed(formName); }

    void BeginNewForm() override;
    void SetCurrentForm(std::shared_ptr<FormBlock> form);
    void ReleaseFormIfNamed(const std::string& name);
    bool HasEditableForm() override;
    bool IsPlacingForm() const override { return IsPlacing(); }
    void RecordFormChange() override;
    std::shared_ptr<FormBlock> GetCurrentForm() const override { return _currentForm; }

    std::shared_ptr<Form> GetEditableForm() override;
    void DropCurrentForm() override { SetCurrentForm(nullptr); }
    void OnPressTakenBack() override;

private:
    std::shared_ptr<FormBlock> _currentForm;
};
