#pragma once

#include "forms/Form.h"
#include "tools/Tool.h"

#include <memory>
#include <string>

// The circle tool (stand-in: the form it edits, taken and released by the form).
class ToolFormCircle : public Tool {
public:
    enum { TOOL_ID = 812 };

    void SetForm(std::shared_ptr<Form> form) { _form = std::move(form); }
    void ReleaseForm(std::string formName) {
        if (_form && _form->GetName() == formName) {
            SetForm(nullptr);
        }
    }
    std::shared_ptr<Form> GetForm() const { return _form; }

private:
    std::shared_ptr<Form> _form;
};
