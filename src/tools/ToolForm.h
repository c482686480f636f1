#pragma once

#include "forms/Form.h"
#include "tools/Tool.h"

#include <memory>
#include <string>

// A tool that edits one form at a time (stand-in: the form it edits, taken and
// released by the form through the tool dispatcher).
class ToolForm : public Tool {
public:
    void SetForm(std::shared_ptr<Form> form) { _form = std::move(form); }
    void ReleaseForm(const std::string& formName) {
        if (_form && _form->GetName() == formName) {
            SetForm(nullptr);
        }
    }
    std::shared_ptr<Form> GetForm() const { return _form; }

private:
    std::shared_ptr<Form> _form;
};
