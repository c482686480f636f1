#pragma once

#include "foundation/EditRecorder.h"

#include <memory>

// One press-drag-release on the canvas that may move the selected performers. It holds
// the move opened at the press until the release has joined the performers to a form,
// then commits it: one complete undo step per gesture, pushed once.
class CanvasGesture {
public:
    explicit CanvasGesture(std::unique_ptr<EditRecorder::OpenMove> move);
    CanvasGesture(const CanvasGesture&) = delete;
    CanvasGesture& operator=(const CanvasGesture&) = delete;
    ~CanvasGesture();

    // The move still open, or null once completed (or when nothing records).
    EditRecorder::OpenMove* GetMove() const { return _move.get(); }
    // Commits the move; later calls do nothing.
    void Complete();

private:
    std::unique_ptr<EditRecorder::OpenMove> _move;
};
