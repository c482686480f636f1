#pragma once

#include "view/Tool.h"

#include <memory>
#include <string>

class Form;

// The base of the tools that place and edit forms. Placing a new form's points
// takes the mouse capture and stopping gives it up, whoever set it before. The
// form in edit mode is handed to its tool (SetForm) and taken back by name.
class ToolForm : public Tool {
public:
    explicit ToolForm(bool placing = false) : Tool(placing), _placing(placing) {}
    ~ToolForm() override = default;

    // Drops the form being worked on (the frame calls it when form mode is left while placing).
    virtual void ResetCurrentForm() {}

    void StartPlacing();
    void StopPlacing();
    bool IsPlacing() const { return _placing; }
    bool IsPlacingForm() const override { return IsPlacing(); }

    // The form that entered edit mode with tool switching; form tools take it as their current form.
    virtual void SetForm(std::shared_ptr<Form> form) { _form = std::move(form); }
    // The form named formName left edit mode: the tool lets go of it when it is its form.
    virtual void ReleaseForm(const std::string& formName);
    std::shared_ptr<Form> GetForm() const { return _form; }

private:
    bool _placing = false;
    std::shared_ptr<Form> _form;
};
