#pragma once

#include "forms/FormBezier.h"
#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/forms/ToolBezPanel.h"
#include "undo/UndoSingleton.h"

#include <memory>
#include <string>
#include <vector>

// The curve tool: clicks on the field append the points of a free curve until the
// user finishes; the panel then shapes the curve and its dots. The drawing, from the
// first point to the finish, is one undo step; a curve dropped before its finish (or
// taken back by Undo while placing) leaves the drill and the undo list as before it.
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
    // While a curve with points is being placed, Undo takes that curve back whole and placing
    // starts afresh; otherwise the drill's stack takes the step.
    bool Undo() override;

private:
    // Runs record, whose undo steps are the curve's own: they join at the finish.
    template <class Record>
    void prv_RecordCurveStep(Record record);
    // Makes the curve's own steps one undo step on top of the list; steps recorded in between
    // by other edits stay steps of their own.
    void prv_JoinStepsOfTheDrawing();
    // Takes the curve being placed out of the drill with its own steps, as if never begun.
    void prv_TakeBackCurve();

    std::shared_ptr<FormBezier> _currentForm;
    // The steps the curve being placed recorded itself, from its first point on.
    std::vector<UndoSingleton::Serial> _curveSteps;
    ToolBezPanel* _curvePanel = nullptr;
};
