#include "undo/UndoRecorder.h"

#include "undo/UAMovePerformer.h"
#include "undo/UndoSingleton.h"

namespace {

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
    void Commit() override {
        if (_record) {
            UndoSingleton::Instance()->AddAction(std::move(_record));
        }
    }

private:
    std::unique_ptr<UAMovePerformer> _record;
};

UndoRecorder gUndoRecorder;
const bool gUndoRecorderInstalled = (EditRecorder::Set(&gUndoRecorder), true);

}  // namespace

std::unique_ptr<EditRecorder::OpenMove> UndoRecorder::OpenPerformerMove(int set, int subset, PerformerGroup* group) {
    return std::make_unique<OpenPerformerMoveRecord>(set, subset, group);
}
