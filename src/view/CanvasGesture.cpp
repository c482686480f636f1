#include "view/CanvasGesture.h"

#include "undo/UndoSingleton.h"

CanvasGesture::CanvasGesture(UndoSingleton* undo) : _undo(undo) {
    if (_undo != nullptr) {
        _newestAtPress = _undo->GetNewestSerial();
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
    // A step gone since the press (an undo in the middle of a drag) leaves nothing to join or revert.
    return _undo != nullptr ? _undo->CountSince(_newestAtPress) : 0;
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
    if (_undo != nullptr) {
        _undo->TakeBackNewest(prv_StepsSincePress());
    }
}
