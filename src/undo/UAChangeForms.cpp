/*
 * Builds one child change per form found in the pod, so a null pod leaves nothing to undo.
 */
#include "undo/UAChangeForms.h"

#include "forms/Form.h"
#include "forms/FormPod.h"
#include "undo/UAChangeForm.h"

UAChangeForms::UAChangeForms(FormPod* forms) {
    if (!forms) {
        return;
    }
    for (int i = 0; i < forms->GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = forms->GetFormAt(i)) {
            _changes.AddAction(new UAChangeForm(form));
        }
    }
}
