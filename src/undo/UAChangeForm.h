#pragma once

#include "undo/UndoAction.h"

#include <memory>
#include <string>

class Form;

// A change of one form's shape, dots or settings, found again by its name in the
// set and subset that were current when it was recorded.
class UAChangeForm : public UndoAction {
public:
    explicit UAChangeForm(const std::shared_ptr<Form>& form);
    ~UAChangeForm() override;

    void HandleUndo() override;

private:
    void prv_Capture(const Form& form);

    std::string _formName;
    std::shared_ptr<Form> _snapshot;
    bool _release = true;
    int _set = 1;
    int _subset = 0;
};
