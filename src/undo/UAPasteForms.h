#pragma once

#include "foundation/EditRecorder.h"
#include "undo/UndoAction.h"

#include <memory>
#include <string>
#include <vector>

class Form;
class FormPod;

// Forms created, pasted or deleted in one subset; each step takes them out or
// puts them back, in their places and with the performers on their dots. While
// the forms are out of the drill the action holds them; while in, only their names.
class UAPasteForms : public UndoAction, public FormPasteRecord {
public:
    // present: the forms are in the subset now (just pasted or created; about to be deleted).
    UAPasteForms(int set, int subset, FormPod* forms, bool present);
    ~UAPasteForms() override;
    // Takes further forms into the same step (a paste made up of several).
    void AddForms(FormPod* forms) override;

    void HandleUndo() override;

private:
    struct Kept {
        // Held only while the form is out of the drill.
        std::shared_ptr<Form> form;
        std::string name;
        int index = -1;
        bool release = true;
    };
    void prv_Keep(const std::shared_ptr<Form>& form, int index);

    int _set;
    int _subset;
    bool _present;
    std::vector<Kept> _forms;
};
