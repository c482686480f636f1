#pragma once

#include "forms/FormClone.h"
#include "foundation/Ids.h"
#include "tools/forms/ToolFClPanel.h"
#include "tools/forms/ToolFormOf.h"

#include <memory>
#include <string>

// The clone tool: clicks on the field set the control points of a small pattern that
// the clone repeats; the panel sets the number of copies, their offset and their turn.
class ToolFormClone : public ToolFormOf<FormClone, ToolFClPanel::Link> {
public:
    enum { TOOL_ID = cdz::kToolFormClone };

    ToolFormClone();
    ~ToolFormClone() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    bool IsEditingCanvas() const override { return IsPlacing(); }
    bool IsPlacingForm() const override { return IsPlacing(); }

    void StartNewForm();
    void FinishSettingPoints() override;
    // Further presses append control points to the current clone.
    void AddNewDots() override;
    // Only a clone still being made leaves the set when another form takes its place.
    void SetCurrentForm(std::shared_ptr<FormClone> form) override;

    void BeginNewForm() override { StartNewForm(); }

private:
    void prv_SetFinishButton(bool placing, bool highlight);

    ToolFClPanel* _clonePanel = nullptr;
    // The current clone was started by this tool and its points are not finished yet.
    bool _unfinished = false;
};
