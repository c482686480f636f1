#include "view/CanvasGesture.h"

#include "undo/UndoSingleton.h"

CanvasGesture::CanvasGesture(UndoSingleton* undo) : _undo(undo) {
    if (_undo != nullptr) {
        _newestAtPress = _undo->GetUndoAction(_undo->GetUndoCount() - 1);
    }
}

CanvasGesture::~CanvasGesture() = default;

void CanvasGesture::SetMove(std::unique_ptr<EditRecorder::OpenMove> move) {
    RecordMove();
    _move = std::move(move);
}

void CanvasGesture::RecordMove() {
    if (_move) {
        std::unique_ptr<EditRecorder::OpenMove> move = std::move(_move);
        move->Commit();
    }
}

int CanvasGesture::prv_StepsSincePress() const {
    if (_undo == nullptr) {
        return 0;
    }
    const int count = _undo->GetUndoCount();
    // Found from the top. On a list empty at the press every step is the gesture's; a step
    // gone since the press (an undo in the middle of a drag) leaves nothing safe to touch.
    for (int i = count - 1; i >= 0; --i) {
        if (_undo->GetUndoAction(i) == _newestAtPress) {
            return count - 1 - i;
        }
    }
    return _newestAtPress == nullptr ? count : 0;
}

void CanvasGesture::Complete() {
    if (_done) {
        return;
    }
    RecordMove();
    _done = true;
    if (_undo != nullptr) {
        _undo->JoinNewest(prv_StepsSincePress());
    }
}

void CanvasGesture::Revert() {
    if (_done) {
        return;
    }
    // The open move is recorded so that its undo puts the performers back with the rest.
    RecordMove();
    _done = true;
    if (_undo == nullptr) {
        return;
    }
    for (int steps = prv_StepsSincePress(); steps > 0 && _undo->CanUndo(); --steps) {
        _undo->Undo();
        _undo->DiscardNewestRedo();
    }
}
