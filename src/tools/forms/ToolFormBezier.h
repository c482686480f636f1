#pragma once

#include "forms/FormBezier.h"
#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/forms/ToolBezPanel.h"
#include "undo/UndoSingleton.h"

#include <memory>
#include <string>

// The curve tool: clicks on the field append the points of a free curve until the
// user finishes; the panel then shapes the curve and its dots. The drawing, from the
// first point to the finish, is one undo step.

class ToolFormBezier : public ToolForm, public ToolBezPanel::Link {
public:
    enum { TOOL_ID = cdz::kToolFormBezier };

    ToolFormBezier();
    ~ToolFormBezier() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    bool IsEditingCanvas() const override { return IsPlacing(); }
    void ResetCurrentForm() override;
    // A form of this kind that enters edit mode is handed over here; one that leaves it is let go.
    void SetForm(std::shared_ptr<Form> form) override { SetCurrentForm(std::dynamic_pointer_cast<FormBezier>(form)); }
    void ReleaseForm(const std::string& formName) override { ReleaseFormIfNamed(formName); }

    void BeginNewForm() override;
    void FinishSettingPoints() override;
    void SetCurrentForm(std::shared_ptr<FormBezier> form);
    void ReleaseFormIfNamed(const std::string& name);
    bool HasEditableForm() override;
    bool IsPlacingForm() const override { return IsPlacing(); }
    void RecordFormChange() override;
    void UpdatePlacingButton(bool placing);
    std::shared_ptr<FormBezier> GetCurrentForm() const override { return _currentForm; }

    std::shared_ptr<Form> GetEditableForm() override;
    void DropCurrentForm() override { SetCurrentForm(nullptr); }
    void OnPressTakenBack() override;

private:
    // Makes everything recorded since the curve's first point one undo step.
    void prv_JoinStepsOfTheDrawing();

    std::shared_ptr<FormBezier> _currentForm;
    // The newest undo step before the curve's first point went in (0: none), while placing.
    UndoSingleton::Serial _stepBeforeCurve = 0;
    bool _curveRecorded = false;
    ToolBezPanel* _curvePanel = nullptr;
};
