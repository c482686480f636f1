/*
 * Turns each edit notice into the matching undo action and adds it to the drill's process-wide
 * stack, which takes ownership and clears the redo list. Most edits are added at once. A performer
 * move can instead be opened, filled in while it goes on and added only on Commit.
 */
#include "undo/UndoRecorder.h"

#include "undo/UAChangeForm.h"
#include "undo/UAChangeForms.h"
#include "undo/UAChangePath.h"
#include "undo/UAHide.h"
#include "undo/UAMovePerformer.h"
#include "undo/UAPasteForms.h"
#include "undo/UAPerformerLabelFont.h"
#include "undo/UndoSingleton.h"

namespace {

// A move held off the undo list until Commit. Destroyed uncommitted, it frees its record and the
// list never sees it.
class OpenPerformerMoveRecord : public EditRecorder::OpenMove {
public:
    OpenPerformerMoveRecord(int set, int subset, PerformerGroup* group)
        : _record(std::make_unique<UAMovePerformer>(set, subset, group)) {}

    void AttachFormChange(const std::shared_ptr<Form>& form) override {
        if (_record) {
            _record->AttachFormChange(form);
        }
    }
    void SetNewDotData(PerformerGroup* group) override {
        if (_record) {
            _record->SetNewDotData(group);
        }
    }
    // Moving the record out leaves _record null, so a second Commit adds nothing and later calls
    // to the other methods do nothing.
    void Commit() override {
        if (_record) {
            UndoSingleton::Instance()->AddAction(std::move(_record));
        }
    }

private:
    std::unique_ptr<UAMovePerformer> _record;
};

}  // namespace

// The caller owns the open move and must call Commit to have it recorded.
std::unique_ptr<EditRecorder::OpenMove> UndoRecorder::OpenPerformerMove(int set, int subset, PerformerGroup* group) {
    return std::make_unique<OpenPerformerMoveRecord>(set, subset, group);
}

void UndoRecorder::RecordHidden(PerformerGroup* group, bool hidden) {
    UndoSingleton::Instance()->AddAction(new UAHide(group, hidden));
}

// Adds the step straight away, with no later chance to attach a form change or new dot data
// through an open move.
void UndoRecorder::RecordPerformerMove(int set, int subset, PerformerGroup* group) {
    UndoSingleton::Instance()->AddAction(new UAMovePerformer(set, subset, group));
}

// The font must be the one in use before the change, since the first HandleUndo puts it back into
// the list.
void UndoRecorder::RecordLabelFont(const wxFont& font) {
    UndoSingleton::Instance()->AddAction(new UAPerformerLabelFont(font));
}

void UndoRecorder::RecordPathChange(int set, int subset, PerformerGroup* group) {
    UndoSingleton::Instance()->AddAction(new UAChangePath(set, subset, group));
}

void UndoRecorder::RecordFormChange(const std::shared_ptr<Form>& form) {
    UndoSingleton::Instance()->AddAction(new UAChangeForm(form));
}

void UndoRecorder::RecordFormsChange(FormPod* forms) {
    UndoSingleton::Instance()->AddAction(new UAChangeForms(forms));
}

void UndoRecorder::RecordFormsPasted(int set, int subset, FormPod* forms, bool created) {
    UndoSingleton::Instance()->AddAction(new UAPasteForms(set, subset, forms, created));
}
