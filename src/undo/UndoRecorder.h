/*
 * Implements the EditRecorder interface on top of the undo stack, so code that makes edits can
 * record them without naming the action classes. It has no fields of its own: the steps live on
 * the stack, and an open move belongs to its caller.
 */
#pragma once

#include "foundation/EditRecorder.h"

// The model's edits recorded on the undo list; installed with the model's services
// (documents/ModelServices.h).
class UndoRecorder : public EditRecorder {
public:
    std::unique_ptr<OpenMove> OpenPerformerMove(int set, int subset, PerformerGroup* group) override;
    void RecordHidden(PerformerGroup* group, bool hidden) override;
    void RecordPerformerMove(int set, int subset, PerformerGroup* group) override;
    void RecordLabelFont(const wxFont& font) override;
    void RecordPathChange(int set, int subset, PerformerGroup* group) override;
    void RecordFormChange(const std::shared_ptr<Form>& form) override;
    void RecordFormsChange(FormPod* forms) override;
    void RecordFormsPasted(int set, int subset, FormPod* forms, bool created) override;
};
