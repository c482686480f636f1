#include "view/CanvasGesture.h"

CanvasGesture::CanvasGesture(std::unique_ptr<EditRecorder::OpenMove> move) : _move(std::move(move)) {}

CanvasGesture::~CanvasGesture() = default;

void CanvasGesture::Complete() {
    if (_move) {
        std::unique_ptr<EditRecorder::OpenMove> move = std::move(_move);
        move->Commit();
    }
}
